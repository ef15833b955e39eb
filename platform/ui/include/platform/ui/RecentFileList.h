#pragma once
// The most-recently-used file list, newest first, kept where the program
// keeps it (a store it gives) so it survives restarts.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace platform {

// How the program turns a file name into the system's bytes and back. The
// list keeps the bytes in the settings, so that a name which is not UTF-8
// comes back as it went in; text would lose such bytes.
struct FileNameCodec
{
    std::function<QByteArray(const QString&)> encode;
    std::function<QString(const QByteArray&)> decode;
};

// Where the list is kept between runs: the names' bytes, newest first. The
// list keeps bytes, so that a name which is not UTF-8 comes back as it went
// in; text would lose such bytes.
struct RecentFileStore
{
    std::function<QList<QByteArray>()> load;
    std::function<void(const QList<QByteArray>&)> save;
};

class RecentFileList {
public:
    // Without a codec, names are encoded as Qt does (QFile::encodeName);
    // without a store, the list lasts for the run.
    explicit RecentFileList(int maxCount = 4, FileNameCodec codec = {}, RecentFileStore store = {});

    // Moves or inserts the path at the front; the oldest entry falls off.
    void Add(const QString& path);
    void Remove(const QString& path);
    const QStringList& Files() const { return m_files; }

    // From and to the store.
    void Load();
    void Save() const;

private:
    int m_maxCount;
    FileNameCodec m_codec;
    RecentFileStore m_store;
    QStringList m_files;
};

}  // namespace platform

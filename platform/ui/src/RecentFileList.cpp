/*
 * Keeps file names newest first, never more than the cap, and moves them to and from a store as
 * the codec's bytes. Add and Load both trim to the cap by dropping from the back; Save writes the
 * list as it stands.
 */
#include "platform/ui/RecentFileList.h"

#include <QFile>

namespace platform {

// A cap below 1 becomes 1, so the list always keeps at least the newest name.
RecentFileList::RecentFileList(int maxCount, FileNameCodec codec, RecentFileStore store)
    : m_maxCount(maxCount < 1 ? 1 : maxCount)
    , m_codec(std::move(codec))
    , m_store(std::move(store))
{
    if (!m_codec.encode)
        m_codec.encode = [](const QString& name) { return QFile::encodeName(name); };
    if (!m_codec.decode)
        m_codec.decode = [](const QByteArray& bytes) { return QFile::decodeName(bytes); };
}

void RecentFileList::Add(const QString& path)
{
    if (path.isEmpty())
        return;
    // Removing before prepending keeps each path once: adding "/b" to {"/d", "/c", "/b"} gives
    // {"/b", "/d", "/c"}.
    m_files.removeAll(path);
    m_files.prepend(path);
    while (m_files.size() > m_maxCount)
        m_files.removeLast();
}

void RecentFileList::Remove(const QString& path) { m_files.removeAll(path); }

void RecentFileList::Load()
{
    m_files.clear();
    // Empty names from the store are skipped. The store holds the newest first, so trimming keeps
    // the newest.
    if (m_store.load)
        for (const QByteArray& name : m_store.load())
            if (!name.isEmpty())
                m_files.append(m_codec.decode(name));
    while (m_files.size() > m_maxCount)
        m_files.removeLast();
}

void RecentFileList::Save() const
{
    if (!m_store.save)
        return;
    QList<QByteArray> names;
    for (const QString& file : m_files)
        names.append(m_codec.encode(file));
    m_store.save(names);
}

}  // namespace platform

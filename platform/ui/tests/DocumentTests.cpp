#include "platform/ui/Document.h"
#include "platform/ui/RecentFileList.h"

#include <QFile>

#include <gtest/gtest.h>

#include <vector>

namespace {

struct RecordingView : platform::DocView {
    std::vector<long> hints;
    void OnDocUpdate(platform::DocView*, long hint, void*) override { hints.push_back(hint); }
};

TEST(DocumentTest, UpdateAllViewsSkipsSenderAndPathSetsTitle)
{
    platform::Document doc;
    RecordingView a, b;
    doc.AddView(&a);
    doc.AddView(&b);
    doc.AddView(&a);  // registered once only
    doc.UpdateAllViews(&a, 7);
    EXPECT_TRUE(a.hints.empty());
    ASSERT_EQ(b.hints, std::vector<long>{7});
    doc.RemoveView(&b);
    doc.UpdateAllViews(nullptr, 3);
    EXPECT_EQ(a.hints, std::vector<long>{3});
    EXPECT_EQ(b.hints.size(), 1u);

    doc.SetPathName(QStringLiteral("/tmp/x/Shop bench.kwxe"), false);
    EXPECT_EQ(doc.Title(), QStringLiteral("Shop bench.kwxe"));
    EXPECT_FALSE(doc.IsModified());
    doc.SetModifiedFlag();
    EXPECT_TRUE(doc.IsModified());
}

TEST(DocumentTest, ProposedFileNameCutsTitleAtReservedCharacters)
{
    const struct {
        const char* title;
        const char* expected;
    } cases[] = {
        {"A #1", "A.kwxe"},         {"Cabinet", "Cabinet.kwxe"}, {"50%off", "50.kwxe"},
        {"a;b", "a.kwxe"},          {"dir/name", "dir.kwxe"},    {"x\\y", "x.kwxe"},
        {"No#space", "No.kwxe"},    {"", ".kwxe"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::ProposedFileName(QString::fromUtf8(c.title), QStringLiteral(".kwxe")),
                  QString::fromUtf8(c.expected))
            << c.title;
}

// A store that keeps the names' bytes as a file would: what a later run
// reads is only what was saved.
struct BytesStore
{
    QList<QByteArray> kept;
    platform::RecentFileStore Store()
    {
        return { [this] { return kept; }, [this](const QList<QByteArray>& names) { kept = names; } };
    }
};

TEST(RecentFileListTest, NewestFirstBoundedAndPersisted)
{
    BytesStore store;
    platform::RecentFileList list(3, {}, store.Store());
    for (const char* p : {"/a", "/b", "/c", "/d"})
        list.Add(QString::fromUtf8(p));
    list.Add(QStringLiteral("/b"));  // re-opening moves to the front, no duplicate
    EXPECT_EQ(list.Files(), (QStringList{"/b", "/d", "/c"}));
    list.Save();

    platform::RecentFileList reread(3, {}, store.Store());
    reread.Load();
    EXPECT_EQ(reread.Files(), list.Files());
    // A store that holds more than the list takes keeps the newest.
    platform::RecentFileList shorter(2, {}, store.Store());
    shorter.Load();
    EXPECT_EQ(shorter.Files(), (QStringList { "/b", "/d" }));

    platform::Document doc;
    doc.SetRecentFileList(&reread);
    doc.SetPathName(QStringLiteral("/e"));
    EXPECT_EQ(reread.Files().front(), QStringLiteral("/e"));
    EXPECT_EQ(store.kept.front(), QByteArrayLiteral("/e"));
}

// Names are kept as the codec's bytes, so that a name which no text holds
// (the program's names keep bytes that are not UTF-8 as lone surrogates)
// comes back exactly.
TEST(RecentFileListTest, NamesComeBackAsTheirBytes)
{
    // Its bytes as they come, U+DC00 + byte for a byte that is not UTF-8.
    const platform::FileNameCodec codec {
        [](const QString& name) {
            QByteArray bytes;
            for (const QChar c : name)
                bytes.append(c.unicode() >= 0xDC80 && c.unicode() <= 0xDCFF ? char(c.unicode() - 0xDC00)
                                                                            : char(c.toLatin1()));
            return bytes;
        },
        [](const QByteArray& bytes) {
            QString name;
            for (const char c : bytes)
                name.append(uchar(c) >= 0x80 ? QChar(0xDC00 + uchar(c)) : QChar(c));
            return name;
        },
    };
    BytesStore store;
    store.kept = { QByteArrayLiteral("/old/A.kwxe"), QByteArray(), QByteArrayLiteral("/old/B.kwxe") };
    platform::RecentFileList earlier(4, codec, store.Store());
    earlier.Load();
    EXPECT_EQ(
        earlier.Files(), (QStringList { QStringLiteral("/old/A.kwxe"), QStringLiteral("/old/B.kwxe") }));

    const QByteArray latin1Bytes = QByteArrayLiteral("/caf\xe9/Bench.kwxe");
    earlier.Add(codec.decode(latin1Bytes));
    earlier.Save();
    EXPECT_EQ(store.kept.front(), latin1Bytes);
    platform::RecentFileList reread(4, codec, store.Store());
    reread.Load();
    EXPECT_EQ(reread.Files(),
        (QStringList {
            codec.decode(latin1Bytes), QStringLiteral("/old/A.kwxe"), QStringLiteral("/old/B.kwxe") }));
}

}  // namespace

/*
 * Exercises TCPResource, the UI string table that InitUIStrings builds from StringResource entries
 * whose text holds a section, a key and the shown text separated by underscores. The fixture gives
 * each test a temporary folder where an abbreviation override file may be written before create()
 * builds and installs the table; TearDown uninstalls it. The tests cover splitting and escape
 * handling, and header texts taken from the override file when the abbreviated-headers preference
 * is on. They also cover a missing or unreadable override file and the foundation table's shape.
 */
#include "foundation/TCPResource.h"

#include "foundation/SessionLog.h"

#include "FakePrefs.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <Watchdog.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// With two or more underscores, the first two parts are section and key and the text runs to the
// next underscore ("A_B_C_D" gives C). With one underscore, the part before it is the text
// ("Two_Pieces" gives Two). With none, the whole entry is the text.
const StringResource kTable[] = {
    { 10, u"Colors_DkBlue_Dark Blue" },
    { 11, u"A_B_C_D" },
    { 12, u"NoUnderscore" },
    { 13, u"Head_Line_First\\nSecond\\tTabbed" },
    { 14, u"Grid_PartNo_Part Number" },
    { 15, u"Two_Pieces" },
    { 16, u"__" },
};

class TCPResourceTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    // InitUIStrings installs the table it builds as the one GetResources returns, so each test's
    // table is removed here.
    void TearDown() override { InstallResources(nullptr); }

    void writeOverride(const QByteArray& content)
    {
        QFile f(QDir(m_dir.path()).filePath(QStringLiteral("Abbr_English.ini")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    TCPResource* create() { return InitUIStrings(m_dir.path(), { kTable }); }

    QTemporaryDir m_dir;
};

} // namespace

TEST_F(TCPResourceTest, SplitsResourcesIntoSectionKeyAndText)
{
    TCPResource* r = create();
    struct Case
    {
        int id;
        const char *section, *key, *text;
    };
    const Case cases[] = {
        { 10, "Colors", "DkBlue", "Dark Blue" },
        { 11, "A", "B", "C" },
        { 12, "", "", "NoUnderscore" },
        { 13, "Head", "Line", "First\nSecond\tTabbed" },
        { 15, "", "", "Two" },
        { 16, "", "", "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(r->GetSection(c.id), QString::fromUtf8(c.section));
        EXPECT_EQ(r->GetKey(c.id), QString::fromUtf8(c.key));
        EXPECT_EQ(r->Text(c.id), QString::fromUtf8(c.text));
        EXPECT_TRUE(r->HasText(c.id));
    }
    EXPECT_EQ(r->FirstLine(13), QStringLiteral("First"));
    EXPECT_EQ(r->SecondPart(13), QStringLiteral("Second\tTabbed"));
    EXPECT_EQ(r->FirstLine(10), QStringLiteral("Dark Blue"));
    EXPECT_EQ(r->SecondPart(10), QString());
    EXPECT_FALSE(r->HasText(999));
    EXPECT_EQ(r->Text(999), QString()); // a missing resource is an empty text
    // Ids outside kTable still resolve, so the installed table holds texts besides the ones passed
    // in.
    EXPECT_EQ(r->Text(0xE001), QStringLiteral("Ready"));
    EXPECT_EQ(r->GetSection(0xEF00), QStringLiteral("Windows"));
    EXPECT_EQ(GetResources(), r);
}

TEST_F(TCPResourceTest, AbbreviatedHeadersComeFromTheOverrideFile)
{
    // Sections and keys match regardless of case (grid/partno against Grid_PartNo), and \n escapes
    // in override values are decoded as well.
    writeOverride("[grid]\r\npartno=P#\\nNo.\r\n[Colors]\r\nDkBlue=\r\n[Windows]\r\nIdleMsg=Waiting\r\n");
    ScopedFakePrefs prefs;
    TCPResource* r = create();
    EXPECT_EQ(r->HeaderText(14), QStringLiteral("Part Number")); // preference off
    // The preference is set after create and still takes effect, so HeaderText reads it on each
    // call.
    prefs.prefs->SetFlag(PrefId::AbbreviatedHeaders, true);
    EXPECT_EQ(r->HeaderText(14), QStringLiteral("P#\nNo."));
    EXPECT_EQ(r->HeaderText(10), QStringLiteral("Dark Blue")); // empty override is none
    EXPECT_EQ(r->HeaderText(12), QStringLiteral("NoUnderscore"));
    EXPECT_EQ(r->HeaderText(0xE001), QStringLiteral("Waiting"));
    // Text ignores the override; only HeaderText uses it.
    EXPECT_EQ(r->Text(14), QStringLiteral("Part Number"));
}

TEST_F(TCPResourceTest, MissingOverrideFileGivesNoOverride)
{
    ScopedFakePrefs prefs;
    prefs.prefs->SetFlag(PrefId::AbbreviatedHeaders, true);
    TCPResource* r = create();
    EXPECT_EQ(r->HeaderText(14), QStringLiteral("Part Number"));
    EXPECT_TRUE(r->GetOverrideFilePath().endsWith(QStringLiteral("/Abbr_English.ini")));
}

TEST_F(TCPResourceTest, FoundationTableIsWellFormed)
{
    TCPResource* r = InitUIStrings(m_dir.path(), { FoundationStringResources() });
    EXPECT_EQ(r->Text(UIStringId::Feet), QStringLiteral("Feet (ft)"));
    EXPECT_EQ(r->Text(UIStringId::AbbrSquareMeters), QStringLiteral("m2"));
    EXPECT_EQ(r->Text(UIStringId::Ok), QStringLiteral("OK"));
    EXPECT_EQ(r->Text(UIStringId::UndoMenu), QStringLiteral("&Undo\tCtrl+Z"));
    // An entry with fewer than two underscores has an empty key, so this checks that every
    // foundation entry has the Section_Key_Text form.
    for (const StringResource& s : FoundationStringResources())
        EXPECT_FALSE(r->GetKey(s.id).isEmpty()) << s.id;
}

// An override file that cannot be read reads as missing (the texts stand),
// and the program's service names it and the reason in the session log.
TEST_F(TCPResourceTest, AnOverrideFileThatCannotBeReadIsNamedInTheLog)
{
    const QString path = QDir(m_dir.path()).filePath(QStringLiteral("Abbr_English.ini"));
    // A named pipe at the override path: opening it for reading would block until a writer came.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    kwl::testing::Watchdog watchdog("the override file", { QFile::encodeName(path).toStdString() });
    TCPResource* r = create();
    EXPECT_FALSE(watchdog.Finish()) << "the service waited on the pipe";
    EXPECT_EQ(r->Text(14), QStringLiteral("Part Number"));
    QFile log(SessionLog::Instance().GetPath());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(
        QString::fromUtf8(log.readAll())
            .contains(QStringLiteral("UI text override file \"%1\" not read: not a regular file").arg(path)));
}

/*
 * Exercises the preferences store against a real Prefs.ini in a temporary folder. Each test starts
 * a CUserPrefs on that folder, changes values through its setters, then reads the file back line
 * by line to check what was written, kept or refused. The fixture replaces the default materials
 * installer with one that only records the folder it was given, so a test can tell whether a start
 * installed the default library. The helpers restore environment variables, read the shared
 * session log and diff line lists. FileReplacements counts how often the file is renamed into
 * place, seen through inotify on its folder.
 */
#include "foundation/CUserPrefs.h"
#include "foundation/DimensionFormatPrefs.h"
#include "foundation/DimensionFormatSettings.h"
#include "foundation/GeneralSettings.h"
#include "foundation/PrefsTable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <platform/IniFile.h>

#include "foundation/SessionLog.h"

#include <FileSizeLimit.h>
#include <NewHome.h>
#include <Watchdog.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Gives each test a fresh temporary root. folder is the app-data folder the store is started on
// and documents is the documents folder passed to Init. SetUp only builds these strings and
// creates neither, so whether a file exists is decided by the test itself, through WriteFile or a
// first Start.
class CUserPrefsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // QTemporaryDir creates its folder in its constructor; if that failed, the test stops here
        // before any path built from it is used.
        ASSERT_TRUE(temp.isValid());
        // The trailing slash matters: tests compare GetAppDataFolder and the folder-valued
        // preferences with this exact string, and PrefsFile appends the file name to it directly.
        folder = temp.path() + QStringLiteral("/KWL Solo/");
        documents = temp.path() + QStringLiteral("/Documents/");
        // Records each folder the default materials would go into instead of installing them. An
        // empty installedInto after a start means nothing was installed; one entry naming folder
        // means the start installed the library.
        SetDefaultMaterialsInstaller([this](const QString& where) { installedInto.push_back(where); });
    }
    // The installer is global and its lambda captures this fixture, so it is cleared before the
    // fixture is destroyed; a later store would otherwise call into a dead object.
    void TearDown() override { SetDefaultMaterialsInstaller(nullptr); }

    // Each call builds a new store on the same two folders, which stands for a new run of the
    // program reading what the previous one wrote. An earlier store a test still holds is not
    // destroyed by this call.
    std::unique_ptr<CUserPrefs> Start()
    {
        auto prefs = std::make_unique<CUserPrefs>();
        prefs->Init(folder, documents);
        return prefs;
    }

    QString PrefsFile() const { return folder + QStringLiteral("Prefs.ini"); }

    // Returns the file's lines split on the CRLF the store writes, dropping empty ones. A file
    // that is missing or cannot be opened yields an empty list rather than a failure.
    QStringList Lines() const
    {
        QFile file(PrefsFile());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        // Splitting on CRLF only means that a line ended by a lone LF stays joined to the line
        // after it.
        return QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }

    // Puts hand-written content in place before Start, so the store finds an existing file and the
    // start is not a first start.
    void WriteFile(const char* content)
    {
        QDir().mkpath(folder);
        QFile file(PrefsFile());
        // An ASSERT inside a void helper returns only from the helper; the calling test carries
        // on.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    }

    QTemporaryDir temp;
    QString folder;
    QString documents;
    QStringList installedInto;
};

// Puts an environment variable back as qgetenv found it. A null array means the variable was
// unset, while an empty but non-null array means it was set to the empty string.
void RestoreEnv(const char* name, const QByteArray& saved)
{
    if (saved.isNull())
        qunsetenv(name);
    else
        qputenv(name, saved);
}

// Reads the whole session log. The log is shared by all tests in the run, so callers compare how
// often a line occurs before and after a step rather than the log's full contents.
QStringList SessionLogLines()
{
    QFile log(SessionLog::Instance().GetPath());
    return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'))
                                         : QStringList();
}

// Returns the lines of after that are absent from before, in after's order. A line that only
// moved, or that also occurs in before, is not reported, so callers compare the list sizes as
// well.
QStringList Changed(const QStringList& before, const QStringList& after)
{
    QStringList changed;
    for (const QString& line : after)
        if (!before.contains(line))
            changed << line;
    return changed;
}

} // namespace

TEST_F(CUserPrefsTest, FirstStartWritesCompleteFileWithDefaults)
{
    auto prefs = Start();
    // There was no file before this start, so the start counts as new.
    EXPECT_TRUE(prefs->IsNewPrefsFile());
    // A first start installs the default materials once, into the app-data folder.
    EXPECT_EQ(installedInto, QStringList { folder });
    EXPECT_EQ(prefs->GetAppDataFolder(), folder);
    EXPECT_EQ(prefs->GetGridStateFilePath(), folder + QStringLiteral("GridStat.KWG"));

    const QStringList lines = Lines();
    const auto keyLines
        = std::count_if(lines.begin(), lines.end(), [](const QString& l) { return l.contains(u'='); });
    EXPECT_EQ(GetPrefDefinitions().size(), 92u);
    // The file holds one key line for each of the 92 definitions plus two more; a change to either
    // count fails here.
    EXPECT_EQ(keyLines, 92 + 2);
    for (const char* expected : { "Grid Height=85", "Min Slice Display Dim=2.000000",
             "Bold Part Color=8421504", "Layout With TakeOff=1", "Stretch=0", "Horz Resize Bar=-1",
             "Margin Top=500", "Bin=7", "MRU Device=", "Main Tab Face=Tahoma" })
        EXPECT_TRUE(lines.contains(QString::fromUtf8(expected))) << expected;
    EXPECT_TRUE(lines.contains(QStringLiteral("Raw Materials=") + folder));
    EXPECT_TRUE(lines.contains(QStringLiteral("Projects=") + documents));
    EXPECT_TRUE(lines.contains(QStringLiteral("Materials Backup=") + documents));
    EXPECT_TRUE(lines.contains(QStringLiteral("GridStat Path=") + folder + QStringLiteral("GridStat.KWG")));
    EXPECT_TRUE(lines.contains(QStringLiteral("AppData Path=") + folder));
    EXPECT_TRUE(lines.contains(QStringLiteral("[Numbers and Dimensions]")));

    // Every registered preference stands in its own section with its default.
    const auto file = std::filesystem::path(QFile::encodeName(PrefsFile()).toStdString());
    // Reads each key straight through IniFile rather than through the store, so a value held only
    // in memory shows up as <missing> or as a mismatch.
    for (const PrefDefinition& d : GetPrefDefinitions()) {
        SCOPED_TRACE(d.id);
        const QString stored = QString::fromStdU16String(
            platform::IniFile::ReadString(file, QString::fromUtf8(d.section).toStdU16String(),
                QString::fromUtf8(d.key).toStdU16String(), u"<missing>"));
        QString expected;
        switch (d.type) {
        case PrefType::Text:
            // The folder defaults resolve at start to the two folders given to Init; every other
            // text uses its literal default.
            expected = d.textDefault == PrefTextDefault::AppDataFolder ? folder
                : d.textDefault == PrefTextDefault::DocumentsFolder    ? documents
                                                                       : QString::fromUtf8(d.text);
            break;
        case PrefType::Flag:
        case PrefType::Int:
        case PrefType::ClampedInt:
            expected = QString::number(d.intDefault);
            break;
        case PrefType::Real:
            // Reals are written with six fixed decimals, as in Min Slice Display Dim=2.000000
            // checked above.
            expected = QString::number(d.realDefault, 'f', 6);
            break;
        }
        EXPECT_EQ(stored, expected);
    }

    // A second store on the same folder finds the file, so it is not new, installs nothing, and
    // the file comes out line for line as before.
    auto again = Start();
    EXPECT_FALSE(again->IsNewPrefsFile());
    EXPECT_EQ(installedInto.size(), 1); // only the first start installs the materials
    EXPECT_EQ(Lines(), lines);
}

TEST_F(CUserPrefsTest, ChangedValueRewritesExactlyItsLine)
{
    auto prefs = Start();
    struct Case
    {
        const char* what;
        std::function<void()> change;
        const char* line;
    };
    // The cases run in order on one store: toggle flips the false that the flag case has just set,
    // which is why it yields Gridlines=1. Reordering the cases changes the expected lines.
    const Case cases[] = {
        { "int", [&] { prefs->SetInt(3002, 120); }, "Grid Height=120" },
        { "flag", [&] { prefs->SetFlag(2036, false); }, "Gridlines=0" },
        { "toggle", [&] { prefs->ToggleFlag(2036); }, "Gridlines=1" },
        { "text", [&] { prefs->SetString(1008, QStringLiteral("DejaVu Sans")); }, "Grid Face=DejaVu Sans" },
        { "real", [&] { prefs->SetReal(4019, 2.5); }, "Min Slice Display Dim=2.500000" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QStringList before = Lines();
        c.change();
        const QStringList after = Lines();
        EXPECT_EQ(after.size(), before.size());
        // Exactly one line differs and the line count is unchanged, so the key was rewritten in
        // place rather than appended a second time.
        EXPECT_EQ(Changed(before, after), QStringList { QString::fromUtf8(c.line) });
    }
    EXPECT_EQ(prefs->GetInt(3002), 120);
    EXPECT_EQ(prefs->GetString(1008), QStringLiteral("DejaVu Sans"));
}

// A text that would not read back unchanged at the next start (or would
// write a second line that sets another preference) is refused where it is
// set, with a message, and neither memory nor the file changes.
TEST_F(CUserPrefsTest, TextsThatWouldNotReadBackAreRefusedWithAMessage)
{
    auto prefs = Start();
    QStringList messages;
    SetPrefsMessageHook([&](const QString& text) { messages << text; });
    // held is the value before any refused call; every refusal must leave it unchanged.
    const QString held = prefs->GetString(1002);
    // Each value fails in one way: an embedded CRLF, a trailing newline, 256 characters, a leading
    // or a trailing blank, or surrounding quotes. The 255-character text below is accepted, so 256
    // is the first length refused.
    const QString refused[] = {
        QStringLiteral("/data\r\nGridStat Path=/elsewhere"),
        QStringLiteral("/data\n"),
        QString(256, QLatin1Char('x')),
        QStringLiteral("/data/ "),
        QStringLiteral(" /data/"),
        QStringLiteral("\"/data/\""),
    };
    for (const QString& value : refused) {
        SCOPED_TRACE(value.toStdString());
        const QStringList before = Lines();
        messages.clear();
        prefs->SetString(1002, value);
        EXPECT_EQ(prefs->GetString(1002), held);
        EXPECT_EQ(Lines(), before);
        EXPECT_EQ(messages.size(), 1);
        // WhyTextCannotBeKept is static, so callers can run the same check before calling
        // SetString; a non-empty reason means the text would be refused.
        EXPECT_FALSE(CUserPrefs::WhyTextCannotBeKept(value).isEmpty());
    }
    SetPrefsMessageHook(nullptr);
    const QString kept = QString(255, QLatin1Char('y'));
    prefs->SetString(1002, kept);
    // A fresh store reads the 255-character value back unchanged, so it survived both the write
    // and the next start's read.
    EXPECT_EQ(Start()->GetString(1002), kept);
}

// A preferences file that is there but cannot be read (a pipe, a folder, a
// link to a pipe, one far too large, a link that leads nowhere or round in a
// loop) is left as it is: the defaults stand, the session log and one
// message name the file and the reason, a change neither replaces the file
// nor makes the one a link points to, and the default library goes in as on
// a first start, since nothing tells a new home from an old one.
TEST_F(CUserPrefsTest, APreferencesFileThatCannotBeReadIsNamedOnceAndLeftAsItIs)
{
    // The folder must exist before each case plants its non-regular file at the Prefs.ini path.
    QDir().mkpath(folder);
    const std::string prefs = QFile::encodeName(PrefsFile()).toStdString();
    const std::string pipe = QFile::encodeName(temp.filePath(QStringLiteral("pipe"))).toStdString();
    const std::string nowhere
        = QFile::encodeName(temp.filePath(QStringLiteral("Elsewhere.ini"))).toStdString();
    // A second pipe, outside the folder, is the target of the link-to-a-pipe case.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    namespace fs = std::filesystem;
    // Each case pairs a way to plant the path with the kind it must still have afterwards and the
    // reason the message must contain. For the self-referencing link, opening fails with ELOOP, so
    // the expected reason is whatever strerror gives for it on this system.
    const struct
    {
        const char* name;
        std::function<bool()> make;
        fs::file_type kind;
        const char* reason;
    } cases[] = {
        { "a named pipe", [&] { return ::mkfifo(prefs.c_str(), 0600) == 0; }, fs::file_type::fifo,
            "not a regular file" },
        { "a folder", [&] { return ::mkdir(prefs.c_str(), 0700) == 0; }, fs::file_type::directory,
            "not a regular file" },
        { "a link to a named pipe", [&] { return ::symlink(pipe.c_str(), prefs.c_str()) == 0; },
            fs::file_type::symlink, "not a regular file" },
        { "a file over the size",
            [&] {
                QFile file(PrefsFile());
                // Sizes the file one byte past IniFile's limit, the smallest size the store must
                // refuse.
                return file.open(QIODevice::WriteOnly) && file.resize(platform::IniFile::kMaxFileBytes + 1);
            },
            fs::file_type::regular, "larger than 1 MB" },
        { "a link that leads nowhere", [&] { return ::symlink(nowhere.c_str(), prefs.c_str()) == 0; },
            fs::file_type::symlink, "a symbolic link that leads nowhere" },
        { "a link in a loop", [&] { return ::symlink(prefs.c_str(), prefs.c_str()) == 0; },
            fs::file_type::symlink, std::strerror(ELOOP) },
    };
    QStringList messages;
    SetPrefsMessageHook([&](const QString& text) { messages << text; });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // remove_all clears whatever the previous case left at the path; on a link it removes the
        // link itself, so the separate pipe survives.
        fs::remove_all(prefs);
        ASSERT_TRUE(c.make());
        messages.clear();
        installedInto.clear();
        const QStringList logBefore = SessionLogLines();
        // The watchdog is given both the prefs path and the pipe. If Start blocks on opening a
        // FIFO, Finish reports it instead of the test hanging.
        kwl::testing::Watchdog watchdog(c.name, { prefs, pipe });
        auto store = Start();
        EXPECT_FALSE(watchdog.Finish()) << "the start waited on a pipe";
        // The start is not new, because something exists at the path, yet the library is installed
        // as on a first start.
        EXPECT_FALSE(store->IsNewPrefsFile());
        EXPECT_EQ(store->GetInt(3002), 85);
        EXPECT_EQ(installedInto, QStringList { folder });
        store->SetInt(3002, 120);
        store->SetFlag(2036, false);
        EXPECT_EQ(store->GetInt(3002), 120);
        // The start produced the only message; the two changes after it add none.
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages.front().contains(PrefsFile())) << messages.front().toStdString();
        EXPECT_TRUE(messages.front().contains(QString::fromUtf8(c.reason))) << messages.front().toStdString();
        // The session log gains exactly one more line containing the message, so the start logged
        // it once.
        EXPECT_EQ(
            SessionLogLines().filter(messages.front()).size(), logBefore.filter(messages.front()).size() + 1);
        // The path keeps its kind, so no write replaced the pipe, folder, link or oversized file
        // with a new regular file.
        EXPECT_EQ(fs::symlink_status(prefs).type(), c.kind);
        // The dangling link's target still does not exist, so no write followed the link and
        // created it.
        EXPECT_FALSE(fs::exists(fs::symlink_status(nowhere)));
    }
    SetPrefsMessageHook(nullptr);
}

// A change that cannot be written (here: past the file-size limit, as on a
// full disk) is told once a run, not at every change.
TEST_F(CUserPrefsTest, AChangeThatCannotBeWrittenIsToldOnce)
{
    // This start runs outside the limit and writes the full defaults file, so the start inside the
    // lambda finds an existing file.
    Start();
    // The lambda returns 0 when exactly one message came and it names the file and says it cannot
    // be written; otherwise it returns 1 plus the message count, so a failing status shows how
    // many messages arrived.
    const int status = kwl::testing::ExitStatusUnderFileSizeLimit(16, [this] {
        QStringList messages;
        SetPrefsMessageHook([&](const QString& text) { messages << text; });
        auto store = Start();
        store->SetInt(3002, 120);
        store->SetInt(3002, 121);
        store->SetFlag(2036, false);
        return messages.size() == 1 && messages.front().contains(QStringLiteral("cannot be written"))
                && messages.front().contains(PrefsFile())
            ? 0
            : 1 + static_cast<int>(messages.size());
    });
    EXPECT_EQ(status, 0);
    // The failed writes left the file as the first start wrote it, so the next store reads the
    // default 85.
    EXPECT_EQ(Start()->GetInt(3002), 85);
}

TEST_F(CUserPrefsTest, SettingTheHeldValueWritesNothing)
{
    auto prefs = Start();
    QFile::remove(PrefsFile()); // any write would bring the file back
    // Each value below is the one the store already holds, so none of these setters may write.
    prefs->SetInt(3002, 85);
    prefs->SetFlag(2036, true);
    prefs->SetString(1008, QStringLiteral("Verdana"));
    prefs->SetReal(4019, 2.0);
    EXPECT_FALSE(QFile::exists(PrefsFile()));
}

// How often the preferences file is replaced: every write renames a
// complete new file onto its name.
class FileReplacements
{
public:
    // Watches the folder, not the file, because replacing the file by rename would drop a watch
    // set on the old file. IN_MOVED_TO catches renames onto a name and IN_CLOSE_WRITE catches
    // direct writes. The descriptor is non-blocking.
    explicit FileReplacements(const QString& folder)
        : m_watch(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        QDir().mkpath(folder);
        ::inotify_add_watch(m_watch, QFile::encodeName(folder).constData(), IN_MOVED_TO | IN_CLOSE_WRITE);
    }
    ~FileReplacements() { ::close(m_watch); }

    // Replacements of name since the last call. The events of a rename that
    // returned are queued already: nothing is waited for.
    int Of(const char* name)
    {
        int count = 0;
        // Aligned for inotify_event so that the casts below read whole events; 16384 bytes holds
        // many events per read.
        alignas(inotify_event) char buffer[16384];
        // Because the descriptor is non-blocking, read returns -1 once the queue is empty, which
        // ends the loop instead of waiting.
        for (ssize_t length; (length = ::read(m_watch, buffer, sizeof buffer)) > 0;) {
            for (char* at = buffer; at < buffer + length;) {
                const auto* event = reinterpret_cast<const inotify_event*>(at);
                // Only events carrying this file's name count. A temporary file written and then
                // renamed onto Prefs.ini counts once, through its IN_MOVED_TO, because its
                // close-write event carries the temporary name.
                if (event->len > 0 && std::strcmp(event->name, name) == 0)
                    ++count;
                // Each record is the fixed header followed by len bytes of name, padding included.
                at += sizeof(inotify_event) + event->len;
            }
        }
        return count;
    }

private:
    int m_watch;
};

// One change of the preferences, however many keys it sets, replaces the
// file once: the defaults of a first start, a preference page's OK, the
// print settings, a single value.
TEST_F(CUserPrefsTest, EachChangeWritesTheFileOnce)
{
    // Set up before the store exists, so the first start's write is seen.
    FileReplacements replaced(folder);
    // The store is installed as the global one before Init, since TakeGeneralSettingsSnapshot and
    // ApplyGeneralSettings below take no store argument.
    CUserPrefs* prefs = new CUserPrefs();
    SetUserPrefs(prefs);
    prefs->Init(folder, documents);
    // A first start writes all the defaults with one replacement, not one per key.
    EXPECT_EQ(replaced.Of("Prefs.ini"), 1) << "first start";
    EXPECT_GT(Lines().size(), 90);

    GeneralSettings page = TakeGeneralSettingsSnapshot();
    page.dimensionsPrecision = 8;
    page.showGrain = !page.showGrain;
    page.gridHeight = 100;
    page.layoutsPageConfig = 2;
    page.exportFolder = temp.path();
    // Five changed fields applied together still give a single replacement.
    ApplyGeneralSettings(page);
    EXPECT_EQ(replaced.Of("Prefs.ini"), 1) << "a preference page's OK";
    for (const char* line : { "Dimensions Precision=8", "Layouts Page Config SG=2" })
        EXPECT_TRUE(Lines().contains(QString::fromUtf8(line))) << line;

    PrintSettings print = prefs->GetPrintSettings();
    PageSetup setup = print.GetPrinterPageSetup();
    setup.device = QStringLiteral("Office");
    setup.leftMargin = 123;
    setup.orientation = 2;
    print.SetPrinterPageSetup(setup);
    prefs->SetPrintSettings(print);
    EXPECT_EQ(replaced.Of("Prefs.ini"), 1) << "the print settings";

    // PrefId names the id here; a single key change is also one replacement.
    prefs->SetInt(PrefId::DimensionsDecimals, 3);
    EXPECT_EQ(replaced.Of("Prefs.ini"), 1) << "a single value";
    SetUserPrefs(nullptr);
}

TEST_F(CUserPrefsTest, OutOfRangeValuesAreClamped)
{
    // Every key holds a value outside its range. Grid Height 5 (id 3002) must rise to 20, and the
    // real 20000.5 must fall to 12000.
    WriteFile("[Font Options]\r\nGrid Height=5\r\nDiagram Height=900\r\n"
              "[Misc]\r\nMRU Count=0\r\n"
              "[Print Options]\r\nOrientation=7\r\nMargin Left=-40\r\n"
              "[UI Raw Materials]\r\nHorz Resize Bar=-5\r\n"
              "[Colors and Shading]\r\nNormal Part Pattern=-7\r\nNormal Part Color=0x1FFFFFF\r\n"
              "[UI Layouts]\r\nMin Slice Display Dim=20000.5\r\nWide Tree Width=3\r\n");
    auto prefs = Start();
    // A file exists, so this is not a first start and nothing is installed, even though most keys
    // are missing from it.
    EXPECT_FALSE(prefs->IsNewPrefsFile());
    EXPECT_TRUE(installedInto.isEmpty());
    struct Case
    {
        int id;
        int expected;
    };
    // Each expected value is the bound the stored value was pulled to. Id 3006 keeps -7, so not
    // every negative value is out of range.
    for (const Case& c :
        { Case { 3002, 20 }, Case { 3003, 300 }, Case { 3061, 1 }, Case { 3034, 2 }, Case { 3031, 0 },
            Case { 3054, -1 }, Case { 3006, -7 }, Case { 3005, 0xFFFFFF }, Case { 3062, 100 } }) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(prefs->GetInt(c.id), c.expected);
    }
    EXPECT_DOUBLE_EQ(prefs->GetReal(4019), 12000.0);
    // Clamping repairs memory only; the file keeps what it had.
    EXPECT_TRUE(Lines().contains(QStringLiteral("Grid Height=5")));
}

TEST_F(CUserPrefsTest, RealsReadTheirLeadingNumber)
{
    struct Case
    {
        const char* text;
        double expected;
    };
    // The leading number is taken and anything after it is ignored, with leading blanks skipped.
    // Text with no number, -1 and nan all give 0, while +7 and 1e3 read as 7 and 1000.
    for (const Case& c : { Case { "3.25", 3.25 }, Case { " 4.5mm", 4.5 }, Case { "abc", 0.0 },
             Case { "-1", 0.0 }, Case { "+7", 7.0 }, Case { "1e3", 1000.0 }, Case { "nan", 0.0 } }) {
        SCOPED_TRACE(c.text);
        // Each case overwrites the file and starts a new store to read it.
        WriteFile((std::string("[UI Layouts]\r\nMin Slice Display Dim=") + c.text + "\r\n").c_str());
        EXPECT_DOUBLE_EQ(Start()->GetReal(4019), c.expected);
    }
}

TEST_F(CUserPrefsTest, FileWithOtherCaseAndExtraLinesReadsBack)
{
    // The section and key names use another case, and the file also holds a comment, an unknown
    // key and an unknown section. Together they check case-insensitive lookup and that a rewrite
    // keeps lines the store does not own.
    WriteFile("; written by hand\r\n[font OPTIONS]\r\ngrid height=120\r\nSome Other Key=1\r\n"
              "[Unknown Section]\r\nfoo=bar\r\n[UI LAYOUTS]\r\nSHOW GRAIN=0\r\nstretch=7\r\n");
    auto prefs = Start();
    EXPECT_EQ(prefs->GetInt(3002), 120);
    EXPECT_FALSE(prefs->GetFlag(2093));
    EXPECT_TRUE(prefs->GetFlag(2028)); // any non-zero value is on
    EXPECT_EQ(prefs->GetInt(3003), 80); // missing keys give the default

    // The stored 7 goes back as "1" on its next change; the other lines stay.
    prefs->SetFlag(2028, false);
    prefs->SetFlag(2028, true);
    const QStringList lines = Lines();
    // Either spelling is accepted, because the test does not fix whether the rewritten line keeps
    // the file's case.
    EXPECT_TRUE(lines.contains(QStringLiteral("stretch=1")) || lines.contains(QStringLiteral("Stretch=1")));
    for (const char* kept :
        { "; written by hand", "Some Other Key=1", "[Unknown Section]", "foo=bar", "grid height=120" })
        EXPECT_TRUE(lines.contains(QString::fromUtf8(kept))) << kept;
}

TEST_F(CUserPrefsTest, UnregisteredIdsReadAsEmpty)
{
    auto prefs = Start();
    // Ids with no definition read as empty, false, 0 and 0.0 rather than failing.
    EXPECT_EQ(prefs->GetString(1999), QString());
    EXPECT_FALSE(prefs->GetFlag(2999));
    EXPECT_EQ(prefs->GetInt(3999), 0);
    EXPECT_EQ(prefs->GetReal(4999), 0.0);
    const QStringList before = Lines();
    prefs->SetInt(3999, 5); // kept in memory, nowhere to write it
    EXPECT_EQ(prefs->GetInt(3999), 5);
    EXPECT_EQ(Lines(), before);
}

TEST_F(CUserPrefsTest, IgnorePrefsMarksTheFileOnly)
{
    // Start writes Ignore Prefs Always=1 into the file, yet GetFlag(2115) stays false: the mark
    // goes to the file only.
    WriteFile("[Print Options]\r\nIgnore Prefs=1\r\n");
    auto prefs = Start();
    EXPECT_TRUE(Lines().contains(QStringLiteral("Ignore Prefs Always=1")));
    EXPECT_FALSE(prefs->GetFlag(2115));
}

TEST_F(CUserPrefsTest, PrintSettingsPersistInTheirPreferences)
{
    auto prefs = Start();
    // A fresh store gives a default-constructed PrintSettings.
    EXPECT_EQ(prefs->GetPrintSettings(), PrintSettings());

    PrintSettings settings = prefs->GetPrintSettings();
    PageSetup page;
    page.device = QStringLiteral("Office");
    page.driver = QStringLiteral("drv");
    page.port = QStringLiteral("lp0");
    page.leftMargin = 100;
    page.topMargin = 200;
    page.rightMargin = 300;
    page.bottomMargin = 400;
    page.orientation = 2;
    page.paperSize = 9;
    page.paperBin = 0;
    page.duplex = 2;
    settings.SetPrinterPageSetup(page);
    settings.diagramsPerPage = 3;
    settings.takeOffOnLayoutPage = 0;
    prefs->SetPrintSettings(settings);
    EXPECT_EQ(prefs->GetPrintSettings(), settings);
    // Each PageSetup field and the two layout fields land on a key of their own.
    for (const char* line : { "MRU Device=Office", "Driver=drv", "Port=lp0", "Margin Left=100",
             "Margin Top=200", "Margin Right=300", "Margin Bottom=400", "Orientation=2", "StdPaperSize=9",
             "Bin=0", "Duplex Mode=2", "Layouts Page Config SG=3", "Layout With TakeOff=0" })
        EXPECT_TRUE(Lines().contains(QString::fromUtf8(line))) << line;

    // A new store reads every field back equal.
    auto next = Start();
    EXPECT_EQ(next->GetPrintSettings().GetPrinterPageSetup(), page);
    EXPECT_EQ(next->GetPrintSettings().diagramsPerPage, 3);
    EXPECT_EQ(next->GetPrintSettings().takeOffOnLayoutPage, 0);
}

TEST_F(CUserPrefsTest, ResetPageSetupRestoresTheAlternateOnly)
{
    auto prefs = Start();
    PrintSettings settings;
    settings.printerPageSetup.device = QStringLiteral("Office");
    settings.alternatePageSetup.device = QStringLiteral("Plotter");
    settings.alternatePageSetup.orientation = 2;
    prefs->SetPrintSettings(settings);
    // ResetPageSetup returns the alternate setup to its defaults and leaves the printer setup as
    // it was set.
    prefs->ResetPageSetup();
    EXPECT_EQ(prefs->GetPrintSettings().GetAlternatePageSetup(), PageSetup());
    EXPECT_EQ(prefs->GetPrintSettings().GetPrinterPageSetup().device, QStringLiteral("Office"));
}

TEST_F(CUserPrefsTest, MetricDimensionsAreCentimetresAndMillimetres)
{
    auto prefs = Start();
    // Styles 1 to 3 read as not metric; 4 and 5 read as metric.
    for (int style = 1; style <= 5; ++style) {
        prefs->SetInt(3016, style);
        EXPECT_EQ(prefs->IsMetricDimensions(), style >= 4) << style;
    }
}

TEST_F(CUserPrefsTest, DeletedFileIsWrittenAfreshNextStart)
{
    auto prefs = Start();
    prefs->SetInt(3002, 150);
    EXPECT_TRUE(prefs->DeletePrefsFile());
    EXPECT_FALSE(QFile::exists(PrefsFile()));
    EXPECT_TRUE(prefs->DeletePrefsFile()); // a second removal fails quietly
    auto next = Start();
    EXPECT_TRUE(next->IsNewPrefsFile());
    // The next start finds no file, counts as new and reads the defaults, so the 150 set earlier
    // is gone.
    EXPECT_EQ(next->GetInt(3002), 85);
}

TEST_F(CUserPrefsTest, DefaultFolderIsKwlSoloUnderUserData)
{
    // XDG_DATA_HOME points the default data location into the temporary folder, so CreateUserPrefs
    // and InitUserPrefs build the global store there and not in the user's home.
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(temp.path() + QStringLiteral("/data")));
    CreateUserPrefs();
    InitUserPrefs();
    ASSERT_TRUE(GetCUserPrefs());
    EXPECT_EQ(GetCUserPrefs()->GetAppDataFolder(), temp.path() + QStringLiteral("/data/KWL Solo/"));
    EXPECT_TRUE(QFile::exists(temp.path() + QStringLiteral("/data/KWL Solo/Prefs.ini")));
    // GetUserPrefs and GetCUserPrefs reach the same global store, and id 1014 holds the app-data
    // folder.
    EXPECT_EQ(GetUserPrefs()->GetString(1014), GetCUserPrefs()->GetAppDataFolder());
    SetUserPrefs(nullptr);
    RestoreEnv("XDG_DATA_HOME", saved);
}

TEST_F(CUserPrefsTest, OnANewHomeTheDocumentsFolderIsMadeForTheFolderDefaults)
{
    kwl::testing::NewHome home;
    const QString made = home.DocumentsPath() + QLatin1Char('/');
    CUserPrefs prefs;
    // Init without a documents folder uses the new home's documents folder and creates it, as the
    // isDir check shows.
    prefs.Init(folder);
    EXPECT_EQ(prefs.GetDocumentsFolder(), made);
    EXPECT_TRUE(QFileInfo(made).isDir());
    // All three folder-valued ids default to that documents folder.
    for (int id : { 1004, 1006, 1012 }) {
        SCOPED_TRACE(id);
        EXPECT_EQ(prefs.GetString(id), made);
    }
}

TEST_F(CUserPrefsTest, TheDriveRootEarlierBuildsStoredForTheBackupFolderReadsAsTheDocumentsFolder)
{
    WriteFile("[Folder Locations]\r\nMaterials Backup=C:\\\r\nExport=C:\\\r\nProjects=/srv/projects/\r\n");
    QDir().mkpath(documents);
    auto prefs = Start();
    EXPECT_EQ(prefs->GetString(1012), documents);
    EXPECT_EQ(prefs->GetString(1006), documents);
    EXPECT_EQ(prefs->GetString(1004), QStringLiteral("/srv/projects/")); // a folder the user chose stays
}

TEST_F(CUserPrefsTest, StartUpHandsTheFormatsOn)
{
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    // folder is rebuilt under the new XDG_DATA_HOME so that WriteFile puts each case where the
    // global store will read it.
    qputenv("XDG_DATA_HOME", QFile::encodeName(temp.path()));
    folder = temp.path() + QStringLiteral("/KWL Solo/");
    int partNumberStyle = 0;
    SetPartNumberStyleReceiver([&](int style) { partNumberStyle = style; });
    // A snapshot of the global format settings, put back at the end.
    const DimensionFormatSettings before = GetDimensionFormatSettings();

    struct Case
    {
        const char* file;
        int style;
        int decimals;
        int stored;
    };
    // style and decimals are what the format settings receive, and stored is what the store keeps.
    // For styles 5 and 4, stored decimals 3 and 4 reach the settings as 1 and 2, while style 3
    // passes 4 on unchanged.
    const Case cases[] = {
        { "[Numbers and Dimensions]\r\nDimensions Style=5\r\nDimensions Decimals=3\r\nPart Number "
          "Style=2\r\n",
            5, 1, 3 },
        { "[Numbers and Dimensions]\r\nDimensions Style=4\r\nDimensions Decimals=4\r\nPart Number "
          "Style=2\r\n",
            4, 2, 4 },
        { "[Numbers and Dimensions]\r\nDimensions Style=3\r\nDimensions Decimals=4\r\nPart Number Style=2\r\n"
          "CAD Style=1\r\nHide Dimension Units=1\r\nDimension Alignment=36\r\n",
            3, 4, 4 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        WriteFile(c.file);
        // Each case builds and starts a fresh global store, and that start hands the formats on.
        CreateUserPrefs();
        InitUserPrefs();
        EXPECT_EQ(GetDimensionFormatSettings().style, c.style);
        EXPECT_EQ(GetDimensionFormatSettings().decimals, c.decimals);
        EXPECT_EQ(GetUserPrefs()->GetInt(3018), c.stored); // the store keeps what was read
        EXPECT_EQ(partNumberStyle, 2);
    }
    // Only the last case sets CAD Style, Hide Dimension Units and the alignment of 36, so these
    // checks see what that case handed on.
    EXPECT_TRUE(GetDimensionFormatSettings().cadStyle);
    EXPECT_TRUE(GetDimensionFormatSettings().hideUnits);
    EXPECT_EQ(GetDimensionFormatSettings().alignment, 36);

    SetUserPrefs(nullptr);
    SetPartNumberStyleReceiver(nullptr);
    SetDimensionFormatSettings(before);
    RestoreEnv("XDG_DATA_HOME", saved);
}

/*
 * Tests the per-user profile. Window placement, the command-bar layout and the recent names are
 * saved into a profile file in a folder the test sets. The tests also cover the one-time takeover
 * of a profile an earlier version kept through QSettings, and where the framework's own QSettings
 * data goes during a run. ProfileFolder points the profile at a temporary folder for the length of
 * a test, and Stored reads raw values back through platform::IniFile. The takeover cases run as a
 * parameterized suite over ways the earlier file can exist: absent, as links or pipes, or as files
 * and links owned by another user.
 */
#include "foundation/ProgramProfile.h"
#include "foundation/WindowPlacement.h"

#include <platform/IniFile.h>

#include <CaseName.h>
#include <NewHome.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

#include <csignal>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// User id given to files and links in the other-user cases; the expected notes name it.
constexpr uid_t kNobody = 65534;

// The profile kept in a folder of the test's own, as the preferences set it.
class ProfileFolder
{
public:
    // The folder is passed with a trailing slash, and the destructor body clears it again before
    // the QTemporaryDir member is removed.
    ProfileFolder() { SetProfileFolder(m_folder.path() + QLatin1Char('/')); }
    ~ProfileFolder() { SetProfileFolder(QString()); }
    // Not copyable, since a copy would clear the profile folder a second time.
    ProfileFolder(const ProfileFolder&) = delete;
    ProfileFolder& operator=(const ProfileFolder&) = delete;
    QString File() const { return m_folder.filePath(QStringLiteral("Profile.ini")); }

private:
    QTemporaryDir m_folder;
};

std::u16string Stored(const QString& file, const char16_t* section, const char16_t* key)
{
    // Reads the stored text directly, with "(none)" for a missing key, so the file's own form can
    // be checked.
    return platform::IniFile::ReadString(
        std::filesystem::path(QFile::encodeName(file).toStdString()), section, key, u"(none)");
}

} // namespace

TEST(WindowPlacement, DefaultsThenRoundTripThroughTheProfile)
{
    ProfileFolder folder;

    // With no profile file yet, LoadWindowPlacement returns fixed defaults.
    const WindowPlacement defaults = LoadWindowPlacement();
    EXPECT_EQ(defaults.length, 44u);
    EXPECT_EQ(defaults.flags, 0u);
    EXPECT_EQ(defaults.showCmd, 3);
    EXPECT_EQ(defaults.normalTop, 0);
    EXPECT_EQ(defaults.normalLeft, 0);
    EXPECT_EQ(defaults.normalBottom, 400);
    EXPECT_EQ(defaults.normalRight, 500);

    WindowPlacement placement;
    placement.showCmd = 1;
    placement.normalLeft = 10;
    placement.normalTop = 20;
    placement.normalRight = 810;
    placement.normalBottom = 620;
    placement.flags = 5; // not kept
    SaveWindowPlacement(placement);

    const WindowPlacement loaded = LoadWindowPlacement();
    EXPECT_EQ(loaded.showCmd, 1);
    EXPECT_EQ(loaded.normalLeft, 10);
    EXPECT_EQ(loaded.normalTop, 20);
    EXPECT_EQ(loaded.normalRight, 810);
    EXPECT_EQ(loaded.normalBottom, 620);
    EXPECT_EQ(loaded.flags, 0u);
    // The right edge is stored as decimal text under section 5.0, key WPNormR.
    EXPECT_EQ(Stored(folder.File(), u"5.0", u"WPNormR"), u"810");
}

// The command bars' layout and the recent projects' names come back byte
// for byte, whatever bytes they hold; a shorter list leaves no entry of a
// longer one behind.
TEST(ProgramProfile, KeepsTheLayoutAndTheRecentNamesAsTheirBytes)
{
    ProfileFolder folder;
    EXPECT_TRUE(LoadCommandBarLayout().isEmpty());
    EXPECT_TRUE(LoadRecentFileNames().isEmpty());

    // NUL, 0xFF, a newline, '=', quotes and brackets cover bytes that a text INI value could
    // alter.
    const QByteArray layout("\x00\xff\n=\"[x]", 8);
    SaveCommandBarLayout(layout);
    // Names with a non-ASCII byte, spaces at their ends, a newline, a percent sign and quotes must
    // all come back unchanged.
    const QList<QByteArray> names = { QByteArrayLiteral("/caf\xe9/ Bench.kwxe "),
        QByteArrayLiteral("/a\nb/%41.kwxe"), QByteArrayLiteral("\"/q.kwxe\"") };
    SaveRecentFileNames(names);
    EXPECT_EQ(LoadCommandBarLayout(), layout);
    EXPECT_EQ(LoadRecentFileNames(), names);

    // Saving one name after three must leave only that one, so the stale entries of the longer
    // list are removed.
    SaveRecentFileNames({ names[1] });
    EXPECT_EQ(LoadRecentFileNames(), QList<QByteArray> { names[1] });
}

namespace {

struct EarlierCase
{
    // Case description, used as the test name and to spot the other-user cases.
    const char* how;
    // Puts the earlier files in place below the configuration folder.
    std::function<bool(const QString& config, const QString& elsewhere)> make;
    // Whether the earlier values are expected in the new profile afterwards.
    bool takenOver;
    // A substring expected in the joined notes of TakeOverEarlierProfile.
    const char* noted; // in the session log's notes; empty when none
};

// Lets gtest print a case by its description instead of its raw bytes.
void PrintTo(const EarlierCase& c, std::ostream* out)
{
    *out << c.how;
}

class EarlierProfileTest : public ::testing::TestWithParam<EarlierCase>
{
};

// What an earlier version kept, as the framework wrote it.
bool WriteEarlier(const QString& file, bool textList)
{
    // Writes, through QSettings in INI format, the keys an earlier version kept: the placement
    // under 5.0, the bar layout, and the recent list. The list is stored either as a string list
    // or as an array of byte arrays, the two layouts the takeover must read.
    QSettings earlier(file, QSettings::IniFormat);
    earlier.setValue(QStringLiteral("5.0/WPShowCmd"), 1);
    earlier.setValue(QStringLiteral("5.0/WPNormR"), 900);
    earlier.setValue(QStringLiteral("KWLS_CommandBars"), QByteArray("\x00\x01layout", 8));
    if (textList) {
        earlier.setValue(QStringLiteral("RecentFiles/Files"),
            QStringList { QStringLiteral("/old/A.kwxe"), QStringLiteral("/old/B.kwxe") });
    } else {
        earlier.beginWriteArray(QStringLiteral("RecentFiles/Names"), 2);
        earlier.setArrayIndex(0);
        earlier.setValue(QStringLiteral("Name"), QByteArrayLiteral("/old/A.kwxe"));
        earlier.setArrayIndex(1);
        earlier.setValue(QStringLiteral("Name"), QByteArrayLiteral("/old/B.kwxe"));
        earlier.endArray();
    }
    earlier.sync();
    // True only when sync wrote the file without error.
    return earlier.status() == QSettings::NoError;
}

QString ProgramsFile(const QString& config)
{
    // The per-program file inside the maker's folder under the config folder.
    return config + QStringLiteral("/Marrowby Design/Kerfwell Plus Solo.conf");
}

} // namespace

// The first start with a profile in the data folder takes over what the
// earlier profile held, once; what another user could have made it say is
// not read.
TEST_P(EarlierProfileTest, IsTakenOverOnceWhenTheUsersOwn)
{
    const EarlierCase& c = GetParam();
    // Changing a file's owner needs root, so the other-user cases are skipped when not running as
    // root.
    if (::geteuid() != 0 && std::string(c.how).find("another user") != std::string::npos)
        GTEST_SKIP() << "only root can make a file of another user";
    // A fresh home, so the earlier files are looked for under its .config and not under the real
    // user's.
    kwl::testing::NewHome home;
    const QString config = home.Path() + QStringLiteral("/.config");
    ASSERT_TRUE(QDir().mkpath(config + QStringLiteral("/Marrowby Design")));
    ASSERT_TRUE(c.make(config, home.Path() + QStringLiteral("/elsewhere.conf")));
    // The profile folder is set only after the earlier files exist, as on a first start.
    ProfileFolder folder;

    // Returns notes on what could not be read, and the notes are compared by substring.
    const QStringList notes = TakeOverEarlierProfile();

    if (*c.noted == '\0')
        EXPECT_TRUE(notes.isEmpty()) << notes.join(u'\n').toStdString();
    else
        EXPECT_TRUE(notes.join(u'\n').contains(QString::fromUtf8(c.noted)))
            << notes.join(u'\n').toStdString();
    if (!c.takenOver) {
        EXPECT_FALSE(QFile::exists(folder.File()));
        // When nothing is taken over, no profile file is made and the default right edge of 500
        // stands.
        EXPECT_EQ(LoadWindowPlacement().normalRight, 500);
        return;
    }
    EXPECT_EQ(LoadWindowPlacement().showCmd, 1);
    EXPECT_EQ(LoadWindowPlacement().normalRight, 900);
    // The bottom edge was not in the earlier file, so its default of 400 remains beside the
    // taken-over right edge of 900.
    EXPECT_EQ(LoadWindowPlacement().normalBottom, 400);
    EXPECT_EQ(LoadCommandBarLayout(), QByteArray("\x00\x01layout", 8));
    EXPECT_EQ(LoadRecentFileNames(),
        (QList<QByteArray> { QByteArrayLiteral("/old/A.kwxe"), QByteArrayLiteral("/old/B.kwxe") }));

    // Once only: the profile of the data folder is the user's from now on.
    WindowPlacement placement;
    placement.normalRight = 700;
    SaveWindowPlacement(placement);
    // A second takeover notes nothing and leaves the newly saved 700 in place.
    EXPECT_TRUE(TakeOverEarlierProfile().isEmpty());
    EXPECT_EQ(LoadWindowPlacement().normalRight, 700);
}

INSTANTIATE_TEST_SUITE_P(Cases, EarlierProfileTest,
    ::testing::Values(EarlierCase { "none", [](const QString&, const QString&) { return true; }, false, "" },
        EarlierCase { "the names as bytes",
            [](const QString& config, const QString&) { return WriteEarlier(ProgramsFile(config), false); },
            true, "" },
        EarlierCase { "the text list of the versions before",
            [](const QString& config, const QString&) { return WriteEarlier(ProgramsFile(config), true); },
            true, "" },
        EarlierCase { "only the maker's file",
            [](const QString& config, const QString&) {
                // Only the maker-wide file exists, with no per-program one, and it is still taken
                // over.
                return WriteEarlier(config + QStringLiteral("/Marrowby Design.conf"), false);
            },
            true, "" },
        EarlierCase { "a link of the user's to a file of the user's",
            [](const QString& config, const QString& elsewhere) {
                // A link owned by the user that points to a file of the user's is followed.
                return WriteEarlier(elsewhere, false) && QFile::link(elsewhere, ProgramsFile(config));
            },
            true, "" },
        EarlierCase { "a named pipe",
            [](const QString& config, const QString&) {
                // A pipe must be refused without blocking and noted as not a regular file.
                return ::mkfifo(QFile::encodeName(ProgramsFile(config)).constData(), 0600) == 0;
            },
            false, "not read: not a regular file" },
        EarlierCase { "another user's file",
            [](const QString& config, const QString&) {
                const QString file = ProgramsFile(config);
                return WriteEarlier(file, false)
                    && ::chown(QFile::encodeName(file).constData(), kNobody, kNobody) == 0;
            },
            false, "not read: it belongs to user 65534" },
        EarlierCase { "another user's link to a file of the user's",
            [](const QString& config, const QString& elsewhere) {
                // lchown changes the owner of the link itself and leaves the target the user's.
                const QByteArray link = QFile::encodeName(ProgramsFile(config));
                return WriteEarlier(elsewhere, false) && QFile::link(elsewhere, ProgramsFile(config))
                    && ::lchown(link.constData(), kNobody, kNobody) == 0;
            },
            false, "not read: it is a symbolic link of user 65534" }),
    [](const ::testing::TestParamInfo<EarlierCase>& row) { return kwl::testing::CaseName(row.param.how); });

// What the framework keeps of its own (the file dialog's history) goes to
// one folder of the user's own in the private folder given: runs killed
// leave nothing in the temporary folder, and each uses the same folder.
TEST(FrameworkSettingsTest, KeptInOneFolderThatNoKilledRunLeavesBehind)
{
    QTemporaryDir temporary;
    QTemporaryDir privateFolder;
    ASSERT_TRUE(temporary.isValid() && privateFolder.isValid());
    const QByteArray savedTemporary = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(temporary.path()));
    for (int run = 1; run <= 2; ++run) {
        // Each run is a child process killed with SIGKILL after writing, so no destructor or exit
        // cleanup runs, and what it leaves is what a crash would leave.
        const pid_t child = ::fork();
        if (child == 0) {
            // Set up before QSettings is used, since the framework's user-scope settings written
            // below are expected to land in the private folder.
            const FrameworkSettingsForThisRun settings(privateFolder.path());
            // As the file dialog keeps its history.
            QSettings dialog(QSettings::UserScope, QStringLiteral("QtProject"));
            dialog.setValue(QStringLiteral("FileDialog/runs"),
                dialog.value(QStringLiteral("FileDialog/runs")).toInt() + 1);
            dialog.sync();
            ::raise(SIGKILL);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // The child must have died by the signal rather than returned into the test's loop.
        ASSERT_TRUE(WIFSIGNALED(status));
    }
    qputenv("TMPDIR", savedTemporary);

    // Two killed runs must leave nothing in the temporary folder.
    EXPECT_TRUE(QDir(temporary.path()).isEmpty())
        << QDir(temporary.path()).entryList().join(u' ').toStdString();
    const QString kept = QDir(privateFolder.path()).filePath(QLatin1String(kFrameworkSettingsFolder));
    // Hidden entries are listed too, so only the one settings folder may be there.
    EXPECT_EQ(QDir(privateFolder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
        QStringList { QLatin1String(kFrameworkSettingsFolder) });
    struct stat info = {};
    ASSERT_EQ(::stat(QFile::encodeName(kept).constData(), &info), 0);
    // Only the permission bits are compared, and they must be owner-only.
    EXPECT_EQ(info.st_mode & 07777, 0700u);
    // A count of 2 shows that the second run read the first run's value from the same folder.
    EXPECT_EQ(QSettings(kept + QStringLiteral("/QtProject.conf"), QSettings::IniFormat)
                  .value(QStringLiteral("FileDialog/runs"))
                  .toInt(),
        2);
}

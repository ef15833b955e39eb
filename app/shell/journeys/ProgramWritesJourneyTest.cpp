// Every file a run of the program writes is in the list of the program's
// files. The journeys that save, print to a file, export, store the library,
// the preferences, the profile and the grids' layouts run again in a process
// of their own under strace; every name it made, renamed to or opened for
// writing in the run's folders must match an entry of the list.
#include "foundation/ProgramFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <set>

namespace {

// The journeys that write each kind of file the program has.
constexpr char kWritingJourneys[] = "FirstStartJourney.*"
                                    ":StockEditJourney.TheBillTheCostSummaryAndThePackageCountTheEditedStock";

// The system calls that make a name, or open one for writing.
constexpr char kTraced[] = "trace=open,openat,creat,rename,renameat,renameat2,mkdir,mkdirat,link,linkat,"
                           "symlink,symlinkat";

struct Written
{
    QString path;
    bool folder = false;
};

// The names the traced process made, renamed to or opened for writing,
// from strace's output: one call a line, a name in double quotes.
std::vector<Written> WrittenNames(const QString& traceFile)
{
    QFile file(traceFile);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    static const QRegularExpression call(QStringLiteral(R"re(^(\w+)\((.*)\) += (\d+))re"));
    static const QRegularExpression quoted(QStringLiteral(R"re("((?:[^"\\]|\\.)*)")re"));
    std::vector<Written> written;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        const QRegularExpressionMatch match = call.match(line);
        if (!match.hasMatch())
            continue;
        const QString name = match.captured(1);
        const QString arguments = match.captured(2);
        QStringList strings;
        for (auto it = quoted.globalMatch(arguments); it.hasNext();)
            strings << it.next().captured(1);
        if (strings.isEmpty())
            continue;
        if (name == QLatin1String("open") || name == QLatin1String("openat")) {
            if (arguments.contains(QLatin1String("O_WRONLY")) || arguments.contains(QLatin1String("O_RDWR"))
                || arguments.contains(QLatin1String("O_CREAT")))
                written.push_back({ strings.front(), arguments.contains(QLatin1String("O_DIRECTORY")) });
        } else if (name.startsWith(QLatin1String("mkdir"))) {
            written.push_back({ strings.front(), true });
        } else {
            written.push_back({ strings.back(), false });
        }
    }
    return written;
}

// Whether the name matches an entry of the list: a folder's the entries
// that end in "/", a file's the others.
bool Listed(const Written& written)
{
    const QString name = written.path.section(QLatin1Char('/'), -1, -1, QString::SectionSkipEmpty);
    for (const ProgramFile& file : kProgramFiles) {
        for (QString pattern : QString::fromUtf8(file.name).split(QStringLiteral(", "))) {
            const bool folder = pattern.endsWith(QLatin1Char('/'));
            if (folder)
                pattern.chop(1);
            if (folder == written.folder
                && QRegularExpression::fromWildcard(pattern, Qt::CaseSensitive).match(name).hasMatch())
                return true;
        }
    }
    return false;
}

// Whether a name the traced process wrote is the program's: anything in
// the run's temporary folder (the journeys' homes, runtime folders and the
// places they save to lie there), but for the journeys' own folders (each
// made in the temporary folder itself, with its home, configuration, data
// and runtime folders) and their lock; and anything in the folders the
// program holds open (a name without a folder is in one of them).
bool WrittenByTheProgram(const Written& written, const QString& temporary)
{
    static const QRegularExpression reopened(QStringLiteral(R"re(^/proc/self/fd/\d+$)re"));
    if (reopened.match(written.path).hasMatch()) // a file open already, opened anew
        return false;
    if (!written.path.startsWith(QLatin1Char('/')) || written.path.startsWith(QLatin1String("/proc/self/fd/")))
        return true;
    if (!written.path.startsWith(temporary + QLatin1Char('/')))
        return false;
    const QStringList parts
        = written.path.mid(temporary.size() + 1).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    static const QStringList kJourneyFolders { QStringLiteral("home"), QStringLiteral("config"),
        QStringLiteral("data"), QStringLiteral("runtime") };
    if (written.folder && (parts.size() == 1 || (parts.size() == 2 && kJourneyFolders.contains(parts[1]))))
        return false;
    return !parts.back().startsWith(QLatin1String("KwlJourney"));
}

} // namespace

TEST(ProgramWritesJourney, EveryFileARunWritesIsInTheList)
{
    const QString strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
    ASSERT_FALSE(strace.isEmpty()) << "strace is needed (scripts/setup installs it)";
    QTemporaryDir run;
    ASSERT_TRUE(run.isValid());
    // The run's own temporary folder: its homes, and any folder the
    // program makes there, lie in it.
    const QString temporary = QDir(run.path()).filePath(QStringLiteral("tmp"));
    ASSERT_TRUE(QDir().mkdir(temporary));
    const QString trace = QDir(run.path()).filePath(QStringLiteral("trace"));

    QProcess journeys;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TMPDIR"), temporary);
    journeys.setProcessEnvironment(environment);
    journeys.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // A file for each process (-ff): no call is split across lines.
    journeys.start(strace,
        { QStringLiteral("-ff"), QStringLiteral("-qq"), QStringLiteral("-s"), QStringLiteral("4096"),
            QStringLiteral("-e"), QString::fromLatin1(kTraced), QStringLiteral("-e"),
            QStringLiteral("signal=none"), QStringLiteral("-o"), trace,
            QCoreApplication::applicationFilePath(),
            QStringLiteral("--gtest_filter=") + QString::fromLatin1(kWritingJourneys) });
    ASSERT_TRUE(journeys.waitForStarted(-1));
    ASSERT_TRUE(journeys.waitForFinished(-1));
    const QByteArray output = journeys.readAllStandardOutput();
    ASSERT_EQ(journeys.exitCode(), 0) << output.toStdString();
    ASSERT_TRUE(output.contains("[  PASSED  ]")) << output.toStdString();

    std::set<QString> unlisted;
    int seen = 0;
    std::vector<Written> all;
    for (const QString& file : QDir(run.path()).entryList({ QStringLiteral("trace.*") }, QDir::Files)) {
        const std::vector<Written> of = WrittenNames(QDir(run.path()).filePath(file));
        all.insert(all.end(), of.begin(), of.end());
    }
    for (const Written& written : all) {
        if (!WrittenByTheProgram(written, temporary))
            continue;
        ++seen;
        if (!Listed(written))
            unlisted.insert(written.path + (written.folder ? QStringLiteral("/") : QString()));
    }
    EXPECT_GT(seen, 0) << "the trace holds no write of the run";
    QStringList names(unlisted.begin(), unlisted.end());
    EXPECT_TRUE(names.isEmpty()) << "written, but not in the list of the program's files:\n"
                                 << names.join(QLatin1Char('\n')).toStdString();
}

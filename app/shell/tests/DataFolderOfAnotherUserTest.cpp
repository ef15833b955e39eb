// The program's data folder in a folder shared with other users (a sticky
// one, as /tmp is), where another user made the program's folder first and
// put links at the names of the program's files that lead to files of the
// user's own. A plain start must neither empty nor rewrite those files.
#include "shell/CKerfwellPlusApp.h"
#include "shell/CMainFrame.h"
#include "shell/ShellDialogs.h"

#include "foundation/UserPrefsBase.h"
#include "model/MaterialsFiles.h"

#include <ErrorOutput.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>

#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr uid_t kNobody = 65534;

QByteArray Content(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

// The user is told, the program runs on its defaults, and at its end (a
// preference changed, the window closed, the library stored) the files
// behind the links are as they were, byte for byte, and the links stay.
TEST(DataFolderOfAnotherUserTest, APlainStartWritesNothingThroughTheirLinks)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can make a folder of another user";
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString shared = root.filePath(QStringLiteral("shared"));
    const QString theirs = shared + QStringLiteral("/KWL Solo");
    const QString own = root.filePath(QStringLiteral("own"));
    ASSERT_TRUE(QDir().mkpath(theirs) && QDir().mkpath(own));
    ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 01777), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(theirs).constData(), 0755), 0);
    ASSERT_EQ(::chown(QFile::encodeName(theirs).constData(), kNobody, kNobody), 0);
    const QStringList names { QStringLiteral("kwls_session.log"), QStringLiteral("Prefs.ini"),
        QStringLiteral("GridStat.KWG"), QString::fromLatin1(MaterialsFiles::kLibraryFile) };
    QStringList contents;
    for (const QString& name : names) {
        const QString target = own + QLatin1Char('/') + name + QStringLiteral(".mine");
        const QByteArray content = "the user's own " + name.toUtf8() + "\n";
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(content) == content.size());
        contents << QString::fromUtf8(content);
        const QByteArray link = QFile::encodeName(theirs + QLatin1Char('/') + name);
        ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), link.constData()), 0);
        ASSERT_EQ(::lchown(link.constData(), kNobody, kNobody), 0);
    }

    // The start runs in a fresh process, where the program's files have not
    // been looked for yet; that process makes all of the above anew, and
    // looks at the files it made.
    const kwl::testing::ChildEnd end = kwl::testing::RunInFreshProcess([&] {
        qputenv("XDG_DATA_HOME", QFile::encodeName(shared));
        QStringList messages;
        SetQuestionFunction(
            [&messages](const QString& text, QMessageBox::StandardButtons, QMessageBox::Icon) {
                messages << text;
                return QMessageBox::Ok;
            });
        bool runs = false;
        {
            CKerfwellPlusApp app(QStringLiteral("KwlForeignDataFolder"));
            runs = app.InitInstance({});
            if (runs) {
                GetUserPrefs()->SetInt(3002, 120);
                app.GetMainFrame()->close();
                app.ExitInstance();
            }
        }
        int failures = runs ? 0 : 1;
        const QString told = QStringLiteral("\"%1\" is not used: it belongs to user 65534").arg(theirs);
        if (messages.filter(told).size() != 1) {
            std::fprintf(stderr, "told: %s\n", qPrintable(messages.join(QLatin1Char('\n'))));
            ++failures;
        }
        for (qsizetype i = 0; i < names.size(); ++i) {
            const QString link = theirs + QLatin1Char('/') + names[i];
            const QString target = own + QLatin1Char('/') + names[i] + QStringLiteral(".mine");
            const QByteArray now = Content(target);
            if (now != contents[i].toUtf8() || QFile::symLinkTarget(link) != target) {
                std::fprintf(stderr, "%s: now \"%s\", the link leads to \"%s\"\n", qPrintable(names[i]),
                    now.constData(), qPrintable(QFile::symLinkTarget(link)));
                ++failures;
            }
        }
        return failures;
    });
    EXPECT_TRUE(end.exited);
    EXPECT_EQ(end.exitCode, 0) << end.errors;
}

} // namespace

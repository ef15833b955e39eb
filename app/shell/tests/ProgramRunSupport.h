#pragma once
// Saved projects, and the real program started on them in processes of its
// own, each run with folders of its own beside the test's.

#include "HandOverTestSupport.h"
#include "ShellTestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <chrono>

class SavedProjectsTest : public ShellTest
{
protected:
    // Each of these tests starts programs that meet at their socket.
    void SetUp() override
    {
        ShellTest::SetUp();
        SKIP_WITHOUT_ROOM_FOR_A_SOCKET();
    }

    // A saved project of one part with the description, then File New.
    QString SaveProject(CKerfwellPlusApp& app, const QString& name, const QString& description)
    {
        auto* part = new CMilledPart();
        part->SetDescription(description);
        app.GetDocument()->AppendPart(part);
        m_chosenPath = m_folder.filePath(name);
        EXPECT_TRUE(app.OnFileSaveAs());
        const QString path = m_chosenPath;
        m_chosenPath.clear();
        app.OnFileNew();
        return path;
    }

    // Saved projects, named as given, by a program that is gone afterwards.
    QStringList MakeProjects(const QStringList& names)
    {
        CKerfwellPlusApp& maker = Start({}, QStringLiteral("KwlProjectMaker"));
        QStringList paths;
        for (const QString& name : names)
            paths << SaveProject(maker, name, QFileInfo(name).baseName());
        m_app.reset();
        return paths;
    }

    QTemporaryDir m_folder;
};

// The real program, started with folders of its own beside the test's.
class ProgramRun
{
public:
    explicit ProgramRun(const QTemporaryDir& root)
        : m_root(root.path())
    {
        for (const char* name : { "home", "data", "config", "runtime", "tmp" })
            QDir(m_root).mkdir(QString::fromLatin1(name));
        QFile::setPermissions(
            Folder("runtime"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        m_environment.insert(QStringLiteral("HOME"), Folder("home"));
        m_environment.insert(QStringLiteral("XDG_DATA_HOME"), Folder("data"));
        m_environment.insert(QStringLiteral("XDG_CONFIG_HOME"), Folder("config"));
        m_environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), Folder("runtime"));
        m_environment.insert(QStringLiteral("TMPDIR"), Folder("tmp"));
        m_environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    }

    QString Folder(const char* name) const { return m_root + QLatin1Char('/') + QString::fromLatin1(name); }
    QProcessEnvironment& Environment() { return m_environment; }
    // The program started: the one built, or a copy of it.
    void SetProgram(const QString& path) { m_program = path; }

    void Start(QProcess& program, const QStringList& arguments) const
    {
        program.setProcessEnvironment(m_environment);
        program.start(m_program, arguments);
    }

    QByteArray Read(const QString& path) const
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QByteArray SessionLog() const
    {
        return Read(Folder("data") + QStringLiteral("/KWL Solo/kwls_session.log"));
    }
    // The profile (the window's placement, the recent projects), with the
    // recent names' bytes as they are, not as the file escapes them.
    QByteArray Settings() const
    {
        return QByteArray::fromPercentEncoding(Read(Folder("data") + QStringLiteral("/KWL Solo/Profile.ini")));
    }

private:
    QString m_root;
    QString m_program = QStringLiteral(KWL_PROGRAM);
    QProcessEnvironment m_environment = QProcessEnvironment::systemEnvironment();
};

// Time enough for a program that starts slowly.
constexpr std::chrono::seconds kProgramStart(20);

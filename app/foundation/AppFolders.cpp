#include "foundation/AppFolders.h"

#include "foundation/FileNames.h"
#include "foundation/OwnFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <platform/HeldFolder.h>

#include <map>
#include <memory>
#include <mutex>
#include <utility>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>

namespace {

// The program's folders refused this run, each with the folder of the
// user's own that stands in for it (gone at the end of the run), and what
// the user has not been told yet; and those closed to others for use.
struct RefusedFolders
{
    std::mutex mutex;
    std::map<QString, std::unique_ptr<QTemporaryDir>> standIns;
    QStringList untold;
    QStringList closed; // what was closed for use, for the session log
};

RefusedFolders& Refused()
{
    static RefusedFolders refused;
    return refused;
}

// The stand-in for the refused folder, ending in "/"; empty when none can be
// made. The refused folder is not reached by its name any more, whoever
// makes it or puts something in it later. why: the words after "is not
// used: ".
QString StandInFor(const QString& folder, const QString& why, const QString& remedy)
{
    RefusedFolders& refused = Refused();
    std::lock_guard lock(refused.mutex);
    std::unique_ptr<QTemporaryDir>& standIn = refused.standIns[folder];
    if (!standIn) {
        platform::RefuseFolder(EncodeFileName(folder).toStdString(),
            QStringLiteral("the folder \"%1\" is not used: %2")
                .arg(DisplayFileName(folder), why)
                .toStdString());
        standIn = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/kwlsolo-run-XXXXXX"));
        // Held like the folder it stands in for: its files are written in it alone.
        if (standIn->isValid() && !TakeOwnDataFolder(standIn->path()).refusal.isEmpty())
            standIn->remove();
        refused.untold << QStringLiteral("The program's folder \"%1\" is not used: %2. The program uses the "
                                         "default preferences and materials, and changes to them are not "
                                         "kept. To have the folder used, %3.")
                              .arg(DisplayFileName(folder), why, remedy);
    }
    return standIn->isValid() && QFileInfo(standIn->path()).isDir() ? FolderWithSlash(standIn->path())
                                                                    : QString();
}

// The folder, ending in "/", when it is the user's own (closed for use when
// its mode alone let others write), or else its stand-in; false when none
// can be had. A folder that could not be made is not used either: whoever
// may make it in the program's place (the owner of a folder above it) could
// fill it with links to the user's files.
bool UseOwnFolder(const QString& folder, QString& path)
{
    struct stat info = {};
    if (::lstat(EncodeFileName(folder).constData(), &info) != 0) {
        const QString why
            = QStringLiteral("it cannot be made (%1)").arg(QString::fromLocal8Bit(std::strerror(errno)));
        path = StandInFor(folder, why,
            QStringLiteral(
                "make it a folder of your own (mkdir -p %1; the owner of the folder above it or the "
                "administrator can) or point XDG_DATA_HOME at a folder of your own, and start the "
                "program again")
                .arg(ShellQuotedFolder(folder)));
        return !path.isEmpty();
    }
    const OwnDataFolder taken = TakeOwnDataFolder(folder);
    if (taken.refusal.isEmpty()) {
        if (!taken.closed.isEmpty()) {
            std::lock_guard lock(Refused().mutex);
            Refused().closed << taken.closed;
        }
        path = folder + QLatin1Char('/');
        return true;
    }
    path = StandInFor(
        folder, taken.refusal + QStringLiteral(", so what stands in it may lead anywhere"), taken.remedy);
    return !path.isEmpty();
}

} // namespace

bool GetAppDataFolder(const QString& subfolder, QString& path)
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty() || !QDir().mkpath(base))
        return false;
    EnsureFolderPath(base, subfolder);
    return UseOwnFolder(QDir(base).filePath(subfolder), path);
}

QString GetProgramDataFolder(const QString& subfolder)
{
    QString path;
    // Without its "/": a link at the folder's name is judged as the link.
    if (GetAppDataFolder(subfolder, path) || UseOwnFolder(QDir::cleanPath(GetProgramFolder()), path))
        return path;
    return {};
}

QStringList TakeRefusedAppDataFolders()
{
    RefusedFolders& refused = Refused();
    std::lock_guard lock(refused.mutex);
    return std::exchange(refused.untold, {});
}

QStringList TakeClosedAppDataFolders()
{
    RefusedFolders& refused = Refused();
    std::lock_guard lock(refused.mutex);
    return std::exchange(refused.closed, {});
}

void EnsureFolderPath(const QString& base, const QString& relative)
{
    QDir dir(base);
    if (dir.exists(relative))
        return;
    // Made the user's alone whatever the umask: a group of other users
    // could otherwise put names in it, and anyone who may open it may lock it.
    const QFile::Permissions mode = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    for (const QString& part : relative.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (!dir.exists(part) && !dir.mkdir(part, mode))
            return;
        dir.cd(part);
    }
}

QString FolderWithSlash(const QString& folder)
{
    const QString clean = QDir::cleanPath(folder);
    return clean.endsWith(QLatin1Char('/')) ? clean : clean + QLatin1Char('/');
}

QString GetProgramFolder()
{
    return QCoreApplication::applicationDirPath() + QLatin1Char('/');
}

QString EnsureDocumentsFolder(const QString& folder)
{
    QString documents
        = folder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) : folder;
    if (documents.isEmpty() || !QDir().mkpath(documents))
        documents = QDir::homePath();
    return FolderWithSlash(documents);
}

QString DialogStartFolder(const QString& folder)
{
    // Asked with the name's bytes: a folder named in another encoding is there too.
    if (!folder.startsWith(QLatin1Char('/')) || !FolderNameExists(folder))
        return EnsureDocumentsFolder();
    return FolderWithSlash(folder);
}

#include "foundation/AppFolders.h"

#include "foundation/FileNames.h"
#include "foundation/OwnFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <map>
#include <memory>
#include <mutex>
#include <utility>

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
// made.
QString StandInFor(const QString& folder, const OwnDataFolder& taken)
{
    RefusedFolders& refused = Refused();
    std::lock_guard lock(refused.mutex);
    std::unique_ptr<QTemporaryDir>& standIn = refused.standIns[folder];
    if (!standIn) {
        standIn = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/kwlsolo-run-XXXXXX"));
        refused.untold << QStringLiteral("The program's folder \"%1\" is not used: %2, so what stands in it "
                                         "may lead anywhere. The program uses the default preferences and "
                                         "materials, and changes to them are not kept. To have the folder "
                                         "used, %3.")
                              .arg(DisplayFileName(folder), taken.refusal, taken.remedy);
    }
    return standIn->isValid() ? FolderWithSlash(standIn->path()) : QString();
}

// The folder, ending in "/", when it is the user's own (closed for use when
// its mode alone let others write), or else its stand-in; false when none
// can be had. A folder that cannot be made is left to fail as an
// unreadable one; whatever stands there is looked at.
bool UseOwnFolder(const QString& folder, QString& path)
{
    struct stat info = {};
    if (::lstat(EncodeFileName(folder).constData(), &info) != 0) {
        path = folder + QLatin1Char('/');
        return true;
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
    const QString standIn = StandInFor(folder, taken);
    if (standIn.isEmpty())
        return false;
    path = standIn;
    return true;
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
    // Made without group write whatever the umask: a group of other users
    // could otherwise put names in it.
    const QFile::Permissions mode = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
        | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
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

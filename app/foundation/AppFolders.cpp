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
// the user has not been told yet.
struct RefusedFolders
{
    std::mutex mutex;
    std::map<QString, std::unique_ptr<QTemporaryDir>> standIns;
    QStringList untold;
};

RefusedFolders& Refused()
{
    static RefusedFolders refused;
    return refused;
}

// The stand-in for the refused folder, ending in "/"; empty when none can be
// made.
QString StandInFor(const QString& folder, const QString& why)
{
    RefusedFolders& refused = Refused();
    std::lock_guard lock(refused.mutex);
    std::unique_ptr<QTemporaryDir>& standIn = refused.standIns[folder];
    if (!standIn) {
        standIn = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/kwlsolo-run-XXXXXX"));
        refused.untold << QStringLiteral("The program's folder \"%1\" is not used: %2, so what stands in it "
                                         "may lead anywhere. The program uses the default preferences and "
                                         "materials, and changes to them are not kept.")
                              .arg(DisplayFileName(folder), why);
    }
    return standIn->isValid() ? FolderWithSlash(standIn->path()) : QString();
}

} // namespace

bool GetAppDataFolder(const QString& subfolder, QString& path)
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty() || !QDir().mkpath(base))
        return false;
    EnsureFolderPath(base, subfolder);
    const QString folder = QDir(base).filePath(subfolder);
    // A folder that cannot be made is left to fail as an unreadable one;
    // whatever stands there is looked at.
    struct stat info = {};
    const QString why = ::lstat(EncodeFileName(folder).constData(), &info) == 0
        ? WhyNotOwnFolder(folder, FolderLinks::Follow, OthersIn::MayNotWrite)
        : QString();
    if (why.isEmpty()) {
        path = folder + QLatin1Char('/');
        return true;
    }
    const QString standIn = StandInFor(folder, why);
    if (standIn.isEmpty())
        return false;
    path = standIn;
    return true;
}

QStringList TakeRefusedAppDataFolders()
{
    RefusedFolders& refused = Refused();
    std::lock_guard lock(refused.mutex);
    return std::exchange(refused.untold, {});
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

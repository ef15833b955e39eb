/*
 * Works out where the single-instance lock file and socket live, writing a note for every folder
 * or path it turns down. The session's runtime folder comes first when it is an absolute path the
 * user owns and others may not enter; otherwise a per-user folder in the temporary folder is made
 * or reused. The lock and socket are named after the given name in that folder. When the socket
 * path is too long for a socket, a short hashed socket name in the per-user temporary folder is
 * used instead. When nothing fits, the returned place carries only notes, and single instance is
 * off.
 */
#include "shell/SingleInstancePlace.h"

#include "foundation/FileNames.h"
#include "foundation/OwnFolder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The session's runtime folder when it is the user's own.
QString RuntimeFolder(QStringList& notes)
{
    // An unset and an empty variable both decode to an empty name and end up here alike.
    const QString folder = DecodeFileName(qgetenv("XDG_RUNTIME_DIR"));
    if (folder.isEmpty()) {
        notes << QStringLiteral("Single instance: XDG_RUNTIME_DIR is not set");
        return {};
    }
    // A relative runtime folder is refused outright, as it would depend on the current folder.
    QString why = QDir::isAbsolutePath(folder)
        ? WhyNotOwnFolder(folder, FolderLinks::Follow, OthersIn::MayNotEnter)
        : QStringLiteral("it is not an absolute path");
    if (why.isEmpty())
        return folder;
    notes << QStringLiteral("Single instance: runtime folder \"%1\" not used: %2")
                 .arg(DisplayFileName(folder), why);
    return {};
}

// A folder of the user's own in the temporary folder, made when missing.
// Someone else may have made it first: then it is refused, never used.
QString OwnTemporaryFolder(QStringList& notes)
{
    // One folder per effective user id: with uid 1000 it is the temporary path plus
    // "/kwlsolo-1000".
    const QString folder = QDir::tempPath() + QStringLiteral("/kwlsolo-") + QString::number(::geteuid());
    QString why;
    // An existing folder is not an error: whoever made it, the ownership check below decides, and
    // it refuses links, so a folder or link planted by another user is never used.
    if (::mkdir(EncodeFileName(folder).constData(), S_IRWXU) != 0 && errno != EEXIST)
        why = QString::fromLocal8Bit(std::strerror(errno));
    else
        why = WhyNotOwnFolder(folder, FolderLinks::Refuse, OthersIn::MayNotEnter);
    if (why.isEmpty())
        return folder;
    notes << QStringLiteral("Single instance: folder \"%1\" not used: %2").arg(DisplayFileName(folder), why);
    return {};
}

// A socket's path must fit the fixed size of a Unix socket address, so the test counts encoded
// bytes, not characters.
bool FitsASocket(const QString& path)
{
    return QFile::encodeName(path).size() <= kLongestSocketPath;
}

} // namespace

SingleInstancePlace FindSingleInstancePlace(const QString& name)
{
    SingleInstancePlace place;
    const QString off = QStringLiteral("Single instance off: every start opens a window of its own");
    QString ownTemporary;
    // The temporary folder is kept apart in ownTemporary so a later step can reuse it instead of
    // making it twice.
    QString folder = RuntimeFolder(place.notes);
    if (folder.isEmpty())
        folder = ownTemporary = OwnTemporaryFolder(place.notes);
    if (folder.isEmpty()) {
        place.notes << off;
        return place;
    }
    const QString lockFile = folder + QLatin1Char('/') + name + QStringLiteral(".lock");
    const QString socket = folder + QLatin1Char('/') + name + QStringLiteral(".socket");
    if (FitsASocket(socket)) {
        place = { lockFile, socket, place.notes };
        return place;
    }
    // Reached with the runtime folder in use but its socket path too long: only now is the
    // temporary folder made.
    if (ownTemporary.isEmpty())
        ownTemporary = OwnTemporaryFolder(place.notes);
    // Hashing the full long path gives each long path its own short name: the hex form of the
    // SHA-256 digest has 64 characters, of which the first 16 are kept. The lock file stays where
    // it was.
    const QByteArray digest = QCryptographicHash::hash(EncodeFileName(socket), QCryptographicHash::Sha256);
    const QString shortName = ownTemporary + QLatin1Char('/') + QString::fromLatin1(digest.toHex().left(16))
        + QStringLiteral(".socket");
    if (!ownTemporary.isEmpty() && FitsASocket(shortName)) {
        place = { lockFile, shortName, place.notes };
        return place;
    }
    // A lock without a socket would refuse every later start and hand
    // nothing over: no lock then either.
    place.notes << QStringLiteral("Single instance: no socket path fits \"%1\"").arg(DisplayFileName(socket))
                << off;
    return place;
}

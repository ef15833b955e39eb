#include "foundation/OwnFolder.h"

#include "foundation/FileNames.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Whether the group is the user's private one: the user's own primary group,
// named after the user, with no one else listed in it (the convention the
// system's umask follows when it leaves group write on for new files).
bool IsOwnPrivateGroup(gid_t group)
{
    std::vector<char> buffer(16384);
    passwd user = {};
    passwd* foundUser = nullptr;
    if (::getpwuid_r(::geteuid(), &user, buffer.data(), buffer.size(), &foundUser) != 0 || !foundUser
        || user.pw_gid != group)
        return false;
    std::vector<char> groupBuffer(16384);
    struct group entry = {};
    struct group* foundGroup = nullptr;
    if (::getgrgid_r(group, &entry, groupBuffer.data(), groupBuffer.size(), &foundGroup) != 0 || !foundGroup
        || std::strcmp(entry.gr_name, user.pw_name) != 0)
        return false;
    for (char** member = entry.gr_mem; member && *member; ++member)
        if (std::strcmp(*member, user.pw_name) != 0)
            return false;
    return true;
}

QString Mode(const struct stat& info)
{
    return QStringLiteral("%1").arg(info.st_mode & 07777, 4, 8, QLatin1Char('0'));
}

} // namespace

QString WhyNotOwnFolder(const QString& folder, FolderLinks links, OthersIn others)
{
    const QByteArray path = EncodeFileName(folder);
    struct stat info = {};
    if (::lstat(path.constData(), &info) != 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    if (S_ISLNK(info.st_mode)) {
        if (links == FolderLinks::Refuse)
            return QStringLiteral("it is a symbolic link");
        // Another user's link leads where they choose, and they may change it.
        if (info.st_uid != ::geteuid())
            return QStringLiteral("it is a symbolic link of user %1").arg(info.st_uid);
        if (::stat(path.constData(), &info) != 0)
            return QString::fromLocal8Bit(std::strerror(errno));
    }
    if (!S_ISDIR(info.st_mode))
        return QStringLiteral("it is not a folder");
    if (info.st_uid != ::geteuid())
        return QStringLiteral("it belongs to user %1").arg(info.st_uid);
    if (others == OthersIn::MayNotEnter) {
        if ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0)
            return QStringLiteral("others may enter it (mode %1)").arg(Mode(info));
        return {};
    }
    if ((info.st_mode & S_IWOTH) != 0 || ((info.st_mode & S_IWGRP) != 0 && !IsOwnPrivateGroup(info.st_gid)))
        return QStringLiteral("others may write in it (mode %1)").arg(Mode(info));
    return {};
}

#include <platform/WriteTarget.h>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Where the link at path points, as a name (relative targets made relative
// to the link's folder); false when path is no link or cannot be read.
bool FollowOneLink(const std::string& path, std::string& next)
{
    struct stat status
    {
    };
    if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
        return false;
    std::string link(static_cast<std::size_t>(status.st_size > 0 ? status.st_size : 4096) + 1, '\0');
    const ssize_t length = ::readlink(path.c_str(), link.data(), link.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= link.size())
        return false;
    link.resize(static_cast<std::size_t>(length));
    next = link.front() == '/' ? link : FolderOf(path) + '/' + link;
    return true;
}

} // namespace

std::string FollowLinks(const std::string& name)
{
    std::string current = name;
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        std::string next;
        if (!FollowOneLink(current, next))
            break;
        current = next;
    }
    return current;
}

WriteTarget FindWriteTarget(const std::string& name, DanglingLink dangling)
{
    WriteTarget target { name, {} };
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        struct stat link
        {
        };
        if (::lstat(target.name.c_str(), &link) != 0 || !S_ISLNK(link.st_mode))
            break;
        // Another user's link leads where they choose, and they may change
        // it meanwhile; unless they own the folder it stands in, where they
        // may replace the file itself anyway (the system's rule for links
        // in a folder others may write in).
        struct stat folder
        {
        };
        if (link.st_uid != ::geteuid()
            && (::stat(FolderOf(target.name).c_str(), &folder) != 0 || folder.st_uid != link.st_uid)) {
            target.refusal = "it is a symbolic link of user " + std::to_string(link.st_uid);
            return target;
        }
        std::string next;
        if (!FollowOneLink(target.name, next))
            break;
        target.name = next;
    }
    struct stat status
    {
    };
    if (::lstat(target.name.c_str(), &status) != 0) {
        // Nothing there yet, or a folder the write cannot reach: that step
        // reports it. Only a link that led here is told apart.
        if (dangling == DanglingLink::LeaveAlone && target.name != name)
            target.refusal = "a symbolic link that leads nowhere";
        return target;
    }
    if (S_ISREG(status.st_mode))
        return target;
    if (S_ISLNK(status.st_mode))
        target.refusal = std::strerror(ELOOP);
    else if (S_ISDIR(status.st_mode))
        target.refusal = std::strerror(EISDIR);
    else
        target.refusal = "not a regular file";
    return target;
}

} // namespace platform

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

} // namespace

std::string FollowLinks(const std::string& name)
{
    std::string current = name;
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        struct stat status
        {
        };
        if (::lstat(current.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
            break;
        std::string link(static_cast<std::size_t>(status.st_size > 0 ? status.st_size : 4096) + 1, '\0');
        const ssize_t length = ::readlink(current.c_str(), link.data(), link.size());
        if (length <= 0 || static_cast<std::size_t>(length) >= link.size())
            break;
        link.resize(static_cast<std::size_t>(length));
        current = link.front() == '/' ? link : FolderOf(current) + '/' + link;
    }
    return current;
}

WriteTarget FindWriteTarget(const std::string& name, DanglingLink dangling)
{
    WriteTarget target { FollowLinks(name), {} };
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

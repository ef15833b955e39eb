#include <platform/HeldFolder.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <mutex>

namespace platform {

namespace {

// The folder's name as a key: separators doubled made single, none at the
// end (but the root's).
std::string FolderKey(const std::string& folder)
{
    std::string key;
    for (const char c : folder)
        if (c != '/' || key.empty() || key.back() != '/')
            key.push_back(c);
    while (key.size() > 1 && key.back() == '/')
        key.pop_back();
    return key;
}

struct Held
{
    std::mutex mutex;
    std::map<std::string, int> folders; // name -> handle
    std::map<std::string, std::string> refused; // name -> why
};

Held& HeldFolders()
{
    static Held held;
    return held;
}

// The handle of the held folder of that name, -1 when none is held; then
// why the folder is refused, when it is.
int HandleOf(const std::string& folder, std::string& refusal)
{
    Held& held = HeldFolders();
    std::lock_guard lock(held.mutex);
    const std::string key = FolderKey(folder);
    const auto it = held.folders.find(key);
    if (it != held.folders.end())
        return it->second;
    if (const auto refused = held.refused.find(key); refused != held.refused.end())
        refusal = refused->second;
    return -1;
}

bool SameFolder(int first, int second)
{
    struct stat one = {};
    struct stat other = {};
    return ::fstat(first, &one) == 0 && ::fstat(second, &other) == 0 && one.st_dev == other.st_dev
        && one.st_ino == other.st_ino;
}

} // namespace

bool HoldFolder(const std::string& folder, int handle)
{
    Held& held = HeldFolders();
    std::lock_guard lock(held.mutex);
    held.refused.erase(FolderKey(folder));
    const auto [it, added] = held.folders.try_emplace(FolderKey(folder), -1);
    if (!added && SameFolder(it->second, handle))
        return true;
    const int own = ::fcntl(handle, F_DUPFD_CLOEXEC, 0);
    if (own < 0) {
        if (added)
            held.folders.erase(it);
        return false;
    }
    // A handle once given out may still be in use by a write on another
    // thread: the one let go stays open, only no longer looked up.
    it->second = own;
    return true;
}

void RefuseFolder(const std::string& folder, const std::string& why)
{
    Held& held = HeldFolders();
    std::lock_guard lock(held.mutex);
    const std::string key = FolderKey(folder);
    if (held.folders.count(key) == 0)
        held.refused[key] = why;
}

HeldFile FindHeldFile(const std::string& name)
{
    const std::size_t slash = name.rfind('/');
    if (slash == std::string::npos)
        return { name, {} };
    const std::string file = name.substr(slash + 1);
    if (file.empty() || file == "." || file == "..")
        return { name, {} };
    std::string refusal;
    const int folder = HandleOf(slash == 0 ? std::string("/") : name.substr(0, slash), refusal);
    if (folder < 0)
        return { name, refusal };
    struct stat info = {};
    if (::fstatat(folder, file.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(info.st_mode)
        && info.st_uid != ::geteuid())
        return { name, "it is a symbolic link of user " + std::to_string(info.st_uid) };
    // The system's own name for the held folder: it leads to the very
    // folder that was opened, wherever its name now leads.
    const std::string throughHandle = "/proc/self/fd/" + std::to_string(folder);
    struct stat held = {};
    struct stat reached = {};
    if (::fstat(folder, &held) != 0 || ::stat(throughHandle.c_str(), &reached) != 0
        || held.st_dev != reached.st_dev || held.st_ino != reached.st_ino)
        return { name, "the folder it lies in cannot be reached as it was opened" };
    return { throughHandle + '/' + file, {} };
}

} // namespace platform

#include "shell/LockFileHolder.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

// The longest list of the system read: far more than the lines of all the
// locks a machine holds. A longer one tells nothing.
constexpr std::size_t kLongestSystemList = std::size_t(16) << 20;

// The whole text of a file of the system (whose size it does not tell).
// Only a regular file is read (what the system lists in /proc is one), never
// waiting for a writer and never more than the longest list.
std::optional<std::string> ReadText(const char* path)
{
    const int file = ::open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (file < 0)
        return std::nullopt;
    struct stat info = {};
    std::optional<std::string> text;
    if (::fstat(file, &info) == 0 && S_ISREG(info.st_mode)) {
        text.emplace();
        char block[4096];
        for (;;) {
            const ssize_t got = ::read(file, block, sizeof block);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0 || text->size() + static_cast<std::size_t>(got) > kLongestSystemList) {
                text.reset();
                break;
            }
            if (got == 0)
                break;
            text->append(block, static_cast<std::size_t>(got));
        }
    }
    ::close(file);
    return text;
}

// Calls each with every line of text.
template <typename Each> void ForEachLine(std::string_view text, Each each)
{
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        each(std::string(text.substr(0, end)));
        text.remove_prefix(std::min(end + 1, text.size()));
    }
}

LockListDevice DeviceNumbers(dev_t device)
{
    return { ::major(device), ::minor(device) };
}

// The device of the file system that the mount holding the file belongs
// to: the one the list of locks names. The file's status may name another
// (a file system with sub-volumes, an overlay over several file systems).
std::optional<LockListDevice> MountDeviceOf(const char* path, const struct stat& file)
{
    const int handle = ::open(path, O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (handle < 0)
        return std::nullopt;
    struct stat opened = {};
    std::optional<std::string> info;
    if (::fstat(handle, &opened) == 0 && opened.st_dev == file.st_dev && opened.st_ino == file.st_ino) {
        char name[64];
        std::snprintf(name, sizeof name, "/proc/self/fdinfo/%d", handle);
        info = ReadText(name);
    }
    ::close(handle);
    int mount = -1;
    if (info)
        ForEachLine(
            *info, [&mount](const std::string& line) { std::sscanf(line.c_str(), "mnt_id: %d", &mount); });
    const std::optional<std::string> mounts = mount < 0 ? std::nullopt : ReadText("/proc/self/mountinfo");
    std::optional<LockListDevice> device;
    if (mounts)
        ForEachLine(*mounts, [&](const std::string& line) {
            int id = -1;
            LockListDevice numbers;
            if (std::sscanf(line.c_str(), "%d %*d %u:%u", &id, &numbers.majorNumber, &numbers.minorNumber)
                    == 3
                && id == mount)
                device = numbers;
        });
    return device;
}

} // namespace

LockHolder HolderOfOpenFile(int fd)
{
    // The lock a running copy takes is a whole-file lock; the locks of
    // record are asked too, for a holder that takes only those.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
        return errno == EWOULDBLOCK ? LockHolder::Somebody : LockHolder::Unknown;
    struct flock record = {};
    record.l_type = F_WRLCK;
    record.l_whence = SEEK_SET;
    if (::fcntl(fd, F_GETLK, &record) == 0 && record.l_type != F_UNLCK)
        return LockHolder::Somebody;
    return LockHolder::Nobody;
}

LockHolder HolderOfUnopenedFile(const char* path, const struct stat& file)
{
    const std::optional<std::string> locks = ReadText("/proc/locks");
    if (!locks)
        return LockHolder::Unknown;
    std::vector<LockListDevice> devices { DeviceNumbers(file.st_dev) };
    if (const std::optional<LockListDevice> mount = MountDeviceOf(path, file))
        devices.push_back(*mount);
    return ListsAHeldLock(*locks, file.st_ino, devices) ? LockHolder::Somebody : LockHolder::Nobody;
}

bool ListsAHeldLock(std::string_view locks, ino_t inode, std::span<const LockListDevice> devices)
{
    // "1: FLOCK  ADVISORY  WRITE 4711 fe:00:123456 0 EOF": the device's
    // major and minor numbers in hexadecimal, the inode in decimal. A
    // process waiting for a lock has "->" after the number and holds
    // nothing; a lease is no lock.
    bool held = false;
    ForEachLine(locks, [&](const std::string& line) {
        char kind[16] = {};
        char file[64] = {};
        if (held || std::sscanf(line.c_str(), "%*s %15s %*s %*s %*s %63s", kind, file) != 2)
            return;
        if (std::strcmp(kind, "FLOCK") != 0 && std::strcmp(kind, "POSIX") != 0
            && std::strcmp(kind, "OFDLCK") != 0)
            return;
        LockListDevice device;
        unsigned long long number = 0;
        int end = 0;
        if (std::sscanf(file, "%x:%x:%llu%n", &device.majorNumber, &device.minorNumber, &number, &end) != 3
            || file[end] != '\0' || number != static_cast<unsigned long long>(inode))
            return;
        held = std::any_of(devices.begin(), devices.end(), [&device](const LockListDevice& listed) {
            return listed.majorNumber == device.majorNumber && listed.minorNumber == device.minorNumber;
        });
    });
    return held;
}

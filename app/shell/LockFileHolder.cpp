#include "shell/LockFileHolder.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>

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

LockHolder HolderOfInode(ino_t inode)
{
    std::FILE* locks = std::fopen("/proc/locks", "re");
    if (!locks)
        return LockHolder::Unknown;
    // "1: FLOCK  ADVISORY  WRITE 4711 fe:00:123456 0 EOF"; a process waiting
    // for a lock has "->" after the number and holds nothing. Only the inode
    // is compared: on some file systems the device shown there is not the
    // one the file's status gives, and a file taken for held is only kept.
    LockHolder holder = LockHolder::Nobody;
    char line[512];
    while (holder == LockHolder::Nobody && std::fgets(line, sizeof line, locks)) {
        char kind[16] = {};
        char file[64] = {};
        if (std::sscanf(line, "%*s %15s %*s %*s %*s %63s", kind, file) != 2)
            continue;
        if (std::strcmp(kind, "FLOCK") != 0 && std::strcmp(kind, "POSIX") != 0
            && std::strcmp(kind, "OFDLCK") != 0)
            continue;
        const char* number = std::strrchr(file, ':');
        if (number && std::strtoull(number + 1, nullptr, 10) == static_cast<unsigned long long>(inode))
            holder = LockHolder::Somebody;
    }
    std::fclose(locks);
    return holder;
}

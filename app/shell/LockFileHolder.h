#pragma once
// Whether some process holds a lock on a file. Every running copy of the
// program keeps its lock file locked for as long as it runs, so a file that
// nobody holds locked belongs to no running copy, whatever it says inside.

#include <sys/types.h>

enum class LockHolder {
    Nobody,
    Somebody,
    Unknown, // the file system or the system cannot say
};

// The file open at fd. When nobody holds it, the caller holds it from then
// on (until it closes fd), so that no start takes it meanwhile.
LockHolder HolderOfOpenFile(int fd);

// A file this user cannot open, by its inode: the system's list of locks
// says whether anybody holds one on it.
LockHolder HolderOfInode(ino_t inode);

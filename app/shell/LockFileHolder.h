#pragma once
// Whether some process holds a lock on a file. Every running copy of the
// program keeps its lock file locked for as long as it runs, so a file that
// nobody holds locked belongs to no running copy, whatever it says inside.

#include <span>
#include <string_view>

#include <sys/stat.h>
#include <sys/types.h>

enum class LockHolder {
    Nobody,
    Somebody,
    Unknown, // the file system or the system cannot say
};

// The file open at fd. When nobody holds it, the caller holds it from then
// on (until it closes fd), so that no start takes it meanwhile: asked only
// of a file about to be removed, as a lock that a start has just made and
// not yet locked fails to be taken while it is held here.
LockHolder HolderOfOpenFile(int fd);

// The file at path with the status given, which this user cannot open or
// which may be a start's lock not yet locked: the system's list of locks
// says whether anybody holds one on it, and none is taken to ask.
LockHolder HolderOfUnopenedFile(const char* path, const struct stat& file);

// A file system's device as the system's list of locks names it.
struct LockListDevice
{
    unsigned majorNumber = 0;
    unsigned minorNumber = 0;
};

// Whether the text of the system's list of locks shows a lock held on the
// file with this inode on one of the devices. Inode numbers repeat from one
// file system to the next (two memory file systems number theirs alike), so
// the device must match too.
bool ListsAHeldLock(std::string_view locks, ino_t inode, std::span<const LockListDevice> devices);

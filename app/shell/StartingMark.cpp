#include "shell/StartingMark.h"

#include "foundation/FileNames.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Far past anything a lock holds, so the mark stands apart from any lock of
// record someone might take on the text.
constexpr off_t kMarkByte = off_t(1) << 40;

struct flock MarkRange(short type)
{
    struct flock range = {};
    range.l_type = type;
    range.l_whence = SEEK_SET;
    range.l_start = kMarkByte;
    range.l_len = 1;
    return range;
}

// Never follows a link and never waits on a pipe: only a regular file is kept.
int OpenRegularFile(const QString& path)
{
    const int file
        = ::open(EncodeFileName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    struct stat info = {};
    if (file >= 0 && (::fstat(file, &info) != 0 || !S_ISREG(info.st_mode))) {
        ::close(file);
        return -1;
    }
    return file;
}

} // namespace

StartingMark::StartingMark(const QString& lockFile, quint64 device, quint64 inode)
{
    const int file = OpenRegularFile(lockFile);
    struct stat info = {};
    // A lock of the open file, not of the process: closing another handle
    // on the file does not let go of it.
    struct flock mark = MarkRange(F_RDLCK);
    if (file >= 0 && ::fstat(file, &info) == 0 && static_cast<quint64>(info.st_dev) == device
        && static_cast<quint64>(info.st_ino) == inode && ::fcntl(file, F_OFD_SETLK, &mark) == 0) {
        m_file = file;
        return;
    }
    if (file >= 0)
        ::close(file);
}

StartingMark::~StartingMark()
{
    if (m_file >= 0)
        ::close(m_file);
}

bool IsStillStarting(const QString& lockFile)
{
    const int file = OpenRegularFile(lockFile);
    if (file < 0)
        return false;
    struct flock found = MarkRange(F_WRLCK);
    const bool asked = ::fcntl(file, F_OFD_GETLK, &found) == 0;
    ::close(file);
    // Only the mark itself: a lock over the whole file says nothing of a start.
    return asked && found.l_type == F_RDLCK && found.l_start == kMarkByte && found.l_len == 1;
}

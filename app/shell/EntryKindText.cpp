/*
 * Turns an lstat mode into words for the session log; a mode that matches none of the five tests
 * is named a device.
 */
#include "shell/EntryKindText.h"

#include <sys/stat.h>

QString EntryKindText(mode_t mode)
{
    if (S_ISSOCK(mode))
        return QStringLiteral("a socket");
    if (S_ISREG(mode))
        return QStringLiteral("a regular file");
    if (S_ISDIR(mode))
        return QStringLiteral("a folder");
    if (S_ISLNK(mode))
        return QStringLiteral("a symbolic link");
    if (S_ISFIFO(mode))
        return QStringLiteral("a named pipe");
    return QStringLiteral("a device");
}

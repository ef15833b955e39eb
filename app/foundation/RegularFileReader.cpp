#include "foundation/RegularFileReader.h"

#include "foundation/FileNames.h"

#include <platform/HeldFolder.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>

RegularFileReader::RegularFileReader(const QString& path, std::int64_t maxBytes)
    : platform::RegularFileReader(EncodeFileName(path).toStdString(), maxBytes)
{ }

QString WhyNotRead(const QString& path, std::int64_t maxBytes)
{
    using Outcome = RegularFileReader::Outcome;
    const RegularFileReader file(path, maxBytes);
    switch (file.GetOutcome()) {
    case Outcome::Open:
        return {};
    case Outcome::NotFound: {
        struct stat status
        {
        };
        const bool link = ::lstat(EncodeFileName(path).constData(), &status) == 0 && S_ISLNK(status.st_mode);
        return link ? QStringLiteral("a symbolic link that leads nowhere") : QString();
    }
    case Outcome::NotRegular:
        return QStringLiteral("not a regular file");
    case Outcome::TooLarge:
        return maxBytes >= (std::int64_t(1) << 20) ? QStringLiteral("larger than %1 MB").arg(maxBytes >> 20)
                                                   : QStringLiteral("larger than %1 bytes").arg(maxBytes);
    case Outcome::Failed:
        return QString::fromLocal8Bit(std::strerror(file.SystemError()));
    }
    return {};
}

QString SetFileAside(const QString& path, AsideReason why)
{
    const QString suffix = why == AsideReason::Unreadable ? QStringLiteral(".unreadable")
                                                          : QStringLiteral(".changed-elsewhere");
    // In a folder held for the user's files, both names are reached through
    // the folder judged, whatever its name leads to now; in one refused, or
    // at another user's link there, nothing is moved.
    const platform::HeldFile source = platform::FindHeldFile(EncodeFileName(path).toStdString());
    if (!source.refusal.empty())
        return {};
    for (int n = 1; n < 1000; ++n) {
        const QString target = n == 1 ? path + suffix : path + suffix + QStringLiteral("-%1").arg(n);
        const platform::HeldFile aside = platform::FindHeldFile(EncodeFileName(target).toStdString());
        if (!aside.refusal.empty())
            continue;
        // A name taken (by a file set aside before, or meanwhile) is never
        // replaced.
        if (::renameat2(AT_FDCWD, source.name.c_str(), AT_FDCWD, aside.name.c_str(), RENAME_NOREPLACE) == 0)
            return target;
        if (errno == EEXIST)
            continue;
        if (errno != EINVAL && errno != ENOSYS)
            return {};
        // A file system that cannot keep a name from being replaced: looked at first.
        struct stat taken = {};
        if (::lstat(aside.name.c_str(), &taken) == 0)
            continue;
        return ::rename(source.name.c_str(), aside.name.c_str()) == 0 ? target : QString();
    }
    return {};
}

#include "foundation/RegularFileReader.h"

#include "foundation/FileNames.h"

#include <QFile>
#include <QFileInfo>

#include <cstring>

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

QString SetFileAside(const QString& path)
{
    for (int n = 1; n < 1000; ++n) {
        const QString target
            = n == 1 ? path + QStringLiteral(".unreadable") : path + QStringLiteral(".unreadable-%1").arg(n);
        if (QFileInfo::exists(target) || QFileInfo(target).isSymLink())
            continue;
        // QFile::rename refuses an existing target, so a file set aside is
        // never replaced by a later one.
        return QFile::rename(path, target) ? target : QString();
    }
    return {};
}

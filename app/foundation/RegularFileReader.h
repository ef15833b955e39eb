#pragma once
// The regular-file check and size cap of platform::RegularFileReader for a
// name as the program holds it: the name goes to the system through
// EncodeFileName, so a name that is not UTF-8 is found too.

#include <platform/RegularFileReader.h>

#include <QString>

#include <cstdint>

class RegularFileReader : public platform::RegularFileReader
{
public:
    RegularFileReader(const QString& path, std::int64_t maxBytes);
};

// Why a file that the program reads at the start is not read: it is no
// regular file (a folder, a pipe, a device, or a link to one), it is larger
// than maxBytes, it is a symbolic link that leads nowhere or round in a
// loop, or the system refuses it (in the system's words). Empty when it is
// read, and when nothing at all stands at its name: a missing file is no
// refusal.
QString WhyNotRead(const QString& path, std::int64_t maxBytes);

// Why a file is set aside, which its new name tells: ".unreadable" for a
// file that cannot be read, ".changed-elsewhere" for one another program
// wrote since this run read the file at that name.
enum class AsideReason { Unreadable, ChangedElsewhere };

// Renames a file aside, to "<name>.unreadable" (or ".changed-elsewhere"),
// or "<name>.unreadable-2", "-3", ... when that name is taken, so that
// nothing written later under its name replaces it; a name taken meanwhile
// is never replaced either. In a folder held for the user's files both names
// are reached through the folder judged; in a folder refused, or at another
// user's link, nothing is moved. Answers the new path, or an empty text
// when the file could not be moved.
QString SetFileAside(const QString& path, AsideReason why = AsideReason::Unreadable);

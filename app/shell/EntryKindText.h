#pragma once
// What kind of entry stands at a name, in words for the session log: the
// single instance names what it found at its lock's or its socket's name.

#include <QString>

#include <sys/types.h>

// mode: st_mode of an lstat, so that a link is named as a link.
QString EntryKindText(mode_t mode);

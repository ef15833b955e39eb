#pragma once
// Whether a folder is the user's own to keep the program's files in. What
// another user can put in a folder (a link at a file's name, a second name
// for one of the user's files) leads the program's writes wherever they
// like: a folder that another user owns, or may write in, is not the
// user's own. How closed it must be depends on what it holds.

#include <QString>

enum class FolderLinks {
    Follow, // a link is followed when the user made it; one of another user's is refused
    Refuse, // a link is refused, whoever made it
};

enum class OthersIn {
    MayNotEnter, // no one else may so much as look in (names there are received from)
    MayNotWrite, // others may look, but no one else may make or remove names there
};

// Why the folder is not the user's own; empty when it is. The group's write
// permission counts only where another user may be in that group: the
// user's own private group, which the system gives each user alone, is not
// another user. An entry of the folder's access list that lets another user
// or group write counts as the mode's bits do, and so does one of its
// default list, which every file made in it takes.
QString WhyNotOwnFolder(const QString& folder, FolderLinks links, OthersIn others);

// The program's folder for the user's files, taken for use: a folder of the
// user's own (a link of the user's to one is followed) that others may not
// write in, and in which every name is the user's own, is used as it is.
// One whose mode alone lets others write (as a umask of 002 leaves it where
// the user's group is shared) is closed to their writing and used, when
// everything in it is still the user's own; where the file system keeps no
// change of mode, the user is told what can close it instead. A folder
// taken is held open for the rest of the run (platform/HeldFolder.h): every
// file the program writes there is written in the folder judged here.
// The folder as the user would type it in a shell: in single quotes, for
// the commands a refusal tells the user to run.
QString ShellQuotedFolder(const QString& folder);

struct OwnDataFolder
{
    QString refusal; // why it is not used; empty when it is
    QString remedy; // with a refusal: what the user can do to have it used
    QString closed; // when it was closed for use: what was done, for the session log
};
OwnDataFolder TakeOwnDataFolder(const QString& folder);

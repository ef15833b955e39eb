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
// another user.
QString WhyNotOwnFolder(const QString& folder, FolderLinks links, OthersIn others);

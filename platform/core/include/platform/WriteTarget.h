#pragma once
// Where a file written by name lands, and whether it may be written there.
// Every symbolic link on the name's last component is followed, so that a
// link stays a link and the file it leads to is replaced. Only a regular
// file, or a name not taken yet, is ever replaced: a rename would put a file
// in place of a device node, a pipe or a socket that a link led to, or of a
// link whose chain never ends.

#include <string>

namespace platform {

// Beyond any chain a user builds on purpose; also stops a loop of links.
constexpr int kMaxLinkHops = 40;

// The name the path finally stands for once every symbolic link on its last
// component is followed (the path itself when it is no link). A link that
// points nowhere gives the name its file would have; a chain longer than
// kMaxLinkHops ends at a link.
std::string FollowLinks(const std::string& name);

// What becomes of a link that points nowhere.
enum class DanglingLink {
    MakeItsFile, // the file is made where it points: a save to a name the user chose
    LeaveAlone, // nothing is written: a settings file kept on a drive not mounted yet is not made anew here
};

struct WriteTarget
{
    std::string name; // the file to replace or to make
    std::string refusal; // why nothing may be written there; empty when it may
};

// name: the file's name as the system has it (its bytes). A link on the
// way that another user made is not followed (refused), unless that user
// owns the folder the link stands in.
WriteTarget FindWriteTarget(const std::string& name, DanglingLink dangling);

} // namespace platform

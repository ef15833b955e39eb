#pragma once
// The folders the program keeps the user's own files in, held open from the
// moment each was judged the user's own until the program ends. Every file
// written in one is reached through that handle, not through the folder's
// name: a folder put in its place meanwhile, or one of its parents swapped
// by someone who may write there, cannot lead the write anywhere else. In
// such a folder a symbolic link another user made is never written
// through: it leads where they chose, and they may change it.

#include <string>

namespace platform {

// Holds the folder, named as the program names the files in it, through a
// duplicate of the open handle given; it takes the place of another folder
// held before under that name. False when the handle cannot be duplicated
// (what was held before stays held).
bool HoldFolder(const std::string& folder, int handle);

// Marks the folder, named as the program names the files in it, as one the
// program would keep the user's files in but does not hold (it could not be
// made, or it is not the user's own): no file in it is reached by its name
// from now on, whoever makes the folder later. why: what a refusal says.
// Holding the folder later takes the mark away.
void RefuseFolder(const std::string& folder, const std::string& why);

struct HeldFile
{
    // The name to reach the file by (its bytes): through the held folder's
    // handle when the file lies directly in a held folder, else as given.
    std::string name;
    std::string refusal; // why nothing may be written there; empty when it may
};

// name: the file's name as the program has it (its bytes). Read and
// written by the name given back, the file is the one in the folder judged.
// A file directly in a folder refused (RefuseFolder) is refused; one in a
// folder neither held nor refused (a place the user chose) passes as named.
HeldFile FindHeldFile(const std::string& name);

} // namespace platform

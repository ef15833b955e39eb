#pragma once
// The grid edits' figures as members of the bench's JSON line: the steps,
// the median and largest milliseconds of the edit, the optimization after
// it, the undo, the optimization after that and the two together, and the
// same for the redo; the history's bytes per step; all of it per kind of
// edit as well; and whether every undo and redo gave back what it should.

#include "GridEditWalk.h"

#include <map>
#include <string>

std::string GridEditMembers(const std::map<std::string, GridEditFigures>& byKind);

bool AllUndoneAndRedone(const std::map<std::string, GridEditFigures>& byKind);

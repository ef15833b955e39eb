#pragma once
// The stores the program's keeper runs once the user has paused: the
// materials library, the main view's grid layouts and divider, the main
// window's placement and toolbar; each the very store the end runs.

#include "foundation/OwnFilesKeeper.h"

#include <functional>
#include <memory>

class CKWLView;
class CMainFrame;

// The window's parts are asked for at each store: they come after the
// keeper and may be gone before it.
std::unique_ptr<OwnFilesKeeper> KeepOwnFiles(
    std::function<CMainFrame*()> frame, std::function<CKWLView*()> view);

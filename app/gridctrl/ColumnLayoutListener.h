#pragma once
// Who wants to know that a grid's columns were rearranged (one moved by the
// user, hidden or shown again): the program keeps its main grids' column
// layouts in a file. The grid knows nothing of that file.

#include <functional>

class CUGCtrl;

using ColumnLayoutListener = std::function<void(CUGCtrl& grid)>;

// Installs the listener and answers the previous one.
ColumnLayoutListener SetColumnLayoutListener(ColumnLayoutListener listener);
// Tells the listener, when one is installed.
void NoteColumnLayoutChanged(CUGCtrl& grid);

#pragma once
// The store the program makes by itself, at each pause in the user's work:
// the library file gets the library as the window shows it, a stock-size
// row still being typed in included, and nothing in the window or the
// library changes for it (no edit ends, no step is added).

#include "model/MaterialsBase.h"

#include <functional>

// Where the row being typed in is: the Raw Materials page tells, once.
void SetShownLibraryRowSource(std::function<ShownLibraryRow()> source);
ShownLibraryRow GetShownLibraryRow();

// Writes the library file as shown when that differs from what the file got
// last. False when a store was due and failed (the failure is told through
// the model's message hook); the library then still differs, so the next
// call tries again.
bool StoreLibraryAsShown();

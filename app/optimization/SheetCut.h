#pragma once
// What a sheet shows, kept by value. A command of the history finds its
// sheet again by it: the stack object it held is changed by the undos of
// the commands around it, and a run or a lock makes new stacks (and a lock
// new copies of the materials) of the same sheets.

#include "optimization/DrawnPart.h"
#include "optimization/StockSpec.h"

#include <cstdint>
#include <memory>
#include <vector>

class IdenticalDiagramStack;

struct SheetCut
{
    StockSpec stock;
    int style = -1;
    bool hasGeometry = false;
    bool pinned = false;
    std::uint32_t count = 0; // the sheets of the stack
    std::vector<DrawnPart> parts;
};

SheetCut CutOf(const IdenticalDiagramStack& stack);
std::vector<SheetCut> CutsOf(const std::vector<std::shared_ptr<IdenticalDiagramStack>>& stacks);

// The same stock (the same objects, or a locked project's copies of them),
// the same parts at the same places in the same layout style.
bool IsCutAs(const IdenticalDiagramStack& stack, const SheetCut& cut);

// The same material and row, or copies of them that a lock made (they keep
// the stamp by which pinned diagrams name them).
bool SameStock(const StockSpec& a, const StockSpec& b);

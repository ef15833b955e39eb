#pragma once
// The project every measure of the bench starts from: part lines of one copy
// each, of mixed sizes, on four plywoods of unlimited 48 x 96 sheets, as the
// program's first optimization leaves it, with an empty history.

#include <cstdint>
#include <memory>
#include <vector>

class CKerfwellPlusApp;
class CSheetGoodEx;

using Plywoods = std::vector<std::shared_ptr<CSheetGoodEx>>;

struct BenchProject
{
    std::uint32_t sheets = 0;
    double optimizeMs = 0;
    // Heap the optimized project holds over an empty one.
    long long projectBytes = 0;
};

// The four plywoods, added to the program's materials library; none when the
// program has no library.
Plywoods AddBenchPlywoods();

// A new project of count part lines in the program, optimized; the project
// before is left unsaved, unasked.
BenchProject OpenOptimizedProject(CKerfwellPlusApp& program, const Plywoods& plywoods, int count);

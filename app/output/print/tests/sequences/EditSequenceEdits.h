#pragma once
// The edits a step makes, as the pages make them: each one command added to
// the history.

#include "model/CMilledPart.h"
#include "model/CSheetGoodEx.h"
#include "model/ISGSC.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class CommandBase;

namespace edit_sequences {

void Do(const std::shared_ptr<CommandBase>& command);
// The part's values changed in its row of the Parts page.
void EditPart(CMilledPart* part, const std::function<void(CMilledPart&)>& change);
// A stock row changed on the Materials page.
void EditRow(const std::shared_ptr<CSheetGoodEx>& material, const std::shared_ptr<ISGSC>& row,
    const std::function<void(ISGSC&)>& change);
// The stock rows of the materials, each with its material.
using MaterialRow = std::pair<std::shared_ptr<CSheetGoodEx>, std::shared_ptr<ISGSC>>;
std::vector<MaterialRow> RowsOf(const std::vector<std::shared_ptr<CSheetGoodEx>>& materials);
// The thickness a new part or row of the material takes.
CDimension ThicknessOf(const CSheetGoodEx& material);

} // namespace edit_sequences

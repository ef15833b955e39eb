#pragma once
// Edits of the real project document as the Parts and Layouts pages make
// them, each one step of the command history, for the walks of edits,
// undos and redos.

#include "document/CKWLDoc.h"
#include "foundation/CmdHistory.h"
#include "model/CMilledPart.h"
#include "model/PartCommands.h"
#include "optimization/IdenticalDiagramStack.h"
#include "optimization/manual/DiagramEditCommands.h"
#include "optimization/manual/PinCommands.h"
#include "optimization/manual/PrepareForManualEditingCmd.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// The project's part with the description; null when there is none.
inline CMilledPart* FindPart(const CKWLDoc& doc, const QString& description)
{
    for (CMilledPart* part : doc.GetPartList())
        if (part->GetDescription() == description)
            return part;
    return nullptr;
}

// The part's first copy on the sheet nudged along the sheet, on the sheet's
// Manual Edit layout (the sheet is turned to it first, which pins it).
inline void NudgeOnSheet(StackPtr sheet, const QString& part)
{
    ASSERT_TRUE(sheet) << part.toStdString();
    if (!sheet->HasGeometry(GeometryStyles::ManualEdit)) {
        const auto prepare = std::make_shared<PrepareForManualEditingCmd>(sheet, 0);
        GetCmdHistory()->Add(prepare);
        sheet = prepare->GetEditedStack();
    }
    for (const DrawnPartPtr& drawn : sheet->GetCurrentParts())
        if (drawn->GetPart()->GetDescription() == part) {
            const DrawnPartPtr moved = drawn->Clone();
            *moved = DrawnPart(drawn->GetPart(), drawn->IsRotated(), drawn->GetSheetRect().Offsetted(800, 0));
            GetCmdHistory()->Add(std::make_shared<PartMoveCmd>(sheet, 0, drawn, moved));
            return;
        }
    ADD_FAILURE() << "no " << part.toStdString() << " on the sheet";
}

// A part edited on the Parts page: the pinned sheets that show it are
// unpinned first (the user agrees to the prompt).
inline void EditPartValues(CMilledPart* part, const std::function<void(CMilledPart&)>& change)
{
    ASSERT_TRUE(part);
    if (part->HasHandPlacedCopies())
        GetCmdHistory()->Add(std::make_shared<UnpinDiagramsWithPartCmd>(part));
    auto values = std::unique_ptr<CMilledPart>(part->Clone());
    change(*values);
    GetCmdHistory()->Add(std::make_shared<CPartEdit>(part, std::move(values)));
}

/*
 * Builds a text picture of the document's optimization state. For each material of the sheet-goods
 * bill it writes one line per stack: label, count, pin flag and every layout style's parts with
 * their sheet rectangles. It then writes that material's sheets needed per sheet-goods line. Last
 * comes one line per part, giving its placed and dragged-off copies and, when the diagram index
 * holds an entry for it, its diagram numbers. The text gathers in a QString and is returned as
 * UTF-8 bytes.
 */
#include "ProjectSnapshot.h"

#include "document/CKWLDoc.h"
#include "model/CMilledPart.h"
#include "optimization/BOMOptMgr.h"
#include "optimization/DiagramIndex.h"
#include "optimization/MaterialBOM.h"
#include "optimization/SGBOMLineItem.h"
#include "optimization/TopLevelBOM.h"

#include <QTextStream>

namespace {

void WriteSheet(QTextStream& out, const QString& material, const StackPtr& stack)
{
    out << material << ' ' << GetDiagramIndex().FindDiagramLabel(stack) << " x" << stack->GetCount()
        << (stack->IsPinned() ? " pinned" : "") << ':';
    for (const auto& [style, parts] : *stack->GetDiagram()->GetAltGeometries()) {
        out << " [" << style;
        for (const DrawnPartPtr& drawn : parts) {
            const platform::Rect rect = drawn->GetSheetRect();
            // A rotated copy is written with "r@" and an unrotated one with "@". The rectangle
            // follows as left,top,right,bottom.
            out << ' ' << drawn->GetPart()->GetDescription() << (drawn->IsRotated() ? "r@" : "@") << rect.left
                << ',' << rect.top << ',' << rect.right << ',' << rect.bottom;
        }
        out << ']';
    }
    out << '\n';
}

} // namespace

QByteArray ProjectSnapshot(const CKWLDoc& doc)
{
    QString text;
    QTextStream out(&text);
    const auto bill = doc.GetBOMOptMgr()->GetSheetGoodsBOM();
    const DiagramIndex& index = GetDiagramIndex();
    for (unsigned i = 0; i < bill->GetCount(); ++i) {
        const MaterialBOMPtr material = bill->GetMaterialBOM(static_cast<int>(i));
        StackList stacks;
        material->CollectStacks(stacks);
        for (const StackPtr& stack : stacks)
            WriteSheet(out, material->GetName(), stack);
        for (unsigned line = 0; line < material->GetLineItemCount(); ++line)
            if (const auto item = std::dynamic_pointer_cast<SGBOMLineItem>(material->GetLineItem(line)))
                out << "bill " << material->GetName() << ": " << item->GetSheetsNeeded() << '\n';
    }
    for (const CMilledPart* part : doc.GetPartList()) {
        out << part->GetDescription() << ": " << part->GetPlacedCopies() << " placed, "
            << part->GetDraggedOffCopies() << " dragged off";
        // A part the index has no entry for ends its line after the dragged-off count.
        if (const DiagramPartEntry* entry = index.FindPartEntry(part))
            out << ", "
                << index.FormatDiagramNumbers(
                       index.FindTargetLetter(index.FindPartTarget(part).get()), *entry);
        out << '\n';
    }
    // The stream's buffered text must reach the string before the string is converted.
    out.flush();
    return text.toUtf8();
}

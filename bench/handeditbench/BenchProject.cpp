/*
 * Builds the bench's starting project. AddBenchPlywoods puts the four plywoods in the library.
 * OpenOptimizedProject then replaces the open project with count generated parts spread over those
 * plywoods, runs the optimization they leave pending and totals the sheets of every layout. The
 * heap is read before the parts go in and again after the history is cleared, so projectBytes
 * leaves out what the history held.
 */
#include "BenchProject.h"

#include "BenchPlywood.h"

#include "Measures.h"
#include "PendingRun.h"

#include "document/CKWLDoc.h"
#include "foundation/CmdHistory.h"
#include "model/CMilledPart.h"
#include "optimization/BOMOptMgr.h"
#include "shell/CKerfwellPlusApp.h"

namespace {

// Sizes cycle with i. Part 9, for instance, is 4 + 2 * 3.5 = 11 by 10 + 1 * 4.75 = 14.75 in, on
// the second plywood (9 % 4 = 1).
void AddParts(CKWLDoc& doc, const Plywoods& plywoods, int count)
{
    for (int i = 0; i < count; ++i) {
        auto* part = new CMilledPart();
        part->SetDescription(QStringLiteral("Part %1").arg(i + 1));
        part->SetMaterial(plywoods[static_cast<std::size_t>(i) % plywoods.size()]);
        part->SetThickness(CDimension::FromInches(0.75));
        part->SetWidth(CDimension::FromInches(4 + (i % 7) * 3.5));
        part->SetLength(CDimension::FromInches(10 + (i / 7 % 6) * 4.75));
        part->SetCopies(1);
        doc.AppendPart(part);
    }
}

} // namespace

Plywoods AddBenchPlywoods()
{
    Plywoods plywoods;
    for (const char* name : { "Bench Birch", "Bench Maple", "Bench Oak", "Bench Walnut" })
        if (auto plywood = AddBenchPlywood(QString::fromLatin1(name)))
            plywoods.push_back(plywood);
    return plywoods;
}

BenchProject OpenOptimizedProject(CKerfwellPlusApp& program, const Plywoods& plywoods, int count)
{
    // Cleared first so that OnFileNew replaces the project before without asking to save it.
    program.GetDocument()->SetModifiedFlag(false);
    program.OnFileNew();
    CKWLDoc& doc = *program.GetDocument();
    const long long emptyBytes = HeldBytes();
    AddParts(doc, plywoods, count);
    BenchProject project;
    project.optimizeMs = RunPendingTargets(doc);
    GetCmdHistory()->Clear();
    StackList sheets;
    doc.GetBOMOptMgr()->GetAllDiagrams(sheets);
    for (const StackPtr& stack : sheets)
        project.sheets += stack->GetCount();
    project.projectBytes = HeldBytes() - emptyBytes;
    return project;
}

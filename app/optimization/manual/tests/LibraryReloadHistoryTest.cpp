// Undo and redo around a change of the materials folder, which reads the
// library anew: every material and stock row is then another object. Walks
// of hand edits, part edits and a lock mixed with folder changes, undos and
// redos, through the real project document and optimizer. After every walk
// the sheets, targets, parts and bill lines name the library's objects as
// it holds them now; Undo all gives back the start, letters included; a
// price edited then reaches every sheet and bill line; and more copies of
// a part never split its material in two.
#include "LibraryFolderFixture.h"
#include "ManualTestStrings.h"
#include "ProjectEditSteps.h"

#include "document/LockProjectCmd.h"
#include "model/CMilledPart.h"
#include "model/ISGSC.h"
#include "model/MaterialRowCommands.h"
#include "model/PartCommands.h"
#include "model/SizeCostRowCommands.h"
#include "optimization/DiagramIndex.h"
#include "optimization/IdenticalDiagramStack.h"
#include "optimization/MaterialBOM.h"
#include "optimization/NamedSheetGoodBOM.h"
#include "optimization/OptimizationTarget.h"
#include "optimization/SGBOMLineItem.h"
#include "optimization/TopLevelBOM.h"
#include "optimization/manual/DiagramEditCommands.h"
#include "optimization/manual/PinCommands.h"
#include "optimization/manual/PrepareForManualEditingCmd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <tuple>

namespace {

const QString kPlywood = QStringLiteral("Plywood 1/2 in");

// The project as the outputs show it: each sheet with its material, label,
// count, pin and the parts drawn in its style; each bill line with its
// material, sheets and price; each part with its placed copies and labels.
struct ProjectState
{
    std::vector<std::tuple<QString, QString, std::uint32_t, bool, QStringList>> sheets;
    std::vector<std::tuple<QString, std::uint32_t, CMoney>> lines;
    std::vector<std::tuple<QString, std::uint32_t, QString>> parts;
    friend bool operator==(const ProjectState&, const ProjectState&) = default;
};

std::ostream& operator<<(std::ostream& out, const ProjectState& state)
{
    for (const auto& [material, label, count, pinned, parts] : state.sheets)
        out << "\n  " << material.toStdString() << ' ' << label.toStdString() << " x" << count
            << (pinned ? " pinned: " : ": ") << parts.join(u' ').toStdString();
    for (const auto& [material, sheets, price] : state.lines)
        out << "\n  bill " << material.toStdString() << ": " << sheets << " at " << price.AsReal();
    for (const auto& [name, placed, labels] : state.parts)
        out << "\n  " << name.toStdString() << ": " << placed << " placed, " << labels.toStdString();
    return out;
}

class LibraryReloadHistoryTest;
using Action = std::function<void(LibraryReloadHistoryTest&)>;

struct Walk
{
    const char* name;
    std::vector<Action> steps;
};

void PrintTo(const Walk& walk, std::ostream* out)
{
    *out << walk.name;
}

class LibraryReloadHistoryTest : public LibraryFolderTest, public ::testing::WithParamInterface<Walk>
{
public:
    // Plywood 1/2 in at 35.00 a sheet; the new folder holds the same
    // library at 40.00. Five backs fill a sheet each; the shelf has one.
    void SetUp() override
    {
        LibraryFolderTest::SetUp();
        const auto plywood = AddMaterial(kPlywood);
        const auto row = AddRow(*plywood, 0.5, 48, 96);
        row->SetUnlimited();
        // As the library's commands make them: both carry their identity.
        plywood->EnsureAssigned();
        row->EnsureAssigned();
        SetPrice(*row, 40.00);
        ASSERT_TRUE(m_library->SaveCopyTo(m_newFolder));
        SetPrice(*row, 35.00);
        m_library->Store();
        for (const auto& [name, width, length, copies] :
            { std::tuple { "Back", 47.0, 95.0, 5U }, std::tuple { "Shelf", 20.0, 30.0, 1U } }) {
            auto part = MakePart(1, width, length, copies, plywood);
            part->SetDescription(QString::fromLatin1(name));
            part->SetThickness(CDimension::FromInches(0.5));
            m_doc->AppendPart(part.release());
        }
        RunJobs(*m_doc);
        GetCmdHistory()->Clear();
    }

    // The document's fixture installed its own string tables.
    void TearDown() override
    {
        LibraryFolderTest::TearDown();
        InstallManualTestStrings(m_languageFolder.path());
    }

    static void SetPrice(ISGSC& row, double price)
    {
        const CMoney cost = CMoney::FromReal(price);
        row.SetUnitCost(&cost);
    }

    // Steps ----------------------------------------------------------------------

    static void Do(const std::shared_ptr<CommandBase>& command) { GetCmdHistory()->Add(command); }

    // What the program does after every step: the pending targets optimized.
    void RunPending()
    {
        if (!m_doc->IsFullyOptimized() && !m_doc->IsProjectLocked())
            RunJobs(*m_doc);
    }

    void Undo()
    {
        HistoryUndo();
        RunPending();
    }

    void Redo()
    {
        HistoryRedo();
        RunPending();
    }

    void ChangeFolder()
    {
        EditFolder(m_newFolder);
        ASSERT_EQ(m_library->GetFolder(), m_newFolder);
        RunPending();
        // The new folder's library sells the sheets at its own price; a
        // locked project keeps the prices it was locked with.
        if (!m_doc->IsProjectLocked())
            ExpectPrice(40.00);
    }

    StackPtr SheetWith(const QString& part) const
    {
        StackList stacks;
        m_doc->GetBOMOptMgr()->GetAllDiagrams(stacks);
        for (const StackPtr& stack : stacks)
            for (const DrawnPartPtr& drawn : stack->GetCurrentParts())
                if (drawn->GetPart() && drawn->GetPart()->GetDescription() == part)
                    return stack;
        return nullptr;
    }

    void Pin(const QString& part)
    {
        const StackPtr sheet = SheetWith(part);
        ASSERT_TRUE(sheet) << part.toStdString();
        Do(std::make_shared<PinDiagramCmd>(sheet, 0));
        RunPending();
    }

    // The part's copy dragged along its sheet.
    void Drag(const QString& part)
    {
        NudgeOnSheet(SheetWith(part), part);
        RunPending();
    }

    void Lock()
    {
        Do(std::make_shared<LockProjectCmd>(LockProjectCmd::Lock));
        RunPending();
    }

    void EditPart(const QString& description, const std::function<void(CMilledPart&)>& change)
    {
        EditPartValues(FindPart(*m_doc, description), change);
        RunPending();
    }

    // The Plywood row's price edited on Raw Materials.
    void EditPrice(double price)
    {
        const auto plywood = m_library->FindMaterial(kPlywood);
        ASSERT_TRUE(plywood);
        const auto row = plywood->GetSizeCosts().front();
        std::shared_ptr<ISGSC> after = row->Clone();
        SetPrice(*after, price);
        Do(std::make_shared<SheetGoodRowEditCmd>(plywood, row, after));
        RunPending();
    }

    // Checks -----------------------------------------------------------------------

    ProjectState State() const
    {
        ProjectState state;
        const DiagramIndex& index = GetDiagramIndex();
        StackList stacks;
        m_doc->GetBOMOptMgr()->GetAllDiagrams(stacks);
        for (const StackPtr& stack : stacks) {
            QStringList parts;
            for (const DrawnPartPtr& drawn : stack->GetCurrentParts())
                parts << QStringLiteral("%1@%2,%3")
                             .arg(drawn->GetPart()->GetDescription())
                             .arg(drawn->GetSheetRect().left)
                             .arg(drawn->GetSheetRect().top);
            state.sheets.emplace_back(stack->GetStockSpec().GetMaterialName(), index.FindDiagramLabel(stack),
                stack->GetCount(), stack->IsPinned(), parts);
        }
        const auto bill = m_doc->GetBOMOptMgr()->GetSheetGoodsBOM();
        for (int i = 0; i < static_cast<int>(bill->GetCount()); ++i) {
            const MaterialBOMPtr material = bill->GetMaterialBOM(i);
            for (unsigned line = 0; line < material->GetLineItemCount(); ++line)
                if (const auto item = std::dynamic_pointer_cast<SGBOMLineItem>(material->GetLineItem(line)))
                    state.lines.emplace_back(
                        material->GetName(), item->GetSheetsNeeded(), item->GetUnitCost());
        }
        for (const CMilledPart* part : m_doc->GetPartList()) {
            QString labels;
            if (const DiagramPartEntry* entry = index.FindPartEntry(part))
                labels = index.FormatDiagramNumbers(
                    index.FindTargetLetter(index.FindPartTarget(part).get()), *entry);
            state.parts.emplace_back(part->GetDescription(), part->GetPlacedCopies(), labels);
        }
        return state;
    }

    // Every part, target, sheet and bill line names the library's material
    // and stock row as the library holds them now, and the material has one
    // target and one bill.
    void ExpectCurrentObjects(const char* when) const
    {
        SCOPED_TRACE(when);
        const auto plywood = m_library->FindMaterial(kPlywood);
        ASSERT_TRUE(plywood);
        const auto isPlywood
            = [&plywood](const IOptimizableMaterial* material) { return material == plywood.get(); };
        const auto& rows = plywood->GetSizeCosts();
        const auto isCurrentRow = [&rows](const IOptimizableSize* row) {
            return std::any_of(rows.begin(), rows.end(), [row](const auto& current) {
                return static_cast<const IOptimizableSize*>(current.get()) == row;
            });
        };
        for (const CMilledPart* part : m_doc->GetPartList())
            EXPECT_TRUE(isPlywood(part->GetMaterial().get())) << part->GetDescription().toStdString();
        const auto& targets = m_doc->GetBOMOptMgr()->GetTargetsMgr()->GetTargetList();
        EXPECT_EQ(targets.size(), 1U) << "one material, one target";
        for (const auto& target : targets)
            EXPECT_TRUE(isPlywood(std::dynamic_pointer_cast<OptimizationTarget>(target)->GetMaterial().get()))
                << "a target";
        StackList stacks;
        m_doc->GetBOMOptMgr()->GetAllDiagrams(stacks);
        for (const StackPtr& stack : stacks) {
            EXPECT_TRUE(isPlywood(stack->GetStockSpec().material.get())) << "a sheet's material";
            EXPECT_TRUE(isCurrentRow(stack->GetStockSpec().size.get())) << "a sheet's stock row";
        }
        const auto bill = m_doc->GetBOMOptMgr()->GetSheetGoodsBOM();
        EXPECT_EQ(bill->GetCount(), 1U) << "one material, one bill";
        for (unsigned i = 0; i < bill->GetCount(); ++i) {
            const auto material
                = std::dynamic_pointer_cast<NamedSheetGoodBOM>(bill->GetMaterialBOM(static_cast<int>(i)));
            ASSERT_TRUE(material);
            EXPECT_TRUE(isPlywood(material->GetMaterial().get())) << "a bill's material";
            for (unsigned line = 0; line < material->GetLineItemCount(); ++line) {
                const auto item = std::dynamic_pointer_cast<SGBOMLineItem>(material->GetLineItem(line));
                EXPECT_TRUE(item && isCurrentRow(item->GetSizeCost().get())) << "a bill line's row";
            }
        }
    }

    // Every sheet is cut from stock at the price and every bill line costs it.
    void ExpectPrice(double price) const
    {
        StackList stacks;
        m_doc->GetBOMOptMgr()->GetAllDiagrams(stacks);
        ASSERT_FALSE(stacks.empty());
        for (const StackPtr& stack : stacks) {
            const auto row = std::dynamic_pointer_cast<ISGSC>(stack->GetStockSpec().size);
            ASSERT_TRUE(row);
            EXPECT_EQ(row->GetUnitCost(), CMoney::FromReal(price)) << "a sheet";
        }
        for (const auto& line : State().lines)
            EXPECT_EQ(std::get<2>(line), CMoney::FromReal(price)) << "a bill line";
    }
};

TEST_P(LibraryReloadHistoryTest, EveryOutputNamesTheLibraryAsItIsNow)
{
    const ProjectState start = State();
    ASSERT_EQ(start.sheets.size(), 2U) << start;
    for (const Action& step : GetParam().steps)
        step(*this);
    ExpectCurrentObjects("after the walk");

    while (GetCmdHistory()->CanUndo())
        Undo();
    ASSERT_EQ(m_library->GetFolder(), m_oldFolder);
    EXPECT_EQ(State(), start) << "Undo all";
    ExpectCurrentObjects("after Undo all");

    EditPrice(25.00);
    ExpectCurrentObjects("after a price edit");
    ExpectPrice(25.00);

    EditPart(QStringLiteral("Shelf"), [](CMilledPart& p) { p.SetCopies(2); });
    ExpectCurrentObjects("after more copies of the shelf");
}

const Walk kWalks[] = {
    { "PinFolderChangeUndoUndo",
        { [](LibraryReloadHistoryTest& t) { t.Pin(QStringLiteral("Shelf")); },
            [](LibraryReloadHistoryTest& t) { t.ChangeFolder(); },
            [](LibraryReloadHistoryTest& t) { t.Undo(); }, [](LibraryReloadHistoryTest& t) { t.Undo(); } } },
    { "FolderChangePinUndoUndoRedoRedo",
        { [](LibraryReloadHistoryTest& t) { t.ChangeFolder(); },
            [](LibraryReloadHistoryTest& t) { t.Pin(QStringLiteral("Shelf")); },
            [](LibraryReloadHistoryTest& t) { t.Undo(); }, [](LibraryReloadHistoryTest& t) { t.Undo(); },
            [](LibraryReloadHistoryTest& t) { t.Redo(); }, [](LibraryReloadHistoryTest& t) { t.Redo(); } } },
    { "DragFolderChangeUndo",
        { [](LibraryReloadHistoryTest& t) { t.Drag(QStringLiteral("Shelf")); },
            [](LibraryReloadHistoryTest& t) { t.ChangeFolder(); },
            [](LibraryReloadHistoryTest& t) { t.Undo(); } } },
    { "LockFolderChangeUndoUndo",
        { [](LibraryReloadHistoryTest& t) { t.Lock(); },
            [](LibraryReloadHistoryTest& t) { t.ChangeFolder(); },
            [](LibraryReloadHistoryTest& t) { t.Undo(); }, [](LibraryReloadHistoryTest& t) { t.Undo(); } } },
    { "CopiesEditFolderChangeUndoUndo",
        { [](LibraryReloadHistoryTest& t) {
             t.EditPart(QStringLiteral("Shelf"), [](CMilledPart& p) { p.SetCopies(2); });
         },
            [](LibraryReloadHistoryTest& t) { t.ChangeFolder(); },
            [](LibraryReloadHistoryTest& t) { t.Undo(); }, [](LibraryReloadHistoryTest& t) { t.Undo(); } } },
    { "SizeEditFolderChangeUndoUndo",
        { [](LibraryReloadHistoryTest& t) {
             t.EditPart(
                 QStringLiteral("Shelf"), [](CMilledPart& p) { p.SetWidth(CDimension::FromInches(22)); });
         },
            [](LibraryReloadHistoryTest& t) { t.ChangeFolder(); },
            [](LibraryReloadHistoryTest& t) { t.Undo(); }, [](LibraryReloadHistoryTest& t) { t.Undo(); } } },
    { "PriceEditFolderChangeUndoUndo",
        { [](LibraryReloadHistoryTest& t) { t.EditPrice(30.00); },
            [](LibraryReloadHistoryTest& t) { t.ChangeFolder(); },
            [](LibraryReloadHistoryTest& t) { t.Undo(); }, [](LibraryReloadHistoryTest& t) { t.Undo(); } } },
};

// A style shown before a redo is brought back by the redo's undo over a
// folder change and its undo, though the sheets the redo made stand on a row
// pasted that the library of now no longer holds: those the undo does not
// show, and they leave the sheets it does show as they were.
TEST_F(LibraryReloadHistoryTest, AStyleShownBeforeARedoComesBackOverAFolderChangeUndone)
{
    const auto plywood = m_library->FindMaterial(kPlywood);
    ASSERT_TRUE(plywood);
    Do(std::make_shared<CSCGDMRowPaste>(
        plywood, std::vector<std::shared_ptr<ISGSC>> { plywood->GetSizeCosts().front()->Clone() }));
    RunPending();
    Undo();
    const StackPtr shelf = SheetWith(QStringLiteral("Shelf"));
    ASSERT_TRUE(shelf);
    int style = GeometryStyles::Standard;
    while (style < GeometryStyles::ManualEdit
        && (style == shelf->GetCurrentGeoStyle() || !shelf->HasGeometry(style)))
        ++style;
    ASSERT_LT(style, GeometryStyles::ManualEdit) << "the sheet has a second style";
    shelf->SetCurrentGeoStyle(style);
    const ProjectState shown = State();
    Redo();
    ChangeFolder();
    Undo();
    Undo();
    EXPECT_EQ(State(), shown);
    const StackPtr back = SheetWith(QStringLiteral("Shelf"));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetCurrentGeoStyle(), style);
    EXPECT_EQ(back, shelf) << "the sheet shown, not one worked out anew";
    ExpectCurrentObjects("after the undos");
}

INSTANTIATE_TEST_SUITE_P(Walks, LibraryReloadHistoryTest, ::testing::ValuesIn(kWalks),
    [](const testing::TestParamInfo<Walk>& walk) { return std::string(walk.param.name); });

} // namespace

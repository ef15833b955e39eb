// The size/cost grid over a real library and project: cells, edits and
// their commands, new and deleted rows, pinned stock sizes, the context
// menu, paste and the printout's manager.
#include "EmptyListKeys.h"
#include "RawMaterialsTestSupport.h"

#include "gridctrl/CUGGrid.h"
#include "gridctrl/CUGRowMode.h"
#include "grids/CSGSCGDM.h"
#include "model/CClipboardParser.h"
#include "model/CPricingScheme.h"
#include "model/ParseFieldRow.h"
#include "model/SizeCostRowCommands.h"
#include "optimization/BOMOptMgr.h"
#include "optimization/IdenticalDiagramStack.h"
#include "platform/ui/ColorRef.h"

#include <QMenu>
#include <QTest>

namespace {

// Tests the size-cost grid manager by driving it as a grid would, through cell reads, edit begin
// and end calls, check box and drop-list cells, key presses, menu ids, paste and deletion. The
// fixture builds a Birch material with four rows, binds a manager to it and attaches it as the
// data source of a row-mode grid. Cell edits stay in a pending copy of the row until
// FinishEditing, which records them as one undo step. SetUp clears the history and the library's
// modified flag last, so each test counts only its own steps. The enum gives each grid column its
// index, from thickness at 0 to notes at 12.
enum Column {
    kThick,
    kWidth,
    kLength,
    kCost,
    kUnits,
    kInventory,
    kCanBuy,
    kOffCut,
    kLRTrim,
    kTBTrim,
    kVendor,
    kBin,
    kNotes
};

// The four Birch rows are held by shared pointer so that tests can find them by identity after
// sorting has moved them; only m_secondHalf has a vendor and non-zero trims.
class SizeCostGridTest : public RawMaterialsTest
{
protected:
    void SetUp() override
    {
        RawMaterialsTest::SetUp();
        m_acme = std::make_shared<CVendor>();
        m_acme->SetName(QStringLiteral("Acme"));
        m_library->AddVendor(m_acme);
        m_birch = AddMaterial(QStringLiteral("Birch"));
        // Stored out of thickness order; two rows of equal thickness.
        m_thick = AddRow(*m_birch, 1.0, 48, 96);
        m_firstHalf = AddRow(*m_birch, 0.5, 60, 120);
        m_thin = AddRow(*m_birch, 0.25, 48, 96);
        // The two extra arguments are the trims: a later test reads 0.25 back as the top-bottom
        // trim and 0.5 as the left-right trim.
        m_secondHalf = AddRow(*m_birch, 0.5, 30, 60, 0.25, 0.5);
        m_secondHalf->SetVendor(m_acme);
        // The manager talks to the test host, which records the messages it shows and the menu
        // events it receives, and reaches the project through the document.
        m_mgr = std::make_unique<CSGSCGDM>(&m_host, m_doc.get());
        m_grid = std::make_unique<CUGRowMode>();
        m_grid->CreateGrid(0, platform::Rect(0, 0, 900, 300), nullptr, 1);
        // The grid keeps only a raw pointer to the manager, so TearDown releases the grid first.
        m_grid->SetDataSource(m_grid->AddDataSource(m_mgr.get()));
        Bind(m_birch);
        // Run after Bind, so any work done while binding is neither counted by Steps() nor marks
        // the library as modified.
        GetCmdHistory()->Clear();
        m_library->SetModified(false);
    }
    void TearDown() override
    {
        // The grid goes before the manager it uses as a data source, so it never holds a dangling
        // pointer to it.
        m_grid.reset();
        m_mgr.reset();
        RawMaterialsTest::TearDown();
    }

    // Order matters: the row count is refreshed from the new material before the rows are sorted.
    // The count includes one trailing append row, so four rows give five.
    void Bind(const std::shared_ptr<CSheetGoodEx>& material)
    {
        m_mgr->SetSheetGood(material);
        m_mgr->RefreshRowCount();
        m_mgr->SortByDefaultColumn();
    }
    // Returns the material's own vector by reference, so the manager's sorting shows up here and
    // tests can rearrange it directly.
    std::vector<std::shared_ptr<ISGSC>>& Rows() { return m_birch->GetSizeCosts(); }
    int RowOf(const std::shared_ptr<ISGSC>& row) { return m_mgr->FindRow(row); }

    // Reads through the printable interface, which shows the pending copy of a row being edited;
    // row -1 gives the column heading.
    CUGCell Cell(int column, int row)
    {
        CUGCell cell;
        m_mgr->AsPrintable().GetCell(column, row, &cell);
        return cell;
    }
    // Types text into a cell and leaves the row.
    int Type(int column, int row, const QString& text)
    {
        QWidget* editor = nullptr;
        if (m_mgr->OnEditBegin(column, row, &editor) == 0)
            return -1;
        const int result = m_mgr->OnEditEnd(column, row, nullptr, text, false);
        m_mgr->FinishEditing();
        return result;
    }
    // Ticks or clears a check box.
    void Choose(int column, int row, double number)
    {
        CUGCell cell;
        cell.SetCellType(sgsc::kCheckBoxCellType);
        cell.SetNumber(number);
        m_mgr->SetCell(column, row, &cell);
    }
    // Picks a drop-list text.
    void Pick(int column, int row, const QString& text)
    {
        CUGCell cell;
        cell.SetCellType(sgsc::kDropListCellType);
        cell.SetText(text);
        m_mgr->SetCell(column, row, &cell);
    }

    std::shared_ptr<CVendor> m_acme;
    std::shared_ptr<CSheetGoodEx> m_birch;
    std::shared_ptr<ISGSC> m_thick, m_firstHalf, m_thin, m_secondHalf;
    std::unique_ptr<CSGSCGDM> m_mgr;
    std::unique_ptr<CUGRowMode> m_grid;
};

TEST_F(SizeCostGridTest, ABoundMaterialIsSortedByThicknessStablyInItsOwnList)
{
    // The two 0.5 rows keep their stored order (m_firstHalf before m_secondHalf), which shows the
    // sort is stable.
    const std::vector<std::shared_ptr<ISGSC>> expected { m_thin, m_firstHalf, m_secondHalf, m_thick };
    EXPECT_EQ(Rows(), expected);
    // Column 0 with direction 1 is an ascending sort on thickness.
    EXPECT_EQ(m_mgr->GetSortColumn(), 0);
    EXPECT_EQ(m_mgr->GetSortDirection(), 1);
    EXPECT_EQ(m_mgr->GetRowCount(), 5); // and the append row
    EXPECT_EQ(m_mgr->GetSheetGoodRef(), m_birch);
    // Binding again sorts up again, not down.
    Bind(m_birch);
    EXPECT_EQ(Rows(), expected);
    EXPECT_EQ(m_mgr->GetSortDirection(), 1);
    EXPECT_EQ(Cell(kThick, -1).GetText(), QStringLiteral("Thick."));
    EXPECT_EQ(Cell(kNotes, -1).GetText(), QStringLiteral("Notes"));
}

TEST_F(SizeCostGridTest, InventoryTextsAreTakenWithinTheirRange)
{
    struct Case
    {
        const char* typed;
        const char* shown;
    };
    // Each typed text is paired with what the cell then shows: "*" stays as typed, 1000000 is the
    // largest number kept, and text that is not a number shows as 0.
    const Case cases[] = {
        { "12", "12" },
        { "*", "*" },
        { "1000000", "1000000" },
        { "1000001", "1000000" },
        { "-1", "1000000" },
        { "abc", "0" },
    };
    const int row = RowOf(m_thin);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Every case types into the same row, so each expectation reads the value left by that
        // case's own edit.
        Type(kInventory, row, QString::fromUtf8(c.typed));
        EXPECT_EQ(Cell(kInventory, row).GetText(), QString::fromUtf8(c.shown));
    }
}

TEST_F(SizeCostGridTest, CanBuyMoreIsNotApplicableToUnlimitedAndOffCutRows)
{
    const int row = RowOf(m_thin);
    // Unlimited (the rows' default): read only.
    EXPECT_EQ(Cell(kCanBuy, row).GetText(), QStringLiteral("N/A"));
    EXPECT_TRUE(Cell(kCanBuy, row).GetReadOnly());
    // Shaded as every grid shades a cell that cannot be edited.
    EXPECT_EQ(
        Cell(kCanBuy, row).GetBackColor(), platform::SystemColorRef(platform::SystemColor::ButtonLight));
    // A finite inventory makes the row limited, and only then does Can Buy More become a check
    // box.
    Type(kInventory, row, QStringLiteral("5"));
    Choose(kCanBuy, row, 1);
    m_mgr->FinishEditing();
    EXPECT_EQ(Cell(kCanBuy, row).GetCellType(), sgsc::kCheckBoxCellType);
    EXPECT_TRUE(m_thin->CanBuyMore());
    // Ticking "Off-Cut" clears "Can Buy More".
    Choose(kOffCut, row, 1);
    m_mgr->FinishEditing();
    EXPECT_TRUE(m_thin->IsOffCut());
    // Reads the stored flag rather than CanBuyMore(), to show the flag itself was cleared and is
    // not just hidden by the off-cut state.
    EXPECT_FALSE(m_thin->GetRecord().GetCanBuyMoreFlag());
    EXPECT_EQ(Cell(kCanBuy, row).GetText(), QStringLiteral("N/A"));
}

TEST_F(SizeCostGridTest, UncuttableValuesAreWarnedAndClearedCellsFollowTheirRules)
{
    const int row = RowOf(m_thin);
    EXPECT_NE(Cell(kThick, row).GetBackColor(), sgsc::kWarningBackColor);
    // A trim of more than half the length.
    Type(kLRTrim, row, QStringLiteral("50"));
    EXPECT_EQ(Cell(kLRTrim, row).GetBackColor(), sgsc::kWarningBackColor);
    // Clearing a trim sets zero; clearing or zeroing a size leaves it.
    Type(kLRTrim, row, QString());
    EXPECT_EQ(m_thin->GetSheetDimensions().GetLeftRightTrim().GetUnits(), 0);
    // An empty, zero, unparsable or out-of-range size each leaves thickness 0.25 and width 48 as
    // they were.
    for (const QString& typed :
        { QString(), QStringLiteral("0"), QStringLiteral("xyz"), QStringLiteral("13000") }) {
        SCOPED_TRACE(typed.toStdString());
        Type(kThick, row, typed);
        Type(kWidth, row, typed);
        EXPECT_TRUE(CDimension::ApproxEqual(m_thin->GetThickness(), Inches(0.25)));
        EXPECT_TRUE(CDimension::ApproxEqual(m_thin->GetSheetDimensions().GetWidth(), Inches(48)));
    }
    // A zero size (as a factory row may have) shows the warning colour.
    SheetDimensions sheet = m_thin->GetSheetDimensions();
    sheet.SetLength(CDimension::Zero());
    m_thin->SetSheetDimensions(sheet);
    EXPECT_EQ(Cell(kLength, row).GetBackColor(), sgsc::kWarningBackColor);
    // Only the zero size cell is warned; the trim cell beside it is not.
    EXPECT_EQ(Cell(kTBTrim, row).GetBackColor() == sgsc::kWarningBackColor, false);
}

TEST_F(SizeCostGridTest, ANewRowTakesVendorAndTrimsOfTheLastRowOnly)
{
    Rows().back() = m_secondHalf; // the last stored row has a vendor and trims
    std::swap(Rows()[2], Rows()[3]);
    ASSERT_EQ(Rows().back(), m_secondHalf);
    // The cost and inventory set here are not inherited: the new row gets zero cost and unlimited
    // stock.
    const CMoney cost = CMoney::FromReal(80);
    m_secondHalf->SetUnitCost(&cost);
    m_secondHalf->SetInventory(3);
    // The append row is the last grid row: five rows minus one gives index 4.
    const int append = m_mgr->GetRowCount() - 1;
    // Moving the current cell onto the append row creates the new row and returns 1. Afterwards
    // the manager reports no sort column (-1), and one undo step removes the row again.
    EXPECT_EQ(m_mgr->CanMoveCurrentCell(0, 0, 0, append), 1);
    ASSERT_EQ(Rows().size(), 5u);
    const auto fresh = Rows().back();
    EXPECT_EQ(fresh->GetVendor(), m_acme);
    EXPECT_TRUE(CDimension::ApproxEqual(fresh->GetSheetDimensions().GetTopBottomTrim(), Inches(0.25)));
    EXPECT_TRUE(CDimension::ApproxEqual(fresh->GetSheetDimensions().GetLeftRightTrim(), Inches(0.5)));
    EXPECT_FALSE(CDimension::ApproxEqual(fresh->GetSheetDimensions().GetWidth(), Inches(30)));
    EXPECT_EQ(fresh->GetUnitCost().GetCount(), 0);
    EXPECT_TRUE(fresh->IsUnlimited());
    EXPECT_EQ(m_mgr->GetSortColumn(), -1);
    EXPECT_EQ(Steps(), 1u);
    HistoryUndo();
    EXPECT_EQ(Rows().size(), 4u);
}

TEST_F(SizeCostGridTest, InAMaterialWithoutSizesOnlyAStepForwardMakesARow)
{
    // A material with no rows, so the grid shows only its append row.
    const auto maple = AddMaterial(QStringLiteral("Maple"));
    Bind(maple);
    // Shown so that key presses reach the grid area.
    m_grid->show();
    // Each key in the table either creates a row or does not, and the test checks the size, the
    // undo steps, the modified flag and the current row for it.
    for (const EmptyListKey& k : kEmptyListKeys) {
        SCOPED_TRACE(k.Name());
        ASSERT_TRUE(maple->GetSizeCosts().empty());
        ASSERT_EQ(m_grid->GetCurrentRow(), -1);
        m_library->SetModified(false);
        QTest::keyClick(m_grid->GetGridArea(), k.key.key(), k.key.keyboardModifiers());
        EXPECT_EQ(maple->GetSizeCosts().size(), k.makesARow ? 1U : 0U);
        EXPECT_EQ(Steps(), k.makesARow ? 1U : 0U);
        EXPECT_EQ(m_library->IsModified(), k.makesARow);
        EXPECT_EQ(m_grid->GetCurrentRow(), k.makesARow ? 0 : -1);
        // A row made goes again, so that the next key starts alike.
        m_mgr->FinishEditing();
        // Undoes every step the key made, then clears the history and resets the row count and
        // current cell.
        for (std::size_t step = Steps(); step > 0; --step)
            HistoryUndo();
        GetCmdHistory()->Clear();
        m_mgr->RefreshRowCount();
        m_grid->ResetCurrentCell();
    }
}

TEST_F(SizeCostGridTest, UnlimitedRowsComeFirstWhenSortedByCanBuyMore)
{
    m_thin->SetInventory(2);
    m_thin->SetCanBuyMore(true);
    m_firstHalf->SetInventory(2);
    m_firstHalf->SetCanBuyMore(false);
    const int column = kCanBuy;
    // Sorts on one column with direction 0, which puts unlimited rows first, then the row that
    // cannot buy more (m_firstHalf), then the one that can (m_thin).
    m_mgr->SortRows(&column, 1, 0);
    EXPECT_TRUE(Rows()[0]->IsUnlimited());
    EXPECT_TRUE(Rows()[1]->IsUnlimited());
    EXPECT_EQ(Rows()[2], m_firstHalf);
    EXPECT_EQ(Rows()[3], m_thin);
}

TEST_F(SizeCostGridTest, TwoCellsOfARowAreOneEditStepOnTheSameRowObject)
{
    const int row = RowOf(m_thick);
    QWidget* editor = nullptr;
    ASSERT_EQ(m_mgr->OnEditBegin(kBin, row, &editor), 1);
    // The newline in the bin text is dropped, so the cell later shows "Rack7".
    m_mgr->OnEditEnd(kBin, row, nullptr, QStringLiteral("Rack\n7"), false);
    m_mgr->OnEditBegin(kCost, row, &editor);
    m_mgr->OnEditEnd(kCost, row, nullptr, QStringLiteral("42.50"), false);
    // Shown from the pending copy before the row is left; the row is untouched.
    EXPECT_EQ(Cell(kBin, row).GetText(), QStringLiteral("Rack7"));
    EXPECT_TRUE(m_thick->GetBin().isEmpty());
    // Nothing is recorded while the row is still being edited.
    EXPECT_EQ(Steps(), 0u);
    m_mgr->FinishEditing();

    EXPECT_EQ(Steps(), 1u);
    EXPECT_TRUE(GetUndoMenuText().contains(QStringLiteral("Edit Size-Cost Info")));
    EXPECT_EQ(m_thick->GetBin(), QStringLiteral("Rack7"));
    // Money is counted in ten-thousandths: 42.50 gives 425000.
    EXPECT_EQ(m_thick->GetUnitCost().GetCount(), 425000);
    HistoryUndo();
    // Undo restores the same row object at the same index, not a copy.
    EXPECT_EQ(Rows()[static_cast<std::size_t>(row)], m_thick);
    EXPECT_TRUE(m_thick->GetBin().isEmpty());
    EXPECT_EQ(m_thick->GetUnitCost().GetCount(), 0);
    HistoryRedo();
    EXPECT_EQ(m_thick->GetBin(), QStringLiteral("Rack7"));
}

// A size typed into the grid reaches the project: the layouts cut from the
// row are computed again on the new sheet, and undo brings the old one back.
TEST_F(SizeCostGridTest, ATypedSheetWidthResetsTheLayoutsCutFromTheRow)
{
    // A part of thickness 1.0 in Birch, so its layouts are cut from the 48-wide m_thick row.
    auto made = MakePart(1, 20, 40, 4, m_birch);
    made->SetThickness(Inches(1.0));
    m_doc->AppendPart(made.release());
    // Runs the pending jobs and collects the rough width of every layout stack in the project.
    const auto widths = [this] {
        RunJobs(*m_doc);
        std::vector<double> shown;
        StackList stacks;
        m_doc->GetBOMOptMgr()->GetAllDiagrams(stacks);
        for (const StackPtr& stack : stacks)
            shown.push_back(stack->GetRoughWidth().GetInches());
        return shown;
    };
    ASSERT_EQ(widths(), std::vector<double> { 48.0 });
    GetCmdHistory()->Clear();

    // Typing the width marks the project as not fully optimized, and running the jobs again cuts
    // every layout on the 30-wide sheet.
    Type(kWidth, RowOf(m_thick), QStringLiteral("30"));
    EXPECT_FALSE(m_doc->IsFullyOptimized());
    const std::vector<double> edited = widths();
    ASSERT_FALSE(edited.empty());
    for (double width : edited)
        EXPECT_EQ(width, 30.0);
    // The undo brings back the layouts cut from the row as it was.
    HistoryUndo();
    // Undo brings back the optimized state as well as the 48 width.
    EXPECT_TRUE(m_doc->IsFullyOptimized());
    EXPECT_EQ(widths(), std::vector<double> { 48.0 });
}

TEST_F(SizeCostGridTest, LeavingARowWithoutAChangeRecordsNothing)
{
    const int row = RowOf(m_thick);
    // Empty text on a bin and notes that are already empty is not a change.
    Type(kBin, row, QString());
    EXPECT_EQ(Steps(), 0u) << "bin";
    Type(kNotes, row, QString());
    EXPECT_EQ(Steps(), 0u) << "notes";
    // Picking the vendor text the cell already shows is not a change either.
    Pick(kVendor, row, Cell(kVendor, row).GetText());
    m_mgr->FinishEditing();
    EXPECT_EQ(Steps(), 0u) << "vendor";
    // Typing the same value again.
    Type(kThick, row, Inches(1.0).FormatDimension());
    EXPECT_EQ(Steps(), 0u);
    EXPECT_FALSE(m_library->IsModified());
}

TEST_F(SizeCostGridTest, DropListsPickVendorAndUnits)
{
    const int row = RowOf(m_thick);
    // Vendor names are rebuilt first, so the drop list includes Acme.
    m_library->RebuildVendorNameList();
    EXPECT_TRUE(Cell(kVendor, row).GetLabelText().contains(QStringLiteral("Acme")));
    // The units list is set for the whole class, one choice per line.
    CSGSCGDM::SetUnitsChoiceList(QStringLiteral("Boards\nSheets\nSq. Ft.\n"));
    EXPECT_EQ(Cell(kUnits, row).GetLabelText(), CSGSCGDM::GetUnitsChoiceList());
    Pick(kVendor, row, QStringLiteral("Acme"));
    Pick(kUnits, row, QStringLiteral("Sq. Ft."));
    Pick(kUnits, row, QString()); // an empty choice changes nothing
    m_mgr->FinishEditing();
    // The vendor and units picks made in one row give a single step.
    EXPECT_EQ(Steps(), 1u);
    EXPECT_EQ(m_thick->GetVendor(), m_acme);
    EXPECT_EQ(Cell(kUnits, row).GetText(), QStringLiteral("Sq. Ft."));
    m_acme->SetDeleted(true);
    // A vendor marked as deleted is shown under this label.
    EXPECT_EQ(Cell(kVendor, row).GetText(), QStringLiteral("<Deleted>"));
}

TEST_F(SizeCostGridTest, ARefusedUnitCostLeavesTheCellUnchanged)
{
    // The column parser is used alone, with the cloned row as both source and destination.
    sgsc::CColInfoSGUnitCost column(nullptr);
    std::shared_ptr<ISGSC> pending = m_thick->Clone();
    // Negative, unparsable and zero costs all leave the row as it was.
    for (const char* typed : { "-5.00", "lots", "0.00" }) {
        SCOPED_TRACE(typed);
        EXPECT_EQ(column.ParseText(&pending, QString::fromUtf8(typed), nullptr, &pending), kEditUnchanged);
    }
    EXPECT_EQ(column.ParseText(&pending, QStringLiteral("$3.10"), nullptr, &pending), kEditAccepted);
    // "$3.10" is accepted with its currency sign: 3.10 times 10000 is 31000.
    EXPECT_EQ(pending->GetUnitCost().GetCount(), 31000);
}

// A fifth decimal typed into the cost cell and pasted into it, as a text or as
// a number, gives the row one price.
TEST_F(SizeCostGridTest, ACostTypedOrPastedIsOnePrice)
{
    sgsc::CColInfoSGUnitCost column(nullptr);
    std::shared_ptr<ISGSC> typed = m_thick->Clone();
    ASSERT_EQ(column.ParseText(&typed, QStringLiteral("21.12345"), nullptr, &typed), kEditAccepted);
    // Five decimals are rounded to four: 21.12345 becomes 21.1235, so 211235.
    EXPECT_EQ(typed->GetUnitCost().GetCount(), 211235);

    CParseField text;
    text.SetText(QStringLiteral("21.12345"));
    CParseField number;
    number.SetNumber(21.12345);
    // Pasting the same value as text or as a number gives the same count as typing it.
    for (const CParseField* field : { &text, &number }) {
        const auto pasted = m_thick->Clone();
        ASSERT_TRUE(m_mgr->ApplyPastedField(kCost, *pasted, *field));
        EXPECT_EQ(pasted->GetUnitCost().GetCount(), typed->GetUnitCost().GetCount()) << (field == &text ? "text" : "number");
    }
}

TEST_F(SizeCostGridTest, PasteRefusesNegativeCostsAndInventoriesOutOfRange)
{
    struct Case
    {
        const char* name;
        int column;
        CParseField field;
        bool accepted;
    };
    const auto text = [](const char* t) {
        CParseField f;
        f.SetText(QString::fromUtf8(t));
        return f;
    };
    const auto number = [](double n) {
        CParseField f;
        f.SetNumber(n);
        return f;
    };
    // Costs may not be negative; inventory must be "*" or a number from 0 to 1000000, given as a
    // number or as text; units must be one of the choices.
    const Case cases[] = {
        { "cost text", kCost, text("$5.00"), true },
        { "negative cost text", kCost, text("-5.00"), false },
        { "negative cost number", kCost, number(-5), false },
        { "inventory", kInventory, number(1000000), true },
        { "negative inventory", kInventory, number(-1), false },
        { "inventory above range", kInventory, number(1000001), false },
        { "inventory text above range", kInventory, text("1000001"), false },
        { "unlimited", kInventory, text("*"), true },
        { "no inventory at all", kInventory, CParseField(), false },
        { "units", kUnits, text("Sq. Ft."), true },
        { "unknown units", kUnits, text("Furlongs"), false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto row = m_thick->Clone();
        // A known inventory of 7, so a refused inventory paste can be shown to leave it in place.
        row->SetInventory(7);
        EXPECT_EQ(m_mgr->ApplyPastedField(c.column, *row, c.field), c.accepted);
        if (!c.accepted && c.column == kInventory) {
            EXPECT_EQ(row->GetInventory(), 7u);
        }
    }
    // An off-cut row whose can-buy-more flag is set keeps both flags.
    m_thick->SetInventory(1);
    m_thick->SetOffCut(true);
    m_thick->SetCanBuyMore(true);
    ParseFieldRows rows(1);
    // Each column writes the row's value into one clipboard field, so the pasted row holds every
    // column of m_thick.
    for (int c = 0; c < CSGSCGDM::kColumnCount; ++c) {
        CParseField field;
        // ToParseField takes a pointer to a shared pointer, so a local copy is passed.
        auto holder = m_thick;
        m_mgr->GetColumn(c)->ToParseField(&holder, &field);
        rows[0].AppendField(field);
    }
    CClipboardParser().CopyRowsToClipboard(rows, false, SizeCostClipboardFormat());
    // Pasting appends a fifth row that matches m_thick and keeps both the off-cut and the
    // can-buy-more flags.
    m_mgr->PasteRows();
    ASSERT_EQ(Rows().size(), 5u);
    EXPECT_TRUE(Rows().back()->IsOffCut());
    EXPECT_TRUE(Rows().back()->GetRecord().GetCanBuyMoreFlag());
    EXPECT_TRUE(Rows().back()->Matches(*m_thick));
}

TEST_F(SizeCostGridTest, DeletingThreeRowsIsOneStepThatUndoesAfterTheGridLetGo)
{
    // Adds each of the three rows to the selection, one cell per row.
    for (const auto& row : { m_thin, m_firstHalf, m_thick })
        m_grid->SelectCell(0, RowOf(row));
    std::vector<std::weak_ptr<ISGSC>> deleted { m_thin, m_firstHalf, m_thick };
    // One step removes all three rows, leaving only m_secondHalf.
    m_mgr->DeleteSelectedRows();
    EXPECT_EQ(Steps(), 1u);
    EXPECT_TRUE(GetUndoMenuText().contains(QStringLiteral("Delete Size-Cost Info")));
    ASSERT_EQ(Rows().size(), 1u);
    // Drops the test's own references and refreshes the grid, so only the undo history can still
    // hold the deleted rows.
    m_thin.reset();
    m_firstHalf.reset();
    m_thick.reset();
    m_mgr->RefreshRowCount();
    HistoryUndo();
    ASSERT_EQ(Rows().size(), 4u);
    for (const auto& weak : deleted) {
        // The rows are still alive through the history, and undo puts each back exactly once.
        ASSERT_FALSE(weak.expired());
        EXPECT_EQ(std::count(Rows().begin(), Rows().end(), weak.lock()), 1);
    }
}

TEST_F(SizeCostGridTest, DeletingDropsTheRowBeingTyped)
{
    const int row = RowOf(m_thick);
    QWidget* editor = nullptr;
    m_mgr->OnEditBegin(kBin, row, &editor);
    // The bin edit on m_thick is still pending when a different row is deleted.
    m_mgr->OnEditEnd(kBin, row, nullptr, QStringLiteral("typed"), false);
    m_grid->SelectCell(0, RowOf(m_thin));
    m_mgr->DeleteSelectedRows();
    EXPECT_EQ(Steps(), 1u);
    // The pending edit is dropped, not committed: the bin stays empty and no row is pending.
    EXPECT_TRUE(m_thick->GetBin().isEmpty());
    EXPECT_EQ(m_mgr->GetPendingRowIndex(), -1);
}

TEST_F(SizeCostGridTest, StockSizesOfPinnedLayoutsKeepTheirSizes)
{
    const auto oakRow = m_oak->GetSizeCosts().front();
    Append(m_oak, 10, 20, 1, QStringLiteral("Rail"));
    // Pins the first layout diagram, whose stock size is the oak row.
    PinFirstDiagram();
    Bind(m_oak);
    ASSERT_TRUE(m_mgr->IsStockSizePinned(oakRow.get()));
    // Cells of a pinned row take this background colour.
    EXPECT_EQ(Cell(kCost, 0).GetBackColor(), CSGSCGDM::kPinnedRowColor);

    // Cost, inventory, flags, vendor and bin may change; sizes and trims not.
    EXPECT_NE(Type(kBin, 0, QStringLiteral("B2")), -1);
    EXPECT_EQ(oakRow->GetBin(), QStringLiteral("B2"));
    EXPECT_TRUE(m_shown.isEmpty());
    for (int column : { kThick, kWidth, kLength, kLRTrim, kTBTrim }) {
        SCOPED_TRACE(column);
        m_shown.clear();
        // Each size or trim cell is refused with exactly one message.
        EXPECT_EQ(Type(column, 0, QStringLiteral("3")), -1);
        ASSERT_EQ(m_shown.size(), 1);
        EXPECT_TRUE(m_shown.front().startsWith(
            QStringLiteral("This stock size is used by a pinned layout diagram.")));
    }
    // The keyboard stops before a size of a pinned row.
    int column = kThick, row = 0;
    // Moving from the bin to a pinned row's thickness returns 0; a move to its cost, or to the
    // append row's thickness, returns 1.
    EXPECT_EQ(m_mgr->OnEditNextCell(kBin, 0, &column, &row), 0);
    column = kCost;
    EXPECT_EQ(m_mgr->OnEditNextCell(kBin, 0, &column, &row), 1);
    row = 1; // the append row
    column = kThick;
    EXPECT_EQ(m_mgr->OnEditNextCell(kBin, 0, &column, &row), 1);

    m_shown.clear();
    m_grid->SelectCell(0, 0);
    // Deleting the pinned row is refused with one message, and the row stays.
    m_mgr->DeleteSelectedRows();
    ASSERT_EQ(m_shown.size(), 1);
    EXPECT_TRUE(
        m_shown.front().startsWith(QStringLiteral("A selected stock size is used by a pinned layout")));
    EXPECT_EQ(m_oak->GetSizeCosts().size(), 1u);

    // A locked project no longer protects it.
    ASSERT_TRUE(m_doc->LockProject());
    EXPECT_FALSE(m_mgr->IsStockSizePinned(oakRow.get()));
    m_shown.clear();
    Type(kWidth, 0, QStringLiteral("40"));
    EXPECT_TRUE(m_shown.isEmpty());
    EXPECT_TRUE(CDimension::ApproxEqual(oakRow->GetSheetDimensions().GetWidth(), Inches(40)));
}

TEST_F(SizeCostGridTest, TheContextMenuAsksTheHostAndPassesItsCommands)
{
    m_grid->ClearSelections();
    m_grid->SelectCell(0, RowOf(m_thick));
    EXPECT_EQ(m_mgr->GetSelectedRowItem(), m_thick);
    // The host disables paste; the menu asks the host once when it opens, seen as "begin" and
    // "end".
    m_host.disabledPosition = IRawMaterialsHost::kPaste;
    ASSERT_EQ(m_mgr->OnMenuOpen(0, 0, 1), 1);
    const QList<QAction*> actions = m_grid->GetPopupMenu()->actions();
    // Seven entries, with a separator third; the last entry, paste, is disabled by the host.
    ASSERT_EQ(actions.size(), 7);
    EXPECT_EQ(actions[0]->text(), QStringLiteral("Add/Edit Note"));
    EXPECT_TRUE(actions[2]->isSeparator());
    EXPECT_TRUE(actions[5]->isEnabled());
    EXPECT_FALSE(actions[6]->isEnabled());
    EXPECT_EQ(m_host.events, (QStringList { "begin", "end" }));
    m_host.events.clear();
    // The ids from edit note to paste are contiguous, and each reaches the host as its own event,
    // in order.
    for (int id = CSGSCGDM::kMenuEditNote; id <= CSGSCGDM::kMenuPaste; ++id)
        m_mgr->OnMenuItem(0, 0, 1, id);
    EXPECT_EQ(
        m_host.events, (QStringList { "edit note", "delete note", "delete rows", "cut", "copy", "paste" }));
}

TEST_F(SizeCostGridTest, TheNoteMarksTheThicknessCell)
{
    // After this call, thickness cells of rows with a note take cell type 7 and show the note as
    // their label text; rows with no note do not.
    m_mgr->OnGridNotify(12, 7, 0);
    m_thick->SetSpecialNotes(QStringLiteral("warped"));
    const CUGCell cell = Cell(kThick, RowOf(m_thick));
    EXPECT_EQ(cell.GetCellType(), 7);
    EXPECT_EQ(cell.GetLabelText(), QStringLiteral("warped"));
    EXPECT_NE(Cell(kThick, RowOf(m_thin)).GetCellType(), 7);
}

TEST(SizeCostPrintout, AManagerWithoutArgumentsGivesItsCellsForPrinting)
{
    // A manager made with no host, document or grid, as used for printing.
    auto material = std::make_shared<CSheetGoodEx>(QStringLiteral("Maple"));
    AddRow(*material, 0.75, 48, 96)->SetSpecialNotes(QStringLiteral("second"));
    AddRow(*material, 0.25, 24, 48)->SetBin(QStringLiteral("Top"));
    CSGSCGDM printout;
    printout.SetSheetGood(material);
    printout.SortByDefaultColumn();
    IPrintable& printable = printout.AsPrintable();
    // Two rows and no append row.
    EXPECT_EQ(printable.GetRowCount(), 2);
    EXPECT_EQ(printable.GetVisibleColumnCount(), CSGSCGDM::kColumnCount);
    // One column fewer is printed, and the notes column is reported apart from the rest.
    EXPECT_EQ(printable.GetPrintColumnCount(), CSGSCGDM::kColumnCount - 1);
    EXPECT_TRUE(printable.HasNotesColumn());
    EXPECT_EQ(printable.GetNotesGridPosition(), CSGSCGDM::kNotesColumn);
    EXPECT_EQ(printable.GetColumnAtGridPosition(11), 11);
    CUGCell bin;
    // Sorted by thickness, the 0.25 row with bin "Top" is row 0 and the 0.75 row with the note is
    // row 1.
    printable.GetCell(11, 0, &bin);
    EXPECT_EQ(bin.GetText(), QStringLiteral("Top"));
    EXPECT_TRUE(printable.GetRowNotes(0).isEmpty());
    EXPECT_EQ(printable.GetRowNotes(1), QStringLiteral("second"));
    CUGCell heading;
    // Row -1 gives the vendor column its heading text.
    printable.GetCell(kVendor, -1, &heading);
    EXPECT_FALSE(heading.GetText().isEmpty());
}

} // namespace

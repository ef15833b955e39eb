/*
 * Tests SGBOMLineItem, which collects stacks cut from one stock row and reports sheets needed,
 * taken from stock and to buy, with the unit, unit cost and total. The fixture makes one Birch
 * material with a 48 by 96 row and a quarter-sheet part. Stock goes to stacks in the order
 * AddLayout receives them, up to the row's inventory unless the row is unlimited. Preference flag
 * 2026 switches the figures from whole sheets to square feet, counted by the area the parts cover,
 * with totals rounded to the cent.
 */
#include "OptimizationTestSupport.h"

#include "foundation/LocaleFormat.h"
#include "model/CPricingScheme.h"
#include "optimization/SGBOMLineItem.h"

#include <QLocale>

#include <cmath>

#include <gtest/gtest.h>

namespace {

class LineItemTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_material = MakeSheetGood(QStringLiteral("Birch"));
        m_row = AddRow(*m_material, 0.75, 48, 96);
        m_part = MakePart(1, 24, 48, 40, m_material); // a quarter of the sheet, 8 sq ft
    }

    // A stack of `copies` sheets with two quarter-sheet parts on each.
    StackPtr Stack(std::uint32_t copies)
    {
        // Two 48 by 24 placements side by side cover 16 of the sheet's 32 sq ft, which is the area
        // each copy counts when pro-rated.
        return MakeStack({m_material, m_row, 0}, {Drawn(m_part.get(), 0, 0, 48, 24), Drawn(m_part.get(), 48, 0, 48, 24)},
                         copies);
    }

    // The scheme sets what the cost is per: with CSGPSSquareFoot, 2.00 is per square foot, so a 32
    // sq ft sheet costs 64.00.
    void PriceRow(std::unique_ptr<CSheetGoodPS> scheme, double unitCost)
    {
        m_row->SetPricingScheme(std::move(scheme));
        const CMoney cost = CMoney::FromReal(unitCost);
        m_row->SetUnitCost(&cost);
    }

    ScopedFakePrefs m_prefs;
    std::shared_ptr<CSheetGoodEx> m_material;
    std::shared_ptr<ISGSC> m_row;
    std::unique_ptr<CMilledPart> m_part;
};

} // namespace

TEST_F(LineItemTest, InventoryGoesToTheStacksInListOrder)
{
    // fromStockAfterEach is the running total after each AddLayout: with 5 in stock and stacks of
    // 1, 3 and 3, it is 1, then 4, then 5, because the third stack gets only the last sheet.
    struct Case { int inventory; std::vector<std::uint32_t> copies; std::vector<std::uint32_t> fromStockAfterEach; };
    const Case cases[] = {
        {5, {3, 3}, {3, 5}},
        {5, {1, 3, 3}, {1, 4, 5}},
        {2, {3, 3}, {2, 2}}, // used up: later stacks take 0, no wrap-around
        {-1, {3, 3}, {3, 6}}, // unlimited
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.inventory);
        // A negative inventory marks the unlimited case. The row gets an inventory of 1 first, so
        // expecting 3 and then 6 shows that the count of 1 is ignored.
        if (c.inventory < 0) {
            m_row->SetInventory(1);
            m_row->SetUnlimited();
        } else {
            m_row->SetInventory(static_cast<unsigned>(c.inventory));
        }
        SGBOMLineItem item(m_row);
        std::uint32_t needed = 0;
        for (std::size_t i = 0; i < c.copies.size(); ++i) {
            item.AddLayout(Stack(c.copies[i]));
            needed += c.copies[i];
            EXPECT_EQ(item.GetSheetsFromStock(), c.fromStockAfterEach[i]);
        }
        EXPECT_EQ(item.GetQuantityNeeded(), needed);
        EXPECT_EQ(item.GetQuantityInStock(), c.fromStockAfterEach.back());
        // With 2 in stock and 3 + 3 needed, 2 come from stock and 4 are bought.
        EXPECT_EQ(item.GetQuantityToBuy(), needed - c.fromStockAfterEach.back());
    }
}

TEST_F(LineItemTest, TheOrderOfTheStacksChangesOnlyTheSplit)
{
    m_row->SetInventory(5);
    SGBOMLineItem forward(m_row);
    SGBOMLineItem backward(m_row);
    const StackPtr one = Stack(1);
    const StackPtr four = Stack(4);
    const StackPtr three = Stack(3);
    // Forward, the stacks of 1 and 4 use all 5 in stock; backward, the 3 and two of the 4 do. Only
    // this split differs, not the totals.
    for (const StackPtr& stack : {one, four, three})
        forward.AddLayout(stack);
    for (const StackPtr& stack : {three, four, one})
        backward.AddLayout(stack);
    EXPECT_EQ(forward.GetQuantityNeeded(), 8.0);
    EXPECT_EQ(backward.GetQuantityNeeded(), 8.0);
    EXPECT_EQ(forward.GetQuantityInStock(), 5.0);
    EXPECT_EQ(backward.GetQuantityInStock(), 5.0);
    EXPECT_EQ(forward.GetQuantityToBuy(), 3.0);
    EXPECT_EQ(backward.GetQuantityToBuy(), 3.0);
}

TEST_F(LineItemTest, WholeSheetsOrProRatedQuantitiesByThePreference)
{
    PriceRow(std::make_unique<CSGPSSquareFoot>(), 2.00); // 32 sq ft: a sheet costs 64.00
    m_row->SetInventory(1);
    SGBOMLineItem item(m_row);
    item.AddLayout(Stack(3)); // each sheet: two parts of 8 sq ft

    EXPECT_EQ(item.GetUnitsText(), QStringLiteral("Sheets")) << "pro-rating off, whatever the row's units";
    EXPECT_EQ(item.GetUnitCost(), CMoney::FromReal(64.0));
    EXPECT_EQ(item.GetQuantityNeeded(), 3.0);
    EXPECT_EQ(item.GetTotalCost(), CMoney::FromReal(192.0));
    EXPECT_EQ((*item.GetCostDTO())[0], CMoney::FromReal(192.0));

    // The flag is set after AddLayout, so the item reads the preference when queried: 3 sheets
    // times 16 sq ft is 48 needed, one sheet in stock is 16, and 48 times 2.00 is 96.00.
    m_prefs.prefs->SetFlag(2026, true);
    EXPECT_EQ(item.GetUnitsText(), QStringLiteral("Sq. Ft."));
    EXPECT_EQ(item.GetUnitCost(), CMoney::FromReal(2.0));
    EXPECT_DOUBLE_EQ(item.GetQuantityNeeded(), 48.0);
    EXPECT_DOUBLE_EQ(item.GetQuantityInStock(), 16.0);
    EXPECT_DOUBLE_EQ(item.GetQuantityToBuy(), 32.0);
    EXPECT_EQ(item.GetTotalCost(), CMoney::FromReal(96.0));

    // A product below the cent is rounded to it: 100/144 sq ft (0.69 as
    // shown) at 2.0001 is 1.380069, shown 1.38.
    PriceRow(std::make_unique<CSGPSSquareFoot>(), 2.0001);
    auto small = MakePart(2, 10, 10, 1, m_material);
    SGBOMLineItem cut(m_row);
    cut.AddLayout(MakeStack({m_material, m_row, 0}, {Drawn(small.get(), 0, 0, 10, 10)}, 1));
    // GetCount is in ten-thousandths of a unit, so 13800 is 1.38.
    EXPECT_EQ(cut.GetTotalCost().GetCount(), 13800);
}

namespace {

struct ProRatedLine
{
    const char* name;
    double partWidth;
    double partLength;
    std::uint32_t sheets;
    double unitCost;
    unsigned inventory;
};

class ProRatedLineTest : public LineItemTest, public ::testing::WithParamInterface<ProRatedLine>
{
};

double AsShown(double quantity)
{
    // Formats with BOMQuantityDecimals and parses the text back, so the checks use the quantity as
    // displayed rather than the raw double.
    return QLocale().toDouble(FormatLocaleNumber(quantity, BOMQuantityDecimals(), false));
}

// The shown quantity (hundredths) at the price, in cents, half away from zero.
std::int64_t CentsOf(const CMoney& price, double shownQuantity)
{
    // Price 62.25 has a count of 622500. For a shown 0.10 (10 hundredths), 6225000 plus 5000
    // divided by 10000 gives 623 cents, so 6.225 rounds up.
    return (price.GetCount() * std::llround(shownQuantity * 100) + 5000) / 10000;
}

} // namespace

// The figures a pro-rated line shows multiply to the total it shows, and
// what is in stock and what is to buy add up to what is needed.
TEST_P(ProRatedLineTest, TheFiguresShownMakeTheTotalShown)
{
    const ProRatedLine& line = GetParam();
    PriceRow(std::make_unique<CSGPSSquareFoot>(), line.unitCost);
    m_row->SetInventory(line.inventory);
    m_prefs.prefs->SetFlag(2026, true);
    auto part = MakePart(2, line.partWidth, line.partLength, line.sheets, m_material);
    SGBOMLineItem item(m_row);
    item.AddLayout(MakeStack(
        { m_material, m_row, 0 }, { Drawn(part.get(), 0, 0, line.partWidth, line.partLength) }, line.sheets));

    const double needed = AsShown(item.GetQuantityNeeded());
    // The total must equal the shown quantity times the unit cost, in whole cents, scaled back to
    // count units.
    EXPECT_EQ(item.GetTotalCost().GetCount(), CentsOf(item.GetUnitCost(), needed) * 100) << needed;
    // In hundredths, as shown: 1.05 + 1.06 is 2.11, whatever doubles make of it.
    const auto hundredths = [](double shown) { return std::llround(shown * 100); };
    // Comparing llround hundredths avoids the binary error of adding doubles.
    EXPECT_EQ(hundredths(AsShown(item.GetQuantityInStock())) + hundredths(AsShown(item.GetQuantityToBuy())),
        hundredths(needed));
}

INSTANTIATE_TEST_SUITE_P(Lines, ProRatedLineTest,
    ::testing::Values(ProRatedLine { "AlmostFiveUnits", 7.164, 100, 1, 35.00, 0 }, // 4.975 sq ft
        ProRatedLine { "UnderOneUnit", 10, 10, 1, 2.00, 0 }, // 0.6944 sq ft
        ProRatedLine { "PartlyInStock", 12, 28, 2, 19.99, 1 }, // 2.3333 sq ft a sheet, one in stock
        ProRatedLine { "ATenthAtHalfACent", 1.2, 12, 1, 62.25, 0 }, // 0.10 x 62.25 = 6.225
        ProRatedLine { "HalfACentOnTwoSheets", 12, 12.66, 2, 42.50, 1 }, // 2.11 x 42.50 = 89.675
        ProRatedLine { "APriceBelowTheCent", 12, 12, 3, 21.125, 0 }), // 3.00 x 21.125 = 63.375
    [](const ::testing::TestParamInfo<ProRatedLine>& info) { return std::string(info.param.name); });

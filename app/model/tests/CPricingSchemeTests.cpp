/*
 * Checks the sheet-good pricing schemes. It covers how each turns a unit cost into a whole-sheet
 * cost, how much of its unit a cut piece uses, and its unit text, code and copy. It also covers
 * lookup by unit text and how schemes are written to and read from an archive. PricedRow supplies
 * the unit cost and sheet dimensions each scheme reads through ISheetPriceable. kSchemes lists
 * five concrete schemes with their text and code for the tests that loop over them, and the
 * archive tests compare exact bytes before loading them back.
 */
#include "model/CPricingScheme.h"

#include "foundation/SheetDimensions.h"
#include "model/CMoney.h"
#include "model/ISheetPriceable.h"
#include "model/ModelStrings.h"

#include "ArchiveTestUtil.h"

#include <platform/ArchiveError.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>

namespace {

CDimension Inches(double inches)
{
    return CDimension::FromInches(inches);
}

class PricedRow : public ISheetPriceable
{
public:
    // Sizes are in inches. The trims default to none so callers can leave them out.
    PricedRow(std::int64_t unitCost, double width, double length, double topBottomTrim = 0.0,
              double leftRightTrim = 0.0)
        : m_cost(CMoney::FromCount(unitCost))
    {
        m_sheet.SetWidth(Inches(width));
        m_sheet.SetLength(Inches(length));
        m_sheet.SetTopBottomTrim(Inches(topBottomTrim));
        m_sheet.SetLeftRightTrim(Inches(leftRightTrim));
    }
    CMoney GetUnitCost() const override { return m_cost; }
    SheetDimensions GetSheetDimensions() const override { return m_sheet; }

private:
    CMoney m_cost;
    SheetDimensions m_sheet;
};

struct SchemeCase
{
    const char* name;
    std::function<std::unique_ptr<CSheetGoodPS>()> make;
    QString unitText;
    int unitCode;
};

// Code 14, the sheet scheme, is also what an empty or default unit text must produce.
const SchemeCase kSchemes[] = {
    {"sheet", [] { return std::make_unique<CSGPSSheet>(); }, QStringLiteral("Sheets"), 14},
    {"square foot", [] { return std::make_unique<CSGPSSquareFoot>(); }, QStringLiteral("Sq. Ft."), 15},
    {"square metre", [] { return std::make_unique<CSGPSSquareMeter>(); }, QStringLiteral("Sq. M."), 16},
    {"board", [] { return std::make_unique<CSGPSBoard>(); }, QStringLiteral("Boards"), 18},
    {"lineal metre", [] { return std::make_unique<CSGPSLinealMeter>(); }, QStringLiteral("Lineal M."), 19},
};

} // namespace

namespace {

// Gives each scheme a plain function that SheetCostCase can hold as a pointer.
template <class Scheme>
std::unique_ptr<CSheetGoodPS> Make()
{
    return std::make_unique<Scheme>();
}

struct SheetCostCase
{
    const char* name;
    std::unique_ptr<CSheetGoodPS> (*make)();
    std::int64_t unitCost;
    std::int64_t sheetCost;
};

void PrintTo(const SheetCostCase& c, std::ostream* out)
{
    *out << c.name;
}

class SheetCostTest : public ::testing::TestWithParam<SheetCostCase>
{
};

} // namespace

TEST_P(SheetCostTest, OfEveryUnit)
{
    // A 48 x 96 inch sheet with trims (which the sheet cost ignores).
    const SheetCostCase& c = GetParam();
    // Worked for 48 x 96: 4608 square inches is 32 sq ft, giving 320000. 4608 / 1550 = 2.97290
    // square metres gives 29729, and 96 inches is 2.4384 metres, giving 243840. Sheet and board
    // return the unit cost unchanged, and the base scheme returns 0.
    const PricedRow row(c.unitCost, 48, 96, 0.5, 0.25);
    EXPECT_EQ(c.make()->GetSheetCost(row).GetCount(), c.sheetCost);
}

// Area and length prices are cut toward zero to 1/10000, not rounded: the
// last two rows end in more than half a ten-thousandth.
INSTANTIATE_TEST_SUITE_P(Units, SheetCostTest,
    ::testing::Values(SheetCostCase {"Sheet", Make<CSGPSSheet>, 425000, 425000},
        SheetCostCase {"SquareFoot32", Make<CSGPSSquareFoot>, 10000, 320000},
        SheetCostCase {"SquareMetre2_97290", Make<CSGPSSquareMeter>, 10000, 29729},
        SheetCostCase {"Board", Make<CSGPSBoard>, 77700, 77700},
        SheetCostCase {"LinealMetre2_4384", Make<CSGPSLinealMeter>, 100000, 243840},
        SheetCostCase {"BaseScheme", Make<CSheetGoodPS>, 10000, 0},
        SheetCostCase {"SquareMetreCutTowardZero", Make<CSGPSSquareMeter>, 170000, 505393}, // 505393.548
        SheetCostCase {"LinealMetreCutTowardZero", Make<CSGPSLinealMeter>, 10002, 24388}), // 24388.88
    [](const ::testing::TestParamInfo<SheetCostCase>& row) { return std::string(row.param.name); });

TEST(PricingScheme, QuantityOfAPieceForEveryUnit)
{
    // Trimmed sheet 47 x 95 (trims 1/2 across the width, 1/2 across the length).
    const PricedRow row(10000, 48, 96, 0.5, 0.5);
    const CDimension width = Inches(23.5);
    const CDimension length = Inches(95);
    struct Case
    {
        const char* name;
        std::unique_ptr<CSheetGoodPS> scheme;
        double quantity;
    };
    // The piece is half the trimmed width of 47 at the full trimmed length of 95, so sheet and
    // board give 23.5 x 95 / (47 x 95) = 0.5. Area units take the piece area alone, at 144 square
    // inches to a foot and 1550 to a metre. Lineal metre is the width share 0.5 times the length
    // in metres.
    Case cases[] = {
        {"sheet: half the trimmed area", std::make_unique<CSGPSSheet>(), 0.5},
        {"board: half the trimmed area", std::make_unique<CSGPSBoard>(), 0.5},
        {"square foot", std::make_unique<CSGPSSquareFoot>(), 23.5 * 95 / 144},
        {"square metre", std::make_unique<CSGPSSquareMeter>(), 23.5 * 95 / 1550},
        {"lineal metre", std::make_unique<CSGPSLinealMeter>(), 0.5 * (95 / 0.393700787 / 100)},
        {"base scheme", std::make_unique<CSheetGoodPS>(), 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Quantities are doubles, so they are compared within 1e-9.
        EXPECT_NEAR(c.scheme->GetQuantity(width, length, row), c.quantity, 1e-9);
    }
}

TEST(PricingScheme, QuantityOnASheetTrimmedAwayIsZeroNotInfinity)
{
    // Trims that take the whole width leave no trimmed area or width.
    const PricedRow row(10000, 48, 96, 30, 0);
    // Every scheme must give a finite quantity, and codes 14, 18 and 19 must give exactly zero.
    for (const SchemeCase& c : kSchemes) {
        SCOPED_TRACE(c.name);
        const double quantity = c.make()->GetQuantity(Inches(10), Inches(20), row);
        EXPECT_TRUE(std::isfinite(quantity));
        if (c.unitCode == 14 || c.unitCode == 18 || c.unitCode == 19) {
            EXPECT_DOUBLE_EQ(quantity, 0.0);
        }
    }
}

TEST(PricingScheme, UnitTextsCodesAndCopies)
{
    for (const SchemeCase& c : kSchemes) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<CSheetGoodPS> scheme = c.make();
        EXPECT_EQ(scheme->GetUnitText(), c.unitText);
        EXPECT_EQ(scheme->GetUnitCode(), c.unitCode);
        const std::unique_ptr<CPricingScheme> copy = scheme->CreateCopy();
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->GetUnitCode(), c.unitCode);

        // The lookup is given lower-cased text, so it must match regardless of case.
        const std::unique_ptr<CSheetGoodPS> byText = CreatePricingScheme(c.unitText.toLower());
        ASSERT_NE(byText, nullptr);
        EXPECT_EQ(byText->GetUnitCode(), c.unitCode);
    }
    // The base scheme has code 0 and makes no copy.
    EXPECT_EQ(CSheetGoodPS().CreateCopy(), nullptr);
    EXPECT_EQ(CSheetGoodPS().GetUnitCode(), 0);
}

TEST(PricingScheme, CreateFromUnitText)
{
    // An empty text falls back to the sheet scheme. A unit with no sheet-good scheme, such as
    // lineal feet, and an unknown text both give null.
    const std::unique_ptr<CSheetGoodPS> empty = CreatePricingScheme(QString());
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->GetUnitCode(), 14);
    const std::unique_ptr<CSheetGoodPS> defaultUnit = CreatePricingScheme(UiText(kStrDefaultSheetUnit));
    ASSERT_NE(defaultUnit, nullptr);
    EXPECT_EQ(defaultUnit->GetUnitCode(), 14);
    EXPECT_EQ(CreatePricingScheme(UiText(kStrUnitLinealFeet)), nullptr);
    EXPECT_EQ(CreatePricingScheme(QStringLiteral("per bag")), nullptr);
}

TEST(PricingSchemeArchive, ClassTagOnFirstUseThenFurtherObjectTag)
{
    CSGPSSquareFoot first;
    CSGPSSquareFoot second;
    CSGPSSheet third;
    const Bytes bytes = StoreBytes([&](ArchiveWrapper& ar) {
        StorePricingScheme(ar, first);
        StorePricingScheme(ar, second);
        StorePricingScheme(ar, third);
    });
    // FFFF, schema 15, length 15, "CSGPSSquareFoot"; then 0x8001 (class 1);
    // then FFFF, 15, 10, "CSGPSSheet".
    Bytes expected = {0xFF, 0xFF, 0x0F, 0x00, 0x0F, 0x00};
    for (char c : std::string("CSGPSSquareFoot"))
        expected.push_back(static_cast<std::uint8_t>(c));
    // The second square-foot object repeats no name and refers back to the class already written,
    // so a loader must number classes in the order they first appear.
    expected.insert(expected.end(), {0x01, 0x80, 0xFF, 0xFF, 0x0F, 0x00, 0x0A, 0x00});
    for (char c : std::string("CSGPSSheet"))
        expected.push_back(static_cast<std::uint8_t>(c));
    EXPECT_EQ(bytes, expected);

    // Loading must rebuild each object's class, including the one stored only as a reference.
    LoadBytes(bytes, [](ArchiveWrapper& ar) {
        EXPECT_EQ(LoadPricingScheme(ar)->GetUnitCode(), 15);
        EXPECT_EQ(LoadPricingScheme(ar)->GetUnitCode(), 15);
        EXPECT_EQ(LoadPricingScheme(ar)->GetUnitCode(), 14);
    });
}

TEST(PricingSchemeArchive, RefusesNullBaseAndForeignObjects)
{
    const auto classRecord = [](const std::string& name) {
        // Builds a new-class record like those above, with schema 15. Only the low length byte is
        // set, so names stay under 256 characters.
        Bytes bytes = {0xFF, 0xFF, 0x0F, 0x00, static_cast<std::uint8_t>(name.size()), 0x00};
        for (char c : name)
            bytes.push_back(static_cast<std::uint8_t>(c));
        return bytes;
    };
    struct Case
    {
        const char* name;
        Bytes bytes;
    };
    // Each case must throw ArchiveError rather than return an object. The cases are a null tag, a
    // record naming either base class or an unrelated class, a reference to a class never read,
    // and a record cut off inside the schema.
    const Case cases[] = {
        {"null object", {0x00, 0x00}},
        {"bare sheet-good scheme", classRecord("CSheetGoodPS")},
        {"bare root scheme", classRecord("CPricingScheme")},
        {"another class", classRecord("CVendor")},
        {"reference to nothing read", {0x05, 0x00}},
        {"truncated", {0xFF, 0xFF, 0x0F}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(LoadBytes(c.bytes, [](ArchiveWrapper& ar) { LoadPricingScheme(ar); }), platform::ArchiveError);
    }
}

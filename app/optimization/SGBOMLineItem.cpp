/*
 * A bill-of-materials line for one sheet-good row, built from the stacks cut from that row.
 * AddLayout adds up two tallies for each stack: whole sheets needed and taken from inventory, and
 * the same sheets pro-rated by the pricing scheme's quantity for the placed parts. Every getter
 * checks IsProRatingCosts at the time of the call and answers from one of the two tallies.
 * Pro-rated values go through ShownCount and AsShown, so they are answered in hundredths.
 * RemoveLayout and AttachLayout change only the stack list, so Recount must run before the tallies
 * match the list again.
 */
#include "optimization/SGBOMLineItem.h"

#include "foundation/UserPrefsBase.h"
#include "model/CMilledPart.h"
#include "model/CPricingScheme.h"
#include "model/ISGSC.h"
#include "model/SheetGoodSizeCost.h"
#include "model/SizeCostFactory.h"

#include <algorithm>
#include <cmath>

namespace {

// Pro-rated quantities are kept to this many decimals; kProRatedScale must equal 10 raised to this
// power.
constexpr int kProRatedDecimals = 2;
constexpr double kProRatedScale = 100.0;
static_assert(kProRatedDecimals == 2, "the scale is 10^decimals");

// A pro-rated quantity to the digits the bill shows, as a count of them.
std::int64_t ShownCount(double quantity)
{
    // llround rounds half away from zero, so 1.125 units becomes a count of 113, which is shown as
    // 1.13.
    return std::llround(quantity * kProRatedScale);
}

double AsShown(std::int64_t shownCount)
{
    return static_cast<double>(shownCount) / kProRatedScale;
}

// m_row is never null after construction, because the factory's result falls back to a plain
// SheetGoodSizeCost; every method below dereferences m_row without a check.
std::shared_ptr<ISGSC> MakeDefaultRow()
{
    std::shared_ptr<ISGSC> row = MakeSheetGoodSizeCost();
    return row ? row : std::make_shared<SheetGoodSizeCost>();
}
} // namespace

bool IsProRatingCosts()
{
    const UserPrefsBase* prefs = GetUserPrefs();
    // With no preferences object, whole-sheet figures are answered.
    return prefs && prefs->GetFlag(PrefId::ProRateCosts);
}

int BOMQuantityDecimals()
{
    return IsProRatingCosts() ? kProRatedDecimals : 0;
}

SGBOMLineItem::SGBOMLineItem()
    : m_row(MakeDefaultRow())
{ }

SGBOMLineItem::SGBOMLineItem(std::shared_ptr<ISGSC> row)
    : m_row(row ? std::move(row) : MakeDefaultRow())
{ }

// A plain sum of the counts of every stack in the list, including stacks attached but not yet
// recounted.
std::uint32_t SGBOMLineItem::GetSheetsNeeded() const
{
    std::uint32_t sheets = 0;
    for (const StackPtr& stack : m_layouts)
        sheets += stack->GetCount();
    return sheets;
}

// For example, 3.456 units needed become a count of 346 at 2 decimals, so the cost is 3.46 times
// the unit cost, the same quantity GetQuantityNeeded answers.
CMoney SGBOMLineItem::GetTotalCost() const
{
    // The quantity as the bill shows it, at the unit cost it shows, worked
    // out exactly and rounded to the cent.
    if (IsProRatingCosts())
        return GetUnitCost().CostOf(ShownCount(m_proRatedNeeded), kProRatedDecimals);
    return GetUnitCost().CostOf(GetSheetsNeeded(), 0);
}

QString SGBOMLineItem::GetUnitsText() const
{
    if (IsProRatingCosts()) {
        // A row with no pricing scheme gives empty units text.
        const CSheetGoodPS* scheme = m_row->GetPricingScheme();
        return scheme ? scheme->GetUnitText() : QString();
    }
    return CSGPSSheet().GetUnitText();
}

double SGBOMLineItem::GetQuantityNeeded() const
{
    return IsProRatingCosts() ? AsShown(ShownCount(m_proRatedNeeded)) : GetSheetsNeeded();
}

double SGBOMLineItem::GetQuantityInStock() const
{
    return IsProRatingCosts() ? AsShown(ShownCount(m_proRatedFromStock)) : m_sheetsFromStock;
}

// Subtracting the two rounded counts keeps needed minus in-stock equal to to-buy: 2.004 needed
// (200) and 0.996 in stock (100) give 1.00, where rounding the raw difference 1.008 would give
// 1.01.
double SGBOMLineItem::GetQuantityToBuy() const
{
    if (IsProRatingCosts())
        return AsShown(ShownCount(m_proRatedNeeded) - ShownCount(m_proRatedFromStock));
    // The subtraction is done in double, so a stock count above the sheets needed gives a negative
    // result instead of a wrapped unsigned value.
    return static_cast<double>(GetSheetsNeeded()) - m_sheetsFromStock;
}

QString SGBOMLineItem::GetVendorName() const
{
    const CVendorPtr vendor = m_row->GetVendor();
    return vendor ? vendor->GetDisplayName() : QString();
}

QString SGBOMLineItem::GetRowText() const
{
    return m_row->GetLabelText();
}

QString SGBOMLineItem::GetThicknessText() const
{
    return m_row->GetThickness().FormatDimension();
}

double SGBOMLineItem::GetThicknessInches() const
{
    return m_row->GetThickness().GetInches();
}

CMoney SGBOMLineItem::GetUnitCost() const
{
    if (IsProRatingCosts())
        return m_row->GetUnitCost();
    // Whole sheets are costed by the scheme's price for a full sheet of this row; the row's own
    // unit cost is the fallback when there is no scheme.
    const CSheetGoodPS* scheme = m_row->GetPricingScheme();
    return scheme ? scheme->GetSheetCost(*m_row) : m_row->GetUnitCost();
}

double SGBOMLineItem::ProRatedQuantityPerSheet(const IdenticalDiagramStack& stack) const
{
    const CSheetGoodPS* scheme = m_row->GetPricingScheme();
    // With no scheme the pro-rated quantity is 0 for every stack, so pro-rated cost and quantities
    // stay zero.
    if (!scheme)
        return 0.0;
    std::vector<CMilledPart*> parts;
    stack.CollectPlacedParts(parts);
    double quantity = 0.0;
    for (const CMilledPart* part : parts)
        if (part)
            quantity += scheme->GetQuantity(part->GetWidth(), part->GetLength(), *m_row);
    return quantity;
}

void SGBOMLineItem::AddLayout(const StackPtr& stack)
{
    const double perSheet = ProRatedQuantityPerSheet(*stack);
    const std::uint32_t copies = stack->GetCount();
    m_proRatedNeeded += copies * perSheet;
    std::uint32_t fromStock = copies;
    // An unlimited row gives every copy from stock.
    if (!m_row->IsUnlimited()) {
        // Inventory goes to the stacks in list order: the first ones take
        // it, later ones buy. Used up means 0, never a wrapped count.
        const std::uint32_t used = GetSheetsNeeded();
        const std::uint32_t inventory = m_row->GetAvailable();
        const std::uint32_t available = used < inventory ? inventory - used : 0;
        fromStock = std::min(available, copies);
    }
    m_sheetsFromStock += fromStock;
    // The pro-rated stock share uses this stack's own per-sheet quantity for the sheets it took
    // from inventory.
    m_proRatedFromStock += fromStock * perSheet;
    m_layouts.push_back(stack);
}

void SGBOMLineItem::RemoveLayout(const StackPtr& stack)
{
    // This removes every entry equal to stack, but the tallies keep its sheets until Recount.
    std::erase(m_layouts, stack);
}

void SGBOMLineItem::Recount()
{
    m_proRatedNeeded = 0.0;
    m_proRatedFromStock = 0.0;
    m_sheetsFromStock = 0;
    // Swapping empties the list first, so the replayed AddLayout calls hand out inventory again in
    // the original list order.
    StackList layouts;
    layouts.swap(m_layouts);
    for (const StackPtr& stack : layouts)
        AddLayout(stack);
}

/*
 * Checks the values a canvas descriptor derives from its construction arguments and the slice
 * permissions that cutting rules derive from their first-cut choice. The degenerate cases show
 * that areas and costs are clamped so that cost comparisons never meet NaN.
 */
#include <nestcore/CanvasDescriptor.h>
#include <nestcore/CuttingRules.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace optimization {
namespace {

// Rough size is fixed at 48 x 96 inches; only the trimmed size and the full-stock cost vary
// between tests.
CanvasDescriptorArgs Args(double trimmedW, double trimmedL, double cost)
{
    CanvasDescriptorArgs args;
    args.trimmedWidth = OptDim::FromInches(trimmedW);
    args.trimmedLength = OptDim::FromInches(trimmedL);
    args.roughWidth = OptDim::FromInches(48.0);
    args.roughLength = OptDim::FromInches(96.0);
    args.fullStockCost = cost;
    return args;
}

TEST(CanvasDescriptor, DerivesAreasAndUnitCost)
{
    const CanvasDescriptor canvas(Args(47.0, 95.0, 89.3));
    EXPECT_DOUBLE_EQ(canvas.GetTrimmedArea(), 47.0 * 95.0);
    EXPECT_DOUBLE_EQ(canvas.GetRoughArea(), 48.0 * 96.0);
    // Unit cost is the full cost over the trimmed area, not the rough area: 89.3 / 4465 is about
    // 0.02.
    EXPECT_DOUBLE_EQ(canvas.GetUnitAreaCost(), 89.3 / (47.0 * 95.0));
    EXPECT_DOUBLE_EQ(canvas.GetFullStockCost(), 89.3);
}

TEST(CanvasDescriptor, NoUsableAreaIsNeverCheapAndNeverNaN)
{
    // Trims as large as the sheet, and a trimmed width two counts below zero.
    const struct
    {
        std::int32_t width, length;
    } cases[] = { { 0, 16384 * 96 }, { -2, 16384 * 96 }, { -16384, -16384 }, { 16384 * 48, 0 } };
    // A zero or negative trimmed width or length leaves no usable area, and the unit cost is
    // pinned to the largest double rather than a division result.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.length);
        CanvasDescriptorArgs args = Args(1.0, 1.0, 50.0);
        args.trimmedWidth = OptDim::FromInternalRep(c.width);
        args.trimmedLength = OptDim::FromInternalRep(c.length);
        const CanvasDescriptor canvas(args);
        EXPECT_FALSE(std::isnan(canvas.GetUnitAreaCost()));
        EXPECT_EQ(canvas.GetUnitAreaCost(), std::numeric_limits<double>::max());
    }
}

TEST(CanvasDescriptor, CostThatIsNoFiniteNumberIsTheDearest)
{
    // A NaN cost would make every sort by cost undefined behaviour.
    const double costs[]
        = { std::nan(""), std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity() };
    // NaN and both infinities become the largest double as the full cost, and the unit cost stays
    // finite and still ranks above that of a 1e9 sheet, which is about 224,000.
    for (double cost : costs) {
        SCOPED_TRACE(cost);
        const CanvasDescriptor canvas(Args(47.0, 95.0, cost));
        EXPECT_EQ(canvas.GetFullStockCost(), std::numeric_limits<double>::max());
        EXPECT_TRUE(std::isfinite(canvas.GetUnitAreaCost()));
        EXPECT_GT(canvas.GetUnitAreaCost(), CanvasDescriptor(Args(47.0, 95.0, 1e9)).GetUnitAreaCost());
    }
}

TEST(CanvasDescriptor, TrimOfTwoCountsIsNoTrim)
{
    const struct
    {
        std::int32_t tb, lr;
        bool hasTB, hasLR;
    } cases[]
        = { { 0, 0, false, false }, { 2, -2, false, false }, { 3, 0, true, false }, { 0, -3, false, true } };
    // Trim is judged by magnitude: 0, 2 and -2 count as no trim, while 3 and -3 count as trim.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tb << "/" << c.lr);
        CanvasDescriptorArgs args = Args(47.0, 95.0, 1.0);
        args.tbTrim = OptDim::FromInternalRep(c.tb);
        args.lrTrim = OptDim::FromInternalRep(c.lr);
        const CanvasDescriptor canvas(args);
        EXPECT_EQ(canvas.HasTBTrim(), c.hasTB);
        EXPECT_EQ(canvas.HasLRTrim(), c.hasLR);
    }
}

TEST(CuttingRules, FirstCutChoiceDecidesTheSlices)
{
    const struct
    {
        FirstCutSpecification firstCut;
        bool specified, withGrain, horizontal, vertical;
    } cases[] = {
        { FirstCutNone, false, false, true, true },
        { FirstCutWithGrain, true, true, true, false },
        { FirstCutAcrossGrain, true, false, false, true },
    };
    // No first-cut choice allows both slice directions; with grain allows horizontal slices only
    // and across grain vertical slices only. The kerf and geometry style come back as they were
    // given.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.firstCut);
        const CuttingRules rules(OptDim::FromInches(0.125), c.firstCut, true, OptDim::Zero, MaxSideOffCut);
        EXPECT_EQ(rules.IsFirstCutSpecified(), c.specified);
        EXPECT_EQ(rules.IsFirstCutSpecifiedWithGrain(), c.withGrain);
        EXPECT_EQ(rules.IsHorizontalSlicesAllowed(), c.horizontal);
        EXPECT_EQ(rules.IsVerticalSlicesAllowed(), c.vertical);
        EXPECT_EQ(rules.GetPreferredGeometryStyle(), MaxSideOffCut);
        EXPECT_EQ(rules.GetKerf().ToEncodedInt(), 2048);
    }
}

} // namespace
} // namespace optimization

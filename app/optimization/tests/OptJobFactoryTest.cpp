// The optimizer's arguments of a target: settings, stock, parts, saw rules.
#include "FakeOptimizationDoc.h"
#include "TargetTestFixture.h"

#include "model/ProjectSettings.h"
#include "optimization/CuttingRulesFactory.h"
#include "optimization/OptJobFactory.h"

#include <nestcore/StockProxy.h>

namespace {

// The fixture sets up one material with one stock row and one part, and joins the part into a
// target. Each test then reads the arguments OptJobFactory fills for that target, or calls the
// factory's helper functions directly.
class JobFactoryTest : public TargetTest
{
protected:
    void SetUp() override
    {
        TargetTest::SetUp();
        // The factory reads optimization settings through the current project settings, so they
        // must point at m_settings before any Fill. TearDown clears the pointer before the member
        // is destroyed.
        SetCurrentProjectSettings(&m_settings);
        m_material = AddMaterial(QStringLiteral("Birch"));
        // The row's trims are 0.25 and 0.5. The stock proxy test expects them back as its
        // top/bottom and left/right trims.
        m_row = AddRow(*m_material, 0.75, 48, 96, 0.25, 0.5);
        m_part = AddPart(m_material, Inches(0.75));
        // Join puts the part into a target. The ASSERT stops SetUp if none was made, since every
        // test dereferences m_target.
        m_target = Join(m_part);
        ASSERT_TRUE(m_target);
    }

    void TearDown() override
    {
        SetCurrentProjectSettings(nullptr);
        TargetTest::TearDown();
    }

    // Each call starts from empty arguments, so no value from an earlier case in a loop can carry
    // over. m_usage comes from the base fixture and records the sheets pinned stacks use.
    optimization::OptFactoryArgs Fill()
    {
        optimization::OptFactoryArgs args;
        OptJobFactory(m_target).FillFactoryArgs(args, m_usage);
        return args;
    }

    // Every other field keeps its default-constructed value, so each case tests the two chosen
    // fields alone.
    void SetSettings(std::uint32_t objective, std::uint32_t packing)
    {
        OptimizationSettings settings;
        settings.objective = objective;
        settings.packing = packing;
        m_settings.SetOptimizationSettings(settings);
    }

    ProjectSettings m_settings;
    std::shared_ptr<CSheetGoodEx> m_material;
    std::shared_ptr<ISGSC> m_row;
    CMilledPart* m_part = nullptr;
    OptimizationTargetPtr m_target;
};

TEST_F(JobFactoryTest, ObjectiveChoosesTheStockComparer)
{
    // Objectives 0, 1 and 2 give comparer kinds of the same number. Any larger value, such as 7,
    // still gives kind 2.
    const struct { std::uint32_t objective; std::int32_t kind; } cases[] = {{0, 0}, {1, 1}, {2, 2}, {7, 2}};
    for (const auto& c : cases) {
        SetSettings(c.objective, 0);
        EXPECT_EQ(Fill().stockComparerKind, c.kind) << "objective " << c.objective;
    }
}

TEST_F(JobFactoryTest, PackingChoosesRunModeAndLocalOptimization)
{
    // Packings 0 and 1 share run mode 1 and differ only in the option flag. Packing 2 runs mode 0,
    // and only packing 3 switches the primary objective to part distribution.
    const struct { std::uint32_t packing; optimization::OptObjective_t primary; std::int32_t mode; bool option; } cases[] = {
        {0, optimization::StockSelectionPrimary, 1, false},
        {1, optimization::StockSelectionPrimary, 1, true},
        {2, optimization::StockSelectionPrimary, 0, false},
        {3, optimization::PartDistributionPrimary, 0, false},
    };
    for (const auto& c : cases) {
        SetSettings(0, c.packing);
        const optimization::OptFactoryArgs args = Fill();
        EXPECT_EQ(args.primaryObjective, c.primary) << "packing " << c.packing;
        EXPECT_EQ(args.localOptMode, c.mode) << "packing " << c.packing;
        EXPECT_EQ(args.modeOption, c.option) << "packing " << c.packing;
    }
}

TEST_F(JobFactoryTest, FlagsProxiesAndTargetComeFromSettingsAndTarget)
{
    OptimizationSettings settings;
    settings.useOffCutsFirst = true;
    settings.useInventoryFirst = true;
    m_settings.SetOptimizationSettings(settings);
    const optimization::OptFactoryArgs args = Fill();
    EXPECT_TRUE(args.offcutsFirst);
    EXPECT_TRUE(args.inventoryFirst);
    ASSERT_EQ(args.stocks.size(), 1U);
    ASSERT_EQ(args.parts.size(), 1U);
    EXPECT_EQ(args.parts[0]->GetPart(), m_part);
    // GetSize returns the interface, so the row pointer is cast to it for the comparison.
    EXPECT_EQ(args.stocks[0]->GetSize(), static_cast<const IOptimizableSize*>(m_row.get()));
    EXPECT_EQ(args.target.GetTarget(), m_target.get());
    EXPECT_EQ(args.target.GetUID(), m_target->GetIdentity());
    EXPECT_FALSE(args.target.IsMaterialUnspecifiedOrDeleted());
    // FillFactoryArgs is given no dialog here, so the argument stays null.
    EXPECT_EQ(args.progressDlg, nullptr);
}

// Two materials, three thicknesses and a pinned stack: each target is given
// only its own stock and parts, and its stock less what the pin uses.
TEST_F(JobFactoryTest, EachTargetOfASmallProjectGetsItsOwnStockAndParts)
{
    const auto oak = AddMaterial(QStringLiteral("Oak"));
    // Thin birch is the same material at a different thickness, and oak is a different material.
    // Each gets its own target, which must not be offered the others' rows or parts.
    const auto thinBirch = AddRow(*m_material, 0.5, 48, 96);
    const auto oakRow = AddRow(*oak, 0.75, 60, 120);
    CMilledPart* thinPart = AddPart(m_material, Inches(0.5));
    CMilledPart* oakPart = AddPart(oak, Inches(0.75));
    const OptimizationTargetPtr thin = Join(thinPart);
    const OptimizationTargetPtr oakTarget = Join(oakPart);
    // With two sheets in inventory and the pinned stack recorded in m_usage, the main target's
    // stock ends with none available. The check after the loop confirms this.
    m_row->SetInventory(2);
    const StackPtr pinned = StackFor(m_target, {m_part}, 3);
    pinned->Pin(m_usage);
    m_target->AddPinnedLayout(pinned);

    // Each case names a target with the only row and part it should receive.
    const struct { OptimizationTargetPtr target; std::shared_ptr<ISGSC> row; CMilledPart* part; } cases[] = {
        {m_target, m_row, m_part}, {thin, thinBirch, thinPart}, {oakTarget, oakRow, oakPart}};
    for (const auto& c : cases) {
        optimization::OptFactoryArgs args;
        OptJobFactory(c.target).FillFactoryArgs(args, m_usage);
        ASSERT_EQ(args.stocks.size(), 1U);
        EXPECT_EQ(args.stocks[0]->GetSize(), static_cast<const IOptimizableSize*>(c.row.get()));
        ASSERT_EQ(args.parts.size(), 1U);
        EXPECT_EQ(args.parts[0]->GetPart(), c.part);
        EXPECT_EQ(args.target.GetTarget(), c.target.get());
    }
    // The arguments are filled again for the pinned target, to read the inventory its proxy
    // carries.
    optimization::OptFactoryArgs args;
    OptJobFactory(m_target).FillFactoryArgs(args, m_usage);
    EXPECT_EQ(args.stocks[0]->GetInventory().available, 0U);
}

TEST_F(JobFactoryTest, StockProxyCarriesTheSizeInCountsAndItsCost)
{
    const CMoney cost = CMoney::FromReal(42.5);
    m_row->SetUnitCost(&cost);
    const auto proxy = MakeStockProxy(m_usage, *m_row, m_material.get());
    const optimization::CanvasDescriptor& canvas = proxy->GetCanvas();
    // Rough sizes are the row's 48 by 96. Trimmed sizes are compared with the row's own trimmed
    // values rather than with a worked number.
    EXPECT_EQ(canvas.GetRoughWidth().ToEncodedInt(), Units(48));
    EXPECT_EQ(canvas.GetRoughLength().ToEncodedInt(), Units(96));
    EXPECT_EQ(canvas.GetTrimmedWidth().ToEncodedInt(), m_row->GetTrimmedWidth().GetUnits());
    EXPECT_EQ(canvas.GetTrimmedLength().ToEncodedInt(), m_row->GetTrimmedLength().GetUnits());
    EXPECT_EQ(canvas.GetTBTrim().ToEncodedInt(), Units(0.25));
    EXPECT_EQ(canvas.GetLRTrim().ToEncodedInt(), Units(0.5));
    EXPECT_DOUBLE_EQ(canvas.GetFullStockCost(), m_row->GetFullCost().AsReal());
    EXPECT_EQ(proxy->GetMaterial(), m_material.get());
    // The saw setup is left untouched here, so the 0.125 kerf comes from the material's default
    // setup.
    EXPECT_EQ(proxy->GetRules().GetKerf().ToEncodedInt(), Units(0.125));
}

TEST_F(JobFactoryTest, InventoryLessPinnedSheetsNeverGoesBelowZero)
{
    const StockSpec stock {m_material, m_row, 0};
    m_row->SetInventory(2);
    m_row->SetCanBuyMore(true);
    // One sheet is used by pins against two in inventory, so 2 - 1 = 1 remains available. Buying
    // more makes the row usable beyond that count.
    m_usage.Add(stock, 1);
    optimization::InitialInventory inventory = MakeInitialInventory(m_usage, *m_row);
    EXPECT_FALSE(inventory.unlimited);
    EXPECT_EQ(inventory.available, 1U);
    EXPECT_TRUE(inventory.usableBeyondCount);
    EXPECT_FALSE(inventory.offCut);
    m_row->SetOffCut(true); // an off-cut is never bought
    inventory = MakeInitialInventory(m_usage, *m_row);
    EXPECT_FALSE(inventory.usableBeyondCount);
    EXPECT_TRUE(inventory.offCut);

    // Another two used makes three against two, which would be -1. The count stops at 0 instead.
    m_usage.Add(stock, 2);
    EXPECT_EQ(MakeInitialInventory(m_usage, *m_row).available, 0U);

    // An unlimited row reports 0 available; the unlimited flag alone carries the meaning.
    m_row->SetUnlimited();
    inventory = MakeInitialInventory(m_usage, *m_row);
    EXPECT_TRUE(inventory.unlimited);
    EXPECT_EQ(inventory.available, 0U);
}

TEST_F(JobFactoryTest, PartDescriptorInCountsAndSquareInches)
{
    // With grain on, the part's shape decides whether it may be turned.
    m_material->GetGrainInfoForEdit().SetHasGrain(true);
    const optimization::CuttingRules rules = MakeCuttingRules(m_material.get());
    const optimization::PartDescriptor d = MakePartDescriptor(*m_part, rules);
    EXPECT_EQ(d.partNumber, m_part->GetID().GetNumber());
    EXPECT_EQ(d.copies, 4U);
    EXPECT_EQ(d.width.ToEncodedInt(), 10 * 16384);
    // The part is 10 by 20 inches, written in counts. The area in square inches is 10 × 20 = 200.
    EXPECT_EQ(d.length.ToEncodedInt(), 20 * 16384);
    EXPECT_EQ(d.areaCounts, std::int64_t {10 * 16384} * (20 * 16384));
    EXPECT_DOUBLE_EQ(d.area, 200.0);
    // With padding each side grows by 0.125, giving 10.125 × 20.125.
    EXPECT_DOUBLE_EQ(d.paddedArea, 10.125 * 20.125);
    EXPECT_EQ(d.excluded, 0);
    EXPECT_EQ(d.furtherLength.ToEncodedInt(), d.width.ToEncodedInt());
    EXPECT_EQ(d.orientation, optimization::OrientationAsGiven);

    // A 10 by 10 part looks the same either way, so grain does not fix its orientation.
    m_part->SetLength(Inches(10));
    EXPECT_EQ(MakePartDescriptor(*m_part, rules).orientation, optimization::OrientationFree);
    m_part->SetLength(Inches(20));
    // The length is restored to 20 so that only the grain differs from the first descriptor.
    m_material->GetGrainInfoForEdit().SetHasGrain(false);
    EXPECT_EQ(MakePartDescriptor(*m_part, rules).orientation, optimization::OrientationFree);
}

TEST_F(JobFactoryTest, APartWithNoCopiesLeftIsStillPassed)
{
    // Both of the part's two copies are placed by hand, leaving zero for the optimizer. It still
    // gets a proxy, after m_part at index 0.
    CMilledPart* placed = AddPart(m_material, Inches(0.75), 2);
    placed->AddHandPlacedCopies(2);
    m_target->AddPart(placed);
    const PartProxyList proxies = MakePartProxies(*m_target, MakeCuttingRules(m_material.get()));
    ASSERT_EQ(proxies.size(), 2U);
    EXPECT_EQ(proxies[1]->GetPart(), placed);
    EXPECT_EQ(proxies[1]->GetDescriptor().copies, 0U);
}

// A part moved to another target and back by an edit and its undo joins the
// end of its target; the optimizer must still see the parts as listed.
TEST_F(JobFactoryTest, PartsReachTheOptimizerAsTheProjectListsThem)
{
    CMilledPart* second = AddPart(m_material, Inches(0.75));
    CMilledPart* unlisted = AddPart(m_material, Inches(0.75));
    CMilledPart* third = AddPart(m_material, Inches(0.75));
    // The parts are added out of listed order.
    for (CMilledPart* part : { unlisted, third, second })
        m_target->AddPart(part);
    PartProxyList proxies = MakePartProxies(*m_target, MakeCuttingRules(m_material.get()));
    // Listed parts take the list's order, and a part missing from the list keeps its place after
    // them.
    OrderAsListed(proxies, { m_part, second, third });
    std::vector<const CMilledPart*> order;
    for (const auto& proxy : proxies)
        order.push_back(proxy->GetPart());
    EXPECT_EQ(order, (std::vector<const CMilledPart*> { m_part, second, third, unlisted }));
}

TEST_F(JobFactoryTest, CuttingRulesFollowTheSawSetupAndGrain)
{
    CSawSetupEx& saw = m_material->GetSawSetupForEdit();
    saw.SetKerf(Inches(0.25));
    saw.SetPadding(Inches(0.0625));
    // Kerf, padding and layout style stay the same across all cases, so only the first-cut mode
    // varies. Layout style 3 yields MaxSideOffCut in every case.
    saw.SetLayoutStyle(3);
    m_material->GetGrainInfoForEdit().SetHasGrain(true);
    const struct { int mode; optimization::FirstCutSpecification firstCut; } cases[] = {
        {CSawSetupEx::DoesntMatter, optimization::FirstCutNone},
        {CSawSetupEx::WithGrain, optimization::FirstCutWithGrain},
        {CSawSetupEx::AgainstGrain, optimization::FirstCutAcrossGrain},
    };
    for (const auto& c : cases) {
        saw.SetFirstCutMode(c.mode);
        const optimization::CuttingRules rules = MakeCuttingRules(m_material.get());
        EXPECT_EQ(rules.GetFirstCutSpecification(), c.firstCut);
        EXPECT_EQ(rules.GetKerf().ToEncodedInt(), Units(0.25));
        EXPECT_EQ(rules.GetPartPadding().ToEncodedInt(), Units(0.0625));
        EXPECT_TRUE(rules.HasGrain());
        EXPECT_EQ(rules.GetPreferredGeometryStyle(), optimization::MaxSideOffCut);
    }
}

} // namespace

/*
 * Turns inch sizes into the cutting rules, stocks and parts the factory takes, bundles them into
 * factory arguments and makes the optimizer through the public factory. NewSheet and PlaceCopies
 * then work on that optimizer's run state: a sheet is opened with the run's part order and policy,
 * and copies are fed to the placement step one request at a time.
 */
#pragma once
// Builds factory arguments and optimizers for the tests of the run and the
// placement steps, the way the program fills them (lengths in inches).

#include "geometry/OptTopLevelLayout.h"
#include "placement/Placement.h"
#include "state/ParallelOptimizer.h"

#include <nestcore/IParallelOptFactory.h>
#include <nestcore/OptFactoryArgs.h>
#include <nestcore/OptProgressDlgBase.h>

#include <memory>
#include <vector>

namespace optimization::testing {

// Kerf and padding are in inches; the layout style is always StandardLayout.
inline CuttingRules Rules(
    double kerf = 0.0, double padding = 0.0, FirstCutSpecification firstCut = FirstCutNone)
{
    return CuttingRules(
        OptDim::FromInches(kerf), firstCut, false, OptDim::FromInches(padding), StandardLayout);
}

inline InitialInventory Unlimited()
{
    InitialInventory inventory;
    inventory.unlimited = true;
    return inventory;
}

inline InitialInventory Limited(std::uint32_t available, bool beyond = false, bool offCut = false)
{
    InitialInventory inventory;
    inventory.available = available;
    inventory.usableBeyondCount = beyond;
    inventory.offCut = offCut;
    return inventory;
}

// Trims are per side: width 48 with tbTrim 0.5 gives a trimmed width of 47. tbTrim pairs with the
// width and lrTrim with the length. Both pointer arguments of the proxy are null.
inline std::shared_ptr<StockProxy> Stock(double width, double length, double cost,
    const InitialInventory& inventory = Unlimited(), const CuttingRules& rules = Rules(), double tbTrim = 0.0,
    double lrTrim = 0.0)
{
    CanvasDescriptorArgs c;
    c.roughWidth = OptDim::FromInches(width);
    c.roughLength = OptDim::FromInches(length);
    c.tbTrim = OptDim::FromInches(tbTrim);
    c.lrTrim = OptDim::FromInches(lrTrim);
    c.trimmedWidth = OptDim::FromInches(width - 2 * tbTrim);
    c.trimmedLength = OptDim::FromInches(length - 2 * lrTrim);
    c.fullStockCost = cost;
    return std::make_shared<StockProxy>(nullptr, nullptr, CanvasDescriptor(c), inventory, rules);
}

// areaCounts multiplies the encoded sizes after widening to 64 bits. paddedArea adds the kerf to
// each side, so 10 x 20 with kerf 0.125 gives 10.125 x 20.125 = 203.765625, while area stays 200.
// furtherLength is set to the width.
inline std::shared_ptr<PartProxy> Part(std::int32_t number, double width, double length, std::uint32_t copies,
    std::int32_t orientation = OrientationFree, double kerf = 0.0)
{
    PartDescriptor d;
    d.partNumber = number;
    d.copies = copies;
    d.width = OptDim::FromInches(width);
    d.length = OptDim::FromInches(length);
    d.areaCounts = std::int64_t(d.width.ToEncodedInt()) * d.length.ToEncodedInt();
    d.orientation = orientation;
    d.paddedArea = (width + kerf) * (length + kerf);
    d.area = width * length;
    d.furtherLength = d.width;
    return std::make_shared<PartProxy>(nullptr, d);
}

// Records what a run reports to its dialog.
class RecordingDialog : public OptProgressDlgBase
{
public:
    void OnRunStarted(std::uint32_t id) override { started.push_back(id); }
    void OnRunEnded(std::uint32_t id) override { ended.push_back(id); }
    std::vector<std::uint32_t> started;
    std::vector<std::uint32_t> ended;
};

// The rules given here are stored in the args apart from the rules each stock already carries.
inline OptFactoryArgs Args(std::vector<std::shared_ptr<StockProxy>> stocks,
    std::vector<std::shared_ptr<PartProxy>> parts, const CuttingRules& rules = Rules())
{
    OptFactoryArgs args;
    args.stocks = std::move(stocks);
    args.parts = std::move(parts);
    args.rules = rules;
    args.target = OptTargetProxy(nullptr, 0x1122334455667788ULL, false);
    return args;
}

// The result is null when the made optimizer is not a ParallelOptimizer.
inline std::unique_ptr<ParallelOptimizer> Make(const OptFactoryArgs& args)
{
    IParallelOptimizer* made = IParallelOptFactory::CreateOptimizer(&args);
    return std::unique_ptr<ParallelOptimizer>(dynamic_cast<ParallelOptimizer*>(made));
}

// A new empty sheet of the stock as the creators open one.
inline std::unique_ptr<OptTopLevelLayout> NewSheet(ParallelOptimizer& optimizer, const StockProxy* stock)
{
    // Takes the run's part order kind and the policy's localOpt, and calls Relay() once before
    // handing the sheet out.
    auto sheet = std::make_unique<OptTopLevelLayout>(
        stock, optimizer.Job().RunState().GetPartOrderKind(), optimizer.Job().Policy().localOpt);
    sheet->Relay();
    return sheet;
}

// Places every copy of each part, in order, into the sheet alone (no
// TryOCD); a copy that does not fit is left out.
inline void PlaceCopies(ParallelOptimizer& optimizer, OptTopLevelLayout& sheet,
    const std::vector<std::shared_ptr<PartProxy>>& parts)
{
    // One request, aimed only at this sheet, is reused, and only its part changes. PlacePart's
    // outcome is not checked, so a part with 3 copies of which 2 fit leaves 2 on the sheet without
    // any error.
    PlacementRequest request;
    request.sheets = { &sheet };
    request.noTryOCD = true;
    request.optimizer = &optimizer;
    for (const auto& part : parts) {
        request.part = part.get();
        for (std::uint32_t i = 0; i < part->GetDescriptor().copies; ++i)
            PlacePart(request);
    }
}

} // namespace optimization::testing

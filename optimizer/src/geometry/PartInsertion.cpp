/*
 * Carries out insertions into the guillotine tree of OptLayout nodes. InsertPart dispatches on the
 * region's side. A whole empty node takes the part as its block, and a remainder side splits the
 * owner beside its block. A new-strip side pushes the owner's content down into a child M and
 * opens a strip next to it. Afterwards the sheet's region lists are rebuilt, the layout is relaid
 * upward and every region's evaluation is reset. LayGroup repeats InsertPart copy by copy along
 * one strip, and InstallFirstBlockWithOffCut seeds a sheet with a ready block and at most one
 * off-cut remainder.
 */
#include "geometry/PartInsertion.h"

#include "geometry/OptPartLayout.h"
#include "geometry/OptTopLevelLayout.h"
#include "geometry/RegionFit.h"

#include <nestcore/PartProxy.h>
#include <nestcore/StockProxy.h>

#include <algorithm>

namespace optimization {

namespace {

// Puts the part as the block of an empty node.
void PlaceAsBlock(
    OptLayout& node, const PartProxy* part, std::int32_t turned, std::int32_t handedValue, bool countDecided)
{
    // The leaf sits at the node's origin and copies its stage level; the node's cut direction
    // becomes the leaf's inherited direction, so the node's record must be settled before this
    // call.
    auto leaf = std::make_unique<OptPartLayout>(part, turned, &node, node.GetX(), node.GetY());
    leaf->SetWorkingValues(handedValue, countDecided);
    leaf->ChangeRecord().stageLevel = node.Record().stageLevel;
    leaf->ChangeRecord().inheritedDirection = node.Record().cutDirection;
    node.SetBlock(std::move(leaf));
}

// Climbs from node through its parents and answers the first with a non-zero itemState; null when
// none has one or node is null.
OptLayout* StripNodeOf(OptLayout* node)
{
    for (; node; node = node->GetParent())
        if (node->Record().itemState != 0)
            return node;
    return nullptr;
}

// Expects the owner to hold a block (FitPart sets turnsBlock and standsOut only then). Answers the
// remainder node named by rect.side, which now holds the part.
OptLayout* InsertBesideBlock(CFreeRectangle& rect, const PartProxy* part)
{
    OptLayout& node = *rect.owner;
    OptLayout* block = node.GetBlock();
    if (rect.turnsBlock)
        block->SetTurned(rect.blockOrientation);

    const PartProxy* toInsert = part;
    std::int32_t turned = rect.chosenOrientation;
    std::int32_t handed = rect.handedValue;
    std::int32_t blockOrientation = rect.blockOrientation;
    if (rect.standsOut && block->GetPart()) {
        // The part that stands out becomes the block; the block's part goes
        // beside it instead.
        toInsert = block->GetPart();
        turned = block->GetTurned();
        // The swapped-out part goes beside with handed value 0, not the region's handed value.
        handed = 0;
        block->SetPart(part, rect.chosenOrientation);
        blockOrientation = rect.chosenOrientation;
    }

    // directionFlag true selects CutLengthFirst; the stored value is read back as the direction
    // passed to RemainderTest for both sides.
    node.ChangeRecord().cutDirection = rect.directionFlag ? CutLengthFirst : CutWidthFirst;
    const std::int32_t direction = node.Record().cutDirection;
    // Side 1 builds the length remainder and side 2 the width remainder, in RemainderTest's
    // numbering; existing remainders are replaced.
    for (std::int32_t side : { 1, 2 }) {
        const RemainderResult test = RemainderTest(node, direction, blockOrientation, side, false);
        // The region's own side always gets its remainder: the part goes there.
        if (!test.passes && side != rect.side)
            continue;
        const auto kind
            = side == 1 ? OptLayout::ChildKind::LengthRemainder : OptLayout::ChildKind::WidthRemainder;
        auto child = node.MakeChild(kind, test.width, test.length, test.x, test.y);
        if (side == 1)
            node.SetLengthRemainder(std::move(child));
        else
            node.SetWidthRemainder(std::move(child));
    }
    OptLayout* target
        = rect.side == SideLengthRemainder ? node.GetLengthRemainder() : node.GetWidthRemainder();
    PlaceAsBlock(*target, toInsert, turned, handed, rect.countDecided);

    // For a node in item state 1 or 2 and a grade-0 region, the block's extent across the cut
    // becomes the node's further length and is passed to the remainder on the same cut line; the
    // other remainder is marked placed, turned when the state is 2.
    const std::int32_t state = node.Record().itemState;
    if ((state == 1 || state == 2) && rect.grade == 0) {
        const bool turnedState = state == 2;
        if (direction == CutLengthFirst) {
            const OptDim further = node.GetBlock()->GetWidth();
            node.SetFurtherLength(further);
            if (OptLayout* lengthRem = node.GetLengthRemainder())
                lengthRem->PassFurtherLength(further);
            if (OptLayout* widthRem = node.GetWidthRemainder())
                widthRem->MarkPlaced(1, turnedState);
        } else {
            const OptDim further = node.GetBlock()->GetLength();
            node.SetFurtherLength(further);
            if (OptLayout* widthRem = node.GetWidthRemainder())
                widthRem->PassFurtherLength(further);
            if (OptLayout* lengthRem = node.GetLengthRemainder())
                lengthRem->MarkPlaced(2, turnedState);
        }
    }
    return target;
}

// After a new strip took part of a node, the content moved into M may still
// hold empty remainders that reach into the strip; they are cut back to M's
// rectangle (and dropped when nothing usable is left), so that no two nodes
// of the tree overlap. An empty block is dropped only from a node that keeps
// no remainder: a node without a block reads as empty everywhere, so one
// left with a remainder would offer the room of the copies in it.
void ClipToBounds(OptLayout& node, std::int64_t xEnd, std::int64_t yEnd)
{
    // Each child is trimmed to end at xEnd and yEnd, clamped at zero, then its own subtree is
    // clipped against its new far edges; for example, a child at x 800 with length 500 and xEnd
    // 1000 keeps length 200. The ends are kept in 64 bits so the sums cannot wrap.
    auto clip = [&](OptLayout* child) -> bool { // false: nothing usable is left
        if (!child->CanHoldChildren())
            return true; // a placed copy: the strip never reaches it
        const std::int64_t length
            = std::min<std::int64_t>(child->GetLength().ToEncodedInt(), xEnd - child->GetX());
        const std::int64_t width
            = std::min<std::int64_t>(child->GetWidth().ToEncodedInt(), yEnd - child->GetY());
        child->SetLength(OptDim::FromInternalRep(std::int32_t(std::max<std::int64_t>(length, 0))));
        child->SetWidth(OptDim::FromInternalRep(std::int32_t(std::max<std::int64_t>(width, 0))));
        ClipToBounds(*child, child->GetX() + length, child->GetY() + width);
        // A child survives if it keeps more than epsilon in both directions, holds a block, or
        // holds remainders.
        return (length > OptDim::INTERNAL_EPSILON && width > OptDim::INTERNAL_EPSILON) || !child->HasNoBlock()
            || child->HasRemainders();
    };
    if (OptLayout* lengthRem = node.GetLengthRemainder(); lengthRem && !clip(lengthRem))
        node.ReleaseLengthRemainder().reset();
    if (OptLayout* widthRem = node.GetWidthRemainder(); widthRem && !clip(widthRem))
        node.ReleaseWidthRemainder().reset();
    if (OptLayout* block = node.GetBlock(); block && !clip(block) && !node.HasRemainders())
        node.ReleaseBlock().reset();
}

// Opens a strip of the region's size along one edge of the owner. The old block and remainders
// move into a new block child M, shrunk by the strip plus one kerf, and M is clipped to those
// bounds. The strip becomes a remainder child holding the part, and the strip node is returned.
OptLayout* InsertNewStrip(CFreeRectangle& rect, const PartProxy* part)
{
    OptLayout& node = *rect.owner;
    const std::int32_t kerf = node.Kerf().ToEncodedInt();
    const bool alongY = rect.side == SideNewStripAlongY;

    // M takes over the node's present content.
    OptDim mWidth = node.GetWidth();
    OptDim mLength = node.GetLength();
    // For example, a node 2000 wide with a 400-wide strip along Y and kerf 4 leaves M 1596 wide,
    // and the strip starts at y + 1600.
    if (alongY)
        mWidth -= OptDim::FromInternalRep(rect.width.ToEncodedInt() + kerf);
    else
        mLength -= OptDim::FromInternalRep(rect.length.ToEncodedInt() + kerf);
    const std::int32_t oldDirection = node.Record().cutDirection;
    auto block = node.ReleaseBlock();
    auto lengthRem = node.ReleaseLengthRemainder();
    auto widthRem = node.ReleaseWidthRemainder();

    node.ChangeRecord().cutDirection = alongY ? CutLengthFirst : CutWidthFirst;
    auto m = node.MakeChild(OptLayout::ChildKind::Block, mWidth, mLength, node.GetX(), node.GetY());
    // M keeps the old cut direction, so the moved content is cut as before, while the node itself
    // now cuts between M and the strip.
    m->ChangeRecord().cutDirection = oldDirection;
    m->SetBlock(std::move(block));
    m->SetLengthRemainder(std::move(lengthRem));
    m->SetWidthRemainder(std::move(widthRem));
    ClipToBounds(*m, std::int64_t(m->GetX()) + mLength.ToEncodedInt(),
        std::int64_t(m->GetY()) + mWidth.ToEncodedInt());
    node.SetBlock(std::move(m));
    if (OptTopLevelLayout* top = node.GetTopLevel())
        top->RenewChildRecords();

    OptLayout* strip = nullptr;
    if (alongY) {
        auto w = node.MakeChild(OptLayout::ChildKind::StripAlongY, rect.width, node.GetLength(), node.GetX(),
            node.GetY() + mWidth.ToEncodedInt() + kerf);
        strip = w.get();
        node.SetWidthRemainder(std::move(w));
    } else {
        auto w = node.MakeChild(OptLayout::ChildKind::StripAlongX, node.GetWidth(), rect.length,
            node.GetX() + mLength.ToEncodedInt() + kerf, node.GetY());
        strip = w.get();
        node.SetLengthRemainder(std::move(w));
    }
    node.Relay();
    PlaceAsBlock(*strip, part, rect.chosenOrientation, rect.handedValue, rect.countDecided);
    return strip;
}

} // namespace

void ResetRegionEvaluation(OptTopLevelLayout& sheet)
{
    // Only the sheet lists regions for the searches; the nodes' own lists
    // are never evaluated.
    for (CFreeRectangle& r : sheet.GetRegions())
        r.ResetEvaluation();
}

OptLayout* InsertPart(CFreeRectangle& rect, const PartProxy* part)
{
    // The owner is taken before the switch because InsertNewStrip and InsertBesideBlock
    // restructure its children.
    OptLayout* node = rect.owner;
    // The re-laying below rebuilds the region lists, which may hold `rect`.
    const std::int32_t grade = rect.grade;
    OptLayout* answer = nullptr;
    // A side outside these cases leaves answer null, yet the lists are still rebuilt and relaid
    // below.
    switch (rect.side) {
    case SideWholeNode:
        PlaceAsBlock(*node, part, rect.chosenOrientation, rect.handedValue, rect.countDecided);
        answer = node;
        break;
    case SideLengthRemainder:
    case SideWidthRemainder:
        answer = InsertBesideBlock(rect, part);
        break;
    case SideNewStripAlongY:
    case SideNewStripAlongX:
        answer = InsertNewStrip(rect, part);
        break;
    }

    // Lists are rebuilt before relaying upward, and evaluations are reset only after both.
    OptTopLevelLayout* top = node->GetTopLevel();
    if (top)
        top->RebuildLists();
    node->RelayUpward();
    if (top)
        ResetRegionEvaluation(*top);
    // For a graded region the nearest strip ancestor gets its width as further length when the
    // stock's first cut goes with the grain, and its length otherwise, including when the node has
    // no stock.
    if (grade != 0) {
        if (OptLayout* strip = StripNodeOf(node)) {
            const StockProxy* stock = node->GetStock();
            const bool withGrain = stock && stock->GetRules().GetFirstCutSpecification() == FirstCutWithGrain;
            strip->PassFurtherLength(withGrain ? strip->GetWidth() : strip->GetLength());
        }
    }
    return answer;
}

// Fits and inserts the first copy at rect. Each further copy then needs a region owned by the node
// last inserted into, on the strip's side, with the expected direction flag and the previous
// copy's orientation. Laying stops at the first copy without such a region or without a fit.
std::vector<const PartProxy*> LayGroup(CFreeRectangle& rect)
{
    std::vector<const PartProxy*> laid;
    // The group travels with the evaluation, which the insertion resets.
    const IsoDimGroup group = rect.group;
    OptLayout* owner = rect.owner;
    const bool g = group.GetDirectionFlag();
    const std::int32_t effective = owner->EffectiveDirection();
    // alternate holds for a whole-node insertion on a root-marked node whose fixed effective
    // direction matches the group's flag; it moves the single flipped direction flag from the
    // second copy to the third.
    const bool alternate = rect.side == SideWholeNode && owner->Record().rootMark
        && effective != DirectionFree && (effective == 1) == g;

    std::vector<std::pair<const PartProxy*, std::int32_t>> sequence;
    for (const auto& [part, member] : group.GetMembers())
        for (std::uint32_t i = 0; i < member.fitCount; ++i)
            sequence.emplace_back(part, member.turned);
    if (sequence.empty())
        return laid;

    rect.stripEvaluated = false;
    rect.group.Clear();
    // Every copy is fitted lying as its group entry says, so that the marks
    // the insertion acts on (turning the block, changing places with it)
    // belong to that orientation; a copy that does not fit so ends the strip.
    if (!FitPart(rect, *sequence.front().first, sequence.front().second))
        return laid;
    rect.handedValue = 1;
    OptLayout* x = InsertPart(rect, sequence.front().first);
    laid.push_back(sequence.front().first);
    std::int32_t lastOrientation = sequence.front().second;

    // A set group flag keeps the strip on side 2 (width remainders), a clear one on side 1 (length
    // remainders).
    const std::int32_t stripSide = g ? 2 : 1;
    for (std::size_t i = 1; i < sequence.size(); ++i) {
        bool expected = g;
        if (alternate)
            expected = i == 2 ? !g : g;
        else
            expected = i == 1 ? !g : g;
        const CFreeRectangle* found = nullptr;
        for (const CFreeRectangle& r : x->GetOwnRegions()) {
            if (r.owner == x && r.side == stripSide && r.directionFlag == expected
                && r.blockOrientation == lastOrientation) {
                found = &r;
                break;
            }
        }
        if (!found)
            break; // no room for the rest of the strip here
        // A copy is needed because InsertPart rebuilds the lists that hold found.
        CFreeRectangle next = *found;
        if (!FitPart(next, *sequence[i].first, sequence[i].second))
            break;
        // Copies after the first are marked as continuing the strip, with handed value 1 like the
        // first.
        next.stripContinuation = true;
        next.handedValue = 1;
        x = InsertPart(next, sequence[i].first);
        laid.push_back(sequence[i].first);
        lastOrientation = sequence[i].second;
    }
    if (OptTopLevelLayout* top = owner->GetTopLevel())
        ResetRegionEvaluation(*top);
    return laid;
}

// Moves the region to the sheet origin as its block and drops any remainders. A first-cut rule
// overrides offCutDirection: with-grain gives 1, any other rule 2. Only the off-cut in that
// direction is made, and only when, after one kerf, it exceeds twice the padding plus epsilon. For
// example, with width 3000, region 2500, kerf 5 and padding 10, 495 exceeds 20, so a 495-wide
// remainder starts at y + 2505.
void InstallFirstBlockWithOffCut(
    OptTopLevelLayout& sheet, std::unique_ptr<OptLayout> region, std::int32_t offCutDirection)
{
    region->MoveBy(sheet.GetX() - region->GetX(), sheet.GetY() - region->GetY());
    const OptDim regionWidth = region->GetWidth();
    const OptDim regionLength = region->GetLength();
    sheet.ReleaseLengthRemainder().reset();
    sheet.ReleaseWidthRemainder().reset();
    sheet.SetBlock(std::move(region));

    const FirstCutSpecification firstCut = sheet.GetStockProxy()->GetRules().GetFirstCutSpecification();
    std::int32_t a = offCutDirection;
    if (firstCut != FirstCutNone)
        a = firstCut == FirstCutWithGrain ? 1 : 2;
    sheet.ChangeRecord().cutDirection = a;
    sheet.ChangeRecord().stripDirection = a;

    const std::int64_t kerf = sheet.Kerf().ToEncodedInt();
    const std::int64_t limit = 2 * std::int64_t(sheet.Padding().ToEncodedInt()) + OptDim::INTERNAL_EPSILON;
    if (a == 1) {
        const std::int64_t width
            = std::int64_t(sheet.GetWidth().ToEncodedInt()) - (regionWidth.ToEncodedInt() + kerf);
        if (width > limit)
            sheet.SetWidthRemainder(sheet.MakeChild(OptLayout::ChildKind::WidthRemainder,
                OptDim::FromInternalRep(std::int32_t(width)), sheet.GetLength(), sheet.GetX(),
                sheet.GetY() + regionWidth.ToEncodedInt() + std::int32_t(kerf)));
    } else {
        const std::int64_t length
            = std::int64_t(sheet.GetLength().ToEncodedInt()) - (regionLength.ToEncodedInt() + kerf);
        if (length > limit)
            sheet.SetLengthRemainder(sheet.MakeChild(OptLayout::ChildKind::LengthRemainder, sheet.GetWidth(),
                OptDim::FromInternalRep(std::int32_t(length)),
                sheet.GetX() + regionLength.ToEncodedInt() + std::int32_t(kerf), sheet.GetY()));
    }
    // Same closing order as InsertPart: rebuild lists, relay, then reset evaluations.
    sheet.RebuildLists();
    sheet.Relay();
    ResetRegionEvaluation(sheet);
}

} // namespace optimization

// The memory of failed TryOCD probes under ties of the part order: a part
// alike answers for another with as many unalike ties before it, for the
// whole probe, for each work unit and for each style variant of a sheet, and
// the results are the same with the memory on, off and in its check mode.

#include "support/MemoryMode.h"
#include "support/PassFixture.h"

#include "memory/KnownRefusals.h"
#include "memory/TryOCDMemo.h"
#include "passes/PlaceInAnyStyle.h"
#include "passes/StyleVariants.h"
#include "placement/Placement.h"
#include "placement/TryOCD.h"
#include "policy/LayoutOrders.h"
#include "state/OptRunState.h"

#include <tbb/task_arena.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <future>
#include <sstream>
#include <string>
#include <thread>
#include <utility>

#include <ErrorOutput.h>
#include <gtest/gtest.h>

using namespace optimization;
using namespace optimization::testing;

namespace {

std::string Describe(const OptTopLevelLayout& sheet)
{
    std::ostringstream text;
    for (const PlacedPart* placed : sheet.GetPlacedParts()) {
        const OptRect& r = placed->GetRect();
        text << ' ' << placed->GetPartProxy()->GetDescriptor().partNumber << '@' << r.left << ',' << r.top
             << ',' << r.right << ',' << r.bottom << (placed->IsRotated() ? "r" : "");
    }
    return text.str();
}

std::string Describe(const std::vector<OptTopLevelLayout*>& sheets)
{
    std::string text;
    for (const OptTopLevelLayout* sheet : sheets)
        text += Describe(*sheet) + "\n";
    return text;
}

// The row of likenesses in which a work unit would place the parts with the
// forced part: each part as the index of the first part alike it in `kinds`.
std::vector<std::size_t> LikenessRow(std::vector<const PartProxy*> parts, const PartProxy* forced,
    std::int32_t kind, const std::vector<const PartProxy*>& kinds)
{
    parts.push_back(forced);
    SortPartSequence(parts, kind);
    std::vector<std::size_t> row;
    for (const PartProxy* part : parts) {
        std::size_t i = 0;
        while (!SameLikeness(*kinds[i], *part))
            ++i;
        row.push_back(i);
    }
    return row;
}

class LikenessRows : public ::testing::TestWithParam<std::int32_t>
{
};

// Two forced parts alike give the same row of likenesses exactly when as
// many unalike ties come before each: the count, with the likeness, names
// where the probe places what (ties by size, by width only, by length only;
// numbers below, between, equal to and above those of the ties).
TEST_P(LikenessRows, FollowTheCountOfUnalikeTiesBefore)
{
    const std::int32_t kind = GetParam();
    const std::vector<std::shared_ptr<PartProxy>> sheetParts { Part(4, 10, 20, 1), Part(8, 10, 20, 1),
        Part(6, 10, 20, 2), Part(12, 20, 10, 3), Part(6, 10, 30, 1, OrientationAsGiven),
        Part(9, 30, 10, 1, OrientationAsGiven), Part(3, 14, 20, 1), Part(15, 10, 20, 2), Part(1, 5, 6, 1) };
    std::vector<std::shared_ptr<PartProxy>> forced;
    for (std::int32_t number : { 0, 4, 5, 6, 7, 8, 12, 13, 15, 20 })
        forced.push_back(Part(number, 10, 20, 1));
    std::vector<const PartProxy*> parts;
    std::vector<const PartProxy*> kinds;
    for (const auto& part : sheetParts) {
        parts.push_back(part.get());
        kinds.push_back(part.get());
    }
    kinds.push_back(forced.front().get());
    bool anyDiffer = false;
    for (const auto& p : forced) {
        for (const auto& q : forced) {
            SCOPED_TRACE(::testing::Message()
                << "parts " << p->GetDescriptor().partNumber << " and " << q->GetDescriptor().partNumber);
            std::uint32_t countP = 0;
            std::uint32_t countQ = 0;
            for (const PartProxy* part : parts) {
                countP += UnalikeTieBefore(*part, *p, kind) ? 1 : 0;
                countQ += UnalikeTieBefore(*part, *q, kind) ? 1 : 0;
            }
            const bool sameRow
                = LikenessRow(parts, p.get(), kind, kinds) == LikenessRow(parts, q.get(), kind, kinds);
            EXPECT_EQ(sameRow, countP == countQ);
            anyDiffer = anyDiffer || !sameRow;
        }
    }
    EXPECT_TRUE(anyDiffer) << "no unalike tie in this kind";
}

INSTANTIATE_TEST_SUITE_P(Kinds, LikenessRows, ::testing::Values(0, 1, 2, 3, 9));

// A sheet on which the probes of a part fail in some work units at or after
// the forced part (which comes first in them) before a later unit succeeds.
struct UnitSheet
{
    std::shared_ptr<StockProxy> stock = Stock(48, 96, 10, Unlimited(), Rules(0.125));
    std::vector<std::shared_ptr<PartProxy>> parts { Part(1, 15, 33, 3), Part(2, 15, 36, 3), Part(3, 5, 20, 5),
        Part(4, 12, 38, 6) };
    std::shared_ptr<PartProxy> forced = Part(20, 16, 27, 1);
    std::shared_ptr<PartProxy> alike = Part(21, 16, 27, 1);
    std::unique_ptr<ParallelOptimizer> optimizer;
    std::unique_ptr<OptTopLevelLayout> sheet;

    UnitSheet()
    {
        std::vector<std::shared_ptr<PartProxy>> all = parts;
        all.push_back(forced);
        all.push_back(alike);
        optimizer = Make(Args({ stock }, all, Rules(0.125)));
        optimizer->Job().RunState().SetPartOrderKind(OrderLongestFirst);
        sheet = NewSheet(*optimizer, stock.get());
        PlaceCopies(*optimizer, *sheet, parts);
    }
    TryOCDMemo& Memo() const { return optimizer->Job().RunState().FailureMemo(); }
    // The probe of a part on a copy of the sheet: the copy's copies, or
    // "none" when the part did not go in.
    std::string Probe(const PartProxy& part)
    {
        auto copy = sheet->IsolatedCopy();
        return TryOCD(*copy, TryOCDContext { optimizer.get(), &part }) ? Describe(*copy) : "none";
    }
};

// The failure of a work unit at or after the forced part is remembered by
// the unit and the part's likeness (with its count of unalike ties in the
// branch), and answers for a part alike; the answers are the probe's own.
TEST(TryOCDMemoryUnits, FailureAtTheForcedPartAnswersAPartAlike)
{
    std::string fresh;
    {
        MemoryMode mode(MemoryMode::Off);
        UnitSheet off;
        fresh = off.Probe(*off.forced) + "|" + off.Probe(*off.alike);
        EXPECT_EQ(off.Memo().Counted(MemoCount::UnitsByLikeness), 0u);
    }
    ASSERT_NE(fresh.substr(0, 4), "none") << "the part does not go in";
    for (MemoryMode::Mode memory : { MemoryMode::On, MemoryMode::Check }) {
        SCOPED_TRACE(memory == MemoryMode::On ? "on" : "check");
        MemoryMode mode(memory);
        UnitSheet on;
        EXPECT_EQ(on.Probe(*on.forced) + "|" + on.Probe(*on.alike), fresh);
        EXPECT_GT(on.Memo().Counted(MemoCount::UnitsByLikeness), 0u);
        EXPECT_EQ(on.Memo().Counted(MemoCount::ProbesAnswered), 0u);
    }
}

// The failures a pass keeps as the memory answered them answer as the
// memory does: a key the memory learns later is found then, and one the
// memory forgot when a part of it started afresh is known no more.
TEST(TryOCDMemoryKnown, AnswersAsTheMemoryAndForgetsWithIt)
{
    MemoryMode mode(MemoryMode::On, false);
    TryOCDMemo memo;
    KnownFailures known(memo);
    const MemoKey first { 1, 0 };
    EXPECT_FALSE(known.Known(first));
    memo.RememberFailure(first);
    EXPECT_TRUE(known.Known(first));
    EXPECT_TRUE(known.Known(first));
    // More failures in the same part of the memory (chosen by the bits of
    // `b` from the eighth on) until it starts afresh.
    for (std::uint64_t i = 1; memo.Forgettings() == 0; ++i)
        memo.RememberFailure(MemoKey { i, i << 11 });
    EXPECT_FALSE(memo.KnownFailure(first));
    EXPECT_FALSE(known.Known(first));
}

// The memory as the threads of a run share it, with a shard's lock in hand.
class HeldMemo : public TryOCDMemo
{
public:
    ShardLock& LockOf(const MemoKey& key) { return ShardOf(key).lock; }
};

// A probe whose part of the memory another thread holds is not held up: it
// is answered "not known" at once (the probe is worked out), and what it
// would remember there is left out. (A thread that waited asked no cancel
// question meanwhile: on a loaded machine, a tenth of a second.) Once the
// part is free again it answers as before. The bound on the wait only
// turns a thread that would wait for good into a failure.
TEST(TryOCDMemoryShards, AProbeOfAHeldShardIsAnsweredWithoutWaiting)
{
    MemoryMode mode(MemoryMode::On, false);
    HeldMemo memo;
    // Keys with the same `b` share a shard.
    const MemoKey known { 1, 5 << 7 };
    const MemoKey learnt { 2, 5 << 7 };
    const MemoKey unit { 3, 5 << 7 };
    memo.RememberFailure(known);
    memo.RememberUnitFailure(unit, 4);
    ASSERT_TRUE(memo.KnownFailure(known));
    auto& lock = memo.LockOf(known);
    ASSERT_TRUE(lock.try_lock());
    std::promise<std::pair<bool, std::int64_t>> answered;
    std::thread prober([&] {
        const bool failure = memo.KnownFailure(known);
        const std::int64_t position = memo.KnownUnitFailure(unit);
        memo.RememberFailure(learnt);
        answered.set_value({ failure, position });
    });
    std::future<std::pair<bool, std::int64_t>> answer = answered.get_future();
    const bool inTime = answer.wait_for(std::chrono::minutes(1)) == std::future_status::ready;
    lock.unlock();
    prober.join();
    EXPECT_TRUE(inTime) << "the probe waited for the shard's holder";
    const auto [failure, position] = answer.get();
    EXPECT_FALSE(failure);
    EXPECT_EQ(position, -1);
    EXPECT_TRUE(memo.KnownFailure(known));
    EXPECT_EQ(memo.KnownUnitFailure(unit), 4);
    EXPECT_FALSE(memo.KnownFailure(learnt)) << "a store into a held shard was not left out";
}

// The refusals a pass keeps with a sheet, by likeness and count of ties,
// are found as kept, among many, and only while the memory has forgotten
// nothing since they were found: a refusal found before a forgetting is
// not kept after it.
TEST(TryOCDMemoryKnown, RefusalsKeptWithASheetGoWithAForgetting)
{
    KnownRefusals refused;
    EXPECT_FALSE(refused.Has(3, 1, 0));
    refused.Add(3, 1, 0);
    EXPECT_TRUE(refused.Has(3, 1, 0));
    EXPECT_FALSE(refused.Has(3, 2, 0));
    EXPECT_FALSE(refused.Has(1, 3, 0));
    for (std::uint32_t likeness = 10; likeness < 200; ++likeness)
        refused.Add(likeness, likeness % 3, 0);
    for (std::uint32_t likeness = 10; likeness < 200; ++likeness) {
        EXPECT_TRUE(refused.Has(likeness, likeness % 3, 0));
        EXPECT_FALSE(refused.Has(likeness, likeness % 3 + 1, 0));
    }
    EXPECT_TRUE(refused.Has(3, 1, 0));
    // The memory forgot: nothing found before is kept, nor added late.
    EXPECT_FALSE(refused.Has(3, 1, 1));
    refused.Add(3, 1, 0);
    EXPECT_FALSE(refused.Has(3, 1, 1));
    refused.Add(3, 1, 1);
    EXPECT_TRUE(refused.Has(3, 1, 1));
    // Found before a forgetting that nothing has asked about yet.
    refused.Add(4, 0, 2);
    EXPECT_FALSE(refused.Has(3, 1, 2));
    EXPECT_TRUE(refused.Has(4, 0, 2));
    refused.Clear();
    EXPECT_FALSE(refused.Has(4, 0, 2));
}

// A remembered unit failure for a part alike is trusted; in check mode the
// unit is worked out again and a different answer stops the process.
TEST(TryOCDMemoryUnits, CheckModeCoversTheUnitAnswerByLikeness)
{
    // Every unit in which the part alike goes in is remembered as failing
    // for it at its first part.
    auto plant = [](UnitSheet& s) {
        const std::vector<TryOCDWorkUnit> units = MakeTryOCDWorkUnits(*s.sheet);
        const std::int32_t kind = s.optimizer->Job().RunState().GetPartOrderKind();
        const MemoKey sheetKey
            = SheetContentKey(*s.sheet, kind, s.optimizer->Job().Policy().localOpt.GetOption());
        std::size_t planted = 0;
        for (const TryOCDWorkUnit& unit : units) {
            if (EvaluateTryOCDUnit(*s.sheet, unit, TryOCDContext { s.optimizer.get(), s.alike.get() })
                    .success) {
                s.Memo().RememberUnitFailure(WithForcedPart(WithNumber(sheetKey, unit.index), *s.alike,
                                                 UnalikeTiesBefore(*unit.node, *s.alike, kind)),
                    0);
                ++planted;
            }
        }
        return planted;
    };
    {
        MemoryMode mode(MemoryMode::On);
        UnitSheet planted;
        ASSERT_GT(plant(planted), 0u);
        EXPECT_EQ(planted.Probe(*planted.alike), "none");
        EXPECT_GT(planted.Memo().Counted(MemoCount::UnitsByLikeness), 0u);
    }
    const kwl::testing::ChildEnd end = kwl::testing::RunInFreshProcess([&plant] {
        MemoryMode mode(MemoryMode::Check, false);
        UnitSheet checked;
        plant(checked);
        checked.Probe(*checked.alike);
        return 0;
    });
    EXPECT_EQ(end.signal, SIGABRT) << "exit code " << end.exitCode;
    EXPECT_NE(end.errors.find("KWL_NEST_CHECK_MEMO"), std::string::npos) << end.errors;
}

// The content key that a sheet keeps is its content key hashed anew after
// every kind of change of its tree (each change forgets the kept hash), and
// a copy of the tree keeps the hash of what it copied.
TEST(TryOCDMemoryKeys, KeptKeyFollowsEveryChange)
{
    using Change = std::function<void(UnitSheet&)>;
    const std::vector<std::pair<const char*, Change>> changes {
        { "place a part",
            [](UnitSheet& s) {
                PlacementRequest request;
                request.sheets = { s.sheet.get() };
                request.noTryOCD = true;
                request.optimizer = s.optimizer.get();
                request.part = s.parts[2].get();
                ASSERT_TRUE(PlacePart(request));
            } },
        { "force a part in",
            [](UnitSheet& s) {
                ASSERT_TRUE(TryOCD(*s.sheet, { s.optimizer.get(), s.forced.get() }));
            } },
        { "take a copy out",
            [](UnitSheet& s) {
                ASSERT_TRUE(s.sheet->TakeCopyOut(s.parts[0].get()));
                s.sheet->Relay();
            } },
        { "mark a record", [](UnitSheet& s) { s.sheet->GetBlock()->ChangeRecord().rebuiltBranch = 1; } },
        { "set the cut orientation", [](UnitSheet& s) { s.sheet->SetCutOrientation(true, true, false); } },
        { "close", [](UnitSheet& s) { s.sheet->MarkClosed(true); } },
        { "move a branch", [](UnitSheet& s) { s.sheet->GetBlock()->MoveBy(0, 16); } },
        { "pass a further length",
            [](UnitSheet& s) { s.sheet->GetBlock()->PassFurtherLength(OptDim::FromInches(3)); } },
        { "resize a node", [](UnitSheet& s) { s.sheet->GetBlock()->SetLength(OptDim::FromInches(40)); } },
        { "renumber depths", [](UnitSheet& s) { s.sheet->GetBlock()->SetDepth(7); } },
        { "clear",
            [](UnitSheet& s) {
                s.sheet->Clear();
                s.sheet->Relay();
            } },
        { "take another sheet's tree",
            [](UnitSheet& s) {
                UnitSheet other;
                other.sheet->TakeCopyOut(other.parts[0].get());
                other.sheet->Relay();
                s.sheet->AssignFrom(*other.sheet->Copy());
            } },
        { "take a light copy's tree",
            [](UnitSheet& s) {
                UnitSheet other;
                auto light = other.sheet->LightCopy();
                s.sheet->Clear();
                s.sheet->AssignFrom(*light);
                EXPECT_EQ(s.Memo().SheetKey(*light, 0, false), SheetContentKey(*light, 0, false));
            } },
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        UnitSheet s;
        TryOCDMemo& memo = s.Memo();
        const MemoKey before = memo.SheetKey(*s.sheet, 0, false);
        ASSERT_EQ(before, SheetContentKey(*s.sheet, 0, false));
        change(s);
        const MemoKey after = memo.SheetKey(*s.sheet, 0, false);
        EXPECT_EQ(after, SheetContentKey(*s.sheet, 0, false));
        EXPECT_FALSE(after == before) << "the change changed nothing";
    }

    UnitSheet s;
    const MemoKey key = s.Memo().SheetKey(*s.sheet, 0, false);
    s.sheet->Relay();
    EXPECT_TRUE(s.sheet->GetKeptTree()) << "a relay changes no content";
    std::vector<std::unique_ptr<OptTopLevelLayout>> copies;
    copies.push_back(s.sheet->Copy());
    copies.push_back(s.sheet->IsolatedCopy());
    copies.push_back(s.sheet->BareIsolatedCopy());
    copies.push_back(s.sheet->LightCopy());
    for (const auto& copy : copies) {
        ASSERT_TRUE(copy->GetKeptTree());
        EXPECT_EQ(copy->GetKeptTree()->parts, s.sheet->GetKeptTree()->parts);
        EXPECT_EQ(s.Memo().SheetKey(*copy, 0, false), key);
        EXPECT_EQ(SheetContentKey(*copy, 0, false), key);
    }
}

// Two sheets under grain that no 30 x 50 part goes into in any style (its
// width does not fit beside the 20 x 90 copy, nor its length above it),
// though each leaves the area for one. The 10 x 50 copy ties with the
// 30 x 50 parts in the length-first order and is not alike them, so no
// 30 x 50 part has only ties alike it.
struct StyleSheets
{
    std::shared_ptr<StockProxy> stock;
    std::shared_ptr<PartProxy> tall = Part(2, 20, 90, 2, OrientationAsGiven);
    std::shared_ptr<PartProxy> tie = Part(5, 10, 50, 2, OrientationAsGiven);
    std::shared_ptr<PartProxy> first = Part(20, 30, 50, 1, OrientationAsGiven);
    std::shared_ptr<PartProxy> alike = Part(21, 30, 50, 1, OrientationAsGiven);
    std::unique_ptr<ParallelOptimizer> optimizer;
    std::vector<OptTopLevelLayout*> sheets;

    StyleSheets()
    {
        const CuttingRules rules(OptDim::FromInches(0.125), FirstCutNone, true, OptDim(), StandardLayout);
        stock = Stock(48, 96, 50, Unlimited(), rules);
        OptFactoryArgs args = Args({ stock }, { tall, tie, first, alike }, rules);
        args.localOptMode = 1;
        optimizer = Make(args);
        optimizer->Job().RunState().SetPartOrderKind(OrderLongestFirst);
        for (int i = 0; i < 2; ++i) {
            sheets.push_back(AddSheet(*optimizer, stock.get(), { tall.get(), tie.get() }));
            RunSpecialLocalSteps(*sheets.back(), *optimizer);
        }
    }
    TryOCDMemo& Memo() const { return optimizer->Job().RunState().FailureMemo(); }
    bool Offer(const PartProxy& part)
    {
        return PlaceInAnyStyle(&part, sheets, false, *optimizer, optimizer->Job().RunState().Layouts());
    }
};

// The variants that turned a part away turn a part alike away, with the
// same count of unalike ties before it, without being copied; with the
// memory off or checked the answers and the sheets are the same.
TEST(TryOCDMemoryStyles, VariantsAnswerAPartAlikeUnderUnalikeTies)
{
    struct Outcome
    {
        std::string text;
        std::uint64_t asked = 0; // variants asked about for the part alike
        std::uint64_t answered = 0; // ... answered by the memory
    };
    auto work = [](MemoryMode::Mode memory) {
        MemoryMode mode(memory);
        StyleSheets s;
        for (const OptTopLevelLayout* sheet : s.sheets) {
            EXPECT_TRUE(sheet);
            if (!sheet)
                return Outcome {};
            EXPECT_EQ(sheet->GetStyleMap()->size(), 5u) << "a style of the sheet is missing";
        }
        const OptRunState& state = s.optimizer->Job().RunState();
        EXPECT_FALSE(state.HasOnlyAlikeTies(s.first.get(), OrderLongestFirst));
        EXPECT_FALSE(state.HasOnlyAlikeTies(s.alike.get(), OrderLongestFirst));
        const std::vector<const PartProxy*> onSheet = s.sheets.front()->GetPlacedCopies();
        EXPECT_GT(UnalikeTiesBefore(onSheet, *s.first, OrderLongestFirst), 0u);
        EXPECT_EQ(UnalikeTiesBefore(onSheet, *s.alike, OrderLongestFirst),
            UnalikeTiesBefore(onSheet, *s.first, OrderLongestFirst));

        Outcome outcome;
        outcome.text = std::string(s.Offer(*s.first) ? "placed" : "none");
        const std::uint64_t asked = s.Memo().Counted(MemoCount::StyleProbes);
        const std::uint64_t answered = s.Memo().Counted(MemoCount::StyleAnswered);
        outcome.text += std::string(s.Offer(*s.alike) ? " placed\n" : " none\n");
        outcome.asked = s.Memo().Counted(MemoCount::StyleProbes) - asked;
        outcome.answered = s.Memo().Counted(MemoCount::StyleAnswered) - answered;
        for (const OptTopLevelLayout* sheet : s.sheets)
            outcome.text += Describe(*sheet) + "\n";
        return outcome;
    };
    // On one thread: side by side, two variants' probes may meet at a shard
    // of the memory, and the one that finds it held works its answer out
    // rather than wait, which is no answer of the memory's to count.
    tbb::task_arena oneSlot(1);
    oneSlot.execute([&work] {
        const Outcome off = work(MemoryMode::Off);
        EXPECT_EQ(off.text.substr(0, 10), "none none\n");
        EXPECT_EQ(off.answered, 0u);
        for (MemoryMode::Mode memory : { MemoryMode::On, MemoryMode::Check }) {
            SCOPED_TRACE(memory == MemoryMode::On ? "on" : "check");
            const Outcome on = work(memory);
            EXPECT_EQ(on.text, off.text);
            EXPECT_GT(on.asked, 0u);
            EXPECT_EQ(on.answered, on.asked);
        }
    });
}

// Grain (no part turns) with several sizes tied in the order of the run:
// widths in the width-first order, lengths in the length-first order. Every
// size ties with an unalike one, so no part has a place of its own in the
// whole part list; each size comes as several one-copy lines.
struct GrainCase
{
    const char* name;
    std::int32_t kind;
    std::vector<std::pair<double, double>> sizes; // width, length
};

void PrintTo(const GrainCase& c, std::ostream* os)
{
    *os << c.name;
}

class GrainTies : public ::testing::TestWithParam<GrainCase>
{
protected:
    std::vector<std::shared_ptr<PartProxy>> Lines() const
    {
        std::vector<std::shared_ptr<PartProxy>> lines;
        std::int32_t number = 1;
        for (int round = 0; round < 4; ++round)
            for (const auto& [width, length] : GetParam().sizes)
                lines.push_back(Part(number++, width, length, 1, OrientationAsGiven));
        return lines;
    }
    OptFactoryArgs MakeArgs(const std::vector<std::shared_ptr<PartProxy>>& lines) const
    {
        const CuttingRules rules(OptDim::FromInches(0.125), FirstCutNone, true, OptDim(), StandardLayout);
        OptFactoryArgs args = Args({ Stock(48, 96, 62.5, Unlimited(), rules) }, lines, rules);
        args.localOptMode = 1;
        args.modeOption = true;
        return args;
    }

    struct Outcome
    {
        std::string placed; // the sheets as the lines went in one by one
        std::string probes; // every line forced into a copy of every sheet
        std::string run; // the layouts of a whole run
        std::uint64_t probesAnswered = 0;
        std::uint64_t unitsByLikeness = 0;
        std::uint64_t styleAnswered = 0; // variants of the whole run's sheets answered
    };

    Outcome Work(MemoryMode::Mode memory) const
    {
        MemoryMode mode(memory);
        Outcome outcome;
        const std::vector<std::shared_ptr<PartProxy>> lines = Lines();
        const OptFactoryArgs args = MakeArgs(lines);
        {
            auto optimizer = Make(args);
            optimizer->Job().RunState().SetPartOrderKind(GetParam().kind);
            std::vector<std::unique_ptr<OptTopLevelLayout>> owned;
            PlacementRequest request;
            request.optimizer = optimizer.get();
            for (const auto& line : lines) {
                request.part = line.get();
                if (PlacePart(request))
                    continue;
                owned.push_back(NewSheet(*optimizer, args.stocks.front().get()));
                request.sheets.push_back(owned.back().get());
                EXPECT_TRUE(PlacePart(request));
            }
            outcome.placed = Describe(request.sheets);
            for (const auto& line : lines) {
                for (const OptTopLevelLayout* sheet : request.sheets) {
                    auto copy = sheet->IsolatedCopy();
                    outcome.probes += TryOCD(*copy, TryOCDContext { optimizer.get(), line.get() })
                        ? Describe(*copy) + "\n"
                        : "none\n";
                }
            }
            const TryOCDMemo& memo = optimizer->Job().RunState().FailureMemo();
            outcome.probesAnswered = memo.Counted(MemoCount::ProbesAnswered);
            outcome.unitsByLikeness = memo.Counted(MemoCount::UnitsByLikeness);
        }
        auto optimizer = Make(args);
        EXPECT_TRUE(optimizer->Run());
        std::vector<ITopLevelLayout*> layouts;
        optimizer->GetLayouts(layouts);
        for (const ITopLevelLayout* layout : layouts)
            outcome.run += Describe(static_cast<const OptTopLevelLayout&>(*layout)) + "\n";
        outcome.styleAnswered = optimizer->Job().RunState().FailureMemo().Counted(MemoCount::StyleAnswered);
        return outcome;
    }
};

TEST_P(GrainTies, SameResultsWithTheMemoryOnOffAndChecked)
{
    const Outcome off = Work(MemoryMode::Off);
    EXPECT_EQ(off.probesAnswered, 0u);
    EXPECT_EQ(off.styleAnswered, 0u);
    for (MemoryMode::Mode memory : { MemoryMode::On, MemoryMode::Check }) {
        SCOPED_TRACE(memory == MemoryMode::On ? "on" : "check");
        const Outcome on = Work(memory);
        EXPECT_EQ(on.placed, off.placed);
        EXPECT_EQ(on.probes, off.probes);
        EXPECT_EQ(on.run, off.run);
        // The memory answered under the ties, for whole probes, for units
        // and for the style variants that the run's later passes offer
        // copies to.
        EXPECT_GT(on.probesAnswered, 0u);
        EXPECT_GT(on.unitsByLikeness, 0u);
        EXPECT_GT(on.styleAnswered, 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(Orders, GrainTies,
    ::testing::Values(GrainCase { "WidthFirst", OrderWidestFirst,
                          { { 20.25, 43.25 }, { 20.25, 46.5 }, { 10.5, 50 }, { 10.5, 36.25 }, { 5, 9.5 },
                              { 5, 35.25 }, { 16.25, 18.25 }, { 16.25, 40 } } },
        GrainCase { "LengthFirst", OrderLongestFirst,
            { { 10.5, 50 }, { 11.5, 50 }, { 7, 40.25 }, { 16.75, 40.25 }, { 19.75, 20.5 }, { 9.25, 20.5 },
                { 6.25, 39.5 }, { 12.5, 39.5 } } }),
    [](const ::testing::TestParamInfo<GrainCase>& p) { return std::string(p.param.name); });

} // namespace

namespace {

// Lines of one copy alike (16.64 x 26.37, never turned) numbered out of list
// order, standing apart among unalike lines of the same width on limited
// stock: the last retry lays sheets anew with them, and a re-layout's strips
// order their members by place in the list. A part alike with as many
// unalike ties before it by number, but another place in the list among the
// sheet's copies, is laid otherwise: the memory must not answer for it.
struct ListLine
{
    std::int32_t number;
    double width;
    double length;
    std::uint32_t copies;
    std::int32_t orientation;
};

std::string RunOutOfListOrder(MemoryMode::Mode memory, std::uint64_t& placed)
{
    MemoryMode mode(memory);
    const double kerf = 0.25;
    const CuttingRules rules = Rules(kerf);
    const ListLine lines[]
        = { { 19, 12.48, 5.12, 5, 0 }, { 16, 16.64, 26.37, 1, 1 }, { 32, 16.64, 23.61, 5, 0 },
              { 30, 16.64, 9.18, 1, 0 }, { 5, 24.35, 16.64, 2, 1 }, { 4, 16.64, 26.37, 1, 1 },
              { 20, 16.64, 26.37, 1, 1 }, { 28, 16.64, 48.94, 2, 1 }, { 1, 48.63, 16.64, 4, 1 },
              { 7, 45.3, 12.48, 2, 2 }, { 36, 13.71, 12.48, 5, 2 }, { 15, 16.64, 26.37, 1, 1 },
              { 8, 7.49, 32.92, 1, 0 }, { 3, 16.64, 26.37, 1, 1 }, { 21, 16.64, 9.18, 1, 0 },
              { 6, 14.01, 16.64, 5, 0 }, { 17, 16.64, 26.37, 1, 1 }, { 37, 16.64, 9.18, 1, 0 },
              { 2, 11.36, 16.64, 1, 2 }, { 26, 16.64, 26.37, 1, 1 }, { 14, 48.27, 12.48, 4, 1 } };
    std::vector<std::shared_ptr<PartProxy>> parts;
    for (const ListLine& l : lines)
        parts.push_back(Part(l.number, l.width, l.length, l.copies, l.orientation, kerf));
    OptFactoryArgs args = Args({ Stock(49, 97, 30, Limited(4), rules) }, parts, rules);
    args.localOptMode = 1;
    args.modeOption = true;
    auto optimizer = Make(args);
    EXPECT_TRUE(optimizer->Run());
    std::vector<ITopLevelLayout*> layouts;
    optimizer->GetLayouts(layouts);
    std::string text;
    for (const ITopLevelLayout* layout : layouts)
        text += Describe(static_cast<const OptTopLevelLayout&>(*layout)) + "\n";
    placed = 0;
    for (const auto& part : parts)
        placed += TrackerOf(optimizer->Job().RunState().PartTrackers(), part.get())->GetPlacedCopiesCount();
    return text;
}

TEST(TryOCDMemoryLists, PartsAlikeApartInTheListShareNoRelayout)
{
    std::uint64_t placedOff = 0;
    const std::string off = RunOutOfListOrder(MemoryMode::Off, placedOff);
    EXPECT_EQ(placedOff, 45u);
    std::uint64_t placedOn = 0;
    EXPECT_EQ(RunOutOfListOrder(MemoryMode::On, placedOn), off);
    EXPECT_EQ(placedOn, placedOff);
}

} // namespace

// Grouping identical sheets: same stock, same size, same multiset of parts.

#include "geometry/CLayoutSet.h"
#include "state/LayoutGrouping.h"
#include "support/GroupLinks.h"
#include "support/TreeFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace optimization {
namespace {

using namespace treetest;

// The fixture gives two stocks made from the same default spec that differ only in position, and
// three parts built with the same first arguments that differ in their last argument and in
// position, so sheets differ only in which stock they use and which parts they hold.
class Grouping : public testing::Test
{
protected:
    void SetUp() override
    {
        stock = MakeStock(StockSpec {});
        other = MakeStock(StockSpec {});
        stock->SetPosition(0);
        other->SetPosition(1);
        for (int i = 0; i < 3; ++i) {
            parts.push_back(MakePart(200, 300, 10, 0, i));
            parts.back()->SetPosition(std::uint64_t(i));
        }
    }

    // A sheet with the given parts in a column, in the given order.
    OptTopLevelLayout* Sheet(const StockProxy& s, std::vector<int> order)
    {
        // Sheet lays the parts out as a column. Each part goes into the current node with a
        // length-first cut, and for every part but the last a width remainder is added and becomes
        // the next node.
        auto sheet = MakeSheet(s);
        OptLayout* node = sheet.get();
        for (std::size_t i = 0; i < order.size(); ++i) {
            node->ChangeRecord().cutDirection = CutLengthFirst;
            PutBlock(*node, *parts[std::size_t(order[i])]);
            if (i + 1 < order.size())
                node = AddWidthRemainder(*node);
        }
        // The lists are rebuilt after placing and before the sheet joins the set, so grouping
        // compares lists that hold every part. Sheets enter the set in creation order, which is
        // the order the tests use to pick masters.
        sheet->RebuildLists();
        set.Add(sheet.get());
        // The pointer is released after being added to the set, so the fixture keeps no owner of
        // its own. The tests reach the sheets only through the returned pointers.
        return sheet.release();
    }

    std::shared_ptr<StockProxy> stock;
    std::shared_ptr<StockProxy> other;
    std::vector<std::shared_ptr<PartProxy>> parts;
    CLayoutSet set { true };
};

// The first sheet in set order becomes the master with a count of 1. The duplicate counts 0 and
// reports its master's style map.
TEST_F(Grouping, SameStockAndPartsInOtherPlacesMakeOneGroup)
{
    // +----+        +----+
    // | P0 |        | P2 |
    // | P1 |   ==   | P0 |
    // | P2 |        | P1 |
    // +----+        +----+
    OptTopLevelLayout* first = Sheet(*stock, { 0, 1, 2 });
    OptTopLevelLayout* second = Sheet(*stock, { 2, 0, 1 });
    GroupIdenticalSheets(set);
    EXPECT_FALSE(first->IsDuplicate());
    EXPECT_EQ(first->GetDuplicateCount(), 1);
    EXPECT_TRUE(second->IsDuplicate());
    EXPECT_EQ(second->GetMaster(), first);
    EXPECT_EQ(second->GetDuplicateCount(), 0);
    EXPECT_EQ(second->GetStyleMap(), first->GetStyleMap());
}

TEST_F(Grouping, DifferentStockOrPartsStayApart)
{
    // Each of b, c and d differs from a in one thing only. b uses the other stock, c has three
    // parts but holds P1 twice, and d has one part fewer, so no pair groups.
    OptTopLevelLayout* a = Sheet(*stock, { 0, 1, 2 });
    OptTopLevelLayout* b = Sheet(*other, { 0, 1, 2 }); // same size, other stock
    OptTopLevelLayout* c = Sheet(*stock, { 0, 1, 1 }); // other multiset
    OptTopLevelLayout* d = Sheet(*stock, { 0, 1 });
    GroupIdenticalSheets(set);
    for (OptTopLevelLayout* sheet : { a, b, c, d }) {
        EXPECT_FALSE(sheet->IsDuplicate());
        EXPECT_EQ(sheet->GetDuplicateCount(), 0);
    }
}

TEST_F(Grouping, InterleavedGroupsTakeTheFirstIdenticalSheetAsMaster)
{
    // Set order A B C D E F G; D and G are 3 counts shorter than A (too
    // far), F 2 counts shorter (within the tolerance).
    OptTopLevelLayout* a = Sheet(*stock, { 0, 1 });
    OptTopLevelLayout* b = Sheet(*stock, { 2 });
    OptTopLevelLayout* c = Sheet(*stock, { 1, 0 });
    OptTopLevelLayout* d = Sheet(*stock, { 0, 1 });
    OptTopLevelLayout* e = Sheet(*stock, { 2 });
    OptTopLevelLayout* f = Sheet(*stock, { 0, 1 });
    OptTopLevelLayout* g = Sheet(*stock, { 1, 0 });
    // d and g both lose 3 counts, so they are too far from a but equal to each other. That is why
    // d becomes a second master for g while f, 2 counts short, joins a, and a ends with c and f as
    // its 2 duplicates.
    for (OptTopLevelLayout* shorter : { d, g })
        shorter->SetLength(C(shorter->GetLength().ToEncodedInt() - 3));
    f->SetLength(C(f->GetLength().ToEncodedInt() - 2));
    GroupIdenticalSheets(set);
    const struct
    {
        OptTopLevelLayout* sheet;
        OptTopLevelLayout* master;
        std::int32_t duplicates;
    } cases[] = { { a, nullptr, 2 }, { b, nullptr, 1 }, { c, a, 0 }, { d, nullptr, 1 }, { e, b, 0 },
        { f, a, 0 }, { g, d, 0 } };
    for (const auto& want : cases) {
        // The trace shows the sheet's place in set order, which decides the master in each group.
        SCOPED_TRACE(
            std::find(set.Layouts().begin(), set.Layouts().end(), want.sheet) - set.Layouts().begin());
        EXPECT_EQ(want.sheet->GetMaster(), want.master);
        EXPECT_EQ(want.sheet->GetDuplicateCount(), want.duplicates);
        if (want.master) {
            EXPECT_EQ(want.sheet->GetStyleMap(), want.master->GetStyleMap());
        }
    }
}

// Grouping twice gives the same links as grouping once. a's count stays 2 and does not grow to 4,
// so the second call resets links before building them.
TEST_F(Grouping, RegroupingResetsEarlierLinks)
{
    OptTopLevelLayout* a = Sheet(*stock, { 0, 1 });
    OptTopLevelLayout* b = Sheet(*stock, { 1, 0 });
    OptTopLevelLayout* c = Sheet(*stock, { 0, 1 });
    GroupIdenticalSheets(set);
    GroupIdenticalSheets(set);
    EXPECT_EQ(a->GetDuplicateCount(), 2);
    EXPECT_EQ(b->GetMaster(), a);
    EXPECT_EQ(c->GetMaster(), a);
}

TEST_F(Grouping, UngroupingTheMasterOfThreeHandsTheGroupOn)
{
    OptTopLevelLayout* a = Sheet(*stock, { 0, 1 });
    OptTopLevelLayout* b = Sheet(*stock, { 1, 0 });
    OptTopLevelLayout* c = Sheet(*stock, { 0, 1 });
    GroupIdenticalSheets(set);
    // With false, a stays alone although b and c still hold its parts. b, the next in set order,
    // takes over the group with c as its only duplicate.
    TakeOutOfGroup(*a, set, false);
    EXPECT_FALSE(a->IsDuplicate());
    EXPECT_EQ(a->GetDuplicateCount(), 0);
    EXPECT_NE(a->GetStyleMap(), b->GetStyleMap());
    EXPECT_FALSE(b->IsDuplicate());
    EXPECT_EQ(b->GetDuplicateCount(), 1);
    EXPECT_EQ(c->GetMaster(), b);
    EXPECT_EQ(c->GetStyleMap(), b->GetStyleMap());
}

TEST_F(Grouping, UngroupingADuplicateAndJoiningAnotherGroup)
{
    OptTopLevelLayout* a = Sheet(*stock, { 0, 1 });
    OptTopLevelLayout* b = Sheet(*stock, { 1, 0 });
    OptTopLevelLayout* c = Sheet(*stock, { 2 });
    GroupIdenticalSheets(set);
    ASSERT_EQ(b->GetMaster(), a);

    // b changes to hold what c holds, and joins c.
    b->Clear();
    PutBlock(*b, *parts[2]);
    b->RebuildLists();
    TakeOutOfGroup(*b, set, true);
    EXPECT_EQ(a->GetDuplicateCount(), 0);
    EXPECT_EQ(b->GetMaster(), c);
    EXPECT_EQ(c->GetDuplicateCount(), 1);

    // Without an identical sheet it stays alone.
    TakeOutOfGroup(*a, set, true);
    EXPECT_FALSE(a->IsDuplicate());
}

// The master of a group changes and, in the same call, hands its group on
// and joins an identical sheet elsewhere in the set.
TEST_F(Grouping, AMasterThatChangedHandsItsGroupOnAndJoinsAnother)
{
    OptTopLevelLayout* a = Sheet(*stock, { 0, 1 });
    OptTopLevelLayout* b = Sheet(*stock, { 1, 0 });
    OptTopLevelLayout* c = Sheet(*stock, { 0, 1 });
    OptTopLevelLayout* d = Sheet(*stock, { 2 });
    GroupIdenticalSheets(set);
    ASSERT_EQ(a->GetDuplicateCount(), 2);

    // a's old group passes to b, the next sheet that still holds P0 and P1. a itself joins d, and
    // the two groups end with different style maps.
    a->Clear();
    PutBlock(*a, *parts[2]);
    a->RebuildLists();
    TakeOutOfGroup(*a, set, true);
    EXPECT_FALSE(b->IsDuplicate());
    EXPECT_EQ(b->GetDuplicateCount(), 1);
    EXPECT_EQ(c->GetMaster(), b);
    EXPECT_EQ(c->GetStyleMap(), b->GetStyleMap());
    EXPECT_EQ(a->GetMaster(), d);
    EXPECT_EQ(a->GetDuplicateCount(), 0);
    EXPECT_EQ(d->GetDuplicateCount(), 1);
    EXPECT_EQ(a->GetStyleMap(), d->GetStyleMap());
    EXPECT_NE(a->GetStyleMap(), b->GetStyleMap());
}

TEST_F(Grouping, SetCopyKeepsOrDropsTheLinks)
{
    Sheet(*stock, { 0, 1 });
    Sheet(*stock, { 1, 0 });
    GroupIdenticalSheets(set);

    CLayoutSet linked;
    // With true the copy links sheet 1 to its own sheet 0, not to a sheet of the source set. The
    // default copy drops every link but keeps the same parts.
    set.CopyInto(linked, true);
    ASSERT_EQ(linked.Size(), 2u);
    EXPECT_EQ(linked.Layouts()[1]->GetMaster(), linked.Layouts()[0]);
    EXPECT_EQ(linked.Layouts()[0]->GetDuplicateCount(), 1);

    CLayoutSet alone;
    set.CopyInto(alone);
    EXPECT_FALSE(alone.Layouts()[1]->IsDuplicate());
    EXPECT_EQ(alone.Layouts()[0]->GetDuplicateCount(), 0);
    EXPECT_TRUE(alone.SameParts(set));
}

std::string Links(const CLayoutSet& set)
{
    return testsupport::GroupLinks(set.Layouts());
}

// Light copies of all sheets but one are linked as whole copies of the same
// sheets are, whichever sheet is left out: a master, a duplicate, or one
// alone; where the master is left out, its duplicates stand alone.
TEST_F(Grouping, LightCopiesOfTheOtherSheetsKeepTheLinksOfAWholeCopy)
{
    Sheet(*stock, { 0, 1 });
    Sheet(*stock, { 2 });
    Sheet(*stock, { 1, 0 });
    Sheet(*other, { 0 });
    Sheet(*stock, { 2 });
    Sheet(*stock, { 0, 1 });
    GroupIdenticalSheets(set);
    // In the expected string, sheets 2 and 5 show 0/0 and sheet 4 shows 1/0, the places of their
    // masters. The masters 0 and 1 show -1 with their counts 2 and 1, and sheet 3, on the other
    // stock, shows -1/0.
    ASSERT_EQ(Links(set), "-1/2 -1/1 0/0 -1/0 1/0 0/0 ");
    // The places of the masters are taken once from the full set and reused for every skipped
    // sheet.
    const CLayoutSet::MasterPlaces masters = set.PlacesOfMasters();
    for (std::size_t skip = 0; skip < set.Size(); ++skip) {
        SCOPED_TRACE(skip);
        CLayoutSet others;
        for (std::size_t k = 0; k < set.Size(); ++k)
            if (k != skip)
                others.Add(set.Layouts()[k]);
        CLayoutSet whole;
        others.CopyInto(whole, true);
        CLayoutSet light;
        // The light copy of all sheets but skip must carry the same links as a whole linked copy
        // of those sheets. When skip is 0 that means sheets 2 and 5 stand alone.
        ASSERT_TRUE(set.LightCopyOthersInto(light, skip, masters, {}));
        EXPECT_EQ(Links(light), Links(whole));
        ASSERT_EQ(light.Size(), others.Size());
        for (std::size_t k = 0; k < light.Size(); ++k) {
            // Each light sheet reads a borrowed tree yet holds the same parts as the sheet it
            // stands for.
            EXPECT_TRUE(light.Layouts()[k]->ReadsBorrowedTree());
            EXPECT_TRUE(light.Layouts()[k]->SamePartsAs(*others.Layouts()[k]));
        }
    }
    // No light copy changes the links of the set it was made from.
    EXPECT_EQ(Links(set), "-1/2 -1/1 0/0 -1/0 1/0 0/0 ");
}

} // namespace
} // namespace optimization

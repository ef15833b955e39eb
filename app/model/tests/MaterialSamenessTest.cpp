/*
 * Runs LibrarySameAs over a table of cases against a fixed library. For each case, a material is
 * built from a name, a cutting flag and a chain of identities, and the test asks which library
 * material it stands for under a SamenessRule. Build replays the identities the material bore in
 * the libraries it joined through LeaveJoinedLoad, in table order, before it sets the material's
 * own identity. The marks taken by MarksOf therefore carry that history. The test may replace the
 * marks' name or clear ofLibrary before the lookup. It compares the stored name of the material
 * found, or an empty string when none is found.
 */
#include "ModelTestSupport.h"

#include "model/MaterialSameness.h"

#include <vector>

namespace {

// The material a case looks for in a library of "Birch" and "Oak", "Walnut"
// (cut with another kerf) and "Maple (1)" (a project's material that joined
// it): its name, how it cuts, the library material whose identity it bears
// ("*" one the library does not hold, none without an identity), and those
// whose identities it bore in the libraries it joined, in the order it bore
// them.
struct SamenessCase
{
    const char* label;
    const char* name;
    bool cutsOtherwise;
    const char* ownOf;
    std::vector<const char*> joinedAs;
    SamenessRule rule;
    // The library material found; empty: none.
    const char* expected;
    // The name the marks carry instead of the material's (one a command
    // took before it renamed the material).
    const char* takenName = nullptr;
    // Set false only for the locked-copy case. There, even the library material's own name and
    // identity must find nothing.
    bool ofLibrary = true;
};

// Google Test calls this to print a parameter, so a failure shows the case's label instead of the
// raw struct bytes.
void PrintTo(const SamenessCase& c, std::ostream* os)
{
    *os << c.label;
}

// kFollow keeps every default of the rule. Each other constant changes exactly one field.
constexpr SamenessRule kFollow {};
constexpr SamenessRule kIdentityCutsAlike { .byIdentity = SamenessRule::Cutting::Same };
constexpr SamenessRule kTwinNotJoined { .byName = SamenessRule::Twin::NotJoined };
constexpr SamenessRule kNameTellsNothing { .byName = SamenessRule::Twin::None };
constexpr SamenessRule kTwinCutsAnyhow { .twinCutting = SamenessRule::Cutting::Any };

class MaterialSamenessTest : public LibraryTest, public ::testing::WithParamInterface<SamenessCase>
{
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        // All four materials get identities, so the cases can borrow them. Walnut is then cut with
        // a 0.2 inch kerf, and Maple (1) is marked as having joined a library.
        for (const char* name : { "Birch", "Oak", "Walnut", "Maple (1)" })
            AddSheetGood(QString::fromLatin1(name))->EnsureAssigned();
        CutOtherwise(*Held("Walnut"));
        Held("Maple (1)")->MarkJoinedALibrary();
    }

    static void CutOtherwise(CSheetGoodEx& material)
    {
        material.GetSawSetupForEdit().SetKerf(CDimension::FromInches(0.2));
    }

    std::shared_ptr<CSheetGoodEx> Held(const char* name) const
    {
        return m_library->FindMaterial(QString::fromLatin1(name));
    }

    // nullptr gives an empty stamp, meaning no identity. "*" gives a freshly generated stamp that
    // no library material holds. Any other name gives that held material's identity.
    UniqueStamp IdentityOf(const char* name) const
    {
        if (!name)
            return {};
        if (QByteArray(name) == "*") {
            UniqueStamp fresh;
            fresh.Generate();
            return fresh;
        }
        return Held(name)->GetID();
    }

    std::shared_ptr<CSheetGoodEx> Build(const SamenessCase& c) const
    {
        auto material = std::make_shared<CSheetGoodEx>(QString::fromLatin1(c.name));
        if (c.cutsOtherwise)
            CutOtherwise(*material);
        const UniqueStamp own = IdentityOf(c.ownOf);
        // For each joined library, the material first bears that material's identity and then
        // leaves with its own. The last entry is left last, which is why LatestJoinedLibraryFirst
        // lists Birch after Oak.
        for (const char* joined : c.joinedAs) {
            material->SetID(Held(joined)->GetID());
            material->LeaveJoinedLoad({ own, {} });
        }
        material->SetID(own);
        return material;
    }
};

TEST_P(MaterialSamenessTest, FindsTheLibrarysMaterialOfNow)
{
    const SamenessCase& c = GetParam();
    const auto material = Build(c);
    MaterialMarks marks = MarksOf(*material);
    if (c.takenName)
        marks.name = QString::fromLatin1(c.takenName);
    marks.ofLibrary = c.ofLibrary;
    const auto found = LibrarySameAs(marks, c.rule);
    EXPECT_EQ(found ? found->GetStoredName().toStdString() : std::string(), c.expected);
}

const SamenessCase kSamenessCases[] = {
    { "OwnIdentity", "Other", false, "Birch", {}, kFollow, "Birch" },
    { "OwnIdentityBeforeOnesBorneInJoinedLibraries", "Other", false, "Birch", { "Oak" }, kFollow, "Birch" },
    { "IdentityBorneInAJoinedLibrary", "Other", false, "*", { "Oak" }, kFollow, "Oak" },
    { "LatestJoinedLibraryFirst", "Other", false, "*", { "Oak", "Birch" }, kFollow, "Birch" },
    { "NoIdentityNameAndSameCutting", "birch", false, nullptr, {}, kFollow, "Birch" },
    { "IdentityNotHeldNameAndSameCutting", "Oak", false, "*", {}, kFollow, "Oak" },
    { "NameButCuttingDiffers", "Birch", true, nullptr, {}, kFollow, "" },
    { "NameCuttingDiffersWhereCuttingTellsNothing", "Birch", true, nullptr, {}, kTwinCutsAnyhow, "Birch" },
    { "TwinByNameThatJoinedALibraryIsAnother", "Maple (1)", false, nullptr, {}, kTwinNotJoined, "" },
    { "TwinByNameThatJoinedALibraryStands", "Maple (1)", false, nullptr, {}, kFollow, "Maple (1)" },
    { "NotJoinedTwinByName", "Oak", false, nullptr, {}, kTwinNotJoined, "Oak" },
    { "RenamedFoundByIdentity", "Veneered", true, "Birch", {}, kFollow, "Birch" },
    { "RenamedWithoutIdentity", "Veneered", false, nullptr, {}, kFollow, "" },
    { "NameTakenBeforeTheRename", "Veneered", false, nullptr, {}, kFollow, "Birch", "Birch" },
    { "NameOfAnotherWhereTheNameTellsNothing", "Birch", false, "*", {}, kNameTellsNothing, "" },
    { "IdentityWhereTheNameTellsNothing", "Other", false, "Oak", {}, kNameTellsNothing, "Oak" },
    { "LockedCopyIsNotTheLibrarys", "Birch", false, "Birch", {}, kFollow, "", nullptr, false },
    { "IdentityCuttingOtherwiseStands", "Other", false, "Walnut", {}, kFollow, "Walnut" },
    { "IdentityCuttingOtherwiseLeavesNoTwinByName", "Birch", false, "Walnut", {}, kIdentityCutsAlike, "" },
    { "JoinedCopyCuttingAlikeOverOwnCuttingOtherwise", "Other", false, "Walnut", { "Oak" },
        kIdentityCutsAlike, "Oak" },
};

// Each instance is named by its label, so the labels must be unique and usable as test names.
INSTANTIATE_TEST_SUITE_P(Cases, MaterialSamenessTest, ::testing::ValuesIn(kSamenessCases),
    [](const ::testing::TestParamInfo<SamenessCase>& param) { return std::string(param.param.label); });

} // namespace

#pragma once
// Which material the library holds now is a given one. The library is read
// anew when its folder changes, changes back or is reopened, and commands,
// parts and recorded states still hold the material objects of the load that
// ended (or a locked project's own copies): each finds the library's material
// of now by this one rule.
//
// A material is the library's material of an identity it bore: its own first,
// then those it bore in the libraries it joined, the latest first (a join
// gives it an identity of that library's, which the library's file stores).
// Without one the library holds, it is the library's material of its name
// (ignoring case) that cuts alike: a file stored before the identity was
// given holds the material without it. What the callers tell apart is said
// by SamenessRule.

#include "foundation/UniqueStamp.h"

#include <QString>

#include <memory>
#include <vector>

class CSheetGoodEx;

// What tells a material again in a library read anew.
struct MaterialMarks
{
    // The identities it bore, in the order looked up; unset ones are skipped.
    std::vector<UniqueStamp> identities;
    // The name it bore; empty when its name tells nothing.
    QString name;
    // The material whose cutting data a twin must share where the rule asks.
    const CSheetGoodEx* cutting = nullptr;
    // False for a locked project's own copy: it bears the identity of the
    // library's material it was copied from, but is not it, and the library
    // holds no material that is.
    bool ofLibrary = true;
};

// The marks of material as it stands: its own identity, then those it bore in
// the libraries it joined (the latest first), its stored name, its cutting.
MaterialMarks MarksOf(const CSheetGoodEx& material);

// What the callers tell apart. The default is a material of an earlier load
// followed to the library of now: the first of its identities the library
// holds, else its twin by name that cuts alike.
struct SamenessRule
{
    enum class Cutting {
        // How it cuts does not tell.
        Any,
        // It must cut alike.
        Same
    };
    enum class Twin {
        // A material of the name is another: the undo of a delete over a
        // reload, as one of its name came into the library since.
        None,
        // The library's material of the name.
        Any,
        // One that came in by joining a library is another: a project's own
        // material, under a name made unique there (a part cut by hand, a
        // recorded state that named the library's own material).
        NotJoined
    };
    // Among the materials of its identities: the first (Any), or the first
    // that cuts alike (Same: a part cut by hand keeps to its cutting; one
    // that cuts otherwise may be the library's reading of what the material
    // was before the user changed it). When some are found but none cuts
    // alike, no material is the same, not even one of the name.
    Cutting byIdentity = Cutting::Any;
    // Which material of the name stands for it when no identity is found.
    Twin byName = Twin::Any;
    // Whether that twin must cut alike (the marks' cutting material): not
    // for a recorded state, whose material the undos since changed, nor for
    // a material found by name alone.
    Cutting twinCutting = Cutting::Same;
};

// The library's material of now that is the one marks tell, by rule; empty
// when it holds none.
std::shared_ptr<CSheetGoodEx> LibrarySameAs(const MaterialMarks& marks, const SamenessRule& rule);

// Whether the library of now holds the material itself (not only a twin).
bool HeldByLibrary(const std::shared_ptr<CSheetGoodEx>& material);

// The library's material for one a command, part or record holds: itself
// while the library holds it, else the library's material that is the same
// (first of its identities, else its twin by name that cuts alike), else
// itself.
std::shared_ptr<CSheetGoodEx> LibraryMaterialOfNow(const std::shared_ptr<CSheetGoodEx>& material);

// Whether material bears identity, or bore it in a library it joined.
bool BoreIdentity(const CSheetGoodEx& material, const UniqueStamp& identity);

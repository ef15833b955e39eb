#pragma once
// A real project document driven through a sequence of the user's edits by
// the program's own commands, as the pages make them, and after every step
// every output read as the user meets it: the thumbnails, the Parts list,
// each print loop, the export, the B.O.M., the Cost Summary and the Skipped
// Parts report. What they must agree on is checked after each step.

#include "EditSequence.h"

#include "../PrintTestSupport.h"
#include "OutputReaders.h"
#include "PaneTestSupport.h"
#include "ProjectDocumentFixture.h"

#include "foundation/GeneralSettings.h"
#include "gridctrl/CUGRowMode.h"
#include "grids/CTakeOffGDM.h"
#include "layouts/ui/ThumbnailsZoneMgr.h"
#include "model/ProjectSettings.h"
#include "output/print/IPrintViewMgr.h"
#include "platform/ui/PrintControl.h"

#include <QStringList>

class CVendor;

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace edit_sequences {

class EditSequenceWorld : public ProjectDocumentTest, public doc_print_test::LayoutsPrintView
{
public:
    // Runs the sequence on a new project and tells what failed first.
    Outcome Run(const Sequence& sequence);

    // Runs the sequences of the seeds from first on, up to last or until
    // the deadline passes; each failing one is shrunk and told, with its
    // seed, what failed and the shortest sequence that still fails so.
    using Report = std::function<void(const QString& text)>;

    // Steps of these kinds are left out of the seeds' sequences that follow.
    void LeaveOut(std::vector<StepKind> kinds) { m_leftOut = std::move(kinds); }

    // Told the state the outputs show after each step of the runs that
    // follow (a step of -1: the new project), to follow one sequence.
    void FollowSteps(std::function<void(int step, const QString& state)> follow)
    {
        m_follow = std::move(follow);
    }

    struct Count
    {
        long long sequences = 0;
        long long steps = 0; // those of the sequences, not of their shrinking
    };
    Count RunSeeds(std::uint64_t first, std::uint64_t last, std::chrono::steady_clock::time_point deadline,
        const Report& report);

protected:
    void SetUp() override;
    void TearDown() override;

    void OptimizePending() override { RunPending(); }

    // The folder of the first library (0), as the preferences name it, of
    // the second (1) or of the third (2), of the sequence run last.
    QString LibraryFolder(int which) const;

    // The world of one sequence: a new library and a new project.
    void NewProject(Project project);
    // Preferences: the materials folder changed, which reads the library
    // there anew.
    void MoveMaterialsFolder(int which);
    // Every part, sheet, target and line of the bill names the material and
    // stock row the library holds now, not one of a load that is gone, and
    // no material is split into two targets.
    void CheckCutFromTheLibraryNow();
    // What the checks found first, as "check: detail"; empty if nothing.
    QString FailureFound() const
    {
        return m_failure ? m_failure->check + QStringLiteral(": ") + m_failure->detail : QString();
    }
    void ForgetFailure() { m_failure.reset(); }

private:
    struct Failure
    {
        QString check;
        QString detail;
    };

    void PanelsAndDrawers();
    void BacksAndShelf();
    void TwoPricesOfOneSize();
    void LimitedWithAnOffCut();
    void TwoMaterialsAlike();
    // Whatever the sequence before left, each starts from the same world as
    // in a process of its own: the preferences of the start put back, and a
    // new folder for its libraries and its saved project (a library stored
    // over a file it did not read sets that file aside, and a folder takes
    // only so many: after some thousand sequences the libraries of one of
    // them stayed, and the next read those at its folder change).
    void NewWorld();
    // The library in the first folder, as the preferences name it, in the
    // second the same materials and rows at other prices, and the third.
    void PutLibrariesInFolders();
    // The third library: one of the project's materials missing, another
    // renamed, every price of four decimals.
    void PutOddLibraryInFolder();

    // One step as the user takes it; nothing when the program would not
    // offer it. A step may fail a check of its own (undo after redo, a
    // locked project reopened).
    void Take(const Step& step);
    // The steps on the Parts, Materials and settings pages; false for a
    // kind of step they do not take.
    bool TakeProjectStep(const Step& step);
    // The project's materials, those its parts use, as the parts hold them:
    // a locked project's own copies once it is locked.
    std::vector<std::shared_ptr<CSheetGoodEx>> ProjectMaterials() const;
    void RunPending();
    void Redo(bool checked);
    // The Edit menu's Undo or Redo, the layouts page optimizing after it
    // (pageRuns; the other pages run nothing); checked to move the
    // history's position by one step and to keep every step, and on the
    // layouts page to return the state of the step it lands on.
    void UndoOrRedo(bool undo, bool pageRuns = true);
    void SaveAndReopen();

    // A state of the history, as the outputs show it with identical sheets
    // shown and hidden, with the layouts drawn and without them: a style
    // shown is the user's choice, which no undo takes back.
    struct Snapshot
    {
        QString drawn[2];
        QString sheets[2];
        bool styleShownSince = false;
    };
    Snapshot Snap();
    // The state now against a snapshot: in full unless a style was shown
    // since it was taken.
    void CheckReturnedTo(const Snapshot& snapshot, const QString& check);
    void StyleShown();
    // Records the state the history is in after a step that is no undo or
    // redo; doneBefore: the steps done before it.
    void RecordHistoryState(std::size_t doneBefore);

    // Every check of the outputs; the first failure is kept.
    void CheckOutputs();
    // The library lists each material object once, and no two materials
    // bear one identity: a search by identity finds only the first.
    void CheckLibraryListsEachMaterialOnce();
    // The library stored as the program stores it once the user pauses
    // after a step: the one place the check stores it.
    void StoreLibraryAsThePauseDoes();
    // The library file read back holds every field of the library shown.
    void CheckLibraryFileHoldsTheLibraryShown();
    // Notes a load of the library that replaced the one before: its
    // materials and rows are gone from the library, whoever still holds them.
    void NoteLibraryLoads();
    void ForgetLibraryLoads();
    // The library as its file holds it (its vendors, each material and
    // each row with its size, price, stock and vendor) and the vendor each
    // line of the B.O.M. and each diagram's header shows; a material that
    // joined the library is left out, as no undo takes it back.
    QString LibraryState(bool unpinnedSheets);
    bool HasJoinedTheLibrary(const std::shared_ptr<CSheetGoodEx>& material) const;
    // A state come back to (by an undo, a redo or a reopen) is the earlier
    // one but for what joined the library on the way, which no undo takes
    // out: the library's materials of a name that joined it at some step
    // (its file stores a join, and a load after it reads the material back
    // as one of its own), and stock rows more that a pinned sheet brought
    // into a library material. Every row the earlier state listed is there.
    bool SameState(const QString& later, const QString& earlier) const;
    // A vendor a step other than a vendor edit (or its undo or redo) added
    // to the library joined it with a row, which no undo takes out.
    struct ListedVendors
    {
        std::vector<std::shared_ptr<CVendor>> vendors;
        int reads = 0;
    };
    ListedVendors ListedVendorNames();
    void NoteJoinedVendors(const ListedVendors& before);
    void Fail(const QString& check, const QString& detail);
    // The state the outputs show, as text, to compare two states; drawn:
    // with each sheet's style and where each part lies on it; without the
    // unpinned sheets: with none of them, nor what the parts owe to them.
    QString State(bool drawn = true, bool unpinnedSheets = true);
    // The export in full against the sheets shown and the parts, and line
    // by line against the B.O.M.'s and the Cost Summary's lines (whole
    // sheets, sorted as the export's are), made with costs pro-rated and not.
    void CheckExport(const std::vector<doc_print_test::ScreenLabels>& screen,
        const std::map<const IdenticalDiagramStack*, std::uint32_t>& shownSheets, QStringList bomLines,
        QStringList summaryLines);

    CUserPrefs& Prefs() { return m_printPrefs->Prefs(); }

    std::unique_ptr<ScopedPrintPrefs> m_printPrefs;
    FakePageOwner m_page;
    std::unique_ptr<ThumbnailsZoneMgr> m_thumbnails;
    platform::PrintControl m_control;
    QTemporaryDir m_strings;
    std::unique_ptr<QTemporaryDir> m_sequenceFolder;
    std::vector<std::weak_ptr<CSheetGoodEx>> m_lastLoad;
    std::vector<std::weak_ptr<CVendor>> m_lastLoadVendors;
    // Every material object seen in the library or under a part, those the
    // load of now read from its file or the user added since, and those
    // that joined it from elsewhere (a part's material the file lacked, a
    // locked copy at an unlock), which stay when their step is undone.
    std::vector<std::weak_ptr<CSheetGoodEx>> m_seenMaterials;
    std::vector<std::weak_ptr<CSheetGoodEx>> m_loadMaterials;
    std::vector<std::weak_ptr<CSheetGoodEx>> m_joinedMaterials;
    std::set<QString> m_joinedNames;
    std::set<QString> m_joinedVendorNames;
    int m_libraryReads = 0;
    std::vector<std::weak_ptr<CSheetGoodEx>> m_goneMaterials;
    std::vector<std::weak_ptr<ISGSC>> m_goneRows;
    std::optional<Failure> m_failure;
    std::function<void(int, const QString&)> m_follow;
    std::vector<StepKind> m_leftOut;
    int m_nextPartNumber = 1;
    // The state with each count of steps done, from none to all of the
    // history's: an undo or redo must bring back the one of the count it
    // leaves. None for a count that a step of the user's passed over (one
    // step that did two commands).
    std::vector<std::optional<Snapshot>> m_states;
    // A style shown since the last step that did, undid or redid a command:
    // an undo after a redo rebuilds the layouts the redo touched, without it.
    bool m_styleShownSinceHistoryMoved = false;
    // The preferences every sequence starts from: a step may switch units.
    GeneralSettings m_settingsAtStart;
    // The optimization preferences every new project starts from: a
    // project settings step stores them.
    OptimizationSettings m_optimizationAtStart;
};

} // namespace edit_sequences

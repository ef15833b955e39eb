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

#include "gridctrl/CUGRowMode.h"
#include "grids/CTakeOffGDM.h"
#include "layouts/ui/ThumbnailsZoneMgr.h"
#include "output/print/IPrintViewMgr.h"
#include "platform/ui/PrintControl.h"

#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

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

private:
    struct Failure
    {
        QString check;
        QString detail;
    };

    // The world of one sequence: a new library and a new project.
    void NewProject(Project project);
    void PanelsAndDrawers();
    void BacksAndShelf();
    void TwoPricesOfOneSize();
    void LimitedWithAnOffCut();

    // One step as the user takes it; nothing when the program would not
    // offer it. A step may fail a check of its own (undo after redo, a
    // locked project reopened).
    void Take(const Step& step);
    void RunPending();
    void Redo(bool checked);
    void SaveAndReopen();

    // Every check of the outputs; the first failure is kept.
    void CheckOutputs();
    void Fail(const QString& check, const QString& detail);
    // The state the outputs show, as text, to compare two states.
    QString State();

    CUserPrefs& Prefs() { return m_printPrefs->Prefs(); }

    std::unique_ptr<ScopedPrintPrefs> m_printPrefs;
    FakePageOwner m_page;
    std::unique_ptr<ThumbnailsZoneMgr> m_thumbnails;
    platform::PrintControl m_control;
    QTemporaryDir m_strings;
    std::optional<Failure> m_failure;
    std::function<void(int, const QString&)> m_follow;
    std::vector<StepKind> m_leftOut;
    int m_nextPartNumber = 1;
};

} // namespace edit_sequences

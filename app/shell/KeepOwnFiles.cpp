#include "shell/KeepOwnFiles.h"

#include "shell/CKWLView.h"
#include "shell/CMainFrame.h"

#include "model/LibraryAsShown.h"
#include "model/ModelUiHook.h"
#include "output/print/ui/CPrintCommands.h"

#include <QString>

namespace {

// The pause's store only reads: it writes the library as the window shows
// it, a stock-size row being typed in included, and leaves every edit, list
// and step as the user has them. A store that fails is tried again at the
// next pauses, with no edit needed (space freed on a full disk), and told
// once, not at each of them; and never while the user is in an editor or a
// list, which a box would take the keys from: it waits for a later pause.
// The end's store always tells.
void StoreTheLibrary(QString& untold, QString& lastTold, bool mayTell)
{
    QString failure;
    const ModelMessageHook told = SetModelMessageHook([&failure](const QString& text) {
        failure = failure.isEmpty() ? text : failure + QLatin1Char('\n') + text;
    });
    const bool stored = StoreLibraryAsShown();
    SetModelMessageHook(told);
    if (stored) {
        untold.clear();
        lastTold.clear();
        return;
    }
    NoteOwnFileChanged(OwnFile::MaterialsLibrary);
    if (failure != lastTold)
        untold = failure;
    if (untold.isEmpty() || !mayTell)
        return;
    lastTold = untold;
    untold.clear();
    if (told)
        told(lastTold);
    else
        ShowModelMessage(lastTold);
}

} // namespace

std::unique_ptr<OwnFilesKeeper> KeepOwnFiles(
    std::function<CMainFrame*()> frame, std::function<CKWLView*()> view)
{
    auto keeper = std::make_unique<OwnFilesKeeper>();
    // Kept apart from the store, which the keeper copies for each call.
    keeper->SetStore(OwnFile::MaterialsLibrary,
        [view, untold = std::make_shared<QString>(), lastTold = std::make_shared<QString>()] {
            const CKWLView* shown = view();
            StoreTheLibrary(*untold, *lastTold, !shown || !shown->IsUserInAnEditorOrList());
        });
    keeper->SetStore(OwnFile::GridLayouts, [view] {
        if (CKWLView* shown = view())
            shown->StoreLayouts();
    });
    keeper->SetStore(OwnFile::WindowPlacement, [frame, view] {
        // The print preview hides the menus and the toolbar for a while: the
        // layout is kept as the user left it, once the preview has shown
        // the toolbar again (a change of its own).
        if (const CKWLView* shown = view(); shown && shown->GetPrintCommands().IsPreviewing())
            return;
        if (CMainFrame* window = frame())
            window->StorePlacementAndLayoutUnlessClosed();
    });
    return keeper;
}

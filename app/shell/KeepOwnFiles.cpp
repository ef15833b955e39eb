#include "shell/KeepOwnFiles.h"

#include "shell/CKWLView.h"
#include "shell/CMainFrame.h"

#include "model/MaterialsBase.h"
#include "model/ModelUiHook.h"
#include "output/print/ui/CPrintCommands.h"

#include <QString>

namespace {

// A store that fails as the one before it failed is not told again: the
// library stays changed, so every pause in the user's edits tries once
// more, and each would raise the same box. A store that succeeds, or fails
// otherwise, is told as ever; the end's store always is.
void StoreTheLibrary(QString& lastFailure)
{
    MaterialsBase* library = GetMaterialsLibrary();
    if (!library || !library->IsModified())
        return;
    QString failure;
    const ModelMessageHook told = SetModelMessageHook([&failure](const QString& text) {
        failure = failure.isEmpty() ? text : failure + QLatin1Char('\n') + text;
    });
    library->StoreIfDirty();
    SetModelMessageHook(told);
    if (!failure.isEmpty() && failure != lastFailure) {
        if (told)
            told(failure);
        else
            ShowModelMessage(failure);
    }
    lastFailure = library->IsModified() ? failure : QString();
}

} // namespace

std::unique_ptr<OwnFilesKeeper> KeepOwnFiles(
    std::function<CMainFrame*()> frame, std::function<CKWLView*()> view)
{
    auto keeper = std::make_unique<OwnFilesKeeper>();
    // Kept apart from the store, which the keeper copies for each call.
    keeper->SetStore(OwnFile::MaterialsLibrary,
        [lastFailure = std::make_shared<QString>()] { StoreTheLibrary(*lastFailure); });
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

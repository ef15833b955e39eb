// The program as KWLSolo's main runs it, with edits of what the run keeps
// made before the loop starts: a price of the materials library and the Raw
// Materials page's divider (the grid layouts are stored at every end). With the
// argument "dialog" the About box is open as well; with "run" an
// optimization of many parts runs behind its progress dialog. Once all that is in
// place it writes one line on its output (tab-separated: "ready", the
// preferences file, the grid state file, the library folder, the edited
// material, the divider's position) and waits to be
// told to end.
#include "shell/CKWLView.h"
#include "shell/CKerfwellPlusApp.h"
#include "shell/CMainFrame.h"
#include "shell/CMainTab.h"
#include "shell/ShellCommands.h"
#include "shell/ViewMgr.h"

#include "../KeptEdits.h"

#include "document/CKWLDoc.h"
#include "foundation/CUserPrefs.h"
#include "foundation/CmdHistory.h"
#include "foundation/FileNames.h"
#include "model/CMaterials.h"
#include "model/CMilledPart.h"
#include "model/CMoney.h"
#include "model/CSheetGoodEx.h"
#include "model/MaterialsBase.h"
#include "model/SheetGoodSizeCost.h"
#include "model/SizeCostRowCommands.h"

#include <QApplication>
#include <QDialog>
#include <QMouseEvent>
#include <QTimer>

#include <csignal>
#include <cstdio>

namespace {

void Say(const QStringList& fields)
{
    std::fputs((fields.join(QLatin1Char('\t')) + QLatin1Char('\n')).toUtf8().constData(), stdout);
    std::fflush(stdout);
}

// Parts enough of the library's first material that the optimization
// takes a while.
void AddManyParts(CKerfwellPlusApp& program)
{
    MaterialsBase* library = GetMaterialsLibrary();
    for (const auto& material : library->GetMaterials()) {
        if (material->GetSizeCosts().empty())
            continue;
        const CDimension thickness = material->GetSizeCosts().front()->GetThickness();
        for (int i = 0; i < 400; ++i) {
            auto* part = new CMilledPart();
            part->SetMaterial(material);
            part->SetThickness(thickness);
            part->SetWidth(CDimension::FromInches(3.0 + (i * 7 % 13)));
            part->SetLength(CDimension::FromInches(5.0 + (i * 11 % 29)));
            part->SetCopies(3);
            program.GetDocument()->AppendPart(part);
        }
        return;
    }
}

} // namespace

int main(int argc, char* argv[])
{
    std::signal(SIGXFSZ, SIG_IGN);
    QApplication application(argc, argv);
    CKerfwellPlusApp program;
    if (!program.InitInstance({}))
        return program.ExitInstance();

    CKWLView& view = *program.GetView();
    const QString material = PriceTheFirstRow();
    DragTheDivider(view);
    const auto* prefs = GetCUserPrefs();
    const QStringList ready = { QStringLiteral("ready"), prefs->GetPrefsFilePath(), prefs->GetGridStateFilePath(),
        GetMaterialsLibrary()->GetFolder(), material, QString::number(view.GetDividerPosition()) };

    const QByteArray mode = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    if (mode == "dialog" || mode == "run") {
        // Ready once the dialog is up: its modal loop holds the program.
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (QApplication::activeModalWidget()) {
                poll.stop();
                Say(ready);
            }
        });
        poll.start(10);
        if (mode == "run") {
            AddManyParts(program);
            QTimer::singleShot(0, [&view] { view.GetViewMgr()->ShowTab(CKWLView::LayoutsPage); });
        } else {
            QTimer::singleShot(
                0, [&program] { program.GetMainFrame()->GetCommands().Trigger(ShellCommand::AppAbout); });
        }
        const int result = QApplication::exec();
        program.ExitInstance();
        return result;
    }
    Say(ready);
    const int result = QApplication::exec();
    program.ExitInstance();
    return result;
}

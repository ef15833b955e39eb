#pragma once
// Edits of what the program keeps for the user outside the project, made as
// the user makes them, and what of them the files on disk hold: for the
// tests in the test process and for the child program they end.

#include "shell/CKWLView.h"
#include "shell/ViewMgr.h"

#include "foundation/CmdHistory.h"
#include "model/CMaterials.h"
#include "model/CMoney.h"
#include "model/CSGSizeCost.h"
#include "model/CSheetGoodEx.h"
#include "model/MaterialsBase.h"
#include "model/MaterialsFiles.h"
#include "model/SheetGoodSizeCost.h"
#include "model/SizeCostFactory.h"
#include "model/SizeCostRowCommands.h"

#include <platform/IniFile.h>

#include <QApplication>
#include <QFile>
#include <QFrame>
#include <QMouseEvent>

#include <optional>

// The library's first material with a size/cost row: its first row priced
// (41.00 unless told) through the command history, as the Raw Materials
// grid prices it. Answers the material's name (empty without one).
inline QString PriceTheFirstRow(double amount = 41.0)
{
    MaterialsBase* library = GetMaterialsLibrary();
    if (!library)
        return {};
    for (const auto& material : library->GetMaterials()) {
        if (material->GetSizeCosts().empty())
            continue;
        const auto row = material->GetSizeCosts().front();
        const auto edited = row->Clone();
        const CMoney price = CMoney::FromReal(amount);
        edited->SetUnitCost(&price);
        GetCmdHistory()->Add(std::make_shared<SheetGoodRowEditCmd>(material, row, edited));
        return material->GetName();
    }
    return {};
}

// A press, a move or a release of the left mouse button on the divider at
// point (in its own coordinates), as a user's drag sends them.
inline void SendToDivider(QFrame* divider, QEvent::Type type, const QPoint& point)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, point, divider->mapToGlobal(point), button, held, Qt::NoModifier);
    QApplication::sendEvent(divider, &event);
}

// The Raw Materials page's divider dragged down by 60 pixels, as a user drags it.
inline void DragTheDivider(CKWLView& view)
{
    view.GetViewMgr()->ShowTab(CKWLView::RawMaterialsPage);
    QFrame* divider = view.GetDivider();
    const QPoint grip(40, 4);
    SendToDivider(divider, QEvent::MouseButtonPress, grip);
    SendToDivider(divider, QEvent::MouseMove, grip + QPoint(0, 60));
    SendToDivider(divider, QEvent::MouseButtonRelease, grip + QPoint(0, 60));
    view.GetViewMgr()->ShowTab(CKWLView::PartsPage);
}

// The price of the first row of the named material in the library file of
// the folder; nothing when the file or the material is missing.
inline std::optional<double> StoredPrice(const QString& folder, const QString& material)
{
    if (!GetSizeCostFactory())
        InstallSizeCostFactory(std::make_unique<SizeCostFactory<SheetGoodSizeCost, CSGSizeCost>>());
    const QString path = MaterialsFiles::PathIn(folder, MaterialsFiles::kLibraryFile);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    CMaterials library(true);
    try {
        library.FromBytes(file.readAll(), path);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    for (const auto& entry : library.GetMaterials())
        if (entry->GetName() == material && !entry->GetSizeCosts().empty())
            return entry->GetSizeCosts().front()->GetUnitCost().AsReal();
    return std::nullopt;
}

// The divider's place as the preferences file holds it (-1 when it holds none).
inline int StoredDivider(const QString& prefsFile)
{
    return platform::IniFile::ReadInt(
        QFile::encodeName(prefsFile).toStdString(), u"UI Raw Materials", u"Horz Resize Bar", -1);
}

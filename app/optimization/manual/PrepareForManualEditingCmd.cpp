/*
 * Converts the shown diagram to the Manual Edit layout style. The constructor records the style
 * shown before anything changes; Execute splits the copy off its stack, pins it unless already
 * pinned, makes sure the Manual Edit layout exists, then shows it.
 */
#include "optimization/manual/PrepareForManualEditingCmd.h"

#include "foundation/ResourceBase.h"
#include "foundation/UpdateMasks.h"
#include "optimization/BOMOptMgr.h"
#include "optimization/manual/ManualEditDocument.h"
#include "optimization/manual/ManualEditStrings.h"

PrepareForManualEditingCmd::PrepareForManualEditingCmd(StackPtr stack, int copyIndex)
    : SpawningDiagramCmdBase(std::move(stack), copyIndex)
    , m_previousStyle(GetStack()->GetCurrentGeoStyle())
{
    AddDetailFlags(UpdateMask::Detail0200);
}

QString PrepareForManualEditingCmd::GetName() const
{
    return LoadUIString(kStrConvertToManualEdit);
}

void PrepareForManualEditingCmd::Execute()
{
    const auto manager = BeginFirstRun();
    if (!manager)
        return;
    SpawnIfStacked();
    const StackPtr edited = GetEditedStack();
    // Held as 0 or 1; IsPinnedByCommand reads it.
    m_pinnedByCommand = edited->IsPinned() ? 0 : 1;
    if (m_pinnedByCommand)
        manager->PinDiagram(edited);
    EnsureManualGeometry();
    // The style is switched only after EnsureManualGeometry, so the Manual Edit layout exists to
    // be shown.
    edited->SetCurrentGeoStyle(GeometryStyles::ManualEdit);
    EndFirstRun(*manager);
    PointHintAfterRedo();
}

void RegisterManualEditingCommands()
{
    // The factory builds a new command for each stack and copy index it is given.
    RegisterPrepareForManualEditingCommand([](const StackPtr& stack, int copyIndex) {
        return std::make_shared<PrepareForManualEditingCmd>(stack, copyIndex);
    });
}

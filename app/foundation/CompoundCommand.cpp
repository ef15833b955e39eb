#include "foundation/CompoundCommand.h"

#include "foundation/CmdHistory.h"

#include <algorithm>

CompoundCommand::CompoundCommand(const QString& name)
    : CommandBase(0, 0)
    , m_name(name)
{ }

void CompoundCommand::SetTarget(IDoc* target)
{
    CommandBase::SetTarget(target);
    for (const auto& child : m_children)
        child->SetTarget(target);
}

bool CompoundCommand::ChildWasCancelled() const
{
    return std::any_of(
        m_children.begin(), m_children.end(), [](const auto& child) { return child->IsCancelled(); });
}

bool CompoundCommand::NeedsItsOwnRecord() const
{
    return !std::all_of(
        m_children.begin(), m_children.end(), [](const auto& child) { return child->KeepsItsOwnLayouts(); });
}

void CompoundCommand::EndStep()
{
    if (!NeedsItsOwnRecord())
        m_before.reset();
}

// A child may add a command while it runs, which joins this open step: walk a
// copy of the children, so the list can grow under the loop.
void CompoundCommand::Undo()
{
    IDoc* document = GetTarget();
    EndStep();
    if (document && m_before)
        m_after = document->TakeStateRecord(m_before.get());
    const auto children = m_children;
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        UndoCommand(**it);
    // A cancelled undo (a lock's run stopped) left the project as it was.
    if (document && m_before && !ChildWasCancelled())
        document->PutBackStateRecord(*m_before, m_after.get());
}

void CompoundCommand::Redo()
{
    IDoc* document = GetTarget();
    // The state before the redo, with what the user did to it since the
    // undo (a layout style shown), is what the next undo returns to.
    auto now = document && m_after ? document->TakeStateRecord(m_after.get()) : nullptr;
    const auto children = m_children;
    for (const auto& child : children)
        RedoCommand(*child);
    if (!document || !m_after || ChildWasCancelled())
        return;
    // A style shown since the undo stays where the sheet put back has it:
    // m_before is the state the undo left, the style each sheet showed then.
    document->PutBackStateRecord(*m_after, m_before.get());
    if (now)
        m_before = std::move(now);
}

bool CompoundCommand::CanUndo() const
{
    return std::all_of(
        m_children.begin(), m_children.end(), [](const auto& child) { return child->CanUndo(); });
}

bool CompoundCommand::CanRedo() const
{
    return std::all_of(
        m_children.begin(), m_children.end(), [](const auto& child) { return child->CanRedo(); });
}

bool CompoundCommand::Remove(const CommandBase* command)
{
    auto it = std::find_if(m_children.begin(), m_children.end(),
        [command](const auto& child) { return child.get() == command; });
    if (it == m_children.end())
        return false;
    m_children.erase(it);
    return true;
}

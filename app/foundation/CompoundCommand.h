#pragma once

#include "foundation/CommandBase.h"
#include "foundation/IDoc.h"

#include <memory>
#include <vector>

// One undo step: every command recorded while one outer operation ran,
// undone last first and redone first first. The step also keeps what the
// document derived from the project (the layouts) before it ran and after:
// its undo and redo put those back instead of deriving them again, since a
// layout worked out again from the same parts need not be the one the user
// saw (sheets a hand edit kept, stock a removed sheet freed).
class CompoundCommand : public CommandBase
{
public:
    explicit CompoundCommand(const QString& name);

    QString GetName() const override { return m_name; }
    void SetTarget(IDoc* target) override;
    // The children already ran when they were added.
    void Execute() override { }
    void Undo() override;
    void Redo() override;
    bool CanUndo() const override;
    bool CanRedo() const override;

    void Append(std::shared_ptr<CommandBase> command) { m_children.push_back(std::move(command)); }
    // Takes back a child whose execution failed; true when it was found.
    bool Remove(const CommandBase* command);
    bool IsEmpty() const { return m_children.empty(); }
    // Set when a child was taken back after its execution failed.
    void MarkFailedChild() { m_hadFailedChild = true; }
    bool HadFailedChild() const { return m_hadFailedChild; }
    // A child's undo or redo was cancelled (a lock whose run was stopped).
    bool ChildWasCancelled() const;
    const std::vector<std::shared_ptr<CommandBase>>& GetChildren() const { return m_children; }
    // Taken when the step begins, before its first command runs.
    void SetStateBefore(std::shared_ptr<const DocumentStateRecord> state) { m_before = std::move(state); }
    // The step is complete: a step of hand edits alone drops its record.
    void EndStep();

private:
    // Some command of the step leaves the layouts to be worked out again.
    bool NeedsItsOwnRecord() const;

    QString m_name;
    std::vector<std::shared_ptr<CommandBase>> m_children;
    bool m_hadFailedChild = false;
    std::shared_ptr<const DocumentStateRecord> m_before;
    // Taken at each undo: the state the step left, with what the user did
    // to it since (a layout style shown).
    std::shared_ptr<const DocumentStateRecord> m_after;
};

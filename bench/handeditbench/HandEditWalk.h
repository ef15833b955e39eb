#pragma once
// A long walk of the layouts window's hand edits on an optimized project,
// issued as the window issues them (commands into the history), each timed,
// with the bytes the allocator holds after each; then Undo all and Redo all.

#include "optimization/IdenticalDiagramStack.h"

#include <QByteArray>

#include <cstddef>
#include <map>
#include <random>
#include <string>
#include <vector>

class CKWLDoc;
class CommandBase;

struct EditFigures
{
    std::size_t count = 0;
    double totalMs = 0;
    long long totalBytes = 0;
};

class HandEditWalk
{
public:
    HandEditWalk(CKWLDoc& doc, unsigned seed);

    // Edits until the history holds steps commands.
    void Run(std::size_t steps);
    // Every step undone, then every step redone; the reruns the program
    // makes after each are not timed.
    double UndoAll();
    double RedoAll();

    const std::vector<double>& EditMs() const { return m_editMs; }
    const std::map<std::string, EditFigures>& ByKind() const { return m_byKind; }
    double RerunMs() const { return m_rerunMs; }
    std::size_t Reruns() const { return m_reruns; }

private:
    void Do(const char* kind, const std::shared_ptr<CommandBase>& command);
    StackList Sheets() const;
    StackPtr Pick(bool (*wanted)(const StackPtr&));
    StackPtr ForManualEdit(StackPtr sheet);
    void Pin();
    void Unpin();
    void DragOff();
    void DragBack();
    void RemoveEmpty();

    CKWLDoc& m_doc;
    std::mt19937 m_random;
    std::vector<double> m_editMs;
    std::map<std::string, EditFigures> m_byKind;
    double m_rerunMs = 0;
    std::size_t m_reruns = 0;
    // Parts dragged off, with the sheet they came from, to be dragged back.
    std::vector<std::pair<StackPtr, DrawnPartPtr>> m_draggedOff;
};

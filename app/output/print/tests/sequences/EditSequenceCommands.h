#pragma once
// Every command the program has, with the steps of the random edit check
// that issue it as a page would; the classes no page issues say why. A test
// reads the sources for the classes derived from CommandBase, so a command
// added later without a step here fails it.

#include "EditSequence.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace edit_sequences {

struct CommandSteps
{
    const char* command; // the class's name, without template arguments
    std::vector<StepKind> steps; // empty for a class no page issues
    const char* notIssued = nullptr; // why no page issues it
};

const std::vector<CommandSteps>& CommandsAndTheirSteps();

// The classes derived, directly or not, from CommandBase in the headers and
// sources under folder, tests left out; sorted.
QStringList FindCommandClasses(const QString& folder);

} // namespace edit_sequences

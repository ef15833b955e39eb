/*
 * Pairs each command class with the step kinds that issue it, and finds the command classes by
 * reading source text, so a test can compare the two lists. FindCommandClasses gathers every
 * class's bases with a regular expression and then widens, pass by pass, the set of classes that
 * reach CommandBase. The table is built once and handed out by reference.
 */
#include "EditSequenceCommands.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <map>
#include <set>

namespace edit_sequences {

const std::vector<CommandSteps>& CommandsAndTheirSteps()
{
    using K = StepKind;
    // A function-local static, built on the first call; a kind may serve several commands, as
    // DragOnSheet does three, and an entry with no steps must give its reason.
    static const std::vector<CommandSteps> commands = {
        // The layouts page.
        { "PinDiagramCmd", { K::Pin, K::DragOnSheet, K::DragAsOneStep } },
        { "UnpinDiagramCmd", { K::Unpin } },
        { "PinAllDiagramsCmd", { K::PinAll } },
        { "UnpinAllDiagramsCmd", { K::UnpinAll } },
        { "PrepareForManualEditingCmd", { K::DragOnSheet, K::DropBack, K::ShowStyle } },
        { "PartMoveCmd", { K::DragOnSheet, K::DragAsOneStep, K::PartRotated } },
        { "PartRemoveCmd", { K::DragToUnplaced } },
        { "UnplacedPartDragToDiagramCmd", { K::DropBack } },
        { "RemoveEmptyDiagramCmd", { K::RemoveEmptyDiagram } },
        { "ReoptimizeUnplacedPartsCmd", { K::Rerun } },
        { "LockProjectCmd", { K::Lock, K::Unlock } },
        // The Parts page.
        { "UnpinDiagramsWithPartCmd", { K::PartCopies, K::PartSize, K::PartDeleted } },
        { "CPartEdit", { K::PartCopies, K::PartSize, K::PartMaterial, K::PartName } },
        { "CPartInsert", { K::PartAdded, K::PartRowAdded } },
        { "CPartDelete", { K::PartDeleted } },
        { "CPartsRenumber", { K::PartsRenumbered } },
        { "CGDMRowPaste", { K::PartsPasted } },
        // The Materials page and the vendors dialog.
        { "CMaterialNew", { K::MaterialAdded } },
        { "CMaterialEdit", { K::MaterialKerf, K::MaterialRenamed } },
        { "MaterialDataEdit", { K::MaterialGrain } },
        { "CMaterialDelete", { K::MaterialDeleted } },
        { "CMaterialSCNew", { K::RowAdded } },
        { "CMaterialSCEdit",
            { K::RowPrice, K::RowCount, K::RowSize, K::RowOffCut, K::RowTrims, K::RowThickness,
                K::RowVendorChanged } },
        { "CMaterialSCDelete", { K::RowDeleted } },
        { "CSCGDMRowPaste", { K::RowsPasted } },
        { "CVendorNew", { K::VendorEdited } },
        { "CVendorEdit", { K::VendorEdited } },
        { "CVendorDelete", { K::VendorEdited } },
        // The settings.
        { "ProjSettingsEditCmd", { K::ProjectSettings } },
        { "OptimizationOptionsEditCmd", { K::ProjectSettings } },
        { "GeneralSettingsEditCmd",
            { K::UnitsSwitched, K::MaterialsFolderMoved, K::MaterialsFolderBack, K::MaterialsFolderOdd,
                K::ProRateSwitched } },
        // The framework's and the bases no page makes.
        { "CompoundCommand", {}, "the history's own step, holding the commands of one step" },
        { "ScopingCmd", {}, "the marker a scope of the history adds for its updates" },
        { "MaterialCmd", {}, "the base of the Materials page's commands" },
        { "SpawningDiagramCmdBase", {}, "the base of the hand edits of a sheet" },
        { "PinScopeCmdBase", {}, "the base of Pin All and Unpin All" },
        { "RecordedEditCmdBase", {}, "the base of the hand edits that put back the sheets they found" },
    };
    return commands;
}

QStringList FindCommandClasses(const QString& folder)
{
    // "class Name : public Base" and "template <> class Name<A, B> : public
    // Base, public Other", over several lines; the bases without their
    // template arguments.
    static const QRegularExpression head(
        QStringLiteral(R"(\b(?:class|struct)\s+(\w+)\s*(?:<[^<>{};]*>)?\s*(?:final\s*)?:\s*([^{;()]+)\{)"));
    // Matches only an innermost pair of angle brackets, which is why the list is stripped
    // repeatedly below.
    static const QRegularExpression templateArguments(QStringLiteral("<[^<>]*>"));
    // Class name to the last word of each base; a name declared in two files gets the bases of
    // both merged.
    std::map<QString, std::set<QString>> bases;
    QDirIterator files(folder, { QStringLiteral("*.h"), QStringLiteral("*.cpp") }, QDir::Files,
        QDirIterator::Subdirectories);
    // Every .h and .cpp under the folder, subfolders included.
    while (files.hasNext()) {
        const QString path = files.next();
        // Test sources are left out, so this folder's own classes never count as commands.
        if (path.contains(QStringLiteral("/tests/")))
            continue;
        QFile file(path);
        // A file that cannot be opened is skipped silently.
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(file.readAll());
        for (auto match = head.globalMatch(text); match.hasNext();) {
            const QRegularExpressionMatch found = match.next();
            QString list = found.captured(2);
            // Strips nested arguments from the inside out until the length stops changing:
            // "Base<A, Other<B>>, public X" becomes "Base<A, Other>, public X", then "Base, public
            // X", and a third pass changes nothing.
            for (qsizetype length = -1; length != list.size();) {
                length = list.size();
                list.remove(templateArguments);
            }
            for (const QString& base : list.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                // The last word drops "public" or "virtual"; the part after the last "::" drops
                // the namespace, so "public ns::Base" gives "Base".
                const QString name = base.trimmed().section(QRegularExpression(QStringLiteral("\\s+")), -1);
                bases[found.captured(1)].insert(name.section(QStringLiteral("::"), -1));
            }
        }
    }
    std::set<QString> commands { QStringLiteral("CommandBase") };
    // Repeats whole passes until one adds nothing, so a class is found however deep its chain and
    // whatever order the map lists it in.
    for (bool grew = true; grew;) {
        grew = false;
        for (const auto& [name, of] : bases)
            if (!commands.count(name) && std::any_of(of.begin(), of.end(), [&](const QString& base) {
                    return commands.count(base) > 0;
                }))
                grew = commands.insert(name).second;
    }
    // Only classes derived from CommandBase count, not the root itself.
    commands.erase(QStringLiteral("CommandBase"));
    QStringList found(commands.begin(), commands.end());
    found.sort();
    return found;
}

} // namespace edit_sequences

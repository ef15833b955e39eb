#include "shell/GridStateFile.h"

#include "foundation/FileNames.h"
#include "foundation/RealArchive.h"
#include "foundation/RegularFileReader.h"
#include "foundation/SessionLog.h"
#include "model/SafeFileWrite.h"

#include <platform/ArchiveError.h>
#include <platform/BinaryArchive.h>
#include <platform/HeldFolder.h>
#include <platform/WriteTarget.h>

#include <sstream>
#include <vector>

bool StoreGridStateFile(const QString& path, const GridStateSections& sections)
{
    // A link is written through; one that leads nowhere (into a drive not
    // mounted yet, say) or round in a loop is left as it is, as the other
    // settings files are: no file is made where it points.
    // A link another user made in the user's folder is not written through.
    const platform::HeldFile held = platform::FindHeldFile(EncodeFileName(path).toStdString());
    const std::string refusal = !held.refusal.empty()
        ? held.refusal
        : platform::FindWriteTarget(held.name, platform::DanglingLink::LeaveAlone).refusal;
    if (!refusal.empty()) {
        SessionLog::Instance().Write(SessionLog::Warning,
            QStringLiteral("Grid state file \"%1\" not written: %2")
                .arg(DisplayFileName(path), QString::fromLocal8Bit(refusal.c_str())));
        return false;
    }
    std::ostringstream out;
    try {
        platform::BinaryArchive archive = platform::BinaryArchive::storing(out, path.toStdString());
        RealArchive ar(archive);
        sections(ar);
        archive.flush();
    } catch (const std::exception&) {
        return false;
    }
    // Every byte reaches the disk before the old file is replaced: a full
    // disk keeps the old layouts.
    const std::string bytes = out.str();
    return WriteFileThroughTemporary(path, QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())), {}, nullptr);
}

bool LoadGridStateFile(const QString& path, const GridStateSections& sections)
{
    if (const QString refusal = WhyNotRead(path, kMaxGridStateFileBytes); !refusal.isEmpty()) {
        SessionLog::Instance().Write(SessionLog::Warning,
            QStringLiteral("Grid state file \"%1\" not read: %2; the grids keep their default layouts")
                .arg(DisplayFileName(path), refusal));
        return false;
    }
    RegularFileReader file(path, kMaxGridStateFileBytes);
    if (file.GetOutcome() == RegularFileReader::Outcome::NotFound)
        return true;
    if (file.GetOutcome() != RegularFileReader::Outcome::Open)
        return false;
    std::vector<std::uint8_t> data;
    if (!file.ReadAll(data))
        return false;
    try {
        platform::BinaryArchive archive = platform::BinaryArchive::loading(data, path.toStdString());
        RealArchive ar(archive);
        sections(ar);
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

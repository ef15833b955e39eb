#include "foundation/SharedFolderSettings.h"

#include "foundation/AppFolders.h"
#include "foundation/FileNames.h"
#include "foundation/RegularFileReader.h"
#include "foundation/SessionLog.h"

#include <platform/HeldFolder.h>
#include <platform/IniFile.h>

#include <shareguard/FileServices.h>


#include <algorithm>

namespace {

constexpr std::size_t kMaxTextChars = 255;

// In the user's own data folder, or without one in the program's own folder
// taken as the data folder is: never in a folder anyone may make first (the
// shared temporary folder), whose settings would be theirs. Empty when no
// folder of the user's own can be had.
QString SettingsFilePath()
{
    const QString folder = GetProgramDataFolder(QStringLiteral("Kerfwell Plus"));
    return folder.isEmpty() ? QString() : folder + QStringLiteral("SharedMats.ini");
}

std::u16string U16(const QString& text)
{
    return text.toStdU16String();
}

std::filesystem::path PathOf(const QString& path)
{
    return std::filesystem::path(path.toStdU16String());
}

} // namespace

SharedFolderSettings& SharedFolderSettings::Instance()
{
    static SharedFolderSettings settings(SettingsFilePath());
    return settings;
}

SharedFolderSettings::SharedFolderSettings(const QString& filePath)
    : m_filePath(filePath)
{
    SetDefaults();
}

void SharedFolderSettings::SetDefaults()
{
    const QString setup = QStringLiteral("Setup");
    const QString prefs = QStringLiteral("Prefs");
    m_flags = {
        { SharingEnabled, setup, QStringLiteral("Sharing Enabled"), false },
        { EnableAutoCheckout, prefs, QStringLiteral("Enable Auto Checkout"), false },
        { AllowOfflineEditing, prefs, QStringLiteral("Allow Offline Editing"), true },
        { AutomaticCheckins, prefs, QStringLiteral("Automatic Checkins"), true },
    };
    m_texts = {
        { NetworkFolder, setup, QStringLiteral("Network Folder"), QString() },
        { Username, setup, QStringLiteral("Username"), QString() },
        { Userid, setup, QStringLiteral("Userid"), QString() },
    };
    m_ints = {
        { State, QStringLiteral("Status"), QStringLiteral("State"), 0, 0, 8 },
    };
}

void SharedFolderSettings::Load()
{
    SetDefaults();
    LoadSettingsFile(m_filePath);
}

void SharedFolderSettings::LoadSettingsFile(const QString& path)
{
    if (path.isEmpty()) {
        SessionLog::Instance().Write(SessionLog::Warning,
            QStringLiteral("Shared-folder settings not read: no folder of the user's own can be had for "
                           "\"SharedMats.ini\"; the defaults are used"));
        return;
    }
    // Read and made in the folder judged the user's own, whatever its name
    // leads to by now; never made through another user's link there.
    const platform::HeldFile held = platform::FindHeldFile(EncodeFileName(path).toStdString());
    const QString reached = DecodeFileName(QByteArray::fromStdString(held.name));
    // What cannot be read is left as it is, the defaults standing: a pipe,
    // a folder, a file far too large, and a link that leads nowhere, whose
    // file (on a drive not mounted yet, say) is not made here.
    if (const QString refusal = WhyNotRead(reached, platform::IniFile::kMaxFileBytes); !refusal.isEmpty()) {
        SessionLog::Instance().Write(SessionLog::Warning,
            QStringLiteral("Shared-folder settings file \"%1\" not read: %2; the defaults are used")
                .arg(DisplayFileName(path), refusal));
        return;
    }
    const shareguard::FileServices files;
    if (files.DoesFileExist(U16(reached))) {
        ReadSettingsFile(path);
        return;
    }
    if (held.refusal.empty())
        files.CreateUnicodeTextFile(U16(reached));
    else
        SessionLog::Instance().Write(SessionLog::Warning,
            QStringLiteral("Shared-folder settings file \"%1\" not made: %2")
                .arg(DisplayFileName(path), QString::fromLocal8Bit(held.refusal.c_str())));
}

void SharedFolderSettings::ReadSettingsFile(const QString& path)
{
    const std::filesystem::path file = PathOf(path);
    for (FlagEntry& entry : m_flags)
        entry.value = platform::IniFile::ReadInt(file, U16(entry.section), U16(entry.key), entry.value ? 1 : 0) != 0;
    for (TextEntry& entry : m_texts)
        entry.value = QString::fromStdU16String(platform::IniFile::ReadString(
            file, U16(entry.section), U16(entry.key), U16(entry.value), kMaxTextChars));
    for (IntEntry& entry : m_ints)
        entry.value = std::clamp(
            platform::IniFile::ReadInt(file, U16(entry.section), U16(entry.key), entry.value), entry.minimum,
            entry.maximum);
}

bool SharedFolderSettings::GetFlag(int index) const
{
    return index >= 0 && static_cast<std::size_t>(index) < m_flags.size() && m_flags[index].value;
}

QString SharedFolderSettings::GetText(int index) const
{
    return index >= 0 && static_cast<std::size_t>(index) < m_texts.size() ? m_texts[index].value : QString();
}

std::int32_t SharedFolderSettings::GetInt(int index) const
{
    return index >= 0 && static_cast<std::size_t>(index) < m_ints.size() ? m_ints[index].value : 0;
}

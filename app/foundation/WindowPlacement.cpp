/*
 * Loads and saves the main window's placement as five integers in profile section "5.0", and each
 * missing or unparsable value falls back to the WindowPlacement defaults.
 * FrameworkSettingsForThisRun points the user-scope path of Qt's native and INI settings at a
 * checked folder inside the given private folder, or else at an unwritable path below /dev/null.
 * Its destructor restores the folder it found at construction.
 */
#include "foundation/WindowPlacement.h"

#include "foundation/FileNames.h"
#include "foundation/OwnFolder.h"
#include "foundation/ProgramProfile.h"

#include <QSettings>

#include <sys/stat.h>

namespace {
constexpr char kSection[] = "5.0";

// A missing value, or text that is not an integer after trimming, yields fallback: " 12 " gives
// 12, "abc" gives fallback.
std::int32_t StoredOr(const char* key, std::int32_t fallback)
{
    const std::optional<QString> stored = ReadProfileValue(QLatin1String(kSection), QLatin1String(key));
    bool number = false;
    const int value = stored ? stored->trimmed().toInt(&number) : 0;
    return number ? value : fallback;
}
} // namespace

WindowPlacement LoadWindowPlacement()
{
    const WindowPlacement defaults;
    WindowPlacement placement;
    placement.showCmd = StoredOr("WPShowCmd", defaults.showCmd);
    placement.normalTop = StoredOr("WPNormT", defaults.normalTop);
    placement.normalLeft = StoredOr("WPNormL", defaults.normalLeft);
    placement.normalBottom = StoredOr("WPNormB", defaults.normalBottom);
    placement.normalRight = StoredOr("WPNormR", defaults.normalRight);
    // Length and flags are not stored in the profile and always take the struct defaults.
    placement.length = 44;
    placement.flags = 0;
    return placement;
}

void SaveWindowPlacement(const WindowPlacement& placement)
{
    const QString section = QLatin1String(kSection);
    WriteProfileValues({
        { section, QStringLiteral("WPShowCmd"), QString::number(placement.showCmd) },
        { section, QStringLiteral("WPNormT"), QString::number(placement.normalTop) },
        { section, QStringLiteral("WPNormL"), QString::number(placement.normalLeft) },
        { section, QStringLiteral("WPNormB"), QString::number(placement.normalBottom) },
        { section, QStringLiteral("WPNormR"), QString::number(placement.normalRight) },
    });
}

FrameworkSettingsForThisRun::FrameworkSettingsForThisRun(const QString& privateFolder)
{
    // The folder the framework's own settings lie in now, to be put back.
    const QString file
        = QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("o"), QStringLiteral("a"))
              .fileName();
    // Strips the "/o/a.conf" tail from the path Qt would use for organization "o" and application
    // "a", which leaves the current user-scope folder.
    m_userFolder = file.chopped(QStringLiteral("/o/a.conf").size());
    // Below a file, no folder can be made and nothing written.
    QString folder = QStringLiteral("/dev/null/none");
    if (!privateFolder.isEmpty()) {
        const QString own = privateFolder + QLatin1Char('/') + QLatin1String(kFrameworkSettingsFolder);
        // Made by the user, where no one else can put a name; looked at all
        // the same before it is written in by name.
        ::mkdir(EncodeFileName(own).constData(), S_IRWXU);
        if (WhyNotOwnFolder(own, FolderLinks::Refuse, OthersIn::MayNotEnter).isEmpty())
            folder = own;
    }
    // Both formats are redirected so that settings in either one land in the chosen folder.
    for (const QSettings::Format format : { QSettings::NativeFormat, QSettings::IniFormat })
        QSettings::setPath(format, QSettings::UserScope, folder);
}

FrameworkSettingsForThisRun::~FrameworkSettingsForThisRun()
{
    for (const QSettings::Format format : { QSettings::NativeFormat, QSettings::IniFormat })
        QSettings::setPath(format, QSettings::UserScope, m_userFolder);
}

#include "foundation/WindowPlacement.h"

#include "foundation/FileNames.h"
#include "foundation/RegularFileReader.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {
// The framework's application profile of the program.
constexpr const char* Organization = "Marrowby Design";
constexpr const char* Application = "Kerfwell Plus Solo";
constexpr const char* Section = "5.0";
// A profile holds a few dozen short entries.
constexpr std::int64_t kMaxProfileBytes = std::int64_t(1) << 20;
} // namespace

WindowPlacement LoadWindowPlacement()
{
    const WindowPlacement defaults;
    WindowPlacement placement;
    QSettings profile(QString::fromLatin1(Organization), QString::fromLatin1(Application));
    profile.beginGroup(QString::fromLatin1(Section));
    placement.showCmd = profile.value(QStringLiteral("WPShowCmd"), defaults.showCmd).toInt();
    placement.normalTop = profile.value(QStringLiteral("WPNormT"), defaults.normalTop).toInt();
    placement.normalLeft = profile.value(QStringLiteral("WPNormL"), defaults.normalLeft).toInt();
    placement.normalBottom = profile.value(QStringLiteral("WPNormB"), defaults.normalBottom).toInt();
    placement.normalRight = profile.value(QStringLiteral("WPNormR"), defaults.normalRight).toInt();
    placement.length = 44;
    placement.flags = 0;
    return placement;
}

void SaveWindowPlacement(const WindowPlacement& placement)
{
    QSettings profile(QString::fromLatin1(Organization), QString::fromLatin1(Application));
    profile.beginGroup(QString::fromLatin1(Section));
    profile.setValue(QStringLiteral("WPShowCmd"), placement.showCmd);
    profile.setValue(QStringLiteral("WPNormT"), placement.normalTop);
    profile.setValue(QStringLiteral("WPNormL"), placement.normalLeft);
    profile.setValue(QStringLiteral("WPNormB"), placement.normalBottom);
    profile.setValue(QStringLiteral("WPNormR"), placement.normalRight);
}

ProfileForThisRunOnly::ProfileForThisRunOnly()
    : m_folder(std::make_unique<QTemporaryDir>())
{
    // The folder above the maker's, as the profile finds it now.
    const QString file
        = QSettings(QString::fromLatin1(Organization), QString::fromLatin1(Application)).fileName();
    m_userFolder = QFileInfo(QFileInfo(file).absolutePath()).absolutePath();
    if (m_folder->isValid())
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_folder->path());
}

ProfileForThisRunOnly::~ProfileForThisRunOnly()
{
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_userFolder);
}

ProfileFilesCheck CheckProfileFiles()
{
    // Where the profile of the user's scope lies: the program's file in its
    // maker's folder, and the maker's file beside that folder.
    const QDir config(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
    const QString maker = QString::fromLatin1(Organization);
    const QString own = config.filePath(
        maker + QLatin1Char('/') + QString::fromLatin1(Application) + QStringLiteral(".conf"));
    ProfileFilesCheck check;
    for (const QString& path : { own, config.filePath(maker + QStringLiteral(".conf")) }) {
        const QString refusal = WhyNotRead(path, kMaxProfileBytes);
        if (refusal.isEmpty())
            continue;
        const QString refused
            = QStringLiteral("Profile file \"%1\" not read: %2").arg(DisplayFileName(path), refusal);
        const RegularFileReader::Outcome outcome = RegularFileReader(path, kMaxProfileBytes).GetOutcome();
        if (outcome == RegularFileReader::Outcome::NotRegular
            || outcome == RegularFileReader::Outcome::TooLarge) {
            const QString aside = SetFileAside(path);
            check.notes << refused
                    + (aside.isEmpty() ? QStringLiteral("; it could not be set aside")
                                       : QStringLiteral("; kept as \"%1\"").arg(DisplayFileName(aside)));
        } else if (path == own && QFileInfo(path).isSymLink()) {
            check.notes << refused
                    + QStringLiteral("; left as it is, the window and recent-file settings of "
                                     "this run are not kept");
            check.thisRunOnly = std::make_unique<ProfileForThisRunOnly>();
        } else {
            check.notes << refused;
        }
    }
    return check;
}

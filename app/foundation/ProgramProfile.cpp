#include "foundation/ProgramProfile.h"

#include "foundation/FileNames.h"
#include "foundation/RegularFileReader.h"

#include <platform/HeldFolder.h>
#include <platform/IniFile.h>

#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <algorithm>
#include <memory>
#include <mutex>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char kFileName[] = "Profile.ini";
constexpr char kCommandBarsSection[] = "KWLS_CommandBars";
constexpr char kCommandBarsKey[] = "Layout";
constexpr char kRecentSection[] = "RecentFiles";
// The most entries "MRU Count" allows.
constexpr int kMostRecentFiles = 15;
// The earlier profile, as the framework named it: the maker's folder, the
// program's file in it, and the maker's file beside that folder.
constexpr char kMaker[] = "Marrowby Design";
constexpr char kProgram[] = "Kerfwell Plus Solo";
// A profile holds a few dozen short entries.
constexpr std::int64_t kMaxEarlierProfileBytes = std::int64_t(1) << 20;

std::mutex& ProfileFolderMutex()
{
    static std::mutex mutex;
    return mutex;
}

QString& ProfileFolder()
{
    static QString folder;
    return folder;
}

std::filesystem::path FsPath(const QString& path)
{
    return std::filesystem::path(EncodeFileName(path).toStdString());
}

QString RecentKey(int index)
{
    return QStringLiteral("File%1").arg(index + 1);
}

// A name's bytes as a value: readable where it is plain, and no byte (a
// line break, a blank at an end, a byte that is not UTF-8) changes on its
// way through the file.
QString EncodeName(const QByteArray& name)
{
    return QString::fromLatin1(name.toPercentEncoding("/"));
}

// The bytes of an earlier profile file; none when nothing stands at its
// name, or when it is refused (why says so then).
std::optional<QByteArray> ReadEarlierFile(const QString& path, QString& why)
{
    why = WhyNotRead(path, kMaxEarlierProfileBytes);
    if (!why.isEmpty())
        return std::nullopt;
    struct stat name = {};
    if (::lstat(EncodeFileName(path).constData(), &name) != 0)
        return std::nullopt;
    // What another user made leads where they choose: its content is theirs.
    if (S_ISLNK(name.st_mode) && name.st_uid != ::geteuid()) {
        why = QStringLiteral("it is a symbolic link of user %1").arg(name.st_uid);
        return std::nullopt;
    }
    RegularFileReader file(path, kMaxEarlierProfileBytes);
    if (file.GetOutcome() == RegularFileReader::Outcome::NotFound)
        return std::nullopt;
    if (file.GetOutcome() == RegularFileReader::Outcome::Open && file.Owner() != ::geteuid()) {
        why = QStringLiteral("it belongs to user %1").arg(file.Owner());
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes;
    if (file.GetOutcome() != RegularFileReader::Outcome::Open || !file.ReadAll(bytes)) {
        why = QStringLiteral("it cannot be read");
        return std::nullopt;
    }
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

// An earlier profile file's values, read from a private copy of the bytes
// read once: the framework's reader goes by name, and the name may lead
// elsewhere by the time it looks.
struct EarlierProfile
{
    std::unique_ptr<QTemporaryFile> copy;
    std::unique_ptr<QSettings> values;
};

std::optional<EarlierProfile> ParseEarlierFile(const QByteArray& bytes)
{
    EarlierProfile earlier { std::make_unique<QTemporaryFile>(), nullptr };
    if (!earlier.copy->open() || earlier.copy->write(bytes) != bytes.size() || !earlier.copy->flush())
        return std::nullopt;
    earlier.values = std::make_unique<QSettings>(earlier.copy->fileName(), QSettings::IniFormat);
    return earlier;
}

// The value of the first file that has it.
QVariant EarlierValue(const std::vector<EarlierProfile>& files, const QString& key)
{
    for (const EarlierProfile& file : files)
        if (file.values->contains(key))
            return file.values->value(key);
    return {};
}

// The recent list of an earlier file: the names' bytes, or the text list of
// the versions before those.
QList<QByteArray> EarlierRecentNames(QSettings& values)
{
    QList<QByteArray> names;
    values.beginGroup(QLatin1String(kRecentSection));
    if (values.childGroups().contains(QStringLiteral("Names"))) {
        const int count = values.beginReadArray(QStringLiteral("Names"));
        for (int i = 0; i < count; ++i) {
            values.setArrayIndex(i);
            names << values.value(QStringLiteral("Name")).toByteArray();
        }
        values.endArray();
    } else {
        for (const QString& name : values.value(QStringLiteral("Files")).toStringList())
            names << EncodeFileName(name);
    }
    values.endGroup();
    names.removeAll(QByteArray());
    return names;
}

QList<ProfileValue> RecentValues(const QList<QByteArray>& names)
{
    QList<ProfileValue> values;
    const QString section = QLatin1String(kRecentSection);
    for (int i = 0; i < std::max<int>(kMostRecentFiles, int(names.size())); ++i) {
        values.append({ section, RecentKey(i), std::nullopt });
        if (i < names.size())
            values.back().value = EncodeName(names[i]);
    }
    return values;
}

} // namespace

void SetProfileFolder(const QString& folder)
{
    std::lock_guard lock(ProfileFolderMutex());
    ProfileFolder() = folder;
}

QString ProfileFilePath()
{
    std::lock_guard lock(ProfileFolderMutex());
    const QString& folder = ProfileFolder();
    return folder.isEmpty() ? QString() : folder + QLatin1String(kFileName);
}

std::optional<QString> ReadProfileValue(const QString& section, const QString& key)
{
    const QString file = ProfileFilePath();
    if (file.isEmpty())
        return std::nullopt;
    // A text that no value can be: a missing key is told from an empty one.
    const std::u16string missing(1, u'\n');
    const std::u16string value = platform::IniFile::ReadString(
        FsPath(file), section.toStdU16String(), key.toStdU16String(), missing, std::u16string::npos);
    if (value == missing)
        return std::nullopt;
    return QString::fromStdU16String(value);
}

bool WriteProfileValues(const QList<ProfileValue>& values)
{
    const QString file = ProfileFilePath();
    if (file.isEmpty())
        return false;
    std::vector<platform::IniFile::KeyChange> changes;
    for (const ProfileValue& value : values) {
        changes.push_back({ value.section.toStdU16String(), value.key.toStdU16String(), std::nullopt });
        if (value.value)
            changes.back().value = value.value->toStdU16String();
    }
    return platform::IniFile::WriteStrings(FsPath(file), changes);
}

QByteArray LoadCommandBarLayout()
{
    const std::optional<QString> layout
        = ReadProfileValue(QLatin1String(kCommandBarsSection), QLatin1String(kCommandBarsKey));
    return layout ? QByteArray::fromBase64(layout->toLatin1()) : QByteArray();
}

void SaveCommandBarLayout(const QByteArray& layout)
{
    WriteProfileValues({ { QLatin1String(kCommandBarsSection), QLatin1String(kCommandBarsKey),
        QString::fromLatin1(layout.toBase64()) } });
}

QList<QByteArray> LoadRecentFileNames()
{
    QList<QByteArray> names;
    for (int i = 0; i < kMostRecentFiles; ++i) {
        const std::optional<QString> name = ReadProfileValue(QLatin1String(kRecentSection), RecentKey(i));
        if (!name)
            break;
        if (!name->isEmpty())
            names << QByteArray::fromPercentEncoding(name->toLatin1());
    }
    return names;
}

void SaveRecentFileNames(const QList<QByteArray>& names)
{
    WriteProfileValues(RecentValues(names));
}

QStringList TakeOverEarlierProfile()
{
    QStringList notes;
    const QString profile = ProfileFilePath();
    if (profile.isEmpty())
        return notes;
    if (const QString why = WhyNotRead(profile, platform::IniFile::kMaxFileBytes); !why.isEmpty())
        notes << QStringLiteral("Profile file \"%1\" not read: %2").arg(DisplayFileName(profile), why);
    // Anything at the profile's name, read or not: the earlier files have
    // been taken over before, or the user keeps something else there.
    struct stat there = {};
    if (::lstat(platform::FindHeldFile(EncodeFileName(profile).toStdString()).name.c_str(), &there) == 0)
        return notes;

    const QDir config(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
    const QString maker = QLatin1String(kMaker);
    std::vector<EarlierProfile> earlier;
    for (const QString& path :
        { config.filePath(maker + QLatin1Char('/') + QLatin1String(kProgram) + QStringLiteral(".conf")),
            config.filePath(maker + QStringLiteral(".conf")) }) {
        QString why;
        const std::optional<QByteArray> bytes = ReadEarlierFile(path, why);
        if (!why.isEmpty())
            notes << QStringLiteral("Profile file \"%1\" not read: %2").arg(DisplayFileName(path), why);
        if (!bytes)
            continue;
        if (std::optional<EarlierProfile> parsed = ParseEarlierFile(*bytes))
            earlier.push_back(std::move(*parsed));
        else
            notes << QStringLiteral("Profile file \"%1\" not taken over: no private copy of it can be made")
                         .arg(DisplayFileName(path));
    }
    if (earlier.empty())
        return notes;

    QList<ProfileValue> values;
    for (const char* key : { "WPShowCmd", "WPNormT", "WPNormL", "WPNormB", "WPNormR" }) {
        const QVariant value = EarlierValue(earlier, QStringLiteral("5.0/") + QLatin1String(key));
        if (value.isValid())
            values.append({ QStringLiteral("5.0"), QLatin1String(key), QString::number(value.toInt()) });
    }
    const QVariant layout = EarlierValue(earlier, QLatin1String(kCommandBarsSection));
    if (layout.isValid())
        values.append({ QLatin1String(kCommandBarsSection), QLatin1String(kCommandBarsKey),
            QString::fromLatin1(layout.toByteArray().toBase64()) });
    for (const EarlierProfile& file : earlier) {
        const QList<QByteArray> names = EarlierRecentNames(*file.values);
        if (!names.isEmpty()) {
            values << RecentValues(names.mid(0, kMostRecentFiles));
            break;
        }
    }
    if (!values.isEmpty() && !WriteProfileValues(values))
        notes << QStringLiteral("Profile file \"%1\" not written: the earlier profile is not taken over")
                     .arg(DisplayFileName(profile));
    return notes;
}

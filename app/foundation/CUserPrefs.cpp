/*
 * Keeps the user's preferences in memory maps keyed by numeric id and mirrors them in "Prefs.ini"
 * in the program's data folder. Init must run first: it settles the folders and file names,
 * registers and reads every defined preference, then builds the print settings from the values
 * just read. Each setter changes memory first and then hands the text to WriteKey, which queues it
 * in m_pending. The queue is written at once, or when the outermost BeginChange/EndChange pair
 * closes. A read or write failure is logged and shown only once per run, and the values in memory
 * stay in force.
 */
#include "foundation/CUserPrefs.h"

#include "foundation/AppFolders.h"
#include "foundation/DimensionFormatPrefs.h"
#include "foundation/FileNames.h"
#include "foundation/PrefsTable.h"
#include "foundation/ProgramProfile.h"
#include "foundation/RegularFileReader.h"
#include "foundation/SessionLog.h"
#include "foundation/WaitCursor.h"

#include <platform/IniFile.h>

#include <QCoreApplication>

#include <QCursor>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <utility>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

// The character limit passed to each read of a text value, and the longest text
// WhyTextCannotBeKept lets SetString store.
constexpr int TextLimit = 255;

// Ids of the preferences this file reads and writes itself. Their sections and keys come from
// GetPrefDefinitions through RegisterAll, so an id without a definition is kept in memory only.
enum PrintPrefId {
    LayoutsPageConfig = 3087,
    LayoutWithTakeOff = 2033,
    MruDevice = 1016,
    Driver = 1017,
    Port = 1018,
    PaperSize = 3045,
    Bin = 3046,
    DuplexMode = 3048,
    MarginTop = 3030,
    MarginLeft = 3031,
    MarginBottom = 3032,
    MarginRight = 3033,
    Orientation = 3034,
    IgnorePrefs = 2114,
    IgnorePrefsAlways = 2115,
    DimensionsStyle = 3016,
};

// Empty until SetPrefsMessageHook sets it; callers test it before calling.
PrefsMessageHook& MessageHook()
{
    static PrefsMessageHook hook;
    return hook;
}

// Empty until SetDefaultMaterialsInstaller sets it; LoadUserPrefs tests it before calling.
DefaultMaterialsInstaller& Installer()
{
    static DefaultMaterialsInstaller installer;
    return installer;
}

// Encodes with Qt's file-name encoding, so the INI code and std::filesystem get the same bytes Qt
// would use for the same path.
std::filesystem::path FsPath(const QString& path)
{
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

// Preference definitions hold UTF-8 text; the INI calls take UTF-16.
std::u16string U16(const char* text)
{
    return QString::fromUtf8(text).toStdU16String();
}

// Reals are written with six decimals in the C locale, whatever the user's locale.
QString FormatReal(double value)
{
    // For example, 2.5 is written as "2.500000".
    return QString::number(value, 'f', 6);
}

// The leading number of the text, 0.0 when there is none (as the runtime's
// text-to-double conversion of the original file format does).
double ParseReal(const QString& text)
{
    // Blanks are trimmed and one leading '+' is skipped, because from_chars does not accept it.
    // For example, " +1.5mm" gives 1.5 (parsing stops at 'm'), "abc" gives 0.0, and "nan" or an
    // out-of-range number gives 0.0.
    const std::string utf8 = text.trimmed().toStdString();
    const char* first = utf8.data();
    const char* last = first + utf8.size();
    if (first != last && *first == '+')
        ++first;
    double value = 0.0;
    const auto result = std::from_chars(first, last, value);
    if (result.ec != std::errc() || std::isnan(value))
        return 0.0;
    return value;
}

// Uses find rather than operator[], so the const getters never add an entry for an unknown id.
template <class Map, class Value> Value Lookup(const Map& map, int id, Value fallback)
{
    const auto it = map.find(id);
    return it == map.end() ? fallback : it->second;
}

} // namespace

CUserPrefs::CUserPrefs() = default;

// Order matters: LoadUserPrefs needs m_prefsFile from ComputeFolders, and LoadPrintSettings reads
// values that LoadUserPrefs has just filled in.
void CUserPrefs::Init(const QString& appDataFolder, const QString& documentsFolder)
{
    ComputeFolders(appDataFolder, documentsFolder);
    LoadUserPrefs();
    LoadPrintSettings();
}

// With no folder given, the program data folder's "KWL Solo" subfolder is used. The grid-state and
// data-folder paths are set here from the computed folder rather than read from the file.
void CUserPrefs::ComputeFolders(const QString& appDataFolder, const QString& documentsFolder)
{
    QString base = appDataFolder;
    if (base.isEmpty())
        base = GetProgramDataFolder(QStringLiteral("KWL Solo"));
    QDir().mkpath(base);
    m_appDataFolder = FolderWithSlash(base);
    // The window's placement and the recent projects are kept beside the
    // preferences, in the folder judged for them.
    SetProfileFolder(m_appDataFolder);
    // The projects, export and backup folders default to it: it must exist
    // before the first save, print or confirmed preference.
    m_documentsFolder = EnsureDocumentsFolder(documentsFolder);

    m_prefsFile = m_appDataFolder + QStringLiteral("Prefs.ini");
    m_gridStateFile = m_appDataFolder + QStringLiteral("GridStat.KWG");

    const QString folders = QStringLiteral("Folder Locations");
    m_texts[PrefPathId::GridStatPath] = m_gridStateFile;
    m_sections[PrefPathId::GridStatPath] = folders;
    m_keys[PrefPathId::GridStatPath] = QStringLiteral("GridStat Path");
    m_texts[PrefPathId::AppDataPath] = m_appDataFolder;
    m_sections[PrefPathId::AppDataPath] = folders;
    m_keys[PrefPathId::AppDataPath] = QStringLiteral("AppData Path");
}

void CUserPrefs::LoadUserPrefs()
{
    // The wait cursor is shown for the whole load, including the installer and the first write.
    WaitCursor wait;
    // A file that is there but cannot be read (a pipe, a folder, a link that
    // leads nowhere, one far too large) is left as it is: the defaults stand
    // for this run, and the user is told which file and why.
    const QString refusal = WhyNotRead(m_prefsFile, platform::IniFile::kMaxFileBytes);
    const QFileInfo file(m_prefsFile);
    // A new file is one that is absent but not refused. A refused file is not new, so nothing is
    // written over it.
    m_newFile = refusal.isEmpty() && !file.exists() ? 1 : 0;
    // 0 when there is no file to go by; otherwise the file's modification time in milliseconds
    // since the epoch.
    m_fileTime = m_newFile || !refusal.isEmpty() ? 0 : file.lastModified().toMSecsSinceEpoch();
    // Without a file to go by, a new home cannot be told from an old one: the
    // default library goes in wherever none is, as on a first start.
    if ((m_newFile || !refusal.isEmpty()) && Installer())
        Installer()(m_appDataFolder);
    if (!refusal.isEmpty())
        ReportFileProblem(QStringLiteral("cannot be read (%1). The program uses the default preferences, and "
                                         "changes to them are not kept.")
                              .arg(refusal));

    // Fills every defined preference, taking its default wherever the file is absent, refused or
    // lacks the key.
    RegisterAll();

    // The defaults of a new file are one change: one write.
    const PrefsChange change(this);
    // Only the file is changed here; GetFlag(IgnorePrefsAlways) keeps returning the value read.
    if (GetFlag(IgnorePrefs))
        WriteKey(IgnorePrefsAlways, QStringLiteral("1")); // the value in memory stays as read

    // Still inside the change above, so the whole new file is written in one go when it ends.
    if (m_newFile)
        WriteAllValues();
}

void CUserPrefs::RegisterAll()
{
    const auto file = FsPath(m_prefsFile);
    // For each definition, its section and key are recorded first, so that WriteKey can place the
    // value later, and then the typed value is read.
    for (const PrefDefinition& d : GetPrefDefinitions()) {
        const std::u16string section = U16(d.section);
        const std::u16string key = U16(d.key);
        m_sections[d.id] = QString::fromStdU16String(section);
        m_keys[d.id] = QString::fromStdU16String(key);
        switch (d.type) {
        case PrefType::Text: {
            // A folder default follows the folders computed for this run rather than a fixed text.
            QString fallback = QString::fromUtf8(d.text);
            if (d.textDefault == PrefTextDefault::AppDataFolder)
                fallback = m_appDataFolder;
            else if (d.textDefault == PrefTextDefault::DocumentsFolder)
                fallback = m_documentsFolder;
            QString stored = QString::fromStdU16String(
                platform::IniFile::ReadString(file, section, key, fallback.toStdU16String(), TextLimit));
            // Earlier builds stored a drive root as the backup folder's default; it names no
            // folder here, so such a file reads as if the user had never chosen one.
            if (d.textDefault != PrefTextDefault::Literal && stored == QStringLiteral("C:\\"))
                stored = fallback;
            m_texts[d.id] = stored;
            break;
        }
        case PrefType::Flag:
            // Any nonzero stored value reads as 1; for example, 7 becomes 1.
            m_flags[d.id] = platform::IniFile::ReadInt(file, section, key, d.intDefault) != 0 ? 1 : 0;
            break;
        case PrefType::Int:
            m_ints[d.id] = platform::IniFile::ReadInt(file, section, key, d.intDefault);
            break;
        case PrefType::ClampedInt:
            // For example, with limits 1 and 4, a stored 9 reads as 4 and a stored 0 reads as 1.
            m_ints[d.id] = std::clamp(
                platform::IniFile::ReadInt(file, section, key, d.intDefault), d.minimum, d.maximum);
            break;
        case PrefType::Real: {
            const std::u16string text = platform::IniFile::ReadString(
                file, section, key, FormatReal(d.realDefault).toStdU16String(), TextLimit);
            // Text that does not parse reads as 0.0 before clamping, so it lands at the minimum
            // when the minimum is above zero.
            m_reals[d.id]
                = std::clamp(ParseReal(QString::fromStdU16String(text)), d.realMinimum, d.realMaximum);
            break;
        }
        }
    }
}

// Every value goes through WriteKey, so ids without a registered section and key are skipped.
// Inside an open change they only queue.
void CUserPrefs::WriteAllValues()
{
    for (const auto& [id, text] : m_texts)
        WriteKey(id, text);
    for (const auto& [id, flag] : m_flags)
        WriteKey(id, flag ? QStringLiteral("1") : QStringLiteral("0"));
    for (const auto& [id, value] : m_ints)
        WriteKey(id, QString::number(value));
    for (const auto& [id, value] : m_reals)
        WriteKey(id, FormatReal(value));
}

// Changes nest: only the outermost EndChange writes.
void CUserPrefs::BeginChange()
{
    ++m_openChanges;
}

void CUserPrefs::EndChange()
{
    // The check on m_openChanges makes an EndChange without a matching BeginChange do nothing.
    if (m_openChanges > 0 && --m_openChanges == 0)
        WritePending();
}

void CUserPrefs::WriteKey(int id, const QString& value)
{
    const auto section = m_sections.find(id);
    const auto key = m_keys.find(id);
    // A value without a registered place lives in memory only.
    if (section == m_sections.end() || key == m_keys.end() || m_prefsFile.isEmpty())
        return;
    const std::u16string sectionText = section->second.toStdU16String();
    const std::u16string keyText = key->second.toStdU16String();
    // One entry per section and key: a later value replaces the queued one. For example,
    // SetInt(PaperSize, 9) then SetInt(PaperSize, 5) inside one change writes a single "5".
    const auto same
        = std::find_if(m_pending.begin(), m_pending.end(), [&](const platform::IniFile::KeyChange& change) {
              return change.section == sectionText && change.key == keyText;
          });
    if (same != m_pending.end())
        same->value = value.toStdU16String();
    else
        m_pending.push_back({ sectionText, keyText, value.toStdU16String() });
    // Outside a change, each value is written as soon as it is set.
    if (m_openChanges == 0)
        WritePending();
}

void CUserPrefs::WritePending()
{
    if (m_pending.empty())
        return;
    // The queue is emptied before writing, so values that fail to write are not retried. They stay
    // in force in memory.
    const std::vector<platform::IniFile::KeyChange> changes = std::exchange(m_pending, {});
    if (platform::IniFile::WriteStrings(FsPath(m_prefsFile), changes))
        return;
    const QString folder = DisplayFileName(QFileInfo(m_prefsFile).path());
    // When FolderTurnNotHad reports the folder as held, the user is told what to close.
    if (platform::IniFile::FolderTurnNotHad(FsPath(m_prefsFile)))
        ReportFileProblem(QStringLiteral("cannot be written: another process holds its folder \"%1\" locked. "
                                         "The preferences of this session are used until the program ends, "
                                         "but not kept. Close the program that holds the folder (or wait "
                                         "until its network share answers again), then start Kerfwell Plus "
                                         "Solo again.")
                              .arg(folder));
    else
        ReportFileProblem(QStringLiteral("cannot be written. Changes to the preferences are not kept."));
}

// Const but still records the report, so that even const callers report only once.
void CUserPrefs::ReportFileProblem(const QString& what) const
{
    // Once a run: every later change would fail alike.
    if (m_fileProblemReported)
        return;
    m_fileProblemReported = true;
    const QString message
        = QStringLiteral("The preferences file \"%1\" %2").arg(DisplayFileName(m_prefsFile), what);
    SessionLog::Instance().Write(SessionLog::Warning, message);
    ShowPrefsMessage(message);
}

QString CUserPrefs::GetString(int id) const
{
    return Lookup(m_texts, id, QString());
}

bool CUserPrefs::GetFlag(int id) const
{
    // Compares with 1, so a missing id reads as false.
    return Lookup(m_flags, id, 0) == 1;
}

int CUserPrefs::GetInt(int id) const
{
    return Lookup(m_ints, id, 0);
}

double CUserPrefs::GetReal(int id) const
{
    return Lookup(m_reals, id, 0.0);
}

// Returns an empty text when the value can be kept. The checks run in order and the first reason
// found is returned: for example, "'a b'" passes the line, length and blank checks and is refused
// for its quotes. A single "'" is kept, since the quote check needs at least two characters.
QString CUserPrefs::WhyTextCannotBeKept(const QString& text)
{
    if (text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n')))
        return QStringLiteral("The text must stay on one line.");
    if (text.size() > TextLimit)
        return QStringLiteral("The text is longer than %1 characters.").arg(TextLimit);
    const auto isBlank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    if (!text.isEmpty() && (isBlank(text.front()) || isBlank(text.back())))
        return QStringLiteral("The text must not begin or end with a blank.");
    if (text.size() >= 2 && (text.front() == QLatin1Char('"') || text.front() == QLatin1Char('\''))
        && text.back() == text.front())
        return QStringLiteral("The text must not be enclosed in quotes.");
    return {};
}

void CUserPrefs::SetString(int id, const QString& value)
{
    // The next start would read another value (or another key) back: keep
    // the one in force, and say why.
    if (const QString reason = WhyTextCannotBeKept(value); !reason.isEmpty()) {
        // The key name is used when the id has one, otherwise the id number.
        const QString message = QStringLiteral("The setting \"%1\" was not changed. %2")
                                    .arg(m_keys.count(id) ? m_keys.at(id) : QString::number(id), reason);
        SessionLog::Instance().Write(SessionLog::Warning, message);
        ShowPrefsMessage(message);
        return;
    }
    const auto it = m_texts.find(id);
    // An unchanged value queues no write.
    if (it != m_texts.end() && it->second == value)
        return;
    m_texts[id] = value;
    WriteKey(id, value);
}

void CUserPrefs::SetFlag(int id, bool value)
{
    // Flags are stored as 0 or 1, matching what RegisterAll reads back.
    const std::int32_t stored = value ? 1 : 0;
    const auto it = m_flags.find(id);
    if (it != m_flags.end() && it->second == stored)
        return;
    m_flags[id] = stored;
    WriteKey(id, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void CUserPrefs::SetInt(int id, int value)
{
    const auto it = m_ints.find(id);
    if (it != m_ints.end() && it->second == value)
        return;
    m_ints[id] = value;
    WriteKey(id, QString::number(value));
}

void CUserPrefs::SetReal(int id, double value)
{
    const auto it = m_reals.find(id);
    // Exact comparison: any change of the stored value is written.
    if (it != m_reals.end() && std::memcmp(&it->second, &value, sizeof value) == 0)
        return;
    m_reals[id] = value;
    WriteKey(id, FormatReal(value));
}

void CUserPrefs::ToggleFlag(int id)
{
    // A flag that was never set reads as false, so the first toggle stores 1.
    SetFlag(id, !GetFlag(id));
}

void CUserPrefs::LoadPrintSettings()
{
    PrintSettings settings;
    PageSetup page;
    settings.diagramsPerPage = GetInt(LayoutsPageConfig);
    settings.takeOffOnLayoutPage = GetFlag(LayoutWithTakeOff) ? 1 : 0;
    page.device = GetString(MruDevice);
    page.driver = GetString(Driver);
    page.port = GetString(Port);
    // These values are cut to 16 bits: a stored 70000 becomes 4464.
    page.paperSize = static_cast<std::uint16_t>(GetInt(PaperSize));
    page.paperBin = static_cast<std::uint16_t>(GetInt(Bin));
    page.duplex = static_cast<std::uint16_t>(GetInt(DuplexMode));
    page.topMargin = GetInt(MarginTop);
    page.leftMargin = GetInt(MarginLeft);
    page.bottomMargin = GetInt(MarginBottom);
    page.rightMargin = GetInt(MarginRight);
    page.orientation = GetInt(Orientation);
    settings.SetPrinterPageSetup(page);
    m_printSettings = settings;
}

void CUserPrefs::SetPrintSettings(const PrintSettings& settings)
{
    // All the keys below are written together when this change ends.
    const PrefsChange change(this);
    const PageSetup& page = settings.GetPrinterPageSetup();
    SetInt(LayoutsPageConfig, settings.diagramsPerPage);
    SetFlag(LayoutWithTakeOff, settings.takeOffOnLayoutPage == 1);
    SetString(MruDevice, page.device);
    SetString(Port, page.port);
    SetString(Driver, page.driver);
    SetInt(PaperSize, page.paperSize);
    SetInt(Bin, page.paperBin);
    SetInt(DuplexMode, page.duplex);
    SetInt(MarginTop, page.topMargin);
    SetInt(MarginLeft, page.leftMargin);
    SetInt(MarginBottom, page.bottomMargin);
    SetInt(MarginRight, page.rightMargin);
    SetInt(Orientation, page.orientation);
    m_printSettings = settings;
}

void CUserPrefs::ResetPageSetup()
{
    PrintSettings settings = m_printSettings;
    // Only the alternate page setup is reset; the printer's page setup is saved as it stands.
    settings.SetAlternatePageSetup(PageSetup());
    SetPrintSettings(settings);
}

bool CUserPrefs::IsMetricDimensions() const
{
    const int style = GetInt(DimensionsStyle);
    return style == 4 || style == 5;
}

bool CUserPrefs::DeletePrefsFile()
{
    std::error_code ignored;
    // A missing file or a failed removal is ignored; the result is true either way.
    std::filesystem::remove(FsPath(m_prefsFile), ignored);
    return true;
}

void CreateUserPrefs()
{
    SetUserPrefs(new CUserPrefs());
}

CUserPrefs* GetCUserPrefs()
{
    // Null when the registered preferences object is not a CUserPrefs; InitUserPrefs then does
    // nothing.
    return dynamic_cast<CUserPrefs*>(GetUserPrefs());
}

void InitUserPrefs()
{
    CUserPrefs* prefs = GetCUserPrefs();
    if (!prefs)
        return;
    prefs->Init();
    // Dimension formats are applied from the values just loaded, so this must follow Init.
    ApplyDimensionFormats(*prefs);
}

void SetDefaultMaterialsInstaller(DefaultMaterialsInstaller installer)
{
    Installer() = std::move(installer);
}

PrefsMessageHook SetPrefsMessageHook(PrefsMessageHook hook)
{
    // Returns the previous hook, so the caller can put it back later.
    return std::exchange(MessageHook(), std::move(hook));
}

void ShowPrefsMessage(const QString& message)
{
    // Without a hook the message is not shown; the callers in this file have already written it to
    // the session log.
    if (MessageHook())
        MessageHook()(message);
}

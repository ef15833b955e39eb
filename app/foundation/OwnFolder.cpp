#include "foundation/OwnFolder.h"

#include "foundation/FileNames.h"

#include <platform/HeldFolder.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
namespace {

// Whether the group is the user's private one: the user's own primary group,
// named after the user, with no one else listed in it (the convention the
// system's umask follows when it leaves group write on for new files).
bool IsOwnPrivateGroup(gid_t group)
{
    std::vector<char> buffer(16384);
    passwd user = {};
    passwd* foundUser = nullptr;
    if (::getpwuid_r(::geteuid(), &user, buffer.data(), buffer.size(), &foundUser) != 0 || !foundUser
        || user.pw_gid != group)
        return false;
    std::vector<char> groupBuffer(16384);
    struct group entry = {};
    struct group* foundGroup = nullptr;
    if (::getgrgid_r(group, &entry, groupBuffer.data(), groupBuffer.size(), &foundGroup) != 0 || !foundGroup
        || std::strcmp(entry.gr_name, user.pw_name) != 0)
        return false;
    for (char** member = entry.gr_mem; member && *member; ++member)
        if (std::strcmp(*member, user.pw_name) != 0)
            return false;
    return true;
}

QString Mode(mode_t mode)
{
    return QStringLiteral("%1").arg(mode & 07777, 4, 8, QLatin1Char('0'));
}

QString ErrorText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// The folder, open, with what it is; why it cannot be the user's own when
// already that much tells. Whatever is judged later is judged on what was
// opened, never on a name that may stand for something else by then.
class OpenedFolder
{
public:
    OpenedFolder(const QString& folder, FolderLinks links)
    {
        const QByteArray path = EncodeFileName(folder);
        struct stat name = {};
        if (::lstat(path.constData(), &name) != 0) {
            m_why = ErrorText(errno);
            return;
        }
        int follow = O_NOFOLLOW;
        if (S_ISLNK(name.st_mode)) {
            if (links == FolderLinks::Refuse) {
                m_why = QStringLiteral("it is a symbolic link");
                return;
            }
            // Another user's link leads where they choose, and they may change it.
            if (name.st_uid != ::geteuid()) {
                m_why = QStringLiteral("it is a symbolic link of user %1").arg(name.st_uid);
                return;
            }
            follow = 0;
        }
        m_fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | follow);
        if (m_fd < 0)
            m_why = errno == ENOTDIR ? QStringLiteral("it is not a folder") : ErrorText(errno);
        else if (::fstat(m_fd, &m_info) != 0)
            m_why = ErrorText(errno);
        else if (m_info.st_uid != ::geteuid())
            m_why = QStringLiteral("it belongs to user %1").arg(m_info.st_uid);
    }
    OpenedFolder(const OpenedFolder&) = delete;
    OpenedFolder& operator=(const OpenedFolder&) = delete;
    ~OpenedFolder()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }

    int Fd() const { return m_fd; }
    const struct stat& Info() const { return m_info; }
    const QString& Why() const { return m_why; }

private:
    int m_fd = -1;
    struct stat m_info = {};
    QString m_why;
};

// The folder's access list as the system hands it out: a 32-bit version,
// then entries of a 16-bit tag, 16-bit permissions and a 32-bit id, all
// little-endian. Read here rather than through a library of its own: only
// who may write matters.
constexpr char kAccessListName[] = "system.posix_acl_access";
// What each file or folder made in the folder starts with.
constexpr char kDefaultListName[] = "system.posix_acl_default";
constexpr std::uint32_t kAccessListVersion = 2;
constexpr std::size_t kAccessListHeader = 4;
constexpr std::size_t kAccessListEntry = 8;
enum AccessTag : std::uint16_t {
    OwningUser = 0x01,
    NamedUser = 0x02,
    OwningGroup = 0x04,
    NamedGroup = 0x08,
    Mask = 0x10,
    Everyone = 0x20
};
constexpr std::uint16_t kWrite = 0x02;

struct AccessEntry
{
    std::uint16_t tag = 0;
    std::uint16_t permissions = 0;
    std::uint32_t id = 0;
};

std::uint32_t LittleEndian(const unsigned char* bytes, int count)
{
    std::uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = (value << 8) | bytes[i];
    return value;
}

// The entries of one of the folder's access lists, none when it has none
// (or its file system keeps none: then the mode tells everything). Why it
// cannot be read otherwise.
QString ReadAccessList(int folder, const char* list, std::vector<AccessEntry>& entries)
{
    std::vector<unsigned char> bytes(kAccessListHeader + 32 * kAccessListEntry);
    ssize_t size = ::fgetxattr(folder, list, bytes.data(), bytes.size());
    if (size < 0 && errno == ERANGE) {
        size = ::fgetxattr(folder, list, nullptr, 0);
        if (size > 0) {
            bytes.resize(static_cast<std::size_t>(size));
            size = ::fgetxattr(folder, list, bytes.data(), bytes.size());
        }
    }
    if (size < 0)
        return errno == ENODATA || errno == ENOTSUP ? QString() : ErrorText(errno);
    const auto length = static_cast<std::size_t>(size);
    if (length < kAccessListHeader || (length - kAccessListHeader) % kAccessListEntry != 0
        || LittleEndian(bytes.data(), 4) != kAccessListVersion)
        return QStringLiteral("it is in a form not known here");
    for (std::size_t at = kAccessListHeader; at < length; at += kAccessListEntry)
        entries.push_back({ static_cast<std::uint16_t>(LittleEndian(&bytes[at], 2)),
            static_cast<std::uint16_t>(LittleEndian(&bytes[at + 2], 2)), LittleEndian(&bytes[at + 4], 4) });
    return {};
}

// Who else may make or remove names in the folder, by its mode and its
// access list; nothing when no one. Whether closing the mode to the group's
// and everyone's writing takes that right from all of them: it does when
// only the mode gives it (with an access list, the group's bits of the mode
// are its mask, which bounds every entry but the owner's and everyone's).
struct OtherWriters
{
    QString why;
    bool byModeAlone = false;
};

// The first entry of the list, bounded by its mask, that lets another user
// or a group of others write, told as the words after "lets"; empty when
// none does.
QString OtherWriterIn(const std::vector<AccessEntry>& entries)
{
    const bool maskWrites = std::none_of(entries.begin(), entries.end(),
        [](const AccessEntry& entry) { return entry.tag == Mask && (entry.permissions & kWrite) == 0; });
    for (const AccessEntry& entry : entries) {
        if ((entry.permissions & kWrite) == 0 || !maskWrites)
            continue;
        if (entry.tag == NamedUser && entry.id != ::geteuid())
            return QStringLiteral("user %1").arg(entry.id);
        if (entry.tag == NamedGroup && !IsOwnPrivateGroup(entry.id))
            return QStringLiteral("group %1").arg(entry.id);
    }
    return {};
}

OtherWriters WhoElseMayWrite(int folder, const struct stat& info)
{
    std::vector<AccessEntry> entries;
    const QString unreadable = ReadAccessList(folder, kAccessListName, entries);
    if (!unreadable.isEmpty())
        return { QStringLiteral("its access list cannot be read (%1)").arg(unreadable) };
    // What the default list gives another user, every file made in the
    // folder gives them: they could write in the program's files, the
    // session log first.
    std::vector<AccessEntry> defaults;
    if (const QString why = ReadAccessList(folder, kDefaultListName, defaults); !why.isEmpty())
        return { QStringLiteral("its default access list cannot be read (%1)").arg(why) };
    if (const QString who = OtherWriterIn(defaults); !who.isEmpty())
        return { QStringLiteral("its default access list lets %1 write in what is made in it").arg(who) };
    bool maskWrites = true;
    bool owningGroupWrites = (info.st_mode & S_IWGRP) != 0;
    for (const AccessEntry& entry : entries) {
        if (entry.tag == Mask)
            maskWrites = (entry.permissions & kWrite) != 0;
        else if (entry.tag == OwningGroup)
            owningGroupWrites = (entry.permissions & kWrite) != 0;
    }
    // Entries for other users and groups are given on purpose, not left by
    // a umask: they are not taken away here, the user is told.
    if (const QString who = OtherWriterIn(entries); !who.isEmpty())
        return { QStringLiteral("its access list lets %1 write in it").arg(who) };
    if ((info.st_mode & S_IWOTH) != 0 || (owningGroupWrites && maskWrites && !IsOwnPrivateGroup(info.st_gid)))
        return { QStringLiteral("others may write in it (mode %1)").arg(Mode(info.st_mode)), true };
    return {};
}

// The first name in the folder that is not the user's own, told as whose it
// is; empty when every name is. A name is the user's own when the user made
// it (owns it): a link of the user's leads where the user chose, whatever
// it leads to; one of another user's, or any file of theirs, may lead the
// program's writes and reads wherever they like. Only the folder's own
// names count, where the program keeps its files; a subfolder of the
// user's own is the user's like any other name.
QString NameOfAnotherUser(int folder)
{
    const int listing = ::fcntl(folder, F_DUPFD_CLOEXEC, 0);
    DIR* names = listing >= 0 ? ::fdopendir(listing) : nullptr;
    if (!names) {
        const QString why = QStringLiteral("its names cannot be read (%1)").arg(ErrorText(errno));
        if (listing >= 0)
            ::close(listing);
        return why;
    }
    ::rewinddir(names);
    QString found;
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(names);
        if (!entry) {
            if (errno != 0)
                found = QStringLiteral("its names cannot be read (%1)").arg(ErrorText(errno));
            break;
        }
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        struct stat info = {};
        // One gone meanwhile is not there to lead anywhere.
        if (::fstatat(folder, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 || info.st_uid == ::geteuid())
            continue;
        found = QStringLiteral("\"%1\" in it is user %2's")
                    .arg(DisplayFileName(DecodeFileName(entry->d_name)))
                    .arg(info.st_uid);
        break;
    }
    ::closedir(names);
    return found;
}

} // namespace

QString ShellQuotedFolder(const QString& folder)
{
    QString quoted = DisplayFileName(folder);
    quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

QString WhyNotOwnFolder(const QString& folder, FolderLinks links, OthersIn others)
{
    const OpenedFolder opened(folder, links);
    if (!opened.Why().isEmpty())
        return opened.Why();
    if (others == OthersIn::MayNotEnter) {
        // With an access list, the group's bits are its mask: none there
        // leaves no named entry any right either.
        const mode_t mode = opened.Info().st_mode;
        if ((mode & (S_IRWXG | S_IRWXO)) != 0)
            return QStringLiteral("others may enter it (mode %1)").arg(Mode(mode));
        return {};
    }
    return WhoElseMayWrite(opened.Fd(), opened.Info()).why;
}

OwnDataFolder TakeOwnDataFolder(const QString& folder)
{
    const auto refused = [](const QString& why, const QString& remedy) {
        return OwnDataFolder { why, remedy, {} };
    };
    const OpenedFolder opened(folder, FolderLinks::Follow);
    if (!opened.Why().isEmpty())
        return refused(opened.Why(),
            QStringLiteral("remove it (its owner or the administrator can) and start the program again"));
    const QString quoted = ShellQuotedFolder(folder);
    OwnDataFolder taken;
    const OtherWriters writers = WhoElseMayWrite(opened.Fd(), opened.Info());
    if (!writers.why.isEmpty()) {
        if (!writers.byModeAlone)
            return refused(writers.why,
                QStringLiteral("take the others' write access away (setfacl -b %1) and start the program again")
                    .arg(quoted));
        const mode_t before = opened.Info().st_mode & 07777;
        const mode_t after = before & ~mode_t(S_IRWXG | S_IRWXO);
        // Closed first, through what was opened, and only then looked in:
        // once closed, no one else can put a name there that the look would
        // miss. A file system that keeps no modes (FAT, mounted with a
        // umask that lets others write) refuses the change or drops it
        // silently: there no chmod can ever close it.
        struct stat now = {};
        if (::fchmod(opened.Fd(), after) != 0 && errno != EPERM)
            return refused(
                QStringLiteral("%1, and it cannot be closed to them (%2)").arg(writers.why, ErrorText(errno)),
                QStringLiteral("close it to them (chmod go-w %1) and start the program again").arg(quoted));
        if (::fstat(opened.Fd(), &now) != 0 || (now.st_mode & 07777) != after)
            return refused(
                QStringLiteral("%1, and its file system keeps no changes of mode").arg(writers.why),
                QStringLiteral(
                    "keep the program's files on a file system that keeps permissions (point XDG_DATA_HOME "
                    "at a folder there), or have this one mounted so that only you may write in it (for a "
                    "FAT file system, with the options uid=%1 and umask=077)")
                    .arg(::geteuid()));
        if (const QString theirs = NameOfAnotherUser(opened.Fd()); !theirs.isEmpty()) {
            // Left as it was: closed, it would pass for the user's own at
            // the next start with their names still in it.
            ::fchmod(opened.Fd(), before);
            return refused(QStringLiteral("%1, and %2").arg(writers.why, theirs),
                QStringLiteral("remove what others put in it (or the folder itself), close it to them (chmod "
                               "go-w %1) and start the program again")
                    .arg(quoted));
        }
        taken.closed
            = QStringLiteral("The program's folder \"%1\" let others write in it (mode %2); as everything in it "
                             "is the user's own, it is closed to them (mode %3) and used.")
                  .arg(DisplayFileName(folder), Mode(before), Mode(after));
    } else if (const QString theirs = NameOfAnotherUser(opened.Fd()); !theirs.isEmpty()) {
        // Closed now, but what another user put there before (or the
        // administrator did) leads the program's writes where they chose.
        return refused(theirs,
            QStringLiteral("remove what others put in %1 (or the folder itself) and start the program again")
                .arg(quoted));
    }
    // The user's alone: no one else may list it, nor open it to lock it
    // (the preferences' writers take turns by a lock on their folder, so
    // another user's lock would keep every write out for the run). A file
    // system that keeps no modes keeps this one as it was: no one else may
    // write in it, which is what counts above.
    if (struct stat now = {}; ::fstat(opened.Fd(), &now) == 0 && (now.st_mode & (S_IRWXG | S_IRWXO)) != 0)
        ::fchmod(opened.Fd(), now.st_mode & 07777 & ~mode_t(S_IRWXG | S_IRWXO));
    // Every file is written through what was judged here, never by the
    // folder's name again: that may lead elsewhere by then.
    if (!platform::HoldFolder(EncodeFileName(folder).toStdString(), opened.Fd()))
        return refused(QStringLiteral("it cannot be held open (%1)").arg(ErrorText(errno)),
            QStringLiteral("close other programs and start the program again"));
    return taken;
}

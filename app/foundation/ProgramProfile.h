#pragma once
// The program's profile: the main window's placement, the command bars'
// layout and the recently used projects. It is the file "Profile.ini"
// beside "Prefs.ini" in the program's data folder, and is written as that
// file is: through the folder judged the user's own at the start, never
// through a link another user put there, and never read through one.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The folder it is kept in, ending in "/": the preferences' folder, set
// when the preferences find it (the name judged at the start, not asked
// again: a folder put at that name later is not the one judged). Until
// then, and with an empty folder, nothing is kept.
void SetProfileFolder(const QString& folder);
// The file's name; empty when there is no folder to keep it in.
QString ProfileFilePath();

// One value of a section; none when the file, the section or the key is
// missing (or the file cannot be read).
std::optional<QString> ReadProfileValue(const QString& section, const QString& key);

// Values set (or, without a value, removed) in one write of the file: a
// later start finds all of them or none. False when the file cannot be
// written (the values of this run stay where they are).
struct ProfileValue
{
    QString section;
    QString key;
    std::optional<QString> value;
};
bool WriteProfileValues(const QList<ProfileValue>& values);

// The command bars' layout as the main window saved it; empty when none.
QByteArray LoadCommandBarLayout();
void SaveCommandBarLayout(const QByteArray& layout);

// The recently used projects, newest first, as their names' bytes.
QList<QByteArray> LoadRecentFileNames();
void SaveRecentFileNames(const QList<QByteArray>& names);

// Earlier versions kept the profile in "<config home>/Marrowby Design/
// Kerfwell Plus Solo.conf" (with its maker's file beside that folder as a
// fallback), written by name in a folder never judged. While the data
// folder holds no profile yet, what those files hold is taken over into it
// once; they are only read, and only when each is a regular file of the
// user's own of a profile's size. Answers the session log's notes: each
// file not read, and why.
QStringList TakeOverEarlierProfile();

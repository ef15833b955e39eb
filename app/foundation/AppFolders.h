#pragma once

#include <QString>
#include <QStringList>

// The per-user data folder with subfolder below it (both created when
// missing), ending in "/". False, with path unchanged, when the system gives
// no such folder. A subfolder that is not the user's own (another user owns
// it, or may write in it) is not used: its files may be links of theirs to
// the user's own files, which the program would read and overwrite. One of
// the user's own that only its mode opens to others is closed to them and
// used, when everything in it is the user's own. A folder of the user's
// own for this run alone stands in for a refused one, so that the program
// runs on its defaults and keeps nothing; false when none can be made.
bool GetAppDataFolder(const QString& subfolder, QString& path);
// Where the program keeps the user's files: the data folder's subfolder,
// or, when the system gives no data folder, the program's own folder, taken
// as the data folder is (a stand-in when it is not the user's own); ends in
// "/". Empty when neither, nor a stand-in, can be had.
QString GetProgramDataFolder(const QString& subfolder);
// What the user is to be told of each folder refused so far, each once:
// taken, they are not given again.
QStringList TakeRefusedAppDataFolders();
// For the session log: each folder closed to others for use so far, once.
QStringList TakeClosedAppDataFolders();
// Creates each folder of relative (split at "/") below base in turn, when
// base/relative does not exist yet, closed to writing by others; stops at
// the first failure.
void EnsureFolderPath(const QString& base, const QString& relative);
// The folder with one trailing "/", so that file names can be appended;
// separators doubled anywhere in it are made single.
QString FolderWithSlash(const QString& folder);
// The folder of the running program, ending in "/".
QString GetProgramFolder();
// The user's documents folder, ending in "/": the folder given, or when none
// is given the one the desktop reports; created when missing. When it cannot
// be created, the home folder: a first save or print must find a folder.
QString EnsureDocumentsFolder(const QString& folder = QString());
// Where a file dialog or folder browser starts: the folder when it exists
// (a stored one may have been removed since), else the user's documents
// folder; never the working folder, which means nothing to a program started
// from the desktop. Ends in "/".
QString DialogStartFolder(const QString& folder);

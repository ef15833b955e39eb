#pragma once
// Every file the program writes, with the folder it lies in and how that
// folder is taken. A file added to the program is added here, and to the
// table of the test that writes each of them (app/shell/tests/
// DataFolderWritesTest.cpp), which fails for a file here that it does not
// write.
//
// The rule for the folders the program keeps the user's files in: the
// folder is judged the user's own at the start (the user owns it, no one
// else may write in it, every name in it is the user's) and held open for
// the run; every file in it is read and written through that handle, never
// through a link another user made; a folder that is refused, or that
// could not be made, is not used at all (not even by its name later): a
// folder of the user's own stands in for it for the run, and the user is
// told once why and how to mend it. Files are replaced whole (a temporary
// beside them, renamed over them), the session log excepted, which grows.

#include <cstddef>

enum class ProgramFileFolder {
    // "<data home>/KWL Solo/" (or its stand-in): judged and held at the start.
    Data,
    // "<data home>/Kerfwell Plus/": judged and held like the data folder.
    SharedSettings,
    // The "Raw Materials" folder of the preferences: the data folder unless
    // the user chose another, which is then the user's chosen place.
    Library,
    // The session's runtime folder, or "kwlsolo-<uid>" in the temporary
    // folder: judged so that no one else may so much as enter it, so that
    // no name can be put there; the lock and the socket are made by name
    // there, and left-overs at their names are removed at the start.
    Runtime,
    // A file the user names in a dialog (a project, an export, a print to
    // a file): replaced whole like the others; a link at its name is
    // followed only when the user made it, or the owner of its folder (who
    // may replace the file anyway).
    ChosenByTheUser,
};

struct ProgramFile
{
    const char* name;
    ProgramFileFolder folder;
    const char* what;
};

inline constexpr ProgramFile kProgramFiles[] = {
    { "Prefs.ini", ProgramFileFolder::Data, "the preferences" },
    { "Profile.ini", ProgramFileFolder::Data,
        "the window's placement, the command bars' layout and the recent projects" },
    { "GridStat.KWG", ProgramFileFolder::Data, "the grids' column layouts" },
    { "kwls_session.log", ProgramFileFolder::Data, "the session log" },
    { "SharedMats.ini", ProgramFileFolder::SharedSettings, "the shared-folder settings" },
    { "Matls.KWDE", ProgramFileFolder::Library, "the materials library" },
    { "MatlsBK.KWDE", ProgramFileFolder::Library, "the library as it was before its last store" },
    { "Matls.KWDE.unreadable", ProgramFileFolder::Library,
        "a library file that could not be read, set aside (\".unreadable-2\" and on when taken)" },
    { "KerfwellPlusSoloInstance.lock", ProgramFileFolder::Runtime, "the lock of the one running copy" },
    { "KerfwellPlusSoloInstance.socket", ProgramFileFolder::Runtime,
        "where later starts hand projects over" },
    { "*.kwxe", ProgramFileFolder::ChosenByTheUser, "projects" },
    { "*.csv, *.txt, *.pdf", ProgramFileFolder::ChosenByTheUser, "exports and prints to a file" },
};

#pragma once
// Every file the program writes, with the folder it lies in and how that
// folder is taken. A file added to the program is added here, and to the
// table of the test that writes each of them (app/shell/tests/
// DataFolderWritesTest.cpp), which fails for a file here that it does not
// write; a run of the program under trace (app/shell/journeys/
// ProgramWritesJourneyTest.cpp) fails for a file it writes that is not here.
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
    // The desktop's documents folder ("~/Documents" or as the desktop names
    // it): made when missing, as the place the dialogs start in; nothing is
    // written in it but what the user saves there.
    Documents,
    // The folder the temporary folder holds for the user when a folder of
    // the program's cannot be used: made by the user alone, with a random
    // name, and removed at the run's end.
    Temporary,
    // Beside any file above while it is written: the new contents, renamed
    // over the file once complete, removed when the write fails.
    WhileWritten,
};

struct ProgramFile
{
    // A pattern where "*" stands for any text, ending in "/" for a folder;
    // several are parted by ", ".
    const char* name;
    ProgramFileFolder folder;
    const char* what;
};

inline constexpr ProgramFile kProgramFiles[] = {
    { ".local/, share/", ProgramFileFolder::Data,
        "the data home above the program's folders (\"~/.local/share\" or $XDG_DATA_HOME), made when missing" },
    { "KWL Solo/", ProgramFileFolder::Data, "the data folder itself, made the user's alone (mode 0700)" },
    { "Prefs.ini", ProgramFileFolder::Data, "the preferences, written once for each change" },
    { "Profile.ini", ProgramFileFolder::Data,
        "the window's placement, the command bars' layout and the recent projects" },
    { "GridStat.KWG", ProgramFileFolder::Data, "the grids' column layouts" },
    { "kwls_session.log", ProgramFileFolder::Data, "the session log" },
    { "Kerfwell Plus/", ProgramFileFolder::SharedSettings, "its folder, made the user's alone (mode 0700)" },
    { "SharedMats.ini", ProgramFileFolder::SharedSettings, "the shared-folder settings" },
    { "Matls.KWDE", ProgramFileFolder::Library, "the materials library" },
    { "MatlsBK.KWDE", ProgramFileFolder::Library,
        "the library as the run found it (made at the run's first store)" },
    { "Matls.KWDE.unreadable", ProgramFileFolder::Library,
        "a library file that could not be read, set aside (\".unreadable-2\" and on when taken)" },
    { "Matls.KWDE.changed-elsewhere", ProgramFileFolder::Library,
        "a library file another program wrote after the run read the library, set aside at the next "
        "store (\".changed-elsewhere-2\" and on when taken); the user is told" },
    { "KerfwellPlusSoloInstance.lock", ProgramFileFolder::Runtime, "the lock of the one running copy" },
    { "KerfwellPlusSoloInstance.socket", ProgramFileFolder::Runtime,
        "where later starts hand projects over" },
    { "kwlsolo-*/", ProgramFileFolder::Runtime,
        "the user's own folder in the temporary folder, where the runtime folder cannot be used "
        "(\"kwlsolo-<uid>\")" },
    { "KerfwellPlusSoloDialogs/, QtProject.conf", ProgramFileFolder::Runtime,
        "the file dialog's history and sidebar, one folder for every run" },
    { "*.kwxe", ProgramFileFolder::ChosenByTheUser, "projects" },
    { "*.ikwx", ProgramFileFolder::ChosenByTheUser, "the mobile export" },
    { "*.csv, *.txt, *.pdf", ProgramFileFolder::ChosenByTheUser, "exports and prints to a file" },
    { "Documents/", ProgramFileFolder::Documents, "the documents folder, made when missing" },
    { "kwlsolo-run-*/", ProgramFileFolder::Temporary,
        "stands in for a data folder that cannot be used, for one run" },
    { ".kwlsave-*.tmp", ProgramFileFolder::WhileWritten,
        "a library, a project, an export or the grids' layouts while written (one a killed write left "
        "is removed by a later write in its folder)" },
    { "*.ini.*", ProgramFileFolder::WhileWritten, "a settings file while written" },
    { "QtProject.conf.*", ProgramFileFolder::WhileWritten, "the file dialog's history while written" },
};

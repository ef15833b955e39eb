#pragma once

#include <QString>

#include <cstdint>
#include <memory>

class QTemporaryDir;

// The main window's placement as the application profile keeps it: show
// command (3 maximized, 1 normal, ...) and the normal (restored) rectangle.
struct WindowPlacement
{
    std::uint32_t length = 44;
    std::uint32_t flags = 0;
    std::int32_t showCmd = 3;
    std::int32_t normalLeft = 0;
    std::int32_t normalTop = 0;
    std::int32_t normalRight = 500;
    std::int32_t normalBottom = 400;
};

// Read from and written to the program's profile (foundation/ProgramProfile.h),
// section "5.0"; the five values are written together.
WindowPlacement LoadWindowPlacement();
void SaveWindowPlacement(const WindowPlacement& placement);

// While it lives, what the framework keeps in settings of its own (the file
// dialog's history and sidebar) is kept in a folder of the user's own for
// this run, which goes with it: nothing is written by name into the
// configuration folder, which the program never judged. Where no such folder
// can be made, those settings are not kept at all. At its end the framework's
// settings lead where they did before.
class FrameworkSettingsForThisRun
{
public:
    FrameworkSettingsForThisRun();
    ~FrameworkSettingsForThisRun();
    FrameworkSettingsForThisRun(const FrameworkSettingsForThisRun&) = delete;
    FrameworkSettingsForThisRun& operator=(const FrameworkSettingsForThisRun&) = delete;

private:
    QString m_userFolder;
    std::unique_ptr<QTemporaryDir> m_folder;
};

#pragma once

#include <QString>

#include <cstdint>
#include <memory>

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

// The folder, in the private folder given, where the framework keeps
// settings of its own.
inline constexpr char kFrameworkSettingsFolder[] = "KerfwellPlusSoloDialogs";

// While it lives, what the framework keeps in settings of its own (the file
// dialog's history and sidebar) is kept in kFrameworkSettingsFolder in
// privateFolder, a folder of the user's own that no one else may enter (the
// single instance's): nothing is written by name into the configuration
// folder, which the program never judged. It is one folder, the same at
// every run, so a run killed leaves nothing new behind. Without a private
// folder, or where that folder cannot be had, those settings are not kept
// at all. At its end the framework's settings lead where they did before.
class FrameworkSettingsForThisRun
{
public:
    explicit FrameworkSettingsForThisRun(const QString& privateFolder);
    ~FrameworkSettingsForThisRun();
    FrameworkSettingsForThisRun(const FrameworkSettingsForThisRun&) = delete;
    FrameworkSettingsForThisRun& operator=(const FrameworkSettingsForThisRun&) = delete;

private:
    QString m_userFolder;
};

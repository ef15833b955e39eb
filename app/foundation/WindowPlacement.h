#pragma once

#include <QString>
#include <QStringList>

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

// Read from and written to the application profile, section "5.0".
WindowPlacement LoadWindowPlacement();
void SaveWindowPlacement(const WindowPlacement& placement);

// While it lives, the application profile is kept in a folder of its own,
// which goes with it: the user's profile file is neither read nor written.
// At its end the profile is the user's again.
class ProfileForThisRunOnly
{
public:
    ProfileForThisRunOnly();
    ~ProfileForThisRunOnly();
    ProfileForThisRunOnly(const ProfileForThisRunOnly&) = delete;
    ProfileForThisRunOnly& operator=(const ProfileForThisRunOnly&) = delete;

private:
    QString m_userFolder;
    std::unique_ptr<QTemporaryDir> m_folder;
};

// The application profile's files (the program's and its maker's), looked
// at before anything reads the profile. One that is no regular file or is
// far larger than any profile is set aside: a pipe there would hold the
// start for ever. A link that leads nowhere or round in a loop is left as it
// is; when it stands at the program's own file, the profile is kept for the
// run only, so that the link is not replaced by a file at the end, nor its
// file made where it points.
struct ProfileFilesCheck
{
    QStringList notes; // each file refused, why, and what was done, for the session log
    std::unique_ptr<ProfileForThisRunOnly> thisRunOnly;
};
ProfileFilesCheck CheckProfileFiles();

#pragma once
// What the program keeps for the user outside the project (the materials
// library, the grids' column layouts with the Raw Materials divider, the
// window's placement with its toolbar) reaches disk about a second after the
// user's last change to it, not only at the end: a kill, a power loss or a
// display that goes away end the program without running any code of ours.
//
// Each piece tells the keeper that it changed. Once the user has left that
// piece alone for kPauseMs, its store runs on the GUI thread: the very store
// the end runs, so every file is written as it always is. Typing never waits
// for a store, and a change postpones only its own piece: a window dragged
// about does not hold back a price typed before. A key or a click anywhere
// in the program postpones every store that waits: the pause is counted
// from the user's last key, not from the change.

#include <QObject>

#include <array>
#include <cstddef>
#include <functional>

class QTimer;

enum class OwnFile { MaterialsLibrary, GridLayouts, WindowPlacement };
inline constexpr std::size_t kOwnFileCount = 3;

class OwnFilesKeeper : public QObject
{
public:
    static constexpr int kPauseMs = 1000;

    // Becomes the program's keeper, the one NoteOwnFileChanged tells.
    explicit OwnFilesKeeper(QObject* parent = nullptr);
    // Runs no store any more (the end stores what is left itself).
    ~OwnFilesKeeper() override;
    OwnFilesKeeper(const OwnFilesKeeper&) = delete;
    OwnFilesKeeper& operator=(const OwnFilesKeeper&) = delete;

    void SetStore(OwnFile file, std::function<void()> store);
    // The piece changed: its store runs once the user has paused.
    void Changed(OwnFile file);
    // Whether a change of the piece waits for its store.
    bool IsPending(OwnFile file) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::array<QTimer*, kOwnFileCount> m_pauses {};
    std::array<std::function<void()>, kOwnFileCount> m_stores;
};

// Tells the program's keeper, when there is one, that the piece changed.
// On the GUI thread, where every piece lives.
void NoteOwnFileChanged(OwnFile file);

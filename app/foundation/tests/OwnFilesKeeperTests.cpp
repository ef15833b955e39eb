#include "foundation/OwnFilesKeeper.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Serves events until done answers true or a bound no loaded machine
// reaches has passed (a test that passes never waits for it).
bool ServeUntil(const std::function<bool()>& done)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && !clock.hasExpired(30000)) {
        QEventLoop slice;
        QTimer::singleShot(10, &slice, &QEventLoop::quit);
        slice.exec();
    }
    return done();
}

// Typing never waits for a store: changes only start the pause, and a
// burst of them is stored once, after it.
TEST(OwnFilesKeeper, ABurstOfChangesIsStoredOnceTheUserPauses)
{
    OwnFilesKeeper keeper;
    int stores = 0;
    keeper.SetStore(OwnFile::MaterialsLibrary, [&stores] { ++stores; });
    for (int i = 0; i < 5; ++i)
        NoteOwnFileChanged(OwnFile::MaterialsLibrary);
    EXPECT_EQ(stores, 0);
    EXPECT_TRUE(keeper.IsPending(OwnFile::MaterialsLibrary));
    ASSERT_TRUE(ServeUntil([&stores] { return stores > 0; }));
    EXPECT_EQ(stores, 1);
    EXPECT_FALSE(keeper.IsPending(OwnFile::MaterialsLibrary));
}

// A price typed is stored while the user goes on dragging the window
// about: a piece's changes postpone only its own store.
TEST(OwnFilesKeeper, ChangesOfOnePieceDoNotHoldBackAnother)
{
    OwnFilesKeeper keeper;
    int libraryStores = 0;
    keeper.SetStore(OwnFile::MaterialsLibrary, [&libraryStores] { ++libraryStores; });
    keeper.SetStore(OwnFile::WindowPlacement, [] {});
    NoteOwnFileChanged(OwnFile::MaterialsLibrary);
    EXPECT_TRUE(ServeUntil([&libraryStores] {
        NoteOwnFileChanged(OwnFile::WindowPlacement);
        return libraryStores > 0;
    }));
}

} // namespace

#pragma once
// The tests' launcher (scripts/own-home) names in KWL_NO_ROOM_FOR_A_SOCKET
// why it found no folder of a path short enough for the local sockets the
// tests make; a test that needs a socket is then skipped with that reason
// instead of failing.

#include <gtest/gtest.h>

#include <cstdlib>

#define SKIP_WITHOUT_ROOM_FOR_A_SOCKET()                                                                     \
    do {                                                                                                     \
        if (const char* why = std::getenv("KWL_NO_ROOM_FOR_A_SOCKET"); why && *why)                          \
            GTEST_SKIP() << why;                                                                             \
    } while (false)

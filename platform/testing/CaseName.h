#pragma once
// A case of a table of cases, named by its words: each case of a table is a
// test of its own (run in a process of its own), shown under this name.

#include <cctype>
#include <string>

namespace kwl::testing {

// "the user's file, mode 0755" gives "TheUsersFileMode0755".
inline std::string CaseName(const char* words)
{
    std::string name;
    bool upper = true;
    for (const char* c = words; *c; ++c) {
        if (*c == '\'')
            continue;
        if (std::isalnum(static_cast<unsigned char>(*c)) == 0) {
            upper = true;
            continue;
        }
        name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(*c))) : *c;
        upper = false;
    }
    return name;
}

} // namespace kwl::testing

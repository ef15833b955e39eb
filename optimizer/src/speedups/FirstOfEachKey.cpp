/*
 * Marks, for each memo key, the one sheet the search reaches first, found in a single hash-map
 * pass.
 */
#include "speedups/FirstOfEachKey.h"

#include <cstddef>
#include <unordered_map>

namespace optimization {

std::vector<char> FirstOfEachKey(
    const std::vector<MemoKey>& keys, const std::vector<RoomlessSheets::Rank>& ranks)
{
    std::vector<char> first(keys.size(), 0);
    std::unordered_map<MemoKey, std::size_t, MemoKeyHash> reached;
    reached.reserve(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const auto [at, added] = reached.try_emplace(keys[i], i);
        // A later sheet takes over the key only when Before puts its rank ahead of the one held.
        if (!added && RoomlessSheets::Before(ranks[i], ranks[at->second]))
            at->second = i;
    }
    for (const auto& [key, i] : reached)
        first[i] = 1;
    return first;
}

} // namespace optimization

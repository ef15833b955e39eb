#pragma once
// Where an item leaves a list and where an undo puts it back: in the place
// it left, so that the list reads as the user left it, and what is found by
// its place in a list read anew (a stock row without an identity) is found
// again.

#include <algorithm>
#include <cstddef>
#include <iterator>

inline constexpr std::size_t kAtTheEnd = static_cast<std::size_t>(-1);

// Takes item out of list; answers the place it held, or kAtTheEnd when the
// list did not hold it.
template <class List, class Item> std::size_t TakeOutOfPlace(List& list, const Item& item)
{
    const auto held = std::find(list.begin(), list.end(), item);
    if (held == list.end())
        return kAtTheEnd;
    const auto place = static_cast<std::size_t>(std::distance(list.begin(), held));
    list.erase(held);
    return place;
}

// Puts item at place, or at the end when the list is shorter now.
template <class List, class Item> void PutInPlace(List& list, const Item& item, std::size_t place)
{
    list.insert(std::next(list.begin(), static_cast<std::ptrdiff_t>(std::min(place, list.size()))), item);
}

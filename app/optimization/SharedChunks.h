#pragma once
// A long list that many records of the project's state hold, each list a
// little different from the one before it: the items are kept in chunks,
// and a chunk that holds the same items as a chunk of an earlier list is
// that chunk, shared. A list then costs a pointer a chunk plus the chunks
// whose items changed, not a copy of every item.

#include <algorithm>
#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

// KeyOf gives an item's identity (an object's address): the first item of
// a chunk finds the earlier chunk that may hold the same items.
template <class T, class KeyOf> class SharedChunks
{
public:
    using Chunk = std::vector<T>;

    std::size_t Size() const { return m_size; }
    template <class F> void ForEach(F&& f) const
    {
        for (const auto& chunk : m_chunks)
            for (const T& item : *chunk)
                f(item);
    }
    // True when the list holds, in order, the items that get(i) gives for i
    // below count.
    template <class Get> bool Holds(std::size_t count, Get&& get) const
    {
        if (count != m_size)
            return false;
        std::size_t i = 0;
        for (const auto& chunk : m_chunks)
            for (const T& item : *chunk)
                if (!(item == get(i++)))
                    return false;
        return true;
    }

    // Builds a list item by item. Break ends a chunk early where the items
    // of another owner begin, so that an owner whose items changed in
    // number moves no other owner's chunks.
    class Builder
    {
    public:
        explicit Builder(const std::vector<const SharedChunks*>& earlier)
        {
            for (const SharedChunks* list : earlier)
                if (list)
                    for (const auto& chunk : list->m_chunks)
                        m_earlier.emplace(KeyOf()(chunk->front()), chunk);
        }
        void Add(T item)
        {
            m_open.push_back(std::move(item));
            if (m_open.size() == kChunkItems)
                Break();
        }
        void Break()
        {
            if (m_open.empty())
                return;
            m_list.m_size += m_open.size();
            const auto [first, last] = m_earlier.equal_range(KeyOf()(m_open.front()));
            const auto same
                = std::find_if(first, last, [this](const auto& entry) { return *entry.second == m_open; });
            m_list.m_chunks.push_back(
                same != last ? same->second : std::make_shared<const Chunk>(std::move(m_open)));
            m_open = Chunk();
        }
        SharedChunks Finish()
        {
            Break();
            m_list.m_chunks.shrink_to_fit();
            return std::move(m_list);
        }

    private:
        // Small enough that one changed item copies little, large enough
        // that the pointers to the chunks are few.
        static constexpr std::size_t kChunkItems = 32;

        std::unordered_multimap<const void*, std::shared_ptr<const Chunk>> m_earlier;
        Chunk m_open;
        SharedChunks m_list;
    };

private:
    std::vector<std::shared_ptr<const Chunk>> m_chunks;
    std::size_t m_size = 0;
};

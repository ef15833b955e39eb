/*
 * Reads a sheet's parts once, sorted by number, and then counts, for each part asked about, the
 * parts numbered no higher that tie with it unalike. Where every part has a class and the kind
 * matches, the count compares stored keys and classes without asking UnalikeTieBefore.
 */
#include "speedups/PartsByNumber.h"

#include "memory/TryOCDMemo.h"
#include "policy/LayoutOrders.h"
#include "state/OptRunState.h"

#include <nestcore/PartProxy.h>

#include <algorithm>

namespace optimization {

PartsByNumber::Asked::Asked(const PartProxy& asked, std::int32_t orderKind, const OptRunState& state)
    : part(asked)
    , kind(orderKind)
    , number(asked.GetDescriptor().partNumber)
    , likeness(state.LikenessClass(&asked))
    , key(PartKindKey(asked, orderKind))
    , onlyAlikeTies(state.HasOnlyAlikeTies(&asked, orderKind))
{ }

void PartsByNumber::Read(
    const std::vector<const PartProxy*>& parts, std::int32_t kind, const OptRunState& state)
{
    m_kind = kind;
    m_byClass = true;
    m_parts.clear();
    for (const PartProxy* part : parts) {
        const std::int64_t likeness = state.LikenessClass(part);
        // One part with no class turns the fast count off for the whole sheet.
        m_byClass = m_byClass && likeness >= 0;
        m_parts.push_back(
            Entry { part->GetDescriptor().partNumber, likeness, PartKindKey(*part, kind), part });
    }
    // Sorting by number lets each count stop at the first higher number: asked 5 over 2, 5, 5, 7
    // looks at three parts.
    std::stable_sort(
        m_parts.begin(), m_parts.end(), [](const Entry& a, const Entry& b) { return a.number < b.number; });
}

std::uint32_t PartsByNumber::UnalikeTiesBefore(const Asked& asked) const
{
    std::uint32_t count = 0;
    if (asked.onlyAlikeTies)
        return count;
    // The stored keys were made for m_kind, so they answer only for a part asked about with that
    // kind.
    if (m_byClass && asked.likeness >= 0 && asked.kind == m_kind) {
        for (const Entry& entry : m_parts) {
            if (entry.number > asked.number)
                break;
            if (entry.key == asked.key && entry.likeness != asked.likeness)
                ++count;
        }
        return count;
    }
    for (const Entry& entry : m_parts) {
        if (entry.number > asked.number)
            break;
        if (UnalikeTieBefore(*entry.part, asked.part, asked.kind))
            ++count;
    }
    return count;
}

} // namespace optimization

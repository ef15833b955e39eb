/*
 * Copy operations of JobPolicy: each copy gets its own clone of the stock comparer, so two
 * policies never share or doubly own one, while the other members copy memberwise.
 */
#include "policy/JobPolicy.h"

namespace optimization {

JobPolicy::JobPolicy(const JobPolicy& other)
    : localOpt(other.localOpt)
    , stockComparer(other.stockComparer ? other.stockComparer->Clone() : nullptr)
    , layoutsComparer(other.layoutsComparer)
{ }

JobPolicy& JobPolicy::operator=(const JobPolicy& other)
{
    if (this != &other) {
        localOpt = other.localOpt;
        stockComparer = other.stockComparer ? other.stockComparer->Clone() : nullptr;
        layoutsComparer = other.layoutsComparer;
    }
    return *this;
}

void JobPolicy::SetStockComparer(std::unique_ptr<ParStockComparer> comparer)
{
    // Assigning a unique_ptr that holds the same object would delete the object the member keeps;
    // releasing the argument leaves a single owner. Two nulls also take this path.
    if (comparer.get() == stockComparer.get()) {
        comparer.release(); // the same object: keep it, owned once
        return;
    }
    stockComparer = std::move(comparer);
}

} // namespace optimization

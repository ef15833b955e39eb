/*
 * Holds one optimization job: the stock and part lists, its policy, target and cutting rules, and
 * the run state that the passes change. The lists are held through shared pointers to const, so
 * every clone shares them, while policy, target and rules are copied into each clone. Each clone
 * method pairs those copies with the state made by the matching OptRunState clone.
 */
#include "state/OptimizationJob.h"

namespace optimization {

OptimizationJob::OptimizationJob(const OptTargetProxy& target, const JobPolicy& policy,
    const CuttingRules& rules, const std::vector<std::shared_ptr<StockProxy>>& stocks,
    const std::vector<std::shared_ptr<PartProxy>>& parts)
    : m_stocks(std::make_shared<const StockList>(stocks))
    , m_parts(std::make_shared<const PartList>(parts))
    , m_policy(policy)
    , m_target(target)
    , m_rules(rules)
    , m_state(std::make_unique<OptRunState>(stocks, parts))
{ }

// Takes the inputs from `other` and the given state; `other`'s own state is not read.
OptimizationJob::OptimizationJob(const OptimizationJob& other, std::unique_ptr<OptRunState> state)
    : m_stocks(other.m_stocks)
    , m_parts(other.m_parts)
    , m_policy(other.m_policy)
    , m_target(other.m_target)
    , m_rules(other.m_rules)
    , m_state(std::move(state))
{ }

OptimizationJob::~OptimizationJob() = default;

std::unique_ptr<OptimizationJob> OptimizationJob::CloneFull() const
{
    return std::unique_ptr<OptimizationJob>(new OptimizationJob(*this, m_state->CloneFull()));
}

std::unique_ptr<OptimizationJob> OptimizationJob::CloneDetached(const std::function<bool()>& cancelled) const
{
    std::unique_ptr<OptRunState> state = m_state->CloneDetached(cancelled);
    // The state clone was cancelled, so no job is made.
    if (!state)
        return nullptr;
    return std::unique_ptr<OptimizationJob>(new OptimizationJob(*this, std::move(state)));
}

std::unique_ptr<OptimizationJob> OptimizationJob::CloneWithoutSheets() const
{
    return std::unique_ptr<OptimizationJob>(new OptimizationJob(*this, m_state->CloneWithoutSheets()));
}

std::unique_ptr<OptimizationJob> OptimizationJob::CloneKindOnly() const
{
    return std::unique_ptr<OptimizationJob>(new OptimizationJob(*this, m_state->CloneKindOnly()));
}

void OptimizationJob::SetStockComparer(std::unique_ptr<ParStockComparer> comparer)
{
    // The comparer goes into this job's own policy member, which each clone copy-constructed from
    // its source.
    m_policy.SetStockComparer(std::move(comparer));
}

} // namespace optimization

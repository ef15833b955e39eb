/*
 * Constructs the proxy records that wrap stock, part and optimization-target data, and gives each
 * ProxyPosition a serial drawn from one process-wide atomic counter. A new position starts equal
 * to its serial; a copy takes over the position but draws a fresh serial, and assignment changes
 * the position alone, so each object keeps the serial it was built with.
 */
#include <nestcore/OptTargetProxy.h>
#include <nestcore/PartProxy.h>
#include <nestcore/StockProxy.h>

#include <atomic>

namespace optimization {

namespace {
// Only breaks ties between proxies the factory has not placed; within one
// run every proxy has its own position.
std::atomic<std::uint64_t> g_nextSerial { 0 };
} // namespace

ProxyPosition::ProxyPosition()
    : m_serial(g_nextSerial.fetch_add(1))
{
    m_position = m_serial;
}

// The copy shares the source's position, so the two sort alike, yet its own serial still tells
// them apart.
ProxyPosition::ProxyPosition(const ProxyPosition& other)
    : m_position(other.m_position)
    , m_serial(g_nextSerial.fetch_add(1))
{ }

// Keeps this object's own serial; only the position is taken over.
ProxyPosition& ProxyPosition::operator=(const ProxyPosition& other)
{
    m_position = other.m_position;
    return *this;
}

StockProxy::StockProxy(const IOptimizableSize* size, const IOptimizableMaterial* material,
    const CanvasDescriptor& canvas, const InitialInventory& inventory, const CuttingRules& rules)
    : m_size(size)
    , m_material(material)
    , m_canvas(canvas)
    , m_inventory(inventory)
    , m_rules(rules)
{ }

PartProxy::PartProxy(const CMilledPart* part, const PartDescriptor& descriptor)
    : m_part(part)
    , m_descriptor(descriptor)
{ }

// Null target, uid 0 and a material not marked unusable make the default target proxy.
OptTargetProxy::OptTargetProxy()
    : m_target(nullptr)
    , m_uid(0)
    , m_materialUnusable(false)
{ }

OptTargetProxy::OptTargetProxy(
    OptimizationTarget* target, std::uint64_t uid, bool materialUnspecifiedOrDeleted)
    : m_target(target)
    , m_uid(uid)
    , m_materialUnusable(materialUnspecifiedOrDeleted)
{ }

} // namespace optimization

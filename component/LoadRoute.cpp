/*
 * Picks the way of a load from the thread's own route, then the process-wide default, then the
 * text's size; routes nest because the constructor keeps the previous value and the destructor
 * puts it back.
 */
#include <corvane/component/LoadRoute.h>

#include <atomic>

namespace corvane::detail {

namespace {

std::atomic<signed char> DefaultWay{-1}; // -1: by the text's size
thread_local signed char RouteWay = -1;

} // namespace

TLoadRoute::TLoadRoute(TLoadWay way) noexcept : Outer_(RouteWay) { RouteWay = static_cast<signed char>(way); }

// Routes on one thread must therefore end in the reverse order of their creation.
TLoadRoute::~TLoadRoute() { RouteWay = Outer_; }

void SetDefaultLoadWay(TLoadWay way) noexcept { DefaultWay.store(static_cast<signed char>(way), std::memory_order_relaxed); }

TLoadWay CurrentLoadWay(std::size_t textSize) noexcept
{
    if (RouteWay >= 0) return static_cast<TLoadWay>(RouteWay);
    const signed char way = DefaultWay.load(std::memory_order_relaxed);
    if (way >= 0) return static_cast<TLoadWay>(way);
    return textSize <= RecordsTextLimit ? TLoadWay::Records : TLoadWay::Tree;
}

} // namespace corvane::detail

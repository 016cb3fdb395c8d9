#include <corvane/component/LoadRoute.h>

#include <atomic>

namespace corvane::detail {

namespace {

std::atomic<TLoadWay> DefaultWay{TLoadWay::Tree};
thread_local signed char RouteWay = -1;

} // namespace

TLoadRoute::TLoadRoute(TLoadWay way) noexcept : Outer_(RouteWay) { RouteWay = static_cast<signed char>(way); }

TLoadRoute::~TLoadRoute() { RouteWay = Outer_; }

void SetDefaultLoadWay(TLoadWay way) noexcept { DefaultWay.store(way, std::memory_order_relaxed); }

TLoadWay CurrentLoadWay() noexcept
{
    return RouteWay < 0 ? DefaultWay.load(std::memory_order_relaxed) : static_cast<TLoadWay>(RouteWay);
}

} // namespace corvane::detail

#include "CorvaneCases.h"

#include <chrono>

#include "Timing.h"
#include "component/Corvane.h"

namespace corvane::bench {

std::unique_ptr<TCorvane> LoadedFeed(const std::string& path)
{
    auto feed = std::make_unique<TCorvane>();
    feed->LoadFromFile(path);
    return feed;
}

double TimeOneLoad(const std::string& path, std::size_t& items)
{
    auto feed = std::make_unique<TCorvane>();
    const auto start = std::chrono::steady_clock::now();
    feed->LoadFromFile(path);
    const double seconds = SecondsSince(start);
    items = static_cast<std::size_t>(feed->Items().Count());
    return seconds;
}

namespace {

template <class Load> double TimeLoads(int batch, std::size_t& items, Load load)
{
    double seconds = 0;
    for (int i = 0; i < batch; ++i) {
        auto feed = std::make_unique<TCorvane>();
        const auto start = std::chrono::steady_clock::now();
        load(*feed);
        seconds += SecondsSince(start);
        items = static_cast<std::size_t>(feed->Items().Count());
    }
    return seconds;
}

} // namespace

double TimeLoadsFromFile(const std::string& path, int batch, std::size_t& items)
{
    return TimeLoads(batch, items, [&](TCorvane& feed) { feed.LoadFromFile(path); });
}

double TimeLoadsFromString(std::string_view bytes, int batch, std::size_t& items)
{
    return TimeLoads(batch, items, [&](TCorvane& feed) { feed.LoadFromString(bytes); });
}

double TimeOneSave(TCorvane& feed, const std::string& path)
{
    const auto start = std::chrono::steady_clock::now();
    feed.SaveToFile(path);
    return SecondsSince(start);
}

} // namespace corvane::bench

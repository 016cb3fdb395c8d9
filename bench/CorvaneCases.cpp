/*
 * Times loads, saves, load-then-save converts and source checks, and returns the seconds of the
 * whole batch, not of one pass. The load timers share one loop and differ only in the lambda they
 * hand it, which sets up and loads a fresh component. Converts also build a component per pass,
 * while saves reuse the caller's.
 */
#include "CorvaneCases.h"

#include <chrono>
#include <stdexcept>

#include "Timing.h"
#include <corvane/component/Corvane.h>
#include <corvane/xml/XMLMarkupCheck.h>

namespace corvane::bench {

std::unique_ptr<TCorvane> LoadedFeed(const std::string& path)
{
    auto feed = std::make_unique<TCorvane>();
    feed->LoadFromFile(path);
    return feed;
}

namespace {

// The item count is overwritten on each pass, so a batch of zero leaves the caller's value as it
// was. The component dies at the end of its pass, before the clock is read.
template <class Load> double TimeLoads(int batch, std::size_t& items, Load load)
{
    // Making the component and freeing its model are on the clock: a caller
    // pays for both on every feed, and the floor pays for its tree's alike.
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < batch; ++i) {
        auto feed = std::make_unique<TCorvane>();
        load(*feed);
        items = static_cast<std::size_t>(feed->Items().Count());
    }
    return SecondsSince(start);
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

double TimeLenientLoadsFromFile(const std::string& path, int batch, std::size_t& items)
{
    return TimeLoads(batch, items, [&](TCorvane& feed) {
        feed.SetReadMode(rmLenient);
        feed.LoadFromFile(path);
    });
}

double TimeSaves(TCorvane& feed, const std::string& path, int batch, bool skipSync)
{
    // Set before the clock starts; the option stays on the caller's component after the return.
    feed.XMLFileOptions().SetSkipSync(skipSync);
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < batch; ++i) feed.SaveToFile(path);
    return SecondsSince(start);
}

double TimeConverts(const std::string& from, const std::string& to, int batch, bool skipSync, std::size_t& items)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < batch; ++i) {
        auto feed = std::make_unique<TCorvane>();
        feed->XMLFileOptions().SetSkipSync(skipSync);
        feed->LoadFromFile(from);
        feed->SaveToFile(to);
        items = static_cast<std::size_t>(feed->Items().Count());
    }
    return SecondsSince(start);
}

double TimeSourceChecks(std::string_view bytes, int batch)
{
    double seconds = 0;
    for (int i = 0; i < batch; ++i) {
        const auto start = std::chrono::steady_clock::now();
        const xml::TMarkupCheck check = xml::CheckSource(bytes);
        // Summed per pass so that examining and freeing the result stay off the clock.
        seconds += SecondsSince(start);
        if (check.Fault || check.LostAt) throw std::runtime_error("the source check failed the feed");
    }
    return seconds;
}

} // namespace corvane::bench

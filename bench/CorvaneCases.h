// Corvane's side of the benchmark: loads into a fresh component (from the
// file and from its bytes in memory), saves of a loaded model, converts (load
// then save), and the source check of a load on its own.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace corvane {
class TCorvane;
}

namespace corvane::bench {

// A component that has loaded `path`; throws what LoadFromFile throws.
std::unique_ptr<TCorvane> LoadedFeed(const std::string& path);

// Seconds of `batch` loads from the file or from its bytes in memory, each
// into a fresh component; making the component and freeing it are part of
// the figure. `items` receives the item count of the last. A batch makes a timed
// run of a small feed long enough for the clock.
double TimeLoadsFromFile(const std::string& path, int batch, std::size_t& items);
double TimeLoadsFromString(std::string_view bytes, int batch, std::size_t& items);
// The same loads from the file in the lenient read mode.
double TimeLenientLoadsFromFile(const std::string& path, int batch, std::size_t& items);

// Seconds of `batch` SaveToFile of `feed`, with the syncs or without (SkipSync).
double TimeSaves(TCorvane& feed, const std::string& path, int batch, bool skipSync);

// Seconds of `batch` converts, each LoadFromFile then SaveToFile in a fresh
// component, as the corvane command does, making and freeing it on the
// clock as the floor's convert does its tree; `items` as above.
double TimeConverts(const std::string& from, const std::string& to, int batch, bool skipSync, std::size_t& items);

// Seconds of `batch` source checks of `bytes`, as a load makes them: the
// checks before the parse and those on the parsed tree. The copy and the
// parse between them stay outside the figure.
double TimeSourceChecks(std::string_view bytes, int batch);

} // namespace corvane::bench

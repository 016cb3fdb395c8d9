// Corvane's side of the benchmark: LoadFromFile and LoadFromString into a
// fresh component and SaveToFile of a loaded model.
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

// Seconds of one LoadFromFile into a fresh component. Making and freeing the
// component stay outside the figure; `items` receives the loaded item count.
double TimeOneLoad(const std::string& path, std::size_t& items);

// Seconds of `batch` loads from the file or from its bytes in memory, each
// into a fresh component as above; `items` receives the item count of the last.
// A batch makes a timed run of a small feed long enough for the clock.
double TimeLoadsFromFile(const std::string& path, int batch, std::size_t& items);
double TimeLoadsFromString(std::string_view bytes, int batch, std::size_t& items);

// Seconds of one SaveToFile of `feed`.
double TimeOneSave(TCorvane& feed, const std::string& path);

} // namespace corvane::bench

// Corvane's side of the benchmark: LoadFromFile into a fresh component and
// SaveToFile of a loaded model.
#pragma once

#include <memory>
#include <string>

namespace corvane {
class TCorvane;
}

namespace corvane::bench {

// A component that has loaded `path`; throws what LoadFromFile throws.
std::unique_ptr<TCorvane> LoadedFeed(const std::string& path);

// Seconds of one LoadFromFile into a fresh component. Making and freeing the
// component stay outside the figure; `items` receives the loaded item count.
double TimeOneLoad(const std::string& path, std::size_t& items);

// Seconds of one SaveToFile of `feed`.
double TimeOneSave(TCorvane& feed, const std::string& path);

} // namespace corvane::bench

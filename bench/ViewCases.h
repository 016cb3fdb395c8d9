// The view's side of the benchmark: a feed read as a TFeedView, every text
// of its channel and items touched, against pugixml's load and walk.
#pragma once

#include <cstddef>
#include <string>

namespace corvane::bench {

// Seconds of `batch` reads of the file into memory, each made into a
// TFeedView whose every text is read, then freed, all on the clock as the
// floor's load_file, walk and free are; `items` receives the item count of the last.
double TimeViewsFromFile(const std::string& path, int batch, std::size_t& items);

} // namespace corvane::bench

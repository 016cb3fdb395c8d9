// The path of a model element ("rss/channel/item[3]/guid") as the source
// format names the element it was read from ("feed/entry[3]/id"), so that
// what a validation of a loaded model finds speaks of the document read.
#pragma once

#include <string>
#include <string_view>

#include <corvane/model/FeedFormat.h>

namespace corvane {

// The path unchanged for RSS, for a path outside the channel, and for a
// step that has no counterpart in the format.
std::string SourcePathOf(TFeedFormat format, std::string_view modelPath);

// A message with each model path in it ("rss/channel/...", up to a blank or
// a quote) written as SourcePathOf writes it.
std::string SourcePathsIn(TFeedFormat format, std::string_view message);

} // namespace corvane

// Builds the RSS 2.0 document of a feed.
#pragma once

#include <string>

#include "model/CorvaneTypes.h"

namespace corvane {

class TXMLDocument;

// The parts of a feed that its document is built from.
struct TFeedView {
    const TRSSChannel& Channel;
    const TRSSItems& Items;
    const std::string& Version;
};

// Fills the empty, active document with the feed's tree.
void ExportFeed(TXMLDocument& document, const TFeedView& feed);

} // namespace corvane

// Fills a feed's model from a parsed RSS 2.0 document.
#pragma once

#include <string>

#include "model/CorvaneTypes.h"

namespace corvane {

class TXMLDocument;

// The parts of a feed that a document fills: a new, empty channel and item
// collection, and the version text, which is replaced only once it was read.
struct TFeedParts {
    TRSSChannel& Channel;
    TRSSItems& Items;
    std::string& Version;
};

// Reads the document into the feed's parts.
void ImportFeed(TXMLDocument& document, const TFeedParts& feed);

} // namespace corvane

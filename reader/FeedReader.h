// Fills a feed from a parsed RSS 2.0 document.
#pragma once

namespace corvane {

class TCorvane;
class TXMLDocument;

// Replaces the feed's channel and items with new ones, then reads the document
// into them.
void ImportFeed(TCorvane& feed, TXMLDocument& document);

} // namespace corvane

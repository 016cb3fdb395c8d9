// Builds the RSS 2.0 document of a feed.
#pragma once

namespace corvane {

class TCorvane;
class TXMLDocument;

// Fills the empty, active document with the feed's tree.
void ExportFeed(const TCorvane& feed, TXMLDocument& document);

} // namespace corvane

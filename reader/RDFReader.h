// Fills a feed's model from a parsed RSS 0.90 or RSS 1.0 (RDF Site Summary)
// document, in strict and in lenient mode.
//
// | RSS 0.90 / 1.0 (under rdf:RDF)                | RSS 2.0 model                              |
// |-----------------------------------------------|--------------------------------------------|
// | channel/title, link, description              | channel title, link, description (required) |
// | channel/dc:date                               | lastBuildDate                              |
// | channel/dc:language                           | language                                   |
// | channel/dc:rights                             | copyright                                  |
// | dc:creator (channel and item)                 | dc:creator, as it is                       |
// | image/title, url, link                        | the channel's image                        |
// | textinput/title, description, name, link      | the channel's textInput                    |
// | item (in document order, after the channel or not) | item                                  |
// | item/title, link, description                 | item title, link, description              |
// | item/dc:date                                  | pubDate                                    |
// | item/@rdf:about                               | guid, not a permanent link                 |
//
// dc:creator and content:encoded are extension elements: as an RSS 2.0
// load keeps them, they are made only with KeepExtensions.
// Dates are W3C-DTF (RFC 3339), read with their zone. Everything else of
// the channel and of each item (the channel's items list and its image and
// textinput references, elements of other namespaces) is kept, with
// KeepExtensions, as an extension in its own namespace.
#pragma once

#include <string_view>

#include <corvane/reader/FeedReader.h>

namespace corvane {

// Reads the RDF document into the feed's parts. `version`: "1.0" or "0.90".
template <class TDocument> void ImportRDF(TDocument& document, const TFeedParts& feed, std::string_view version);

} // namespace corvane

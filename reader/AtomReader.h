// Fills a feed's model from a parsed Atom 1.0 (RFC 4287) or Atom 0.3
// document, in strict and in lenient mode.
//
// | Atom                                          | RSS 2.0 model                                        |
// |-----------------------------------------------|------------------------------------------------------|
// | feed/title                                    | channel title                                        |
// | feed/link rel="alternate" (or without rel)    | channel link                                         |
// | feed/subtitle (0.3: tagline)                  | channel description                                  |
// | feed/updated (0.3: modified)                  | lastBuildDate                                        |
// | feed/rights (0.3: copyright)                  | copyright                                            |
// | feed/generator                                | generator                                            |
// | feed/logo, else feed/icon                     | image url, with the channel's title and link         |
// | category term, scheme                         | category, its domain                                 |
// | author, contributor with an email             | managingEditor (item: author) "email (name)", first  |
// | author, contributor otherwise                 | dc:creator (the name)                                |
// | entry                                         | item                                                 |
// | entry/title                                   | item title                                           |
// | entry/link rel="alternate" (or without rel)   | item link                                            |
// | entry/id                                      | guid; isPermaLink only for an http(s) URL equal to the link |
// | entry/published (0.3: issued), else updated   | pubDate                                              |
// | entry/summary                                 | description                                          |
// | entry/content type html or xhtml              | content:encoded                                      |
// | entry/content of another type                 | description, where there is no summary               |
// | entry/link rel="enclosure"                    | enclosure (href, length, type), the first            |
// | entry/source                                  | source: its title, its self (else alternate) link    |
//
// dc:creator and content:encoded are extension elements: as an RSS 2.0
// load keeps them, they are made only with KeepExtensions.
// A text construct of type="html" is its text, of type="xhtml" the markup
// inside its div (Atom 0.3: mode="xml", or an XHTML or HTML media type).
// Link, logo, icon and enclosure URLs are resolved against xml:base and the
// document's base URL by RFC 3986. Dates are RFC 3339, read with their zone
// ("+01:00" becomes "+0100", "Z" "GMT"). Everything else (the feed's id,
// other links, a second logo or enclosure, the entry's updated beside
// published, an out-of-line content, elements of other namespaces) is kept,
// with KeepExtensions, as an extension in its own namespace; an author,
// category, generator or source with more than is placed is kept whole
// beside what was placed. Required: the id, title and updated of the feed
// and of each entry (0.3: title and modified; an entry's id).
#pragma once

#include <string_view>

#include <corvane/reader/FeedReader.h>

namespace corvane {

// Reads the Atom document into the feed's parts. `version`: "1.0" or "0.3";
// `base`: the URL the document was fetched from, or empty.
template <class TDocument>
void ImportAtom(TDocument& document, const TFeedParts& feed, std::string_view version, std::string_view base);

} // namespace corvane

// Fills a feed's model from a JSON Feed 1.0 or 1.1 document, in strict and
// in lenient mode.
//
// | JSON Feed                                     | RSS 2.0 model                                   |
// |-----------------------------------------------|-------------------------------------------------|
// | title                                         | channel title                                   |
// | home_page_url                                 | channel link                                    |
// | description                                   | channel description                             |
// | icon, else favicon                            | image url, with the channel's title and link    |
// | language                                      | language                                        |
// | authors (1.0: author): each name              | dc:creator                                      |
// | items[]                                       | item                                            |
// | item id (a string, or a number as its text)   | guid; isPermaLink only for an http(s) URL equal to url |
// | item url                                      | link                                            |
// | item external_url                             | source url                                      |
// | item title                                    | title                                           |
// | item content_html                             | content:encoded (the description when alone)    |
// | item content_text                             | description                                     |
// | item summary                                  | description, where both contents are there      |
// | item date_published                           | pubDate                                         |
// | item tags                                     | categories                                      |
// | item attachments[0]: url, size_in_bytes, mime_type | enclosure: url, length, type              |
// | item authors (1.0: author): each name         | dc:creator                                      |
//
// dc:creator and content:encoded are extension elements: as an RSS 2.0
// load keeps them, they are made only with KeepExtensions.
// URLs are resolved against the document's base URL by RFC 3986. Every
// other member (feed_url, next_url, hubs, expired, date_modified, image,
// a summary or a content_text with no place, the authors when they carry
// a url or an avatar, the attachments when there are more than one or the
// first has more than is placed, _extensions, ...) is kept, with
// KeepExtensions, as an element of Namespaces::JSONFeed named after the
// member, whose text is the member's value as compact JSON. Required:
// version, title, items, and each item's id.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <corvane/reader/FeedReader.h>

namespace corvane {

// A parsed JSON document: parsing raises EDOMParseError for text that is
// not well-formed JSON (with its line), or nested too deep to be a feed.
class TJSONFeedSource {
public:
    explicit TJSONFeedSource(std::string_view bytes);
    ~TJSONFeedSource();
    TJSONFeedSource(const TJSONFeedSource&) = delete;
    TJSONFeedSource& operator=(const TJSONFeedSource&) = delete;

    // Whether it is a JSON Feed: an object whose version is that of JSON
    // Feed, or that lacks one but holds items and a title, as a JSON Feed
    // missing its version does.
    bool IsJSONFeed() const noexcept;
    // "1" or "1.1" (another version as written); empty when missing.
    const std::string& Version() const noexcept { return Version_; }

    // Reads it into the feed's parts; `base`: the URL it was fetched from.
    void Import(const TFeedParts& feed, std::string_view base) const;

private:
    struct TParsed;
    std::unique_ptr<TParsed> Parsed_;
    std::string Version_;
};

} // namespace corvane

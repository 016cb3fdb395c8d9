// Tells the format of a feed from the document itself, never from a file
// name or a media type, and tells a document that is no feed at all.
#pragma once

#include <string>
#include <string_view>

#include <corvane/model/FeedFormat.h>

namespace corvane {

// What a look at the raw bytes tells before any parse.
enum class TByteKind {
    Markup, // anything else: parsed as XML
    JSON,   // the first character after a byte order mark and whitespace is '{'
    HTML,   // a <!DOCTYPE html> or an <html> start tag leads the document
};
TByteKind SniffBytes(std::string_view bytes) noexcept;

// The format of a parsed document, or why it is none.
struct TDetectedFormat {
    bool IsFeed = false;
    TFeedFormat Format = ffRSS;
    // The format's version as the document gives it; for RSS the reader
    // reads it from the root's version attribute.
    std::string Version;
    // For a document that is no feed: the message to fail with.
    std::string NotAFeed;
};

// Root rss, or a root of another name that holds a channel: RSS. rdf:RDF
// with a child in the RSS 0.90 or 1.0 namespace: RDF. feed in the Atom 1.0
// or 0.3 namespace: Atom. Anything else is no feed.
template <class TDocument> TDetectedFormat DetectDocument(TDocument& document);

// The message for a JSON document that is no JSON Feed.
TDetectedFormat NotAJSONFeed();

// The message of a load that does not accept `format`.
std::string UnacceptedFormatMessage(TFeedFormat format, std::string_view version);

} // namespace corvane

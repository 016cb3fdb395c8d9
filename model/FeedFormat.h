// The feed formats a load can read and a save can write.
#pragma once

#include <array>
#include <string_view>

namespace corvane {

/// A feed format. The version within a format (RSS 0.91 or 2.0, Atom 0.3 or
/// 1.0, JSON Feed 1 or 1.1) is told beside it as text.
enum TFeedFormat {
    ffRSS,      ///< RSS 0.91 to 2.0: root `rss` (or another root holding a `channel`)
    ffRDF,      ///< RSS 0.90 and 1.0: root `rdf:RDF`
    ffAtom,     ///< Atom 1.0 and 0.3: root `feed`
    ffJSONFeed, ///< JSON Feed 1.0 and 1.1
};

/// The formats a load accepts.
enum TAcceptedFormats {
    afRSS, ///< RSS 2.0 and its earlier versions only (the default)
    afAll, ///< every TFeedFormat
};

/// The enumerator names of TAcceptedFormats, as the stored form writes them.
inline constexpr std::array<std::string_view, 2> AcceptedFormatNames = {"afRSS", "afAll"};
/// The names of the TFeedFormat values, in their order, as a form stores them.
inline constexpr std::array<std::string_view, 4> FeedFormatNames = {"ffRSS", "ffRDF", "ffAtom", "ffJSONFeed"};

namespace Namespaces {
/// RSS 0.90, RSS 1.0 with RDF, and Atom 0.3, whose elements a feed of those formats keeps where
/// RSS 2.0 has no home for them.
///@{
inline constexpr std::string_view RSS090 = "http://my.netscape.com/rdf/simple/0.9/";
inline constexpr std::string_view RSS10 = "http://purl.org/rss/1.0/";
inline constexpr std::string_view RDF = "http://www.w3.org/1999/02/22-rdf-syntax-ns#";
inline constexpr std::string_view Atom03 = "http://purl.org/atom/ns#";
///@}
/// Ours: the members of a JSON Feed that RSS 2.0 has no home for, each kept as
/// an element of its member's name holding the member's value as JSON text.
/// A member whose name is no XML name ("2x", "a b", "é") is kept as an
/// element JSONFeedMember whose attribute "name" holds the member's name.
inline constexpr std::string_view JSONFeed = "urn:x-corvane:jsonfeed";
/// The element of a kept member whose name is no XML name.
inline constexpr std::string_view JSONFeedMember = "member";
} // namespace Namespaces

/// The members of ours in a JSON Feed that carry extension elements (see the
/// README): iTunes and Podcasting 2.0 elements as objects by local name, with
/// "@name" for an attribute and "#text" for the text, and every other one as
/// XML text under "_xml": {"elements": ...}.
namespace JSONFeedKeys {
inline constexpr std::string_view ITunes = "_itunes";       ///< the iTunes elements
inline constexpr std::string_view Podcast = "_podcast";     ///< the Podcasting 2.0 elements
inline constexpr std::string_view Xml = "_xml";             ///< every other one, as XML text
inline constexpr std::string_view XmlElements = "elements"; ///< the member of "_xml" holding it
inline constexpr std::string_view AttributePrefix = "@";    ///< before an attribute's name
inline constexpr std::string_view Text = "#text";           ///< an element's text beside attributes
} // namespace JSONFeedKeys

} // namespace corvane

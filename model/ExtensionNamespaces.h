// The namespaces of the extension modules that feeds use most, with their
// conventional prefixes. The URIs are the published ones, byte for byte: a
// namespace is its URI, so a missing trailing slash is another namespace.
#pragma once

#include <string_view>

#include <corvane/platform/CorvaneExport.h>

/// The URIs of the namespaces feeds use most.
namespace corvane::Namespaces {

/// The namespace URI of each known module.
///@{
inline constexpr std::string_view Content = "http://purl.org/rss/1.0/modules/content/";
inline constexpr std::string_view DublinCore = "http://purl.org/dc/elements/1.1/";
inline constexpr std::string_view Atom = "http://www.w3.org/2005/Atom";
inline constexpr std::string_view ITunes = "http://www.itunes.com/dtds/podcast-1.0.dtd";
inline constexpr std::string_view MediaRSS = "http://search.yahoo.com/mrss/";
inline constexpr std::string_view Podcast = "https://podcastindex.org/namespace/1.0";
inline constexpr std::string_view Syndication = "http://purl.org/rss/1.0/modules/syndication/";
inline constexpr std::string_view Admin = "http://webns.net/mvcb/";
inline constexpr std::string_view BlogChannel = "http://backend.userland.com/blogChannelModule";
inline constexpr std::string_view CreativeCommons = "http://backend.userland.com/creativeCommonsRssModule";
inline constexpr std::string_view Geo = "http://www.w3.org/2003/01/geo/wgs84_pos#";
inline constexpr std::string_view Xhtml = "http://www.w3.org/1999/xhtml";
///@}
/// Bound to the prefix xml by definition; never declared.
inline constexpr std::string_view Xml = "http://www.w3.org/XML/1998/namespace";
/// That of the declarations themselves (xmlns, xmlns:p): no element or
/// attribute of a document is in it.
inline constexpr std::string_view Xmlns = "http://www.w3.org/2000/xmlns/";

/// The prefix feeds use for a known namespace, or "" for another.
CORVANE_EXPORT std::string_view ConventionalPrefix(std::string_view namespaceURI) noexcept;

/// The namespace that a prefix conventionally names in feeds ("itunes",
/// "media", "dcterms", "rdf", ...: the modules of ConventionalPrefix and more),
/// or "" for a prefix of no known module. A lenient load binds an undeclared
/// prefix to it.
CORVANE_EXPORT std::string_view ConventionalNamespace(std::string_view prefix) noexcept;

} // namespace corvane::Namespaces

/*
 * Maps namespace URIs to prefixes and back by scanning two constant tables in order, with no
 * allocation and no shared mutable state. The two directions are not symmetric: URI to prefix
 * consults the first table alone, prefix to URI falls through to the second. Returned views point
 * at string literals, so they stay valid for the whole run.
 */
#include <corvane/model/ExtensionNamespaces.h>

#include <array>
#include <utility>

namespace corvane::Namespaces {

namespace {

using TModule = std::pair<std::string_view, std::string_view>; // URI, prefix

// The modules a save names by their prefix.
constexpr std::array<TModule, 11> Known = {{
    {Content, "content"},
    {DublinCore, "dc"},
    {Atom, "atom"},
    {ITunes, "itunes"},
    {MediaRSS, "media"},
    {Podcast, "podcast"},
    {"http://purl.org/rss/1.0/modules/syndication/", "sy"},
    {"http://purl.org/rss/1.0/modules/slash/", "slash"},
    {"http://wellformedweb.org/CommentAPI/", "wfw"},
    {"http://www.georss.org/georss", "georss"},
    {"http://www.google.com/schemas/play-podcasts/1.0", "googleplay"},
}};

// More that feeds use undeclared, whose prefix a save leaves as it was read.
constexpr std::array<TModule, 19> AlsoBound = {{
    {"http://purl.org/dc/terms/", "dcterms"},
    {"http://www.w3.org/1999/02/22-rdf-syntax-ns#", "rdf"},
    {"http://www.w3.org/2000/01/rdf-schema#", "rdfs"},
    {"http://www.w3.org/1999/xhtml", "xhtml"},
    {"http://www.w3.org/2003/01/geo/wgs84_pos#", "geo"},
    {"http://rssnamespace.org/feedburner/ext/1.0", "feedburner"},
    {"http://www.spotify.com/ns/rss", "spotify"},
    {"http://webns.net/mvcb/", "admin"},
    {"http://purl.org/syndication/thread/1.0", "thr"},
    {"http://a9.com/-/spec/opensearch/1.1/", "opensearch"},
    {"http://madskills.com/public/xml/rss/module/trackback/", "trackback"},
    {"http://backend.userland.com/creativeCommonsRssModule", "creativeCommons"},
    {"http://web.resource.org/cc/", "cc"},
    {"http://backend.userland.com/blogChannelModule", "blogChannel"},
    {"http://podlove.org/simple-chapters", "psc"},
    {"http://purl.org/syndication/history/1.0", "fh"},
    {"http://www.opengis.net/gml", "gml"},
    {"http://www.w3.org/1999/xlink", "xlink"},
    {"http://purl.org/rss/1.0/modules/image/", "image"},
}};

} // namespace

std::string_view ConventionalPrefix(std::string_view namespaceURI) noexcept
{
    // AlsoBound is left out on purpose of the result: "dcterms" resolves to its URI below, yet
    // that URI gives no prefix here. Moving a row between the tables therefore changes this
    // answer.
    for (const auto& [uri, prefix] : Known)
        if (uri == namespaceURI) return prefix;
    // An empty view with a null data(), so test it with empty().
    return {};
}

std::string_view ConventionalNamespace(std::string_view prefix) noexcept
{
    // Matching is exact and case-sensitive: "itunes" is found, "iTunes" is not.
    for (const auto& [uri, known] : Known)
        if (known == prefix) return uri;
    // Reached only when Known has no match, so a prefix added to both tables would resolve to the
    // URI in Known.
    for (const auto& [uri, known] : AlsoBound)
        if (known == prefix) return uri;
    // An empty prefix also ends here, as no row has one.
    return {};
}

} // namespace corvane::Namespaces

#include <corvane/model/ExtensionNamespaces.h>

#include <array>
#include <utility>

namespace corvane::Namespaces {

std::string_view ConventionalPrefix(std::string_view namespaceURI) noexcept
{
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 11> Known = {{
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
    for (const auto& [uri, prefix] : Known)
        if (uri == namespaceURI) return prefix;
    return {};
}

} // namespace corvane::Namespaces

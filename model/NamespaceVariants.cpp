/*
 * Maps the namespace URIs that feeds declare to the published URI of a known module, and finds or
 * removes extension elements by module rather than by exact URI. ModuleOf tries the exact
 * spelling, then the trimmed one, then the aliases; the element functions reach it through
 * InModule after the local name has matched. They look only at the list given, not at what its
 * elements contain.
 */
#include <corvane/model/NamespaceVariants.h>

#include <array>

#include <corvane/model/ExtensionNamespaces.h>
#include <corvane/platform/TextConv.h>

namespace corvane::Namespaces {

namespace {

constexpr std::array<std::string_view, 13> Modules = {Content, DublinCore, Atom, ITunes, MediaRSS, Podcast,
                                                      Syndication, Admin, BlogChannel, CreativeCommons, Geo,
                                                      "http://purl.org/rss/1.0/modules/slash/", "http://wellformedweb.org/CommentAPI/"};

// Names other than a spelling of the module's own URI that feeds declare for it.
constexpr std::array<std::pair<std::string_view, std::string_view>, 3> Aliases = {{
    {"github.com/Podcastindex-org/podcast-namespace/blob/main/docs/1.0.md", Podcast},
    {"video.search.yahoo.com/mrss", MediaRSS},
    {"cyber.law.harvard.edu/rss/creativeCommonsRssModule.html", CreativeCommons},
}};

// What stays of a URI once the ways it is misspelled are set aside: the
// scheme (http or https) and trailing slashes or '#'. Letter case is compared
// apart.
std::string_view Core(std::string_view uri) noexcept
{
    for (std::string_view scheme : {std::string_view("http://"), std::string_view("https://")})
        if (uri.size() > scheme.size() && EqualsIgnoringAsciiCase(uri.substr(0, scheme.size()), scheme)) {
            uri.remove_prefix(scheme.size());
            break;
        }
    while (!uri.empty() && (uri.back() == '/' || uri.back() == '#')) uri.remove_suffix(1);
    return uri;
}

} // namespace

// The result views either a module constant or the caller's own text, so an unknown URI must
// outlive the view returned for it.
std::string_view ModuleOf(std::string_view uri) noexcept
{
    for (std::string_view module : Modules)
        if (uri == module) return module;
    const std::string_view core = Core(uri);
    if (core.empty()) return uri;
    for (std::string_view module : Modules)
        if (EqualsIgnoringAsciiCase(core, Core(module))) return module;
    // Aliases are compared with the trimmed URI, so an entry must have no scheme and no trailing
    // slash or it could not match.
    for (const auto& [alias, module] : Aliases)
        if (EqualsIgnoringAsciiCase(core, alias)) return module;
    return uri;
}

} // namespace corvane::Namespaces

namespace corvane {

namespace {

bool InModuleNamed(const TExtensionElement& e, std::string_view module, std::string_view localName) noexcept
{
    return e.LocalName() == localName && Namespaces::InModule(e.NamespaceURI(), module);
}

} // namespace

TExtensionElement* FindInModule(TExtensionElements& list, std::string_view module, std::string_view localName) noexcept
{
    for (int i = 0; i < list.Count(); ++i)
        if (InModuleNamed(list.Items(i), module, localName)) return &list.Items(i);
    return nullptr;
}

const TExtensionElement* FindInModule(const TExtensionElements& list, std::string_view module, std::string_view localName) noexcept
{
    // The cast only lets both overloads share one scan, which changes nothing in the list; the
    // result becomes const again on return.
    return FindInModule(const_cast<TExtensionElements&>(list), module, localName);
}

std::vector<const TExtensionElement*> FindAllInModule(const TExtensionElements& list, std::string_view module, std::string_view localName)
{
    std::vector<const TExtensionElement*> found;
    for (int i = 0; i < list.Count(); ++i)
        if (InModuleNamed(list.Items(i), module, localName)) found.push_back(&list.Items(i));
    return found;
}

int RemoveAllInModule(TExtensionElements& list, std::string_view module, std::string_view localName)
{
    int removed = 0;
    // Running from the end, a removal shifts only elements already tested; running upwards, the
    // one sliding into the freed place would be skipped.
    for (int i = list.Count() - 1; i >= 0; --i)
        if (InModuleNamed(list.Items(i), module, localName)) {
            list.Remove(list.Items(i));
            ++removed;
        }
    return removed;
}

} // namespace corvane

/*
 * Finds the encoding name that a Content-Type value gives for an XML body. XmlCharset first checks
 * the media type, then walks the parameters to the first charset and returns its value only if it
 * is a well-formed encoding name. An empty string stands for every other outcome, so callers
 * cannot tell them apart.
 */
#include <corvane/fetch/BodyCharset.h>

#include <corvane/fetch/HttpText.h>

namespace corvane::http {

namespace {

bool EndsWithIgnoringCase(std::string_view s, std::string_view suffix) noexcept
{
    return s.size() >= suffix.size() && EqualsIgnoringCase(s.substr(s.size() - suffix.size()), suffix);
}

bool IsXmlMediaType(std::string_view type) noexcept
{
    const std::size_t slash = type.find('/');
    if (slash == std::string_view::npos) return false;
    const std::string_view top = type.substr(0, slash);
    const std::string_view sub = type.substr(slash + 1);
    if (!EqualsIgnoringCase(top, "text") && !EqualsIgnoringCase(top, "application")) return false;
    // The size test refuses a bare "+xml": "rss+xml" has 7 characters and passes.
    return EqualsIgnoringCase(sub, "xml") || (sub.size() > 4 && EndsWithIgnoringCase(sub, "+xml"));
}

// The EncName production of XML 1.0: nothing else is taken for an encoding.
constexpr bool IsEncodingName(std::string_view name) noexcept
{
    if (name.empty()) return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        const bool other = (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
        // Digits and punctuation may not come first: "iso-8859-1" passes, "8859-1" does not.
        if (!(letter || (i > 0 && other))) return false;
    }
    return true;
}

} // namespace

std::string XmlCharset(std::string_view contentType)
{
    const std::size_t semicolon = contentType.find(';');
    // Without a semicolon the position is npos, and substr then takes the whole value.
    if (!IsXmlMediaType(Trim(contentType.substr(0, semicolon)))) return {};
    std::string_view params = semicolon == std::string_view::npos ? std::string_view{} : contentType.substr(semicolon + 1);
    while (!params.empty()) {
        const std::size_t next = params.find(';');
        const std::string_view param = Trim(params.substr(0, next));
        // Advanced before the name is tested, so that continue moves on to the next parameter
        // instead of looping.
        params = next == std::string_view::npos ? std::string_view{} : params.substr(next + 1);
        const std::size_t eq = param.find('=');
        if (eq == std::string_view::npos || !EqualsIgnoringCase(Trim(param.substr(0, eq)), "charset")) continue;
        std::string_view value = Trim(param.substr(eq + 1));
        // The length test keeps a lone quote from counting as both ends.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        return IsEncodingName(value) ? std::string(value) : std::string();
    }
    return {};
}

} // namespace corvane::http

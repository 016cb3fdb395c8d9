#include <corvane/fetch/BodyCharset.h>

#include <corvane/fetch/HttpText.h>
#include <corvane/platform/TextConv.h>
#include <corvane/xml/XMLEncoding.h>

namespace corvane::http {

namespace {

bool EndsWithIgnoringCase(std::string_view s, std::string_view suffix) noexcept
{
    return s.size() >= suffix.size() && EqualsIgnoringAsciiCase(s.substr(s.size() - suffix.size()), suffix);
}

bool IsXmlMediaType(std::string_view type) noexcept
{
    const std::size_t slash = type.find('/');
    if (slash == std::string_view::npos) return false;
    const std::string_view top = type.substr(0, slash);
    const std::string_view sub = type.substr(slash + 1);
    if (!EqualsIgnoringAsciiCase(top, "text") && !EqualsIgnoringAsciiCase(top, "application")) return false;
    return EqualsIgnoringAsciiCase(sub, "xml") || (sub.size() > 4 && EndsWithIgnoringCase(sub, "+xml"));
}

bool NeedsDeclaring(std::string_view charset) noexcept
{
    for (std::string_view read : {"UTF-8", "UTF8", "US-ASCII", "ASCII"})
        if (EqualsIgnoringAsciiCase(charset, read)) return false;
    for (std::string_view wide : {"UTF-16", "UTF-32", "UCS-2", "UCS-4", "UTF-16LE", "UTF-16BE", "UTF-32LE", "UTF-32BE"})
        if (EqualsIgnoringAsciiCase(charset, wide)) return false;
    return true;
}

// The first bytes as the reader tells them: a byte order mark, or a "<" in
// 16 or 32 bits.
bool StartsWith8BitText(std::string_view b) noexcept
{
    if (b.starts_with("\xEF\xBB\xBF") || b.starts_with("\xFE\xFF") || b.starts_with("\xFF\xFE")) return false;
    return !(b.size() >= 2 && (b[0] == '\0' || b[1] == '\0'));
}

// Where " encoding=..." belongs in the declaration that opens `b`: after the
// version's closing quote. npos when `b` has no declaration (or one too broken
// to touch; the parser reports it); 0 when the declaration names an encoding.
constexpr std::size_t NoDeclaration = std::string_view::npos;

std::size_t EncodingSlot(std::string_view b) noexcept
{
    if (!b.starts_with("<?xml") || b.size() < 6 || !IsBlank(b[5])) return NoDeclaration;
    const std::size_t end = b.find("?>");
    if (end == std::string_view::npos) return NoDeclaration;
    std::size_t pos = 5;
    std::size_t afterVersion = NoDeclaration;
    while (pos < end) {
        while (pos < end && IsBlank(b[pos])) ++pos;
        const std::size_t nameStart = pos;
        while (pos < end && !IsBlank(b[pos]) && b[pos] != '=') ++pos;
        const std::string_view name = b.substr(nameStart, pos - nameStart);
        if (name.empty()) break;
        while (pos < end && IsBlank(b[pos])) ++pos;
        if (pos >= end || b[pos] != '=') return NoDeclaration;
        ++pos;
        while (pos < end && IsBlank(b[pos])) ++pos;
        if (pos >= end || (b[pos] != '"' && b[pos] != '\'')) return NoDeclaration;
        const std::size_t close = b.find(b[pos], pos + 1);
        if (close == std::string_view::npos || close > end) return NoDeclaration;
        pos = close + 1;
        if (name == "encoding") return 0;
        if (name == "version") afterVersion = pos;
        else if (name != "standalone") return NoDeclaration;
    }
    return afterVersion;
}

} // namespace

std::string XmlCharset(std::string_view contentType)
{
    const std::size_t semicolon = contentType.find(';');
    if (!IsXmlMediaType(Trim(contentType.substr(0, semicolon)))) return {};
    std::string_view params = semicolon == std::string_view::npos ? std::string_view{} : contentType.substr(semicolon + 1);
    while (!params.empty()) {
        const std::size_t next = params.find(';');
        const std::string_view param = Trim(params.substr(0, next));
        params = next == std::string_view::npos ? std::string_view{} : params.substr(next + 1);
        const std::size_t eq = param.find('=');
        if (eq == std::string_view::npos || !EqualsIgnoringAsciiCase(Trim(param.substr(0, eq)), "charset")) continue;
        std::string_view value = Trim(param.substr(eq + 1));
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        return xml::IsEncodingName(value) ? std::string(value) : std::string();
    }
    return {};
}

void DeclareCharset(std::string& body, std::string_view charset)
{
    if (charset.empty() || !xml::IsEncodingName(charset) || !NeedsDeclaring(charset) || !StartsWith8BitText(body)) return;
    const std::size_t slot = EncodingSlot(body);
    if (slot == 0) return;
    const std::string encoding = "encoding=\"" + std::string(charset) + "\"";
    if (slot == NoDeclaration) {
        // A body that opens with "<?xml" but a broken declaration is left to
        // the parser, which names the fault.
        if (body.starts_with("<?xml") && body.size() > 5 && IsBlank(body[5])) return;
        body.insert(0, "<?xml version=\"1.0\" " + encoding + "?>");
        return;
    }
    body.insert(slot, " " + encoding);
}

} // namespace corvane::http

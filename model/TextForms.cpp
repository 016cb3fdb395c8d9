/*
 * Judges texts by their form, without changing or copying them and with no state kept between
 * calls. The two contact checks drop a leading mailto: and then share AddressLength, whose end
 * offset tells them where a name in parentheses may begin. The searches for markup, references and
 * listed tags jump from one opening character to the next, while EventAttribute walks the
 * characters one by one because it must know whether it is inside a tag.
 */
#include <corvane/model/TextForms.h>

#include <array>
#include <cctype>

#include <corvane/platform/TextConv.h>

namespace corvane {

namespace {

// ASCII only, so the answer does not depend on the locale and the bytes of other UTF-8 characters
// are not letters.
bool IsLetter(char c) noexcept { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigitChar(char c) noexcept { return c >= '0' && c <= '9'; }
// The cast matters: where char is signed, a UTF-8 byte such as 0xC3 is negative and would
// otherwise pass for a control character.
bool IsBlankOrControl(char c) noexcept { return static_cast<unsigned char>(c) <= ' ' || c == 0x7F; }

// The end of the e-mail address at the start of text, or 0 when none is there.
std::size_t AddressLength(std::string_view text) noexcept
{
    const std::size_t at = text.find('@');
    // A local part is required, so 0 cannot be confused with a real end: the shortest address,
    // "a@b", ends at 3.
    if (at == 0 || at == std::string_view::npos) return 0;
    std::size_t end = at + 1;
    while (end < text.size() && !IsBlankOrControl(text[end]) && text[end] != '(' && text[end] != '@') ++end;
    const std::string_view domain = text.substr(at + 1, end - at - 1);
    // No dot is needed inside the domain: "a@localhost" passes, "a@b." and "a@.b" do not.
    if (domain.empty() || domain.front() == '.' || domain.back() == '.') return 0;
    for (std::size_t i = 0; i < at; ++i)
        if (IsBlankOrControl(text[i]) || text[i] == '(' || text[i] == '<' || text[i] == '>') return 0;
    return end;
}

} // namespace

bool IsAbsoluteURL(std::string_view text) noexcept
{
    while (!text.empty() && IsBlankOrControl(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlankOrControl(text.back())) text.remove_suffix(1);
    if (text.empty() || !IsLetter(text[0])) return false;
    std::size_t i = 1;
    while (i < text.size() && (IsLetter(text[i]) || IsDigitChar(text[i]) || text[i] == '+' || text[i] == '-' || text[i] == '.')) ++i;
    // No slashes are asked for after the colon: "urn:x" passes, while "http:" fails for having
    // nothing behind it.
    if (i >= text.size() || text[i] != ':' || i + 1 >= text.size()) return false;
    // The ends are trimmed by now, so a blank found here lies inside the URL.
    for (char c : text)
        if (IsBlankOrControl(c)) return false;
    return true;
}

// The contact without a mailto: before its address.
std::string_view WithoutMailto(std::string_view text) noexcept
{
    constexpr std::string_view Mailto = "mailto:";
    // A bare "mailto:" is left as it is; it has no "@", so the address check then refuses it.
    if (text.size() > Mailto.size() && EqualsIgnoringAsciiCase(text.substr(0, Mailto.size()), Mailto)) text.remove_prefix(Mailto.size());
    return text;
}

bool IsEmailContact(std::string_view text) noexcept
{
    // Must come before AddressLength, which would take "mailto:" as part of the local part; the
    // offset it returns counts from the shortened text.
    text = WithoutMailto(text);
    const std::size_t end = AddressLength(text);
    if (end == 0) return false;
    std::string_view rest = text.substr(end);
    if (rest.empty()) return true;
    // The size test comes first so that rest[1] exists. Empty parentheses pass here, but not in
    // HasRealName.
    return rest.size() >= 3 && rest.front() == ' ' && rest[1] == '(' && rest.back() == ')';
}

std::string_view ContactName(std::string_view text) noexcept
{
    const std::size_t open = text.find('(');
    // The last character is read only after a parenthesis was found, so the text is not empty. In
    // "a@b (Jo)" open is 4 and the size 8, which gives the 2 characters from 5.
    if (open == std::string_view::npos || text.back() != ')') return {};
    return text.substr(open + 1, text.size() - open - 2);
}

bool HasRealName(std::string_view text) noexcept
{
    text = WithoutMailto(text);
    const std::size_t end = AddressLength(text);
    // The sum asks for at least one character of name: with end at 3, "a@b ()" has size 6 and
    // fails, "a@b (J)" has size 7 and passes.
    return end > 0 && end + 3 < text.size() && text.substr(end, 2) == " (" && text.back() == ')';
}

bool IsLanguageTag(std::string_view text) noexcept
{
    std::size_t start = 0;
    bool first = true;
    // One round per part. "en-US" takes "en" up to 2, steps over the hyphen to 3, and ends with
    // "US" at 5.
    while (true) {
        std::size_t end = start;
        while (end < text.size() && (IsLetter(text[end]) || (!first && IsDigitChar(text[end])))) ++end;
        const std::size_t length = end - start;
        // An empty part fails, which covers the empty text, "en-" and "en--US".
        if (length == 0 || length > 8) return false;
        // ISO 639 codes have two or three letters; "i" and "x" open registered and private tags.
        if (first && length != 2 && length != 3 && !(length == 1 && (text[start] == 'i' || text[start] == 'x' || text[start] == 'I' || text[start] == 'X')))
            return false;
        if (first && length == 1 && end == text.size()) return false;
        if (end == text.size()) return true;
        if (text[end] != '-') return false;
        start = end + 1;
        first = false;
    }
}

bool ContainsMarkup(std::string_view text) noexcept
{
    static constexpr std::array<std::string_view, 63> Elements = {
        "a", "abbr", "acronym", "address", "applet", "b", "big", "blockquote", "body", "br", "center",
        "cite", "code", "dd", "del", "div", "dl", "dt", "em", "embed", "font", "form",
        "h1", "h2", "h3", "h4", "h5", "h6", "head", "hr", "html", "i", "iframe",
        "img", "input", "ins", "kbd", "li", "object", "ol", "p", "pre", "q", "s",
        "script", "small", "span", "strike", "strong", "style", "sub", "sup", "table", "u", "td",
        "th", "tr", "tt", "ul", "link", "meta", "noscript", "frame"};
    // The bound on p leaves at least one character after "<", so rest.front() below is valid.
    for (std::size_t p = text.find('<'); p != std::string_view::npos && p + 1 < text.size(); p = text.find('<', p + 1)) {
        std::string_view rest = text.substr(p + 1);
        if (rest.substr(0, 3) == "!--") return true;
        if (rest.front() == '/') rest.remove_prefix(1);
        std::size_t end = 0;
        while (end < rest.size() && (IsLetter(rest[end]) || IsDigitChar(rest[end]))) ++end;
        // A tag name ends the tag, or is followed by its attributes.
        if (end == 0 || (end < rest.size() && rest[end] != '>' && rest[end] != '/' && !IsBlankOrControl(rest[end]))) continue;
        // The text stopped before the tag was closed or followed by anything, as in "A<B", so it
        // stays text.
        if (end == rest.size()) continue;
        const std::string_view name = rest.substr(0, end);
        // The whole name is compared, so "<bold>" does not match "b".
        for (std::string_view element : Elements)
            if (EqualsIgnoringAsciiCase(name, element)) return true;
    }
    return false;
}

bool ContainsReference(std::string_view text) noexcept
{
    for (std::size_t p = text.find('&'); p != std::string_view::npos; p = text.find('&', p + 1)) {
        std::size_t i = p + 1;
        if (i < text.size() && text[i] == '#') {
            ++i;
            // Hex digits count only after an x: "&#x3C;" is a reference, but "&#3C;" stops at the
            // C and is not.
            const bool hex = i < text.size() && (text[i] == 'x' || text[i] == 'X');
            if (hex) ++i;
            const std::size_t from = i;
            while (i < text.size() && (IsDigitChar(text[i]) || (hex && std::isxdigit(static_cast<unsigned char>(text[i]))))) ++i;
            if (i > from && i < text.size() && text[i] == ';') return true;
            continue;
        }
        const std::size_t from = i;
        while (i < text.size() && (IsLetter(text[i]) || (i > from && IsDigitChar(text[i])))) ++i;
        // The semicolon is required, so "AT&T" is plain text; names longer than 8 characters are
        // not taken for references.
        if (i > from && i - from <= 8 && i < text.size() && text[i] == ';') return true;
    }
    return false;
}

std::string_view DangerousTag(std::string_view html) noexcept
{
    static constexpr std::array<std::string_view, 8> Tags = {"script", "iframe", "object", "embed", "applet", "form", "meta", "link"};
    for (std::size_t p = html.find('<'); p != std::string_view::npos; p = html.find('<', p + 1)) {
        const std::string_view rest = html.substr(p + 1);
        for (std::string_view tag : Tags) {
            if (rest.size() < tag.size() || !EqualsIgnoringAsciiCase(rest.substr(0, tag.size()), tag)) continue;
            // The next character must end the word: "<form>" matches and "<forms>" does not. The
            // result views the table's lower-case literal, not html, so it stays valid after html
            // is gone.
            if (rest.size() == tag.size() || !std::isalnum(static_cast<unsigned char>(rest[tag.size()]))) return tag;
        }
    }
    return {};
}

std::string_view EventAttribute(std::string_view html) noexcept
{
    bool inTag = false;
    for (std::size_t i = 0; i < html.size(); ++i) {
        const char c = html[i];
        // Only a letter right after "<" opens a tag, so "x < y" and closing tags do not.
        if (c == '<') inTag = i + 1 < html.size() && IsLetter(html[i + 1]);
        else if (c == '>') inTag = false;
        else if (inTag && IsBlankOrControl(c) && i + 3 < html.size() && (html[i + 1] == 'o' || html[i + 1] == 'O') &&
                 (html[i + 2] == 'n' || html[i + 2] == 'N') && IsLetter(html[i + 3])) {
            std::size_t end = i + 3;
            while (end < html.size() && IsLetter(html[end])) ++end;
            std::size_t eq = end;
            while (eq < html.size() && html[eq] == ' ') ++eq;
            // Without "=" the word is no match. In "<p onclick=" i is 2 and end is 10, which gives
            // the 7 characters from 3. The result is a view into html and lives no longer than it.
            if (eq < html.size() && html[eq] == '=') return html.substr(i + 1, end - i - 1);
        }
    }
    return {};
}

} // namespace corvane

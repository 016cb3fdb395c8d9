/*
 * Bridges values of other feed formats into the RSS model where the two differ: creators and
 * encoded HTML become extension elements, identifiers become guids, and RFC 3339 dates fill RFC
 * 822 date fields. TextView and ReadRFC3339Date work on nodes through the read context, whose mode
 * decides whether a bad date raises or is recorded; the other functions only test names, build
 * text or set model objects. ReadRFC3339Date takes its text from TextView.
 */
#include <corvane/reader/FormatMapping.h>

#include <array>

#include <corvane/model/DateForms.h>
#include <corvane/model/Extension.h>
#include <corvane/model/ExtensionNamespaces.h>
#include <corvane/model/FindingCodes.h>
#include <corvane/platform/Format.h>
#include <corvane/reader/ChannelElements.h>
#include <corvane/reader/FormatNames.h>
#include <corvane/reader/ReadValues.h>
#include <corvane/reader/ReaderMessages.h>

namespace corvane::reader {

bool KeepableInNoNamespace(std::string_view name, bool item) noexcept
{
    // The match is exact, letter case included, so "pubdate" is not an RSS name here and can be
    // kept.
    static constexpr std::array<std::string_view, 10> ItemNames = {"title", "link", "description", "author", "comments",
                                                                   "enclosure", "guid", "pubDate", "source", "category"};
    if (!item) return !IsChannelElementName(name);
    for (std::string_view known : ItemNames)
        if (known == name) return false;
    return true;
}

void AddCreator(TExtensionElements& extensions, std::string_view name)
{
    extensions.Add(Namespaces::DublinCore, FormatName::DCCreator, "dc").SetText(name);
}

void SetEncoded(TExtensionElements& extensions, std::string_view html)
{
    extensions.Add(Namespaces::Content, "encoded", "content").SetText(html, true);
}

void SetIdentifierGuid(TRSSItem& item, std::string identifier, std::string_view link)
{
    const bool web = identifier.starts_with("http://") || identifier.starts_with("https://");
    // Must be worked out before the identifier is moved into the guid below. A web address that
    // differs from the item's link is still stored, but not as a permalink.
    const bool permaLink = web && identifier == link;
    item.GUID().SetInclude(true);
    item.GUID().SetGUID(std::move(identifier));
    item.GUID().SetIsPermaLink(permaLink);
}

std::string PersonText(std::string_view email, std::string_view name)
{
    std::string text;
    // The 3 covers " (" and ")": a 5-character email with a 4-character name needs 5 + 4 + 3 = 12.
    text.reserve(email.size() + (name.empty() ? 0 : name.size() + 3));
    text.append(email);
    if (!name.empty()) text.append(" (").append(name).append(")");
    return text;
}

template <class TDocument>
std::string_view TextView(const TReadContext<TDocument>& context, const TNodeOf<TDocument>& node, std::string_view relative,
                          std::string& held)
{
    // The returned view may point into `held`, so the caller must keep `held` alive and unchanged
    // for as long as it uses the view.
    return Within(node, [&]() -> std::string_view {
        try {
            return node.Text();
        } catch (const EXMLDocError&) {
            // Reached only when the node can't give its text as a view; TextOf then builds a
            // string, which needs an owner that outlives this call.
            held = TextOf(context, node, relative);
            return held;
        }
    });
}

template <class TDocument>
void ReadRFC3339Date(const TReadContext<TDocument>& context, const TNodeOf<TDocument>& node, std::string_view relative,
                     TRFC822DateTime& date)
{
    Within(node, [&] {
        std::string held;
        const std::string_view text = TextView(context, node, relative, held);
        const std::string_view form = ReadOtherDateForm(text, date);
        // Any recognised form marks the date as present, even one that is reported below, so a
        // lenient read keeps the value.
        if (!form.empty()) FlagAsPresent(date);
        // The expected form ends here without a finding; everything after this line handles text
        // in another form or in none.
        if (form == "W3C-DTF") return;
        const std::string path = context.PathOf(relative);
        if (!context.Lenient()) {
            std::string message = Format(ReaderMsg::NotRFC3339, path, std::string(text));
            context.Fault(FindingCode::InvalidRFC3339Date, message, node, relative, [&] { throw EConvertError(message); });
        }
        // An empty form means no date was read, and the message says it was left unset; otherwise
        // it names the form the text was read as.
        context.ReportError(FindingCode::InvalidRFC3339Date,
                            form.empty() ? Format(ReaderMsg::NotRFC3339Unset, path, std::string(text))
                                         : Format(ReaderMsg::NotRFC3339ReadAs, path, std::string(text), std::string(form)),
                            node, relative);
    });
}

void MarkUnreadAbsent(const TFeedParts& feed) noexcept
{
    // The absent marks are set only when extensions are kept; otherwise the channel's options stay
    // untouched.
    if (!feed.Settings.KeepExtensions) return;
    feed.Channel.Optional().SetLanguageAbsent(true);
    feed.Channel.Optional().SetDocsAbsent(true);
}

void SetLanguageCode(TRSSChannelOpt& optional, std::string code)
{
    // Language tags are written with capital regions ("en-US"), the list's codes in small letters.
    std::string lower = code;
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    // The lookup uses the small-letter copy, so "en-US" is looked up as "en-us", while `code`
    // keeps its own spelling.
    const TLanguages language = LanguageFromCode(lower);
    optional.SetLanguage(language);
    // An unlisted code is kept as written beside langX. For a listed one the text is cleared, so
    // no code from an earlier call stays behind.
    optional.SetXLang(language == langX ? std::move(code) : std::string());
}

#define CORVANE_FORMAT_MAPPING(TDocument)                                                                                          \
    template std::string_view TextView(const TReadContext<TDocument>&, const TNodeOf<TDocument>&, std::string_view, std::string&); \
    template void ReadRFC3339Date(const TReadContext<TDocument>&, const TNodeOf<TDocument>&, std::string_view, TRFC822DateTime&);
// Instantiates both templates for each document type in the list, since their bodies are visible
// only in this source.
CORVANE_XML_SOURCES(CORVANE_FORMAT_MAPPING)

} // namespace corvane::reader

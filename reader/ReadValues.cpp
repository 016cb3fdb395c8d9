/*
 * Turns the text of nodes into strings, numbers and dates, and finds required children, under one
 * rule for both modes. A conversion that throws is caught here; a strict read records the
 * library's own message and throws on, while a lenient one records a message with the path and
 * falls back to something usable. The callers in a reader reach these functions mostly through the
 * Child helpers, which add the node's step to an exception's path.
 */
#include <corvane/reader/ReadValues.h>

#include <corvane/model/DateForms.h>
#include <corvane/model/FindingCodes.h>
#include <corvane/model/ZoneOffset.h>
#include <corvane/platform/Format.h>
#include <corvane/reader/ReaderMessages.h>

namespace corvane::reader {

template <class TDocument>
std::string TextOf(const TReadContext<TDocument>& context, const TNodeOf<TDocument>& node, std::string_view relative)
{
    try {
        return std::string(node.Text());
    } catch (const EXMLDocError& e) {
        if (!context.Lenient()) {
            context.ReportError(FindingCode::UnescapedMarkup, e.Message(), node, relative);
            throw;
        }
        context.ReportError(FindingCode::UnescapedMarkup, Format(ReaderMsg::UnescapedMarkup, context.PathOf(relative)), node,
                            relative);
        // The markup comes back as written, tags included, so the caller gets more than the bare
        // words.
        return node.InnerXML();
    }
}

namespace {

// The conversion throws before the assignment takes place, so on failure the number keeps what the
// caller put there, which can serve as a default.
template <class TDocument, class TNumber>
bool ReadNumber(const TReadContext<TDocument>& context, const TNodeOf<TDocument>& node, std::string_view relative,
                TNumber& number)
{
    // The path alone decides the code: enclosure/@length counts as an attribute, ttl as an
    // element.
    const char* code = relative.find("/@") != std::string_view::npos ? FindingCode::InvalidIntegerAttribute : FindingCode::InvalidInteger;
    try {
        // The width of the target picks the conversion at compile time, so a 64-bit number is not
        // forced through the 32-bit one.
        if constexpr (sizeof(TNumber) > 4) number = node.NodeValue().ToInt64();
        else number = node.NodeValue().ToInteger();
        return true;
    } catch (const Exception& e) {
        if (!context.Lenient()) {
            context.ReportError(code, e.Message(), node, relative);
            throw;
        }
        // TextOf runs before this finding is recorded. If the node holds markup, it reports that
        // first, and one bad number leaves two findings.
        context.ReportError(code,
                            Format(ReaderMsg::NotWholeNumber, context.PathOf(relative), TextOf(context, node, relative)), node,
                            relative);
        return false;
    }
}

} // namespace

// ReadNumber is local to this file, so these two overloads are what other files can link to.
template <class TDocument>
bool NumberOf(const TReadContext<TDocument>& context, const TNodeOf<TDocument>& node, std::string_view relative,
              std::int32_t& number)
{
    return ReadNumber(context, node, relative, number);
}

template <class TDocument>
bool NumberOf(const TReadContext<TDocument>& context, const TNodeOf<TDocument>& node, std::string_view relative,
              std::int64_t& number)
{
    return ReadNumber(context, node, relative, number);
}

template <class TDocument>
void ReadDate(const TReadContext<TDocument>& context, const TNodeOf<TDocument>& node, std::string_view relative,
              TRFC822DateTime& date)
{
    const std::string_view text = node.Text();
    try {
        date.SetRFC822Text(text);
    } catch (const EConvertError& e) {
        if (!context.Lenient()) {
            context.ReportError(FindingCode::InvalidRFC2822Date, e.Message(), node, relative);
            throw;
        }
        // An empty form means that no other form of date fitted, and the message then says the
        // date is unset. Otherwise it names the form that did. The return skips the checks below,
        // which judge only a text that was parsed as RFC 822.
        const std::string_view form = ReadOtherDateForm(text, date);
        const std::string path = context.PathOf(relative);
        context.ReportError(FindingCode::InvalidRFC2822Date,
                            form.empty() ? Format(ReaderMsg::DateUnset, path, std::string(text))
                                         : Format(ReaderMsg::DateReadAs, path, std::string(text), std::string(form)),
                            node, relative);
        return;
    }
    FlagAsPresent(date);
    // A strict read accepts whatever the parser took. The finer checks only ever add findings and
    // never throw or alter the date.
    if (!context.Lenient()) return;
    // The date is kept as written; it is judged in the letter case RFC 822
    // ignores in day names and zones.
    const std::string canonical = CanonicalRFC822(text);
    // When no canonical form can be made, the text itself is judged. The messages quote the
    // original text in either case.
    const std::string_view judged = canonical.empty() ? text : std::string_view(canonical);
    if (const std::string_view actual = IncorrectDayOfWeek(judged, date); !actual.empty())
        context.Report(TFindingSeverity::Warning, FindingCode::IncorrectDOW,
                       Format(ReaderMsg::IncorrectDay, context.PathOf(relative), std::string(text), std::string(actual)), node, relative);
    switch (RFC822ConformanceOf(judged)) {
    case TRFC822Conformance::Valid: break;
    case TRFC822Conformance::Problematical:
        context.Report(TFindingSeverity::Warning, FindingCode::ProblematicalRFC822Date,
                       Format(ReaderMsg::DateProblematical, context.PathOf(relative), std::string(text)), node, relative);
        break;
    case TRFC822Conformance::Invalid:
        // Two causes share one code: if the zone has a known offset, the form of the date is at
        // fault, otherwise the message names the zone. The date stays set in both cases.
        context.ReportError(FindingCode::InvalidRFC2822Date,
                            TimeZoneOffset(date.TimeZone())
                                ? Format(ReaderMsg::DateNotRFC822, context.PathOf(relative), std::string(text))
                                : Format(ReaderMsg::DateZoneUnknown, context.PathOf(relative), std::string(text), date.TimeZone()),
                            node, relative);
        break;
    }
}

template <class TDocument>
TNodeOf<TDocument> RequireChild(const TReadContext<TDocument>& context, const TNodeListOf<TDocument>& list,
                                const TNodeOf<TDocument>& owner, std::string_view parent, const char* name,
                                const char* code)
{
    TNodeOf<TDocument> node = list.FindNode(name);
    if (node) return node;
    std::string message(Const::MsgRequiredField);
    message.append(parent).append(Const::PathSeparator).append(name);
    // The view makes this a comparison of characters, not of pointers. A missing attribute url of
    // enclosure gives enclosure/@url, a missing element gives the path without the at sign.
    const std::string relative = std::string(parent) + "/" + (std::string_view(code) == FindingCode::MissingAttribute ? "@" : "") + name;
    context.Fault(code, message, owner, relative, [&] { ThrowMissing(parent, name); });
    // Reached only in lenient mode, with an empty node, so a caller must test the result before
    // using it.
    return node;
}

#define CORVANE_READ_VALUES(TDocument)                                                                                                 \
    template std::string TextOf(const TReadContext<TDocument>&, const TNodeOf<TDocument>&, std::string_view);                          \
    template bool NumberOf(const TReadContext<TDocument>&, const TNodeOf<TDocument>&, std::string_view, std::int32_t&);                \
    template bool NumberOf(const TReadContext<TDocument>&, const TNodeOf<TDocument>&, std::string_view, std::int64_t&);                \
    template void ReadDate(const TReadContext<TDocument>&, const TNodeOf<TDocument>&, std::string_view, TRFC822DateTime&);             \
    template TNodeOf<TDocument> RequireChild(const TReadContext<TDocument>&, const TNodeListOf<TDocument>&, const TNodeOf<TDocument>&, \
                                             std::string_view, const char*, const char*);
// The templates are defined in this file, so a document type absent from this list compiles
// elsewhere but does not link.
CORVANE_XML_SOURCES(CORVANE_READ_VALUES)

} // namespace corvane::reader

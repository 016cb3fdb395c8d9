/*
 * Turns what a lenient read notices about a document into findings on its read context. The
 * findings come from the load's record of repairs, from children the reader hands over, and from
 * numbers its callers have found out of range. Item and channel children both go through one
 * lookup, which needs a name table, the index where repeatable names begin, and a set of bits for
 * the names already seen. An item starts with those bits full, while the channel's fill up over
 * one walk. Findings about repairs have no node to be placed by, so their path and line are set by
 * hand.
 */
#include <corvane/reader/DocumentFaults.h>

#include <algorithm>
#include <array>
#include <string>

#include <corvane/model/CorvaneConst.h>
#include <corvane/model/FindingCodes.h>
#include <corvane/platform/Format.h>
#include <corvane/reader/ReaderMessages.h>

namespace corvane::reader {

namespace {

// The elements RSS 2.0 gives a channel; those before Repeatable may appear once.
constexpr std::array<std::string_view, 20> ChannelNames = {
    Const::ElTitle, Const::ElLink, Const::ElDescription, Const::ElLanguage, Const::ElCopyright, Const::ElManagingEditor,
    Const::ElWebMaster, Const::ElPubDate, Const::ElLastBuildDate, Const::ElGenerator, Const::ElDocs, Const::ElCloud,
    Const::ElTtl, Const::ElImage, Const::ElRating, Const::ElTextInput, Const::ElSkipHours, Const::ElSkipDays,
    Const::ElCategory, Const::ElItem};
// Index of category, the first name that may repeat. A new name allowed once goes before it and
// raises this number by one, and the table must stay within the 32 bits of the seen set.
constexpr std::size_t ChannelRepeatable = 18;

constexpr std::array<std::string_view, 10> ItemNames = {
    Const::ElTitle, Const::ElLink, Const::ElDescription, Const::ElAuthor, Const::ElComments,
    Const::ElEnclosure, Const::ElGuid, Const::ElPubDate, Const::ElSource, Const::ElCategory};
// Indexes 0 to 8 are the nine names ReadItem looks up, which ReportItemChildFaults relies on;
// category, at 9, may repeat.
constexpr std::size_t ItemRepeatable = 9;

// An element without a prefix, in no default namespace either.
template <class TNode> bool InNoNamespace(const TNode& node, std::string_view name)
{
    // A colon rules the element out even if its namespace URI is empty, and a name without one is
    // ruled out by a default namespace in scope.
    return name.find(':') == std::string_view::npos && node.NamespaceURI().empty();
}

// Looks `child` up among `names`; reports a second one of the names before
// `repeatable`, or a name RSS 2.0 does not define.
template <class TDocument, std::size_t N>
void Tally(const TReadContext<TDocument>& context, const TNodeOf<TDocument>& child, std::string_view name, const std::array<std::string_view, N>& names,
           std::size_t repeatable, std::bitset<32>& seen, std::string_view parent)
{
    if (child.NodeType() != ntElement) return;
    for (std::size_t i = 0; i < N; ++i) {
        if (names[i] != name) continue;
        // The bit is tested before it is set, so the first element passes silently and each later
        // one is reported: three ttl elements in a channel give two findings.
        if (i < repeatable && seen.test(i))
            context.ReportError(FindingCode::DuplicateElement, Format(ReaderMsg::DuplicateElement, context.PathOf(name)), child, name);
        seen.set(i);
        return;
    }
    // Reached only by names not in the table. Those with a prefix or in a namespace are not RSS
    // 2.0's to define, so they give no finding.
    if (InNoNamespace(child, name))
        context.ReportError(FindingCode::UndefinedElement, Format(ReaderMsg::UndefinedElement, std::string(parent), std::string(name)),
                            child, name);
}

// A finding before it is placed: ReportSourceRepairs adds the path and line.
struct TMendFinding {
    TFindingSeverity Severity;
    const char* Code;
    std::string Message;
};

TMendFinding MendFinding(const xml::TMarkupMend& mend)
{
    using TKind = xml::TMarkupMend::TKind;
    constexpr TFindingSeverity Error = TFindingSeverity::Error;
    switch (mend.Kind) {
    case TKind::BareAmpersand: return {Error, FindingCode::BareAmpersand, ReaderMsg::BareAmpersand};
    case TKind::ForbiddenCharacter: return {Error, FindingCode::ForbiddenCharacter, Format(ReaderMsg::ForbiddenCharacter, mend.Name)};
    case TKind::HtmlEntity: return {Error, FindingCode::HTMLEntity, Format(ReaderMsg::HTMLEntity, mend.Name, mend.Became)};
    case TKind::NetscapeEntity:
        // Shares its code with the InternalEntity case below; only the message differs, as it also
        // gives the replacement.
        return {TFindingSeverity::Info, FindingCode::InternalEntity, Format(ReaderMsg::NetscapeEntity, mend.Name, mend.Became)};
    case TKind::UndefinedEntity: return {Error, FindingCode::UndefinedEntity, Format(ReaderMsg::UndefinedEntity, mend.Name)};
    // Valid XML that a reader without a DTD processor gets wrong.
    case TKind::InternalEntity:
        return {TFindingSeverity::Info, FindingCode::InternalEntity, Format(ReaderMsg::InternalEntity, mend.Name)};
    case TKind::ExternalEntity:
        return {TFindingSeverity::Warning, FindingCode::ExternalEntity, Format(ReaderMsg::ExternalEntity, mend.Name)};
    case TKind::UndeclaredPrefix:
        return {Error, FindingCode::UndeclaredPrefix, Format(ReaderMsg::UndeclaredPrefix, mend.Name, mend.Became)};
    }
    // Reached only by a kind that has no case above, which would give an error with an empty
    // message.
    return {Error, FindingCode::NotWellFormed, {}};
}

} // namespace

template <class TDocument> void ReportSourceRepairs(const TReadContext<TDocument>& context, const TDocument& document)
{
    const xml::TSourceRepairs& repairs = document.SourceRepairs();
    // An empty node, since a repair belongs to the text and not to an element.
    const TNodeOf<TDocument> none;
    if (repairs.LeadingWhitespace) {
        TFinding& f = context.Add(TFindingSeverity::Error, FindingCode::WPBlankLine, ReaderMsg::WPBlankLine, none, "");
        f.Path.clear();
        // The whitespace stood at the very start of the file, so the line breaks dropped are not
        // added here.
        f.Line = 1;
    }
    if (repairs.ReadAsWindows1252) {
        TFinding& f = context.Add(TFindingSeverity::Error, FindingCode::EncodingMismatch, ReaderMsg::EncodingMismatch, none, "");
        f.Path.clear();
        f.Line = 1 + repairs.LineBreaksDropped;
    }
    for (const xml::TMarkupMend& mend : repairs.Mends) {
        const auto [severity, code, message] = MendFinding(mend);
        TFinding& f = context.Add(severity, code, message, none, "");
        f.Path = mend.Path;
        f.Line = mend.Line + repairs.LineBreaksDropped;
    }
}

template <class TDocument>
void ReportItemChildFaults(const TReadContext<TDocument>& context, const std::vector<TNodeOf<TDocument>>& untaken)
{
    // Every name sought was taken once already, so any of them is seen again.
    std::bitset<32> seen;
    seen.set();
    // With the bits full, a leftover title is a duplicate at once, a leftover category passes
    // silently, and an unknown name goes on to the check for undefined elements.
    for (const TNodeOf<TDocument>& child : untaken) Tally(context, child, child.NodeName(), ItemNames, ItemRepeatable, seen, Const::ElItem);
}

// Seen_ carries over from call to call, so one object serves one channel. VisitChannel passes the
// name it has already matched to RSS 2.0's, so an element in another letter case counts towards
// the same entry.
template <class TDocument>
void TChannelChildTally::Note(const TReadContext<TDocument>& context, const TNodeOf<TDocument>& child, std::string_view name)
{
    if (name == Const::ElItem) return; // the child most feeds are made of, which may repeat
    Tally(context, child, name, ChannelNames, ChannelRepeatable, Seen_, Const::ElChannel);
}

template <class TDocument>
void ReportRepeatedChildren(const TReadContext<TDocument>& context, const TNodeListOf<TDocument>& children, std::string_view parent,
                            std::string_view only)
{
    // Holds views, not copies, so the children's names must stay in place until the loop ends.
    std::vector<std::string_view> seen;
    const int count = children.Count();
    for (int i = 0; i < count; ++i) {
        const TNodeOf<TDocument> child = children.Nodes(i);
        if (child.NodeType() != ntElement) continue;
        const std::string_view name = child.NodeName();
        // Skipped children are not remembered either, so an element in a namespace never makes a
        // later plain one a duplicate.
        if (!InNoNamespace(child, name) || (!only.empty() && name != only)) continue;
        if (std::find(seen.begin(), seen.end(), name) == seen.end()) {
            seen.push_back(name);
            continue;
        }
        // For the feed's second channel the caller passes "/rss", which gives "/rss/channel" both
        // in the message and as the finding's place.
        const std::string relative = std::string(parent) + "/" + std::string(name);
        context.ReportError(FindingCode::DuplicateElement, Format(ReaderMsg::DuplicateElement, context.PathOf(relative)), child, relative);
    }
}

template <class TDocument>
void ReportZero(const TReadContext<TDocument>& context, const TNodeOf<TDocument>& node, std::string_view relative, const char* code)
{
    // The value is not checked here: the caller has found the 0, and it picks the code because
    // that depends on the element.
    context.ReportError(code, Format(ReaderMsg::NotPositive, context.PathOf(relative), 0), node, relative);
}

template <class TDocument>
void ReportNegative(const TReadContext<TDocument>& context, const TNodeOf<TDocument>& node, std::string_view relative,
                    std::int64_t value)
{
    // The caller tests the sign. Reporting changes no value: ReadEnclosure has already stored the
    // negative length.
    context.ReportError(FindingCode::InvalidNonNegativeInteger,
                        Format(ReaderMsg::Negative, context.PathOf(relative), static_cast<long long>(value)), node,
                        relative);
}

// The templates are defined in this source file, so other files can link only to the
// instantiations listed here. A new function template in the header needs its line too.
#define CORVANE_DOCUMENT_FAULTS(TDocument)                                                                                \
    template void ReportSourceRepairs(const TReadContext<TDocument>&, const TDocument&);                                  \
    template void ReportItemChildFaults(const TReadContext<TDocument>&, const std::vector<TNodeOf<TDocument>>&);          \
    template void TChannelChildTally::Note(const TReadContext<TDocument>&, const TNodeOf<TDocument>&, std::string_view);  \
    template void ReportRepeatedChildren(const TReadContext<TDocument>&, const TNodeListOf<TDocument>&, std::string_view, \
                                         std::string_view);                                                               \
    template void ReportZero(const TReadContext<TDocument>&, const TNodeOf<TDocument>&, std::string_view, const char*);   \
    template void ReportNegative(const TReadContext<TDocument>&, const TNodeOf<TDocument>&, std::string_view, std::int64_t);
CORVANE_XML_SOURCES(CORVANE_DOCUMENT_FAULTS)

} // namespace corvane::reader

/*
 * Lets a lenient load accept RSS whose elements stand in an unexpected place, letter case or
 * namespace, and reports what it finds through the read context. IsRSSInOtherShape judges a root
 * by its name and children, and FindRSSFrame settles which nodes serve as rss and channel; that
 * frame is what the namespace check works on. Child names go through RSSNameOf, which maps them
 * onto the caller's list of known names. Nothing is stored between calls.
 */
#include <corvane/reader/MisplacedElements.h>

#include <string>

#include <corvane/model/CorvaneConst.h>
#include <corvane/model/FindingCodes.h>
#include <corvane/platform/Format.h>
#include <corvane/platform/TextConv.h>
#include <corvane/reader/ReaderMessages.h>

namespace corvane::reader {

namespace {

constexpr std::string_view UserlandRSS2 = "http://backend.userland.com/rss2";
constexpr std::string_view HarvardRSS2 = "http://blogs.law.harvard.edu/tech/rss";

// Compares the local name only, so a prefix plays no part: both Channel and x:CHANNEL match
// channel.
template <class TNode> bool IsNamed(const TNode& node, std::string_view name) { return EqualsIgnoringAsciiCase(node.LocalName(), name); }

// Whether the element declares a Userland namespace, with a prefix or as its default.
template <class TNode> bool DeclaresUserland(const TNode& element)
{
    const auto attributes = element.AttributeNodes();
    for (int i = 0; i < attributes.Count(); ++i) {
        const TNode attribute = attributes.Nodes(i);
        const std::string_view name = attribute.NodeName();
        // The colon in the six-character test keeps out names that merely begin with xmlns, such
        // as xmlnsfoo. For a shorter name substr(0, 6) yields the whole name and does not throw.
        if ((name == "xmlns" || name.substr(0, 6) == "xmlns:") && IsUserlandNamespace(attribute.RawValue())) return true;
    }
    return false;
}

} // namespace

// Scans in document order, so with both Channel and CHANNEL present the earlier one wins. A miss
// gives an empty node, which callers test as a boolean.
template <class TNode> TNode ChildNamedInAnyCase(const TNode& parent, std::string_view name)
{
    for (TNode child = parent.FirstChild(); child; child = child.NextSibling())
        if (child.NodeType() == ntElement && IsNamed(child, name)) return child;
    return TNode();
}

bool IsUserlandNamespace(std::string_view uri) noexcept { return uri == UserlandRSS2 || uri == HarvardRSS2; }

template <class TNode> bool IsRSSInOtherShape(const TNode& root)
{
    // The last test covers a root of some other name that holds a channel.
    return IsNamed(root, Const::ElRss) || IsNamed(root, Const::ElChannel) || ChildNamedInAnyCase(root, Const::ElChannel);
}

template <class TDocument>
TRSSFrame<TNodeOf<TDocument>> FindRSSFrame(const TReadContext<TDocument>& context, const TNodeOf<TDocument>& root)
{
    using TNode = TNodeOf<TDocument>;
    // A strict read takes the root as it is, whatever its name, and reports nothing; the lookup
    // raises when there is no channel.
    if (!context.Lenient()) return {root, root.ChildNodes().Nodes(Const::ElChannel)};
    // Leaves Rss empty, so users of the frame must test it before reading it. A root CHANNEL gets
    // this one finding and no second one for its letter case.
    if (root.LocalName() != Const::ElRss && IsNamed(root, Const::ElChannel)) {
        context.ReportError(FindingCode::ChannelAsRoot, ReaderMsg::ChannelAsRoot, root, "/" + std::string(root.NodeName()));
        return {TNode(), root};
    }
    // The exact comparison keeps a correctly spelled root out of the report: RSS is reported, rss
    // is not.
    if (root.LocalName() != Const::ElRss && IsNamed(root, Const::ElRss))
        context.ReportError(FindingCode::ElementNameCase, Format(ReaderMsg::ElementNameCase, std::string(root.NodeName()), Const::ElRss),
                            root, "/" + std::string(root.NodeName()));
    // The exact spelling is tried over all children first, so a channel that follows a Channel is
    // still preferred and causes no finding.
    if (const TNode channel = root.ChildNodes().FindNode(Const::ElChannel)) return {root, channel};
    const TNode channel = ChildNamedInAnyCase(root, Const::ElChannel);
    // Nothing fits even loosely, so the strict lookup runs here for the exception it raises.
    if (!channel) return {root, root.ChildNodes().Nodes(Const::ElChannel)};
    context.ReportError(FindingCode::ElementNameCase, Format(ReaderMsg::ElementNameCase, std::string(channel.NodeName()), Const::ElChannel),
                        channel, "");
    return {root, channel};
}

template <class TDocument>
std::string_view RSSNameOf(const TReadContext<TDocument>& context, const TNodeOf<TDocument>& child, std::string_view name,
                           std::span<const std::string_view> names)
{
    std::string_view local = name;
    if (const std::size_t colon = name.find(':'); colon != std::string_view::npos) {
        // A prefixed name from any other namespace goes back whole, prefix included, so that an
        // extension's x:title is not taken for the RSS title.
        if (!IsUserlandNamespace(child.NamespaceView())) return name;
        local = name.substr(colon + 1);
    } else if (!child.NamespaceView().empty() && !IsUserlandNamespace(child.NamespaceView())) {
        return name;
    }
    // The whole list is searched for an exact match before the loose pass, so a correct spelling
    // is never reported. In a Userland namespace x:title becomes title here without a finding,
    // while x:Title falls through to the second loop and is reported.
    for (const std::string_view known : names)
        if (known == local) return known;
    for (const std::string_view known : names) {
        if (!EqualsIgnoringAsciiCase(known, local)) continue;
        context.ReportError(FindingCode::ElementNameCase, Format(ReaderMsg::ElementNameCase, std::string(name), std::string(known)), child,
                            name);
        return known;
    }
    return name;
}

template <class TDocument>
void ReportUserlandNamespace(const TReadContext<TDocument>& context, const TRSSFrame<TNodeOf<TDocument>>& frame)
{
    // With channel as the root Rss is empty, and the finding then points at the channel. Either
    // test is enough: the channel is in such a namespace, or the outermost element declares one,
    // even if the channel does not use it.
    const TNodeOf<TDocument>& at = frame.Rss ? frame.Rss : frame.Channel;
    if (!IsUserlandNamespace(frame.Channel.NamespaceView()) && !DeclaresUserland(at)) return;
    context.Report(TFindingSeverity::Warning, FindingCode::UserlandNamespace, ReaderMsg::UserlandNamespace, at,
                   "/" + std::string(at.NodeName()));
}

template <class TDocument>
void ReportMisplacedItem(const TReadContext<TDocument>& context, const TNodeOf<TDocument>& item, int position)
{
    // For position 2 the path ends in item[2]; the counting is left to the caller.
    context.ReportError(FindingCode::MisplacedItem, ReaderMsg::MisplacedItem, item,
                        "/" + std::string(Const::ElRss) + "/" + std::string(Const::ElItem) + "[" + std::to_string(position) + "]");
}

// The templates are defined in this source file, so other files link against the instantiations
// listed here. A new template, or a changed signature, needs its line in this macro.
#define CORVANE_MISPLACED_ELEMENTS(TDocument)                                                                        \
    template bool IsRSSInOtherShape(const TNodeOf<TDocument>&);                                                      \
    template TNodeOf<TDocument> ChildNamedInAnyCase(const TNodeOf<TDocument>&, std::string_view);                    \
    template TRSSFrame<TNodeOf<TDocument>> FindRSSFrame(const TReadContext<TDocument>&, const TNodeOf<TDocument>&);  \
    template std::string_view RSSNameOf(const TReadContext<TDocument>&, const TNodeOf<TDocument>&, std::string_view, \
                                        std::span<const std::string_view>);                                          \
    template void ReportUserlandNamespace(const TReadContext<TDocument>&, const TRSSFrame<TNodeOf<TDocument>>&);     \
    template void ReportMisplacedItem(const TReadContext<TDocument>&, const TNodeOf<TDocument>&, int);
CORVANE_XML_SOURCES(CORVANE_MISPLACED_ELEMENTS)

} // namespace corvane::reader

// Reading a feed: the frame of the import, the channel's required elements, its
// categories and its items. The channel's optional elements are read in
// ChannelElements.cpp, what only a lenient read looks at in DocumentFaults.cpp.
#include <corvane/reader/FeedReader.h>

#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include <corvane/model/Extension.h>
#include <corvane/model/FindingCodes.h>
#include <corvane/platform/Format.h>
#include <corvane/reader/ChannelElements.h>
#include <corvane/reader/DocumentFaults.h>
#include <corvane/reader/ExtensionReader.h>
#include <corvane/reader/MisplacedElements.h>
#include <corvane/reader/ReadValues.h>
#include <corvane/reader/ReaderMessages.h>

namespace corvane {

using namespace reader;

namespace {

template <class TDocument>
void ReadChannelCategory(const TReadContext<TDocument>& context, const TNodeOf<TDocument>& node, TRSSChannelCategories& categories)
{
    TRSSChannelCategory& category = categories.Add();
    category.SetCategory(TextOf(context, node, Const::ElCategory));
    if (TNodeOf<TDocument> domain = node.AttributeNodes().FindNode(Const::AtDomain))
        SetPresentText(category, &TRSSChannelCategory::SetDomain, TextOf(context, domain, "category/@domain"));
}

template <class TDocument>
void ReadEnclosure(const TReadContext<TDocument>& context, const TNodeOf<TDocument>& node, TRSSItemEnclosure& enclosure)
{
    static constexpr std::array<std::string_view, 3> Names = {Const::AtUrl, Const::AtLength, Const::AtType};
    std::array<TNodeOf<TDocument>, 3> found;
    node.AttributeNodes().FindNodes(Names, found);
    for (std::size_t i = 0; i < Names.size(); ++i)
        if (!found[i])
            RequireChild(context, node.AttributeNodes(), node, Const::ElEnclosure, Names[i].data(), FindingCode::MissingAttribute);
    if (found[0]) enclosure.SetURL(TextOf(context, found[0], "enclosure/@url"));
    std::int64_t length = 0;
    if (found[1] && ChildNumber(context, found[1], "enclosure/@length", length)) {
        enclosure.SetLength(length);
        if (length < 0 && context.Lenient()) ReportNegative(context, found[1], "enclosure/@length", length);
    }
    if (found[2]) enclosure.SetEnclosureType(TextOf(context, found[2], "enclosure/@type"));
    enclosure.SetInclude(true);
}

template <class TDocument> void ReadGuid(const TReadContext<TDocument>& context, const TNodeOf<TDocument>& node, TRSSItemGUID& guid)
{
    guid.SetInclude(true);
    guid.SetGUID(TextOf(context, node, Const::ElGuid));
    // Without the attribute a guid is a permanent link: RSS 2.0 makes true its default.
    const TNodeOf<TDocument> permaLink = node.AttributeNodes().FindNode(Const::AtIsPermaLink);
    guid.SetIsPermaLink(!permaLink || permaLink.Text() == Const::TextTrue); // an empty value (Null) equals no text
    if (context.Lenient() && permaLink && permaLink.Text() != Const::TextTrue && permaLink.Text() != Const::TextFalse)
        context.ReportError(FindingCode::InvalidBooleanAttribute,
                            Format(ReaderMsg::NotBoolean, context.PathOf("guid/@isPermaLink"), std::string(permaLink.Text())), node,
                            "guid/@isPermaLink");
}

template <class TDocument>
void ReadSource(const TReadContext<TDocument>& context, const TNodeOf<TDocument>& node, TRSSItemSource& source)
{
    TNodeOf<TDocument> url = RequireChild(context, node.AttributeNodes(), node, Const::ElSource, Const::AtUrl, FindingCode::MissingAttribute);
    source.SetInclude(true);
    source.SetTitle(TextOf(context, node, Const::ElSource));
    if (url) source.SetURL(TextOf(context, url, "source/@url"));
}

template <class TDocument>
void ReadItemCategories(const TReadContext<TDocument>& context, const std::vector<TNodeOf<TDocument>>& children,
                        TRSSItemCategories& categories)
{
    categories.Reserve(children.size());
    for (const TNodeOf<TDocument>& child : children) {
        TRSSItemCategory& category = categories.Add();
        category.SetTitle(ChildText(context, child, Const::ElCategory));
        if (TNodeOf<TDocument> domain = child.AttributeNodes().FindNode(Const::AtDomain))
            SetPresentText(category, &TRSSItemCategory::SetDomain, TextOf(context, domain, "category/@domain"));
    }
}

// The item's children that are looked up by name, each found by one walk.
enum TItemPart { ipTitle,
                 ipDescription,
                 ipLink,
                 ipAuthor,
                 ipComments,
                 ipEnclosure,
                 ipGuid,
                 ipPubDate,
                 ipSource,
                 ItemPartCount };

constexpr std::array<std::string_view, ItemPartCount> ItemPartNames = {
    Const::ElTitle, Const::ElDescription, Const::ElLink, Const::ElAuthor, Const::ElComments,
    Const::ElEnclosure, Const::ElGuid, Const::ElPubDate, Const::ElSource};

// What ReadItem finds among an item's children; made once for all items.
template <class TDocument> struct TItemNodes {
    std::array<TNodeOf<TDocument>, ItemPartCount> Part;
    std::vector<TNodeOf<TDocument>> Categories;
    std::vector<TNodeOf<TDocument>> Others;                               // gathered only by a lenient read
    std::vector<typename TExtensionReader<TDocument>::TChild> Extensions; // kept when extensions are
};

// For a lenient read: a child whose name is an item element's in another
// letter case (or with a Userland prefix) takes that element's place.
template <class TDocument>
bool TakeInOtherShape(const TReadContext<TDocument>& context, const TNodeOf<TDocument>& child, std::string_view name,
                      TItemNodes<TDocument>& nodes)
{
    const std::string_view known = RSSNameOf(context, child, name, ItemElementNames);
    if (known == name) return false;
    if (known == Const::ElCategory) {
        nodes.Categories.push_back(child);
        return true;
    }
    std::size_t part = 0;
    while (part < ItemPartCount && ItemPartNames[part] != known) ++part;
    if (part == ItemPartCount || nodes.Part[part]) return false;
    nodes.Part[part] = child;
    return true;
}

// The item's own elements by their exact names, in one walk that keeps
// everything else as the item's extensions.
template <class TDocument>
void CollectKeepingExtensions(const TReadContext<TDocument>& context, const TNodeOf<TDocument>& node, TRSSItem& item,
                              TItemNodes<TDocument>& nodes, TExtensionReader<TDocument>& extensions)
{
    nodes.Part.fill(TNodeOf<TDocument>());
    extensions.Enter(node, Const::ElItem); // the channel's child of that name
    ForEachChildElement(node, [&](const TNodeOf<TDocument>& child, std::string_view name) {
        const bool category = name == Const::ElCategory;
        std::size_t part = 0;
        while (part < ItemPartCount && ItemPartNames[part] != name) ++part;
        if (part == ItemPartCount && !category && context.Lenient() && TakeInOtherShape(context, child, name, nodes)) return;
        if (extensions.IsExtension(child, category || part < ItemPartCount)) nodes.Extensions.push_back({child, name});
        else if (category) nodes.Categories.push_back(child);
        else if (part < ItemPartCount && !nodes.Part[part]) nodes.Part[part] = child;
        else if (context.Lenient() && part < ItemPartCount) nodes.Others.push_back(child);
    });
    if (!nodes.Extensions.empty()) {
        extensions.Keep(nodes.Extensions, item.Extensions());
        nodes.Extensions.clear();
    }
    extensions.Leave();
}

// Within an item only the first element of each name counts, while every
// child whose local name is category makes a category (whose name is
// category, when extensions are kept).
template <class TDocument>
void ReadItem(const TReadContext<TDocument>& context, const TNodeOf<TDocument>& node, TRSSItems& items, TItemNodes<TDocument>& nodes,
              TExtensionReader<TDocument>* extensions)
{
    using TNode = TNodeOf<TDocument>;
    TRSSItem& item = items.Add();
    const std::array<TNode, ItemPartCount>& part = nodes.Part;
    nodes.Categories.clear();
    nodes.Others.clear();
    if (extensions) CollectKeepingExtensions(context, node, item, nodes, *extensions);
    else
        node.ChildNodes().FindNodes(ItemPartNames, nodes.Part, Const::ElCategory, &nodes.Categories,
                                    context.Lenient() ? &nodes.Others : nullptr);
    if (!extensions)
        std::erase_if(nodes.Others, [&](const TNode& child) { return TakeInOtherShape(context, child, child.NodeName(), nodes); });
    if (!nodes.Others.empty()) ReportItemChildFaults(context, nodes.Others);

    const TNode& title = part[ipTitle];
    const TNode& description = part[ipDescription];
    if (!title && !description) {
        std::string message(Const::MsgRequiredField);
        message.append(Const::ElItem).append(Const::PathSeparator).append(Const::ElTitle);
        context.Fault(FindingCode::ItemMustContainTitleOrDescription, message, node, "",
                      [] { ThrowMissing(Const::ElItem, Const::ElTitle); });
    }

    if (title) SetPresentText(item, &TRSSItem::SetTitle, ChildText(context, title, Const::ElTitle));
    if (part[ipLink]) SetPresentText(item, &TRSSItem::SetLink, ChildText(context, part[ipLink], Const::ElLink));
    if (description) SetPresentText(item, &TRSSItem::SetDescription, ChildText(context, description, Const::ElDescription));
    if (part[ipAuthor]) SetPresentText(item, &TRSSItem::SetAuthor, ChildText(context, part[ipAuthor], Const::ElAuthor));
    if (part[ipComments]) SetPresentText(item, &TRSSItem::SetComments, ChildText(context, part[ipComments], Const::ElComments));
    if (const TNode& e = part[ipEnclosure]) Within(e, [&] { ReadEnclosure(context, e, item.Enclosure()); });
    if (const TNode& g = part[ipGuid]) Within(g, [&] { ReadGuid(context, g, item.GUID()); });
    if (part[ipPubDate]) ReadChildDate(context, part[ipPubDate], Const::ElPubDate, item.PubDate());
    if (const TNode& s = part[ipSource]) Within(s, [&] { ReadSource(context, s, item.Source()); });
    ReadItemCategories(context, nodes.Categories, item.Categories());
}

// Notes the line of the item or of the first child of the channel of its name.
template <class TDocument>
void NoteLine(const TReadContext<TDocument>& context, TSourceLines& lines, const TNodeOf<TDocument>& child, std::string_view name)
{
    if (name == Const::ElItem) {
        lines.Items.push_back(context.LineOf(child));
        return;
    }
    for (const auto& [known, line] : lines.ChannelChildren)
        if (known == name) return;
    lines.ChannelChildren.emplace_back(std::string(name), context.LineOf(child));
}

// Every child of the channel, in order; a repeated element assigns again,
// so the last one wins, while categories and items append. The walk goes by
// sibling, which sees the same children as positions from 0 to the count
// taken at the start: nothing here adds a child to the channel. With
// `releaseItems` each item's nodes are freed once it is read, so that the
// model grows into the memory the tree gives back; but for the first ones:
// a small tree goes in one piece at the end, which costs less than freeing
// its nodes one at a time, and holds little memory meanwhile.
constexpr int ItemsLeftInTree = 256;

template <class TDocument>
void VisitChannel(TReadContext<TDocument>& context, const TNodeOf<TDocument>& channelNode, TRSSChannel& channel, TRSSItems& items,
                  bool releaseItems, TExtensionReader<TDocument>* extensions, TSourceLines* lines)
{
    using TNode = TNodeOf<TDocument>;
    TNodeListOf<TDocument> children = channelNode.ChildNodes();
    TItemNodes<TDocument> itemNodes;
    TChannelChildTally tally;
    int itemPosition = 0; // the items read before are no longer in the tree to be counted
    bool language = false, docs = false;
    for (TNode child = channelNode.FirstChild(); child;) {
        const TNode next = child.NextSibling();
        // Only elements count: a processing instruction carries its target as its name.
        if (child.NodeType() != ntElement) {
            child = next;
            continue;
        }
        std::string_view name = child.RawName();
        if (context.Lenient() && !IsChannelElementName(name)) name = RSSNameOf(context, child, name, ChannelElementNames);
        if (extensions && extensions->IsExtension(child, IsChannelElementName(name))) {
            extensions->Keep(child, name, channel.Extensions());
            child = next;
            continue;
        }
        if (context.Lenient()) tally.Note(context, child, name);
        if (lines) NoteLine(context, *lines, child, name);
        if (name == Const::ElItem) {
            context.EnterItem(++itemPosition);
            Within(
                child, [&] { ReadItem(context, child, items, itemNodes, extensions); }, itemPosition);
            context.LeaveItem();
            if (releaseItems && itemPosition > ItemsLeftInTree) children.Remove(child);
        } else {
            language = language || name == Const::ElLanguage;
            docs = docs || name == Const::ElDocs;
            Within(child, [&] {
                if (name == Const::ElCategory) ReadChannelCategory(context, child, channel.Optional().Categories());
                else if (name == Const::ElTitle) channel.Required().SetTitle(TextOf(context, child, name));
                else if (name == Const::ElLink) channel.Required().SetLink(TextOf(context, child, name));
                else if (name == Const::ElDescription) channel.Required().SetDesc(TextOf(context, child, name));
                else ReadChannelElement(context, child, name, channel.Optional());
            });
        }
        child = next;
    }
    // A load that keeps what RSS 2.0 does not have also keeps what the feed
    // left out, so that a save writes what it held.
    if (extensions) {
        channel.Optional().SetLanguageAbsent(!language);
        channel.Optional().SetDocsAbsent(!docs);
    }
}

// Items directly under rss, read after the channel's own, each with a finding.
template <class TDocument>
void ReadMisplacedItems(TReadContext<TDocument>& context, const TNodeOf<TDocument>& rss, TRSSItems& items,
                        TExtensionReader<TDocument>* extensions, TSourceLines* lines)
{
    static constexpr std::array<std::string_view, 1> ItemName = {Const::ElItem};
    TItemNodes<TDocument> itemNodes;
    int misplaced = 0;
    for (TNodeOf<TDocument> child = rss.FirstChild(); child; child = child.NextSibling()) {
        if (child.NodeType() != ntElement || RSSNameOf(context, child, child.RawName(), ItemName) != Const::ElItem) continue;
        ReportMisplacedItem(context, child, ++misplaced);
        if (lines) lines->Items.push_back(context.LineOf(child));
        const int position = items.Count() + 1;
        context.EnterItem(position);
        Within(
            child, [&] { ReadItem(context, child, items, itemNodes, extensions); }, position);
        context.LeaveItem();
    }
}

// Whether the channel has a child of that exact name in its own namespace.
template <class TDocument>
bool HasOwnChild(const TNodeOf<TDocument>& channelNode, std::string_view name, TExtensionReader<TDocument>& extensions)
{
    for (TNodeOf<TDocument> child = channelNode.FirstChild(); child; child = child.NextSibling())
        if (child.NodeName() == name && child.NodeType() == ntElement && !extensions.IsExtension(child, true)) return true;
    return false;
}

constexpr std::string_view VersionPath = "/rss/@version";

template <class TDocument> void ReadVersion(const TReadContext<TDocument>& context, const TNodeOf<TDocument>& root, std::string& version)
{
    const TNodeOf<TDocument> attribute = root.AttributeNodes().FindNode(Const::AtVersion);
    if (!context.Lenient() || attribute) {
        context.Tolerate(FindingCode::MissingAttribute, root, VersionPath, [&] { version = root.Attribute(Const::AtVersion).ToText(); });
        return;
    }
    std::string message(Const::MsgRequiredField);
    message.append(Const::ElRss).append(Const::PathSeparator).append(Const::AtVersion);
    context.Report(TFindingSeverity::Error, FindingCode::MissingAttribute, std::move(message), root, VersionPath);
    version.clear();
}

// The `<?xml-stylesheet?>` instructions before the root element, which a
// load that keeps what the feed holds keeps too.
template <class TDocument> void ReadStyleSheets(TDocument& doc, std::vector<std::string>& styleSheets)
{
    const TNodeListOf<TDocument> nodes = doc.ChildNodes();
    for (int i = 0; i < nodes.Count(); ++i) {
        const TNodeOf<TDocument> node = nodes.Nodes(i);
        if (node.NodeType() == ntElement) return;
        if (node.NodeType() == ntProcessingInstr && node.NodeName() == Const::StyleSheetTarget)
            styleSheets.push_back(std::string(node.Text()));
    }
}

} // namespace

template <class TDocument> void ImportFeed(TDocument& doc, const TFeedParts& feed)
{
    using TNode = TNodeOf<TDocument>;
    TRSSChannel& channel = feed.Channel;
    TRSSItems& items = feed.Items;
    TReadContext<TDocument> context(doc, feed.Settings.Mode, feed.Settings.Findings);
    if (context.Lenient()) ReportSourceRepairs(context, doc);

    if (feed.Settings.KeepExtensions) ReadStyleSheets(doc, channel.StyleSheets());
    TNode root = doc.DocumentElement();
    // Nothing reads the loaded tree after the import, but for the write-back
    // of a changed document under doAutoSave.
    const bool keepTree = doc.Options().Contains(doAutoSave);
    Within(root, [&] {
        const TRSSFrame<TNode> frame = FindRSSFrame(context, root);
        if (frame.Rss) ReadVersion(context, root, feed.Version);
        if (context.Lenient()) ReportUserlandNamespace(context, frame);
        if (context.Lenient() && frame.Rss) ReportRepeatedChildren(context, root.ChildNodes(), "/rss", Const::ElChannel);
        const TNode& channelNode = frame.Channel;
        Within(channelNode, [&] {
            std::optional<TExtensionReader<TDocument>> extensions;
            if (feed.Settings.KeepExtensions) extensions.emplace(doc, channelNode, !keepTree);
            const TNodeListOf<TDocument> channelChildren = channelNode.ChildNodes();
            static constexpr std::array<std::pair<const char*, const char*>, 3> Required = {{
                {Const::ElTitle, FindingCode::MissingTitle},
                {Const::ElLink, FindingCode::MissingLink},
                {Const::ElDescription, FindingCode::MissingDescription},
            }};
            for (const auto& [required, code] : Required) {
                const TNode found = channelChildren.FindNode(required);
                // An element in a namespace is never one of the channel's own.
                const bool own = found && (!extensions || HasOwnChild(channelNode, required, *extensions));
                if (!own && !(context.Lenient() && ChildNamedInAnyCase(channelNode, required))) {
                    std::string message(Const::MsgRequiredField);
                    message += required;
                    context.Fault(code, std::move(message), channelNode, required, [r = required] { ThrowMissing(r); });
                }
            }
            TSourceLines* lines = context.Lenient() ? feed.Settings.Lines : nullptr;
            if (lines) lines->Channel = context.LineOf(channelNode);
            VisitChannel(context, channelNode, channel, items, !keepTree, extensions ? &*extensions : nullptr, lines);
            if (context.Lenient() && frame.Rss) ReadMisplacedItems(context, frame.Rss, items, extensions ? &*extensions : nullptr, lines);
        });
    });
    if (!keepTree) xml::TXMLSource<TDocument>::Release(doc);
}

#define CORVANE_FEED_READER(TDocument) template void ImportFeed(TDocument&, const TFeedParts&);
CORVANE_XML_SOURCES(CORVANE_FEED_READER)

int LineOfPath(const TSourceLines& lines, std::string_view path)
{
    static constexpr std::string_view ChannelPrefix = "rss/channel/";
    static constexpr std::string_view ItemStep = "item[";
    if (path.substr(0, ChannelPrefix.size()) != ChannelPrefix) return lines.Channel;
    path.remove_prefix(ChannelPrefix.size());
    if (path.substr(0, ItemStep.size()) == ItemStep) {
        std::size_t number = 0;
        for (std::size_t i = ItemStep.size(); i < path.size() && path[i] >= '0' && path[i] <= '9'; ++i)
            number = number * 10 + static_cast<std::size_t>(path[i] - '0');
        return number >= 1 && number <= lines.Items.size() ? lines.Items[number - 1] : lines.Channel;
    }
    const std::string_view name = path.substr(0, path.find('/'));
    for (const auto& [known, line] : lines.ChannelChildren)
        if (known == name) return line;
    return lines.Channel;
}

} // namespace corvane

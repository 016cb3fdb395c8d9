// Reading a feed: the frame of the import, the channel's required elements, its
// categories and its items. The channel's optional elements are read in
// ChannelElements.cpp.
#include "reader/FeedReader.h"

#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "reader/ChannelElements.h"
#include "reader/ExtensionReader.h"
#include "reader/ReadValues.h"
#include "model/Extension.h"

namespace corvane {

using namespace reader;

namespace {

void ReadChannelCategory(const IXMLNode& node, TRSSChannelCategories& categories)
{
    TRSSChannelCategory& category = categories.Add();
    category.SetCategory(TextOf(node));
    if (IXMLNode domain = node.AttributeNodes().FindNode(Const::AtDomain))
        SetPresentText(category, &TRSSChannelCategory::SetDomain, TextOf(domain));
}

void ReadEnclosure(const IXMLNode& node, TRSSItemEnclosure& enclosure)
{
    static constexpr std::array<std::string_view, 3> Names = {Const::AtUrl, Const::AtLength, Const::AtType};
    std::array<IXMLNode, 3> found;
    node.AttributeNodes().FindNodes(Names, found);
    for (std::size_t i = 0; i < Names.size(); ++i)
        if (!found[i]) ThrowMissing(Const::ElEnclosure, Names[i]);
    enclosure.SetURL(TextOf(found[0]));
    enclosure.SetLength(ChildNumber(found[1]));
    enclosure.SetEnclosureType(TextOf(found[2]));
    enclosure.SetInclude(true);
}

void ReadGuid(const IXMLNode& node, TRSSItemGUID& guid)
{
    guid.SetInclude(true);
    guid.SetGUID(TextOf(node));
    // Without the attribute a guid is a permanent link: RSS 2.0 makes true its default.
    const IXMLNode permaLink = node.AttributeNodes().FindNode(Const::AtIsPermaLink);
    guid.SetIsPermaLink(!permaLink || permaLink.Text() == Const::TextTrue); // an empty value (Null) equals no text
}

void ReadSource(const IXMLNode& node, TRSSItemSource& source)
{
    IXMLNode url = RequireChild(node.AttributeNodes(), Const::ElSource, Const::AtUrl);
    source.SetInclude(true);
    source.SetTitle(TextOf(node));
    source.SetURL(TextOf(url));
}

void ReadItemCategories(const std::vector<IXMLNode>& children, TRSSItemCategories& categories)
{
    categories.Reserve(children.size());
    for (const IXMLNode& child : children) {
        TRSSItemCategory& category = categories.Add();
        category.SetTitle(ChildText(child));
        if (IXMLNode domain = child.AttributeNodes().FindNode(Const::AtDomain))
            SetPresentText(category, &TRSSItemCategory::SetDomain, TextOf(domain));
    }
}

// The item's children that are looked up by name, each found by one walk.
enum TItemPart { ipTitle, ipDescription, ipLink, ipAuthor, ipComments, ipEnclosure, ipGuid, ipPubDate, ipSource, ItemPartCount };

constexpr std::array<std::string_view, ItemPartCount> ItemPartNames = {
    Const::ElTitle, Const::ElDescription, Const::ElLink, Const::ElAuthor, Const::ElComments,
    Const::ElEnclosure, Const::ElGuid, Const::ElPubDate, Const::ElSource};

// What ReadItem finds among an item's children; made once for all items.
struct TItemNodes {
    std::array<IXMLNode, ItemPartCount> Part;
    std::vector<IXMLNode> Categories;
};

// The item's own elements by their exact names, in one walk that keeps
// everything else as the item's extensions.
void CollectKeepingExtensions(const IXMLNode& node, TRSSItem& item, TItemNodes& nodes, TExtensionReader& extensions)
{
    nodes.Part.fill(IXMLNode());
    extensions.Enter(node);
    for (IXMLNode child = node.FirstChild(); child; child = child.NextSibling()) {
        const std::string_view name = child.NodeName();
        const bool category = name == Const::ElCategory;
        std::size_t part = 0;
        while (part < ItemPartCount && ItemPartNames[part] != name) ++part;
        if (extensions.IsExtension(child, category || part < ItemPartCount)) {
            extensions.Keep(child, item.Extensions());
            continue;
        }
        if (category && child.NodeType() == ntElement) nodes.Categories.push_back(child);
        else if (part < ItemPartCount && !nodes.Part[part] && child.NodeType() == ntElement) nodes.Part[part] = child;
    }
    extensions.Leave();
}

// Within an item only the first element of each name counts, while every
// child whose local name is category makes a category (whose name is
// category, when extensions are kept).
void ReadItem(const IXMLNode& node, TRSSItems& items, TItemNodes& nodes, TExtensionReader* extensions)
{
    TRSSItem& item = items.Add();
    const std::array<IXMLNode, ItemPartCount>& part = nodes.Part;
    nodes.Categories.clear();
    if (extensions) CollectKeepingExtensions(node, item, nodes, *extensions);
    else node.ChildNodes().FindNodes(ItemPartNames, nodes.Part, Const::ElCategory, &nodes.Categories);

    const IXMLNode& title = part[ipTitle];
    const IXMLNode& description = part[ipDescription];
    if (!title && !description) ThrowMissing(Const::ElItem, Const::ElTitle);

    if (title) SetPresentText(item, &TRSSItem::SetTitle, ChildText(title));
    if (part[ipLink]) SetPresentText(item, &TRSSItem::SetLink, ChildText(part[ipLink]));
    if (description) SetPresentText(item, &TRSSItem::SetDescription, ChildText(description));
    if (part[ipAuthor]) SetPresentText(item, &TRSSItem::SetAuthor, ChildText(part[ipAuthor]));
    if (part[ipComments]) SetPresentText(item, &TRSSItem::SetComments, ChildText(part[ipComments]));
    if (const IXMLNode& e = part[ipEnclosure]) Within(e, [&] { ReadEnclosure(e, item.Enclosure()); });
    if (const IXMLNode& g = part[ipGuid]) Within(g, [&] { ReadGuid(g, item.GUID()); });
    if (part[ipPubDate]) ReadChildDate(part[ipPubDate], item.PubDate());
    if (const IXMLNode& s = part[ipSource]) Within(s, [&] { ReadSource(s, item.Source()); });
    ReadItemCategories(nodes.Categories, item.Categories());
}

// Every child of the channel, in order; a repeated element assigns again,
// so the last one wins, while categories and items append. The walk goes by
// sibling, which sees the same children as positions from 0 to the count
// taken at the start: nothing here adds a child to the channel. With
// `releaseItems` each item's nodes are freed once it is read, so that the
// model grows into the memory the tree gives back.
void VisitChannel(const IXMLNode& channelNode, TRSSChannel& channel, TRSSItems& items, bool releaseItems,
                  TExtensionReader* extensions)
{
    IXMLNodeList children = channelNode.ChildNodes();
    TItemNodes itemNodes;
    int itemPosition = 0; // the items read before are no longer in the tree to be counted
    for (IXMLNode child = channelNode.FirstChild(); child;) {
        const IXMLNode next = child.NextSibling();
        // Only elements count: a processing instruction carries its target as its name.
        if (child.NodeType() != ntElement) {
            child = next;
            continue;
        }
        const std::string_view name = child.NodeName();
        if (extensions && extensions->IsExtension(child, IsChannelElementName(name))) {
            extensions->Keep(child, channel.Extensions());
            child = next;
            continue;
        }
        if (name == Const::ElItem) {
            Within(child, [&] { ReadItem(child, items, itemNodes, extensions); }, ++itemPosition);
            if (releaseItems) children.Remove(child);
        } else {
            Within(child, [&] {
                if (name == Const::ElCategory) ReadChannelCategory(child, channel.Optional().Categories());
                else if (name == Const::ElTitle) channel.Required().SetTitle(TextOf(child));
                else if (name == Const::ElLink) channel.Required().SetLink(TextOf(child));
                else if (name == Const::ElDescription) channel.Required().SetDesc(TextOf(child));
                else ReadChannelElement(child, name, channel.Optional());
            });
        }
        child = next;
    }
}

// Whether the channel has a child of that exact name in its own namespace.
bool HasOwnChild(const IXMLNode& channelNode, std::string_view name, TExtensionReader& extensions)
{
    for (IXMLNode child = channelNode.FirstChild(); child; child = child.NextSibling())
        if (child.NodeName() == name && !extensions.IsExtension(child, true)) return true;
    return false;
}

} // namespace

void ImportFeed(TXMLDocument& doc, const TFeedParts& feed)
{
    TRSSChannel& channel = feed.Channel;
    TRSSItems& items = feed.Items;

    IXMLNode root = doc.DocumentElement();
    // Nothing reads the loaded tree after the import, but for the write-back
    // of a changed document under doAutoSave.
    const bool keepTree = doc.Options().Contains(doAutoSave);
    Within(root, [&] {
        feed.Version = root.Attribute(Const::AtVersion).ToText();
        const IXMLNode channelNode = root.ChildNodes().Nodes(Const::ElChannel);
        Within(channelNode, [&] {
            std::optional<TExtensionReader> extensions;
            if (feed.Settings.KeepExtensions) extensions.emplace(doc, channelNode);
            const IXMLNodeList channelChildren = channelNode.ChildNodes();
            for (const char* required : {Const::ElTitle, Const::ElLink, Const::ElDescription}) {
                const IXMLNode found = channelChildren.FindNode(required);
                // An element in a namespace is never one of the channel's own.
                if (!found || (extensions && !HasOwnChild(channelNode, required, *extensions))) ThrowMissing(required);
            }
            VisitChannel(channelNode, channel, items, !keepTree, extensions ? &*extensions : nullptr);
        });
    });
    if (!keepTree) doc.Clear();
}

} // namespace corvane

// Reading a feed: the frame of the import, the channel's required elements, its
// categories and its items. The channel's optional elements are read in
// ChannelElements.cpp.
#include "reader/FeedReader.h"

#include "component/Corvane.h"
#include "reader/ChannelElements.h"
#include "reader/ReadValues.h"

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
    IXMLNodeList attributes = node.AttributeNodes();
    IXMLNode url = RequireChild(attributes, Const::ElEnclosure, Const::AtUrl);
    IXMLNode length = RequireChild(attributes, Const::ElEnclosure, Const::AtLength);
    IXMLNode type = RequireChild(attributes, Const::ElEnclosure, Const::AtType);
    enclosure.SetURL(TextOf(url));
    enclosure.SetLength(NumberOf(length));
    enclosure.SetEnclosureType(TextOf(type));
    enclosure.SetInclude(true);
}

void ReadGuid(const IXMLNode& node, TRSSItemGUID& guid)
{
    guid.SetInclude(true);
    guid.SetGUID(TextOf(node));
    if (IXMLNode permaLink = node.AttributeNodes().FindNode(Const::AtIsPermaLink))
        guid.SetIsPermaLink(permaLink.NodeValue().Equals(Const::TextTrue));
}

void ReadSource(const IXMLNode& node, TRSSItemSource& source)
{
    IXMLNode url = RequireChild(node.AttributeNodes(), Const::ElSource, Const::AtUrl);
    source.SetInclude(true);
    source.SetTitle(TextOf(node));
    source.SetURL(TextOf(url));
}

void ReadItemCategories(const IXMLNodeList& children, TRSSItemCategories& categories)
{
    const int count = children.Count();
    for (int i = 0; i < count; ++i) {
        IXMLNode child = children.Nodes(i);
        if (child.LocalName() != Const::ElCategory) continue;
        TRSSItemCategory& category = categories.Add();
        category.SetTitle(TextOf(child));
        if (IXMLNode domain = child.AttributeNodes().FindNode(Const::AtDomain))
            SetPresentText(category, &TRSSItemCategory::SetDomain, TextOf(domain));
    }
}

// Within an item only the first element of each name counts.
void ReadItem(const IXMLNode& node, TRSSItems& items)
{
    TRSSItem& item = items.Add();
    IXMLNodeList children = node.ChildNodes();

    IXMLNode title = children.FindNode(Const::ElTitle);
    IXMLNode description = children.FindNode(Const::ElDescription);
    if (!title && !description) ThrowMissing(Const::ElItem, Const::ElTitle);

    if (title) SetPresentText(item, &TRSSItem::SetTitle, TextOf(title));
    if (IXMLNode link = children.FindNode(Const::ElLink)) SetPresentText(item, &TRSSItem::SetLink, TextOf(link));
    if (description) SetPresentText(item, &TRSSItem::SetDescription, TextOf(description));
    if (IXMLNode author = children.FindNode(Const::ElAuthor)) SetPresentText(item, &TRSSItem::SetAuthor, TextOf(author));
    if (IXMLNode comments = children.FindNode(Const::ElComments)) SetPresentText(item, &TRSSItem::SetComments, TextOf(comments));
    if (IXMLNode enclosure = children.FindNode(Const::ElEnclosure)) ReadEnclosure(enclosure, item.Enclosure());
    if (IXMLNode guid = children.FindNode(Const::ElGuid)) ReadGuid(guid, item.GUID());
    if (IXMLNode pubDate = children.FindNode(Const::ElPubDate)) ReadDate(pubDate, item.PubDate());
    if (IXMLNode source = children.FindNode(Const::ElSource)) ReadSource(source, item.Source());
    ReadItemCategories(children, item.Categories());
}

// Every child of the channel, by position; a repeated element assigns again,
// so the last one wins, while categories and items append.
void VisitChannel(const IXMLNodeList& children, TRSSChannel& channel, TRSSItems& items)
{
    const int count = children.Count();
    for (int i = 0; i < count; ++i) {
        IXMLNode child = children.Nodes(i);
        const std::string_view name = child.NodeName();
        if (name == Const::ElItem) ReadItem(child, items);
        else if (name == Const::ElCategory) ReadChannelCategory(child, channel.Optional().Categories());
        else if (name == Const::ElTitle) channel.Required().SetTitle(TextOf(child));
        else if (name == Const::ElLink) channel.Required().SetLink(TextOf(child));
        else if (name == Const::ElDescription) channel.Required().SetDesc(TextOf(child));
        else ReadChannelElement(child, name, channel.Optional());
    }
}

} // namespace

void ImportFeed(TCorvane& feed, TXMLDocument& doc)
{
    feed.SetChannel(std::make_unique<TRSSChannel>());
    feed.SetItems(std::make_unique<TRSSItems>(&feed));
    TRSSChannel& channel = feed.Channel();
    TRSSItems& items = feed.Items();

    IXMLNode root = doc.DocumentElement();
    feed.SetVersion(root.Attribute(Const::AtVersion).ToText());

    IXMLNodeList channelChildren = root.ChildNodes().Nodes(Const::ElChannel).ChildNodes();
    for (const char* required : {Const::ElTitle, Const::ElLink, Const::ElDescription})
        if (!channelChildren.FindNode(required)) ThrowMissing(required);

    VisitChannel(channelChildren, channel, items);
}

} // namespace corvane

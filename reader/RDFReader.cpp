// The mapping of an RSS 0.90 or 1.0 document onto the model, over what
// RDFWalk.cpp sorts; the table is in RDFReader.h.
#include <corvane/reader/RDFReader.h>

#include <optional>
#include <string>

#include <corvane/model/Extension.h>
#include <corvane/model/FeedFormat.h>
#include <corvane/model/FindingCodes.h>
#include <corvane/reader/DocumentFaults.h>
#include <corvane/reader/FormatMapping.h>
#include <corvane/reader/FormatNames.h>
#include <corvane/reader/RDFWalk.h>
#include <corvane/reader/ReadValues.h>

namespace corvane {

using namespace reader;

namespace {

using namespace FormatName;

// Bundles what the functions below need for one document. ImportRDF fills it by position, so the
// order of these members must match the braces there. It is passed as const, but Context and Walk
// are references, so the readers can still enter items and gather children through them.
template <class TDocument> struct TRDFRead {
    TReadContext<TDocument>& Context;
    TRDFWalk<TDocument>& Walk;
    TExtensionReader<TDocument>* Extensions; // null unless extensions are kept
    TExtensionArena Arena;
    TSourceLines* Lines; // null unless lenient
    bool ReleaseItems;   // an item's nodes are freed once it is read
};

// A part that is absent and one that is empty both give an empty string. A caller that must tell
// them apart asks PartNode first, as ReadChannel does.
template <class TDocument>
std::string PartText(const TRDFRead<TDocument>& read, const TRDFChildren<TDocument>& children, TRDFPart part, std::string_view relative)
{
    const TNodeOf<TDocument> node = children.PartNode(part);
    return node ? ChildText(read.Context, node, relative) : std::string();
}

// Gather has already marked these children as placed and listed them in document order. Without
// extensions the function returns before any text is read, so markup inside a dc:creator then
// leaves no finding.
template <class TDocument>
void PlaceCreators(const TRDFRead<TDocument>& read, const TRDFChildren<TDocument>& children, TExtensionElements& extensions)
{
    if (!read.Extensions) return;
    for (std::size_t index : children.Creators) {
        const std::string name = ChildText(read.Context, children.Node(index), "dc:creator");
        extensions.ShareArena(read.Arena);
        AddCreator(extensions, name);
    }
}

// Checks the required parts before it fills any field. In strict mode a channel without a link
// therefore throws while its title is still unset in the model.
template <class TDocument>
void ReadChannel(const TRDFRead<TDocument>& read, const TNodeOf<TDocument>& node, std::string_view name, TRSSChannel& channel,
                 TRDFChildren<TDocument>& children)
{
    read.Walk.Gather(node, children);
    // The two arrays run in parallel: entry i of RequiredNames is the element name for entry i of
    // Required. A part added to one needs its name at the same place in the other.
    static constexpr std::array<std::pair<TRDFPart, const char*>, 3> Required = {{{rpTitle, FindingCode::MissingTitle}, {rpLink, FindingCode::MissingLink}, {rpDescription, FindingCode::MissingDescription}}};
    static constexpr std::array<const char*, 3> RequiredNames = {Const::ElTitle, Const::ElLink, Const::ElDescription};
    for (std::size_t i = 0; i < Required.size(); ++i) {
        // Only presence counts here. An empty title element passes and is stored as empty text
        // below.
        if (children.PartNode(Required[i].first)) continue;
        std::string message(Const::MsgRequiredField);
        message += RequiredNames[i];
        // A strict read throws at the first missing part. A lenient one records each and goes on,
        // so a channel with only a title yields two findings, for link and then for description.
        read.Context.Fault(Required[i].second, std::move(message), node, RequiredNames[i],
                           [r = RequiredNames[i]] { ThrowMissing(r); });
    }
    TRSSChannelReq& required = channel.Required();
    TRSSChannelOpt& optional = channel.Optional();
    // The tests matter in lenient mode, where a missing part gets this far: the field then keeps
    // the value it had instead of being overwritten with an empty text.
    if (children.PartNode(rpTitle)) required.SetTitle(PartText(read, children, rpTitle, Const::ElTitle));
    if (children.PartNode(rpLink)) required.SetLink(PartText(read, children, rpLink, Const::ElLink));
    if (children.PartNode(rpDescription)) required.SetDesc(PartText(read, children, rpDescription, Const::ElDescription));
    if (const TNodeOf<TDocument> date = children.PartNode(rpDate)) ReadRFC3339Date(read.Context, date, "dc:date", optional.LastBuildDate());
    if (children.PartNode(rpLanguage)) SetLanguageCode(optional, PartText(read, children, rpLanguage, "dc:language"));
    if (children.PartNode(rpRights))
        SetPresentText(optional, &TRSSChannelOpt::SetCopyright, PartText(read, children, rpRights, "dc:rights"));
    PlaceCreators(read, children, channel.Extensions());
    // Gather sorts url and name for every kind of element alike, but a channel has no field for
    // them. They are given up as parts before the leftovers are handled at the end of this
    // function.
    for (TRDFPart part : {rpUrl, rpName}) children.DeclinePart(part);
    // The names are stored as written in the document, prefix included, each with its own line. A
    // part that is missing gets no entry.
    if (read.Lines) {
        read.Lines->Channel = read.Context.LineOf(node);
        for (TRDFPart part : {rpTitle, rpLink, rpDescription})
            if (const TNodeOf<TDocument> found = children.PartNode(part))
                read.Lines->ChannelChildren.emplace_back(std::string(found.NodeName()), read.Context.LineOf(found));
    }
    KeepUnplacedChildren(read.Extensions, node, name, children, channel.Extensions(), true, false);
}

// No part is required here, even in strict mode: a missing url, title or link becomes an empty
// text and no finding is made. The include flag is set last, so a read that throws on the way
// never reaches it.
template <class TDocument>
void ReadImage(const TRDFRead<TDocument>& read, const TNodeOf<TDocument>& node, TRSSImage& image, TRDFChildren<TDocument>& children)
{
    read.Walk.Gather(node, children);
    Within(node, [&] {
        image.Required().SetURL(PartText(read, children, rpUrl, "image/url"));
        image.Required().SetTitle(PartText(read, children, rpTitle, "image/title"));
        image.Required().SetLink(PartText(read, children, rpLink, "image/link"));
        image.SetInclude(true);
    });
}

// Handles missing parts as ReadImage does, with empty texts and no finding. Both take the url,
// link or name they need from the same sorted parts.
template <class TDocument>
void ReadTextInput(const TRDFRead<TDocument>& read, const TNodeOf<TDocument>& node, TRSSTextInput& input,
                   TRDFChildren<TDocument>& children)
{
    read.Walk.Gather(node, children);
    Within(node, [&] {
        input.SetTitle(PartText(read, children, rpTitle, "textinput/title"));
        input.SetDescription(PartText(read, children, rpDescription, "textinput/description"));
        input.SetTextInputName(PartText(read, children, rpName, "textinput/name"));
        input.SetLink(PartText(read, children, rpLink, "textinput/link"));
        input.SetInclude(true);
    });
}

// The item is added before anything is read, so an element without a single known child still
// yields an item, and the items of the model stay in document order.
template <class TDocument>
void ReadItem(const TRDFRead<TDocument>& read, const TNodeOf<TDocument>& node, std::string_view name, TRSSItems& items,
              TRDFChildren<TDocument>& children)
{
    TRSSItem& item = items.Add();
    read.Walk.Gather(node, children);
    // A missing part leaves the field and its change flag alone, while a present but empty one
    // goes through SetPresentText, which raises the flag.
    if (const TNodeOf<TDocument> title = children.PartNode(rpTitle)) SetPresentText(item, &TRSSItem::SetTitle, ChildText(read.Context, title, Const::ElTitle));
    if (const TNodeOf<TDocument> link = children.PartNode(rpLink)) SetPresentText(item, &TRSSItem::SetLink, ChildText(read.Context, link, Const::ElLink));
    if (const TNodeOf<TDocument> description = children.PartNode(rpDescription))
        SetPresentText(item, &TRSSItem::SetDescription, ChildText(read.Context, description, Const::ElDescription));
    if (const TNodeOf<TDocument> date = children.PartNode(rpDate)) ReadRFC3339Date(read.Context, date, "dc:date", item.PubDate());
    PlaceCreators(read, children, item.Extensions());
    // The attribute is matched by namespace and local name, so the prefix is free, but an about
    // attribute outside the RDF namespace is passed over. With rdf:about holding a1, the guid
    // becomes a1 and is marked as no permanent link. An empty value makes no guid.
    for (TNodeOf<TDocument> attribute = node.FirstAttribute(); attribute; attribute = attribute.NextSibling())
        if (attribute.LocalName() == RDFAbout && attribute.NamespaceView() == Namespaces::RDF && !attribute.RawValue().empty()) {
            item.GUID().SetInclude(true);
            item.GUID().SetGUID(std::string(attribute.RawValue()));
            item.GUID().SetIsPermaLink(false);
            break;
        }
    // An item also has no field for language and rights, which the channel does use, so four parts
    // are declined here against two there.
    for (TRDFPart part : {rpUrl, rpName, rpLanguage, rpRights}) children.DeclinePart(part);
    KeepUnplacedChildren(read.Extensions, node, name, children, item.Extensions(), true, true);
}

template <class TDocument>
void ReadDocument(const TRDFRead<TDocument>& read, const TNodeOf<TDocument>& root, TRSSChannel& channel, TRSSItems& items)
{
    using TNode = TNodeOf<TDocument>;
    // One set of children serves all elements in turn. Gather clears it at the start of each, so
    // nothing in it may be relied on after the next element is begun.
    TRDFChildren<TDocument> children;
    // The first channel, image and textinput win. Later ones are skipped without a finding.
    bool channelRead = false, imageRead = false, inputRead = false;
    // Gathered first: an item's nodes may be freed as soon as it is read.
    struct TTop {
        TNode Node;
        TRDFElement Kind;
        std::string_view Name;
    };
    std::vector<TTop> tops;
    read.Walk.ForEachTopElement(root, [&](const TNode& node, TRDFElement kind, std::string_view name) {
        // Elements of unknown kind directly under the root are dropped here and do not become
        // extensions.
        if (kind != TRDFElement::Other) tops.push_back({node, kind, name});
    });
    TNodeListOf<TDocument> rootChildren = root.ChildNodes();
    int position = 0;
    for (const TTop& top : tops) {
        const TNode& node = top.Node;
        switch (top.Kind) {
        case TRDFElement::Channel:
            if (channelRead) break;
            channelRead = true;
            Within(node, [&] { ReadChannel(read, node, top.Name, channel, children); });
            break;
        case TRDFElement::Image:
            if (imageRead) break;
            imageRead = true;
            Within(node, [&] { ReadImage(read, node, channel.Optional().Image(), children); });
            break;
        case TRDFElement::TextInput:
            if (inputRead) break;
            inputRead = true;
            Within(node, [&] { ReadTextInput(read, node, channel.Optional().TextInput(), children); });
            break;
        case TRDFElement::Item:
            // The line is taken while the node is still in the tree, as the removal below may free
            // it.
            if (read.Lines) read.Lines->Items.push_back(read.Context.LineOf(node));
            // Counts items only, from 1, so the third item is 3 whatever stands between the items.
            // The same number goes to the context for findings and to Within for the path of an
            // exception.
            read.Context.EnterItem(++position);
            Within(
                node, [&] { ReadItem(read, node, top.Name, items, children); }, position);
            // The number must be back at 0 before the next element. Otherwise findings about a
            // channel or image that follows the items would carry the path of the last item.
            read.Context.LeaveItem();
            // The items up to and including number ItemsLeftInTree stay in the tree, and the one
            // after is the first to be removed. Nothing may use the node after this.
            if (read.ReleaseItems && position > ItemsLeftInTree) rootChildren.Remove(node);
            break;
        case TRDFElement::Other: break;
        }
    }
    // This can be judged only after the loop, since the channel may follow the items. A strict
    // read has thus read all items before it throws, and a lenient one keeps them.
    if (!channelRead) {
        std::string message(Const::MsgRequiredField);
        message += Const::ElChannel;
        // The leading slash makes PathOf take the path as it is instead of putting it below the
        // channel: with a root named rdf:RDF the finding says rdf:RDF/channel.
        std::string path(1, '/');
        path.append(root.NodeName()).append("/").append(Const::ElChannel);
        read.Context.Fault(FindingCode::MissingElement, std::move(message), root, path, [] { ThrowMissing(Const::ElChannel); });
    }
}

} // namespace

// The root's name is used as written, so paths in findings carry the document's own prefix. Only
// the exact text 0.90 selects the older namespace; any other version is read as 1.0.
template <class TDocument> void ImportRDF(TDocument& document, const TFeedParts& feed, std::string_view version)
{
    const std::string rootName(document.DocumentElement().NodeName());
    ImportFormat(document, feed, rootName + "/channel", rootName + "/item", [&](const TFormatRead<TDocument>& format, const TNodeOf<TDocument>& root) {
        TRDFWalk<TDocument> walk(document, root, version == "0.90" ? Namespaces::RSS090 : Namespaces::RSS10);
        ReadDocument(TRDFRead<TDocument>{format.Context, walk, format.Extensions, format.Arena, format.Lines, format.ReleaseItems}, root, feed.Channel,
                     feed.Items);
    });
}

#define CORVANE_RDF_READER(TDocument) template void ImportRDF(TDocument&, const TFeedParts&, std::string_view);
CORVANE_XML_SOURCES(CORVANE_RDF_READER)

} // namespace corvane

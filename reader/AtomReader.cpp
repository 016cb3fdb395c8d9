// The mapping of an Atom feed onto the model, over the children that
// AtomWalk.cpp sorts; the table is in AtomReader.h.
#include <corvane/reader/AtomReader.h>

#include <optional>
#include <string>

#include <corvane/model/Extension.h>
#include <corvane/model/FindingCodes.h>
#include <corvane/platform/Format.h>
#include <corvane/reader/AtomChecks.h>
#include <corvane/reader/AtomWalk.h>
#include <corvane/reader/DocumentFaults.h>
#include <corvane/reader/ExtensionReader.h>
#include <corvane/reader/FormatMapping.h>
#include <corvane/reader/FormatNames.h>
#include <corvane/reader/InnerMarkup.h>
#include <corvane/reader/ReadValues.h>
#include <corvane/reader/ReaderMessages.h>
#include <corvane/xml/XMLContentWalk.h>

namespace corvane {

using namespace reader;

namespace {

using namespace FormatName;

// SortLinks strips this prefix, so a relation written as a full IRI counts the same as its short
// name.
constexpr std::string_view IanaRelations = "http://www.iana.org/assignments/relation/";

// What a read of one document carries from element to element.
template <class TDocument> struct TAtomRead {
    TDocument& Document;
    TReadContext<TDocument>& Context;
    TAtomWalk<TDocument>& Walk;
    TExtensionReader<TDocument>* Extensions; // null unless extensions are kept
    TExtensionArena Arena;                   // where the placed extensions (dc:creator, content:encoded) live
    TSourceLines* Lines;                     // null unless lenient
    bool ReleaseEntries;                     // an entry's nodes are freed once it is read
};

// Text and HTML are read alike, as the element's text, and XHTML as markup from its child nodes.
// The difference between the first two decides where ReadEntry puts an entry's content.
enum class TTextKind { Text,
                       HTML,
                       XHTML };

// Judges by the type attribute first and falls back on the mode attribute for Atom 0.3. A type
// that matches nothing, such as "image/png", or none at all, counts as Text.
template <class TDocument>
TTextKind KindOf(const TAtomWalk<TDocument>& walk, const TNodeOf<TDocument>& node)
{
    const std::string_view type = TAtomWalk<TDocument>::Attribute(node, AtomType);
    if (type == "xhtml" || type == "application/xhtml+xml") {
        // With mode "escaped" an Atom 0.3 element carries its markup as character data, so there
        // are no child elements to take it from and it has to be read as text.
        if (walk.Atom03() && TAtomWalk<TDocument>::Attribute(node, AtomMode) == "escaped") return TTextKind::HTML;
        return TTextKind::XHTML;
    }
    if (type == "html" || type == "text/html") return TTextKind::HTML;
    // The reverse case: mode "xml" says that the markup is inline, whatever other type is given.
    if (walk.Atom03() && TAtomWalk<TDocument>::Attribute(node, AtomMode) == "xml") return TTextKind::XHTML;
    return TTextKind::Text;
}

// A text construct: the text of text and html, the markup inside the div of xhtml.
template <class TDocument>
std::string AtomText(const TAtomRead<TDocument>& read, const TNodeOf<TDocument>& node, std::string_view relative)
{
    // Content takes any media type; the other texts are text, html or xhtml.
    if (read.Context.Lenient() && !read.Walk.Atom03() && relative != AtomContent)
        CheckAtomTextType(read.Context, node, TAtomWalk<TDocument>::Attribute(node, AtomType), relative);
    // Records the titles that are declared as markup. A source's title arrives here as
    // "source/title" and so is not recorded.
    if (read.Lines && relative == AtomTitle && KindOf(read.Walk, node) != TTextKind::Text)
        read.Lines->MarkupTitles.push_back(read.Context.PathOf(relative));
    return Within(node, [&] {
        if (KindOf(read.Walk, node) != TTextKind::XHTML) return TextOf(read.Context, node, relative);
        // Only the first element child decides. If it is a div, the result is what the div holds,
        // without the wrapper; otherwise it is the inner markup of the whole construct, including
        // text before that child.
        for (TNodeOf<TDocument> child = node.FirstChild(); child; child = child.NextSibling())
            if (child.NodeType() == ntElement) return InnerMarkup(read.Document, child.LocalName() == AtomDiv ? child : node);
        // Reached when a construct declared as xhtml holds no element: its plain text is used
        // instead.
        return TextOf(read.Context, node, relative);
    });
}

// Fills the caller's date in place, which is the item's PubDate or the channel's LastBuildDate.
// `relative` must be the name the element has in this Atom version, as it is what the context gets
// for the path.
template <class TDocument>
void ReadAtomDate(const TAtomRead<TDocument>& read, const TNodeOf<TDocument>& node, std::string_view relative, TRFC822DateTime& date)
{
    ReadRFC3339Date(read.Context, node, relative, date);
}

// A required Atom element that is missing: the path names the feed's
// child, or the entry (`relative` empty).
template <class TDocument>
void RequireParts(const TAtomRead<TDocument>& read, const TAtomChildren<TDocument>& children, const TNodeOf<TDocument>& owner, std::string_view ownerName,
                  bool entry)
{
    struct TRequired {
        TAtomPart Part;
        std::string_view Name;
        const char* Code;
    };
    const bool atom03 = read.Walk.Atom03();
    // The apUpdated slot serves both versions, so only the name used in the message and path
    // changes: Atom 0.3 calls the element by Atom03Modified.
    const std::array<TRequired, 3> required = {{
        {apId, AtomId, FindingCode::MissingElement},
        {apTitle, AtomTitle, FindingCode::MissingTitle},
        {apUpdated, atom03 ? Atom03Modified : AtomUpdated, FindingCode::MissingElement},
    }};
    for (const TRequired& r : required) {
        if (children.Part[r.Part] != TAtomChildren<TDocument>::None) continue;
        if (atom03 && !entry && r.Part == apId) continue; // optional in a 0.3 feed
        std::string message(Const::MsgRequiredField);
        message.append(ownerName).append(Const::PathSeparator).append(r.Name);
        // Fault gets both forms of the problem: the code and message of a finding, and a callback
        // that raises the missing-element exception for the same owner and name.
        read.Context.Fault(r.Code, std::move(message), owner, entry ? std::string_view() : r.Name,
                           [&] { ThrowMissing(ownerName, r.Name); });
    }
}

// Notes, at Info level and in a lenient read only, that the feed lacks something an RSS channel
// requires. ReadFeed uses it for the link and the description. The path is given the RSS name,
// since the Atom element does not exist.
template <class TDocument>
void NoCounterpart(const TAtomRead<TDocument>& read, const TNodeOf<TDocument>& owner, std::string_view atomName, std::string_view rssName)
{
    if (!read.Context.Lenient()) return;
    read.Context.Report(TFindingSeverity::Info, FindingCode::NoRSSCounterpart,
                        Format(ReaderMsg::NoCounterpart, std::string(AtomFeed), std::string(atomName), std::string(rssName)),
                        owner, rssName);
}

// A member stays an empty node when the feed has no such link, so callers test it before use.
template <class TNode> struct TLinks {
    TNode Alternate, Enclosure, Self;
};

// Sorts the links by relation: the first alternate and the first enclosure
// are placed, the rest kept.
template <class TDocument> TLinks<TNodeOf<TDocument>> SortLinks(TAtomChildren<TDocument>& children, bool enclosures)
{
    TLinks<TNodeOf<TDocument>> links;
    for (std::size_t index : children.Lists[alLink]) {
        const TNodeOf<TDocument>& node = children.Node(index);
        std::string_view rel = TAtomWalk<TDocument>::Attribute(node, AtomRel);
        // Must come before the comparisons below, which know the short names only.
        if (rel.starts_with(IanaRelations)) rel.remove_prefix(IanaRelations.size());
        // A link without rel counts as alternate. With two alternates and one enclosure, the first
        // alternate and the enclosure are placed and the second alternate is declined; with
        // `enclosures` false the enclosure is declined too.
        if ((rel.empty() || rel == AtomRelAlternate) && !links.Alternate) links.Alternate = node;
        else if (enclosures && rel == AtomRelEnclosure && !links.Enclosure) links.Enclosure = node;
        else children.Decline(index);
        // A self link has already been declined above and is remembered besides, because
        // ReadSource prefers it as the URL of the source.
        if (rel == AtomRelSelf && !links.Self) links.Self = node;
    }
    return links;
}

template <class TDocument>
std::string LinkURL(const TAtomRead<TDocument>& read, const TNodeOf<TDocument>& link)
{
    return read.Walk.Names().Resolve(link, TAtomWalk<TDocument>::Attribute(link, AtomHref));
}

// A URL held as an element's text (logo, icon), resolved.
template <class TDocument>
std::string URLText(const TAtomRead<TDocument>& read, const TNodeOf<TDocument>& node, std::string_view relative)
{
    const std::string text = ChildText(read.Context, node, relative);
    return read.Walk.Names().Resolve(node, text);
}

// Views of the texts in the tree, or of the texts held when the mode read them.
struct TPerson {
    std::string_view Name, Email;
    // Name and Email may point into these strings, so a filled TPerson must not be copied or
    // moved, and the views must not outlive it. That is why ReadPerson fills the caller's object
    // instead of returning one.
    std::string NameHeld, EmailHeld;
    bool More = false; // a uri or another child that has no place
};

// Into `person`, whose views may point into its own held texts.
template <class TDocument>
void ReadPerson(const TAtomRead<TDocument>& read, const TNodeOf<TDocument>& node, std::string_view relative, TPerson& person)
{
    TNamespacedWalk<TDocument>& names = read.Walk.Names();
    // Enter and the Leave at the end must stay paired around the walk, so that the next element is
    // not read in the scope of this one.
    names.Enter(node);
    // Maps a name as written to one of the two constants, or to an empty view for other names.
    const auto known = [](const auto written) {
        if (IsWrittenName(written, AtomName)) return AtomName;
        return IsWrittenName(written, AtomEmail) ? AtomEmail : std::string_view();
    };
    // The first name and the first e-mail that are not empty win. A second one, or an element of
    // another namespace, sets More, and PlacePeople then keeps the whole person element.
    names.ForEachChild(node, known, [&](const TNodeOf<TDocument>& child, std::string_view uri, std::string_view local, std::string_view) {
        const bool atom = read.Walk.IsAtom(uri);
        if (atom && local == AtomName && person.Name.empty())
            person.Name = TextView(read.Context, child, relative == AtomAuthor ? "author/name" : "contributor/name", person.NameHeld);
        else if (atom && local == AtomEmail && person.Email.empty())
            person.Email = TextView(read.Context, child, relative == AtomAuthor ? "author/email" : "contributor/email", person.EmailHeld);
        else person.More = true;
    });
    names.Leave();
}

// Authors, then contributors: the first with an e-mail is the contact,
// the others are creators by name, kept in extensions() (made only then:
// an item's list is made on first use).
template <class TDocument, class Extensions, class SetContact>
void PlacePeople(const TAtomRead<TDocument>& read, TAtomChildren<TDocument>& children, Extensions extensions, SetContact setContact)
{
    bool contact = false;
    // The order gives authors precedence: a contributor becomes the contact only if no author has
    // an e-mail. With an author who has just a name and a contributor with an e-mail, the author
    // becomes a creator and the contributor the contact.
    for (TAtomList list : {alAuthor, alContributor}) {
        const std::string_view name = list == alAuthor ? AtomAuthor : AtomContributor;
        for (std::size_t index : children.Lists[list]) {
            const TNodeOf<TDocument>& node = children.Node(index);
            TPerson person;
            Within(node, [&] { ReadPerson(read, node, name, person); });
            // Declining does not end the work on this person, who may still become the contact or
            // a creator below.
            if (person.More) children.Decline(index);
            if (!contact && !person.Email.empty()) {
                setContact(PersonText(person.Email, person.Name));
                contact = true;
            } else if (!person.Name.empty()) {
                if (read.Extensions) {
                    // The arena has to be shared before the creator is added, because the new
                    // element is to live there.
                    extensions().ShareArena(read.Arena);
                    AddCreator(extensions(), person.Name);
                }
            } else if (!person.More) {
                // Nothing of this person was placed. The test of More avoids declining the same
                // index twice, as it was declined above in that case.
                children.Decline(index);
            }
        }
    }
}

// Each category with a term; one with a label, or without a term, is kept.
template <class TDocument, class AddCategory> void PlaceCategories(TAtomChildren<TDocument>& children, AddCategory add)
{
    for (std::size_t index : children.Lists[alCategory]) {
        const TNodeOf<TDocument>& node = children.Node(index);
        std::string_view term;
        // Being optional keeps a missing scheme apart from an empty one: callers set a domain only
        // if the attribute was there.
        std::optional<std::string> scheme;
        bool more = false;
        // Namespace declarations do not count as extra attributes; otherwise a category that
        // merely declares a prefix would be kept a second time as an element.
        node.ForEachAttribute([&](std::string_view name, std::string_view value) {
            if (name == AtomTerm) term = value;
            else if (name == AtomScheme) scheme = std::string(value);
            else more = more || !name.starts_with("xmlns");
            return true;
        });
        // Without a term there is nothing to make a category from, so the element is only
        // declined.
        if (term.empty()) {
            children.Decline(index);
            continue;
        }
        // A label, or another attribute, has no home: kept with the element.
        if (more) children.Decline(index);
        // Runs for declined elements too: a category with a term and a label is added to the model
        // and also kept as an element.
        add(std::string(term), std::move(scheme));
    }
}

// Pairs the RSS name of a channel child with the line of the Atom element it came from. An empty
// node is ignored, so ReadFeed can pass its optional elements without testing them.
template <class TDocument>
void NoteChannelLine(const TAtomRead<TDocument>& read, const TNodeOf<TDocument>& node, std::string_view rssName)
{
    if (read.Lines && node) read.Lines->ChannelChildren.emplace_back(std::string(rssName), read.Context.LineOf(node));
}

template <class TDocument>
void ReadEnclosure(const TAtomRead<TDocument>& read, const TNodeOf<TDocument>& link, TRSSItemEnclosure& enclosure)
{
    Within(link, [&] {
        enclosure.SetURL(LinkURL(read, link));
        if (const TNodeOf<TDocument> length = link.AttributeNodes().FindNode(AtomLength)) {
            std::int32_t number = 0;
            // A length that ChildNumber does not accept leaves the enclosure's length unset, while
            // the URL and type are still taken.
            if (ChildNumber(read.Context, length, "link/@length", number)) enclosure.SetLength(number);
        }
        const std::string_view type = TAtomWalk<TDocument>::Attribute(link, AtomType);
        if (!type.empty()) enclosure.SetEnclosureType(std::string(type));
        // Set even if length and type are missing: a link of this relation is enough for the item
        // to have an enclosure.
        enclosure.SetInclude(true);
    });
}

// The source's title and its self (else alternate) link; a source that
// holds more (an id, an author, ...) is kept whole besides.
template <class TDocument>
bool ReadSource(const TAtomRead<TDocument>& read, const TNodeOf<TDocument>& node, TRSSItemSource& source)
{
    TAtomChildren<TDocument> children;
    TNamespacedWalk<TDocument>& names = read.Walk.Names();
    // Entered before Gather, so that namespace declarations on the source itself hold for its
    // children, and left only after the link and title have been read.
    names.Enter(node);
    read.Walk.Gather(node, children);
    const TLinks<TNodeOf<TDocument>> links = SortLinks(children, false);
    const TNodeOf<TDocument> title = children.PartNode(apTitle);
    // The URL of an RSS source names the feed it came from, which is what a self link gives; an
    // alternate link leads to the page instead.
    const TNodeOf<TDocument> link = links.Self ? links.Self : links.Alternate;
    if (link) source.SetURL(LinkURL(read, link));
    if (title) source.SetTitle(AtomText(read, title, "source/title"));
    names.Leave();
    source.SetInclude(true);
    for (std::size_t i = 0; i < children.All.size(); ++i) {
        const TNodeOf<TDocument>& child = children.Node(i);
        // One child beyond the two placed ones is enough. A title with a self link returns true;
        // with an alternate link besides it returns false, and ReadEntry then keeps the source
        // element as well.
        if (child != title && child != link) return false;
    }
    return true;
}

// Adds one item and fills it from the entry. `children` belongs to ReadFeed, which passes the same
// object for each entry and looks at it after the call to decide whether an author is missing.
template <class TDocument>
void ReadEntry(const TAtomRead<TDocument>& read, const TNodeOf<TDocument>& node, std::string_view name, TRSSItems& items, TAtomChildren<TDocument>& children)
{
    TRSSItem& item = items.Add();
    TNamespacedWalk<TDocument>& names = read.Walk.Names();
    names.Enter(node);
    read.Walk.Gather(node, children);
    RequireParts(read, children, node, AtomEntry, true);

    if (const TNodeOf<TDocument> title = children.PartNode(apTitle)) SetPresentText(item, &TRSSItem::SetTitle, AtomText(read, title, AtomTitle));
    const TLinks<TNodeOf<TDocument>> links = SortLinks(children, true);
    if (links.Alternate) SetPresentText(item, &TRSSItem::SetLink, Within(links.Alternate, [&] { return LinkURL(read, links.Alternate); }));
    if (const TNodeOf<TDocument> id = children.PartNode(apId)) {
        const std::string text = ChildText(read.Context, id, AtomId);
        if (read.Context.Lenient() && !read.Walk.Atom03()) CheckAtomId(read.Context, id, text, AtomId);
        // Takes the item's link as well as the id, so the alternate link must have been set before
        // this step.
        SetIdentifierGuid(item, text, item.Link());
    }

    const TNodeOf<TDocument> published = children.PartNode(apPublished);
    const TNodeOf<TDocument> updated = children.PartNode(apUpdated);
    // The publication date comes from the published element, with the updated one standing in if
    // that is missing.
    if (published) ReadAtomDate(read, published, read.Walk.Atom03() ? Atom03Issued : AtomPublished, item.PubDate());
    else if (updated) ReadAtomDate(read, updated, read.Walk.Atom03() ? Atom03Modified : AtomUpdated, item.PubDate());
    // With both dates present the item has room for one, so the updated element is declined
    // instead of being lost.
    if (published && updated) children.Decline(children.Part[apUpdated]);

    const TNodeOf<TDocument> summary = children.PartNode(apSummary);
    if (summary) SetPresentText(item, &TRSSItem::SetDescription, AtomText(read, summary, AtomSummary));
    if (const TNodeOf<TDocument> content = children.PartNode(apContent)) {
        const TTextKind kind = KindOf(read.Walk, content);
        if (content.AttributeNodes().FindNode(AtomSrc)) {
            // Content with a src attribute refers to its body elsewhere, so there is no text to
            // place.
            children.Decline(children.Part[apContent]);
        } else if (kind != TTextKind::Text) {
            if (read.Extensions) {
                item.Extensions().ShareArena(read.Arena);
                // HTML and XHTML content goes to the encoded extension whether or not there is a
                // summary, and so does not compete for the description.
                SetEncoded(item.Extensions(), AtomText(read, content, AtomContent));
            }
        } else if (!summary) {
            // Plain content becomes the description only when no summary has taken it; otherwise
            // it is declined below.
            SetPresentText(item, &TRSSItem::SetDescription, AtomText(read, content, AtomContent));
        } else {
            children.Decline(children.Part[apContent]);
        }
    }
    if (links.Enclosure) ReadEnclosure(read, links.Enclosure, item.Enclosure());
    // The list is passed as a function because asking an item for its extensions creates them. An
    // entry whose people yield no creator does not cause that here.
    PlacePeople(
        read, children, [&]() -> TExtensionElements& { return item.Extensions(); },
        [&](std::string text) { SetPresentText(item, &TRSSItem::SetAuthor, std::move(text)); });
    PlaceCategories(children, [&](std::string term, std::optional<std::string> scheme) {
        TRSSItemCategory& category = item.Categories().Add();
        category.SetTitle(std::move(term));
        if (scheme) SetPresentText(category, &TRSSItemCategory::SetDomain, std::move(*scheme));
    });
    // A source that ReadSource could not map completely is declined, and so appears both in the
    // model and as a kept element.
    if (const TNodeOf<TDocument> source = children.PartNode(apSource))
        if (!Within(source, [&] { return ReadSource(read, source, item.Source()); })) children.Decline(children.Part[apSource]);
    // Atom's other one-of elements have no home in an item.
    for (TAtomPart part : {apSubtitle, apRights, apGenerator, apLogo, apIcon}) children.DeclinePart(part);
    // Has to follow the last Decline, since it works from what was declined. The test comes first
    // because item.Extensions() would otherwise create a list for an item that keeps none.
    if (read.Extensions) KeepUnplacedChildren(read.Extensions, node, name, children, item.Extensions(), true, true);
    names.Leave();
}

template <class TDocument>
void ReadFeed(const TAtomRead<TDocument>& read, const TNodeOf<TDocument>& feed, TRSSChannel& channel, TRSSItems& items)
{
    TAtomChildren<TDocument> children;
    read.Walk.Gather(feed, children);
    RequireParts(read, children, feed, AtomFeed, false);
    TRSSChannelOpt& optional = channel.Optional();

    const TNodeOf<TDocument> title = children.PartNode(apTitle);
    if (title) channel.Required().SetTitle(AtomText(read, title, AtomTitle));
    // A channel has no enclosure, so enclosure links of the feed are declined with the other
    // unplaced links.
    const TLinks<TNodeOf<TDocument>> links = SortLinks(children, false);
    if (links.Alternate) channel.Required().SetLink(Within(links.Alternate, [&] { return LinkURL(read, links.Alternate); }));
    else NoCounterpart(read, feed, "link rel=\"alternate\"", Const::ElLink);
    const TNodeOf<TDocument> subtitle = children.PartNode(apSubtitle);
    if (subtitle) channel.Required().SetDesc(AtomText(read, subtitle, read.Walk.Atom03() ? Atom03Tagline : AtomSubtitle));
    else NoCounterpart(read, feed, read.Walk.Atom03() ? Atom03Tagline : AtomSubtitle, Const::ElDescription);
    const TNodeOf<TDocument> updated = children.PartNode(apUpdated);
    if (updated) ReadAtomDate(read, updated, read.Walk.Atom03() ? Atom03Modified : AtomUpdated, optional.LastBuildDate());
    const TNodeOf<TDocument> rights = children.PartNode(apRights);
    if (rights) SetPresentText(optional, &TRSSChannelOpt::SetCopyright, AtomText(read, rights, AtomRights));
    const TNodeOf<TDocument> generator = children.PartNode(apGenerator);
    if (generator) {
        SetPresentText(optional, &TRSSChannelOpt::SetGenerator, ChildText(read.Context, generator, AtomGenerator));
        // The text is placed, but attributes such as a version have no home in the channel, so the
        // element is kept besides.
        if (generator.AttributeNodes().Count() > 0) children.Decline(children.Part[apGenerator]);
    }
    // The logo is preferred and the icon stands in for it. If the feed has both, the icon is
    // declined below.
    const TNodeOf<TDocument> logo = children.PartNode(apLogo) ? children.PartNode(apLogo) : children.PartNode(apIcon);
    if (logo) {
        TRSSImage& image = optional.Image();
        image.Required().SetURL(URLText(read, logo, children.PartNode(apLogo) ? AtomLogo : AtomIcon));
        // An RSS image needs a title and a link, which Atom does not supply, so the channel's are
        // copied. This block must therefore stay after the steps that set them.
        image.Required().SetTitle(channel.Required().Title());
        image.Required().SetLink(channel.Required().Link());
        image.SetInclude(true);
        if (children.PartNode(apLogo) && children.PartNode(apIcon)) children.Decline(children.Part[apIcon]);
    }
    // Same rules as for an entry, except that the contact becomes the channel's managing editor.
    PlacePeople(
        read, children, [&]() -> TExtensionElements& { return channel.Extensions(); },
        [&](std::string text) { SetPresentText(optional, &TRSSChannelOpt::SetManagingEditor, std::move(text)); });
    PlaceCategories(children, [&](std::string term, std::optional<std::string> scheme) {
        TRSSChannelCategory& category = optional.Categories().Add();
        category.SetCategory(std::move(term));
        if (scheme) SetPresentText(category, &TRSSChannelCategory::SetDomain, std::move(*scheme));
    });
    // The id is read here just to be checked; the loop below declines it, as it has no place in
    // the model.
    if (const TNodeOf<TDocument> id = children.PartNode(apId); id && read.Context.Lenient() && !read.Walk.Atom03())
        CheckAtomId(read.Context, id, ChildText(read.Context, id, AtomId), AtomId);
    // The feed's id has no home in a channel, nor have an entry's parts.
    for (TAtomPart part : {apId, apPublished, apSummary, apContent, apSource}) children.DeclinePart(part);

    if (read.Lines) {
        read.Lines->Channel = read.Context.LineOf(feed);
        NoteChannelLine(read, title, Const::ElTitle);
        NoteChannelLine(read, links.Alternate, Const::ElLink);
        NoteChannelLine(read, subtitle, Const::ElDescription);
        NoteChannelLine(read, updated, Const::ElLastBuildDate);
        NoteChannelLine(read, rights, Const::ElCopyright);
        NoteChannelLine(read, generator, Const::ElGenerator);
        NoteChannelLine(read, logo, Const::ElImage);
    }

    // Declared outside the loop so that one object serves all entries.
    TAtomChildren<TDocument> entryChildren;
    const std::vector<std::size_t>& entries = children.Lists[alEntry];
    TNodeListOf<TDocument> feedChildren = feed.ChildNodes();
    int position = 0;
    for (std::size_t index : entries) {
        const TNodeOf<TDocument>& entry = children.Node(index);
        if (read.Lines) read.Lines->Items.push_back(read.Context.LineOf(entry));
        // Positions start at 1. The matching LeaveItem must come after ReportMissingAuthor, whose
        // path is that of the current item.
        read.Context.EnterItem(++position);
        Within(
            entry, [&] { ReadEntry(read, entry, children.All[index].Node.Name, items, entryChildren); }, position);
        // An entry may take its author from itself, from the feed or from its source element, so a
        // finding needs all three to be without one. Atom 0.3 feeds are not held to this.
        if (read.Context.Lenient() && !read.Walk.Atom03() && children.Lists[alAuthor].empty() && entryChildren.Lists[alAuthor].empty() &&
            !(entryChildren.PartNode(apSource) && read.Walk.Child(entryChildren.PartNode(apSource), AtomAuthor)))
            ReportMissingAuthor(read.Context, entry);
        read.Context.LeaveItem();
        // Must be the last use of the entry, whose nodes are freed here. As position counts from
        // 1, the first ItemsLeftInTree entries stay in the tree and later ones go as soon as they
        // are read, which limits the memory a long feed takes.
        if (read.ReleaseEntries && position > ItemsLeftInTree) feedChildren.Remove(entry);
    }
    // Comes after the whole mapping, when the declined children of the feed are all known.
    KeepUnplacedChildren(read.Extensions, feed, AtomFeed, children, channel.Extensions(), false, false);
}

} // namespace

template <class TDocument>
void ImportAtom(TDocument& document, const TFeedParts& feed, std::string_view version, std::string_view base)
{
    const std::string feedPath(AtomFeed);
    ImportFormat(document, feed, feedPath, feedPath + "/" + std::string(AtomEntry), [&](const TFormatRead<TDocument>& format, const TNodeOf<TDocument>& root) {
        // Only the exact version "0.3" selects the older names and modes; other versions are read
        // by the rules of 1.0.
        TAtomWalk<TDocument> walk(document, root, base, version == "0.3");
        ReadFeed(TAtomRead<TDocument>{document, format.Context, walk, format.Extensions, format.Arena, format.Lines, format.ReleaseItems}, root, feed.Channel, feed.Items);
    });
}

// Instantiates the import for the supported document types, which pulls in the helper templates
// above.
#define CORVANE_ATOM_READER(TDocument) template void ImportAtom(TDocument&, const TFeedParts&, std::string_view, std::string_view);
CORVANE_XML_SOURCES(CORVANE_ATOM_READER)

} // namespace corvane

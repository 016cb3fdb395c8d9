/*
 * Writes a saved RSS feed as an Atom feed. WriteAtom gathers the prefixes, opens the feed and
 * settles whether it needs an author; then come the channel's elements, its extensions and an
 * entry for each item that IsWritten accepts. An atom:id, atom:updated or atom:author kept among
 * the extensions stops the layout from writing its own. An extension whose content went into an
 * Atom element is put in a consumed list, which goes to the extension layout with the rest.
 * Elements are built in a fixed order: Open, attributes, Content, then text or children and Close,
 * with no Close after empty content.
 */
#include <corvane/writer/AtomLayout.h>

#include <array>
#include <charconv>
#include <vector>

#include <corvane/model/ExtensionNamespaces.h>
#include <corvane/writer/ExtensionLayout.h>
#include <corvane/writer/FeedDerivations.h>
#include <corvane/writer/FeedEmitter.h>
#include <corvane/writer/RFC3339Date.h>
#include <corvane/xml/XMLMarkupWriter.h>

namespace corvane {

namespace {

using Elements = std::vector<const TExtensionElement*>;

namespace El {
constexpr const char* Feed = "feed";
constexpr const char* Entry = "entry";
constexpr const char* Id = "id";
constexpr const char* Title = "title";
constexpr const char* Subtitle = "subtitle";
constexpr const char* Link = "link";
constexpr const char* Updated = "updated";
constexpr const char* Published = "published";
constexpr const char* Author = "author";
constexpr const char* Name = "name";
constexpr const char* Email = "email";
constexpr const char* Category = "category";
constexpr const char* Generator = "generator";
constexpr const char* Logo = "logo";
constexpr const char* Rights = "rights";
constexpr const char* Summary = "summary";
constexpr const char* Content = "content";
constexpr const char* Source = "source";
} // namespace El

namespace At {
constexpr const char* Rel = "rel";
constexpr const char* Href = "href";
constexpr const char* Type = "type";
constexpr const char* Length = "length";
constexpr const char* Term = "term";
constexpr const char* Scheme = "scheme";
} // namespace At

// The rel says what a link is for: alternate is the web page, enclosure the media file, and self
// the feed's own address.
constexpr const char* RelAlternate = "alternate";
constexpr const char* RelEnclosure = "enclosure";
constexpr const char* RelSelf = "self";
constexpr const char* TypeHtml = "html";

bool HasAtom(const TExtensionElements& extensions, const char* local)
{
    return extensions.Find(Namespaces::Atom, local) != nullptr;
}

// What the layout looks for among an entry's kept extensions, found in one
// pass over the list: the Atom elements that stand for one it would write,
// and the first content:encoded and dc:creator.
class TKeptAtom {
public:
    explicit TKeptAtom(const TExtensionElements& extensions)
    {
        for (const TExtensionElement& e : extensions) {
            const std::string_view uri = e.NamespaceURI();
            if (uri == Namespaces::Atom) {
                // Bit i stands for Names[i], so an entry with a kept id and a kept link has 1 + 32
                // = 33. Repeats set the same bit again.
                for (std::size_t i = 0; i < Names.size(); ++i)
                    if (e.LocalName() == Names[i]) Found_ |= 1u << i;
            } else if (!Encoded && uri == Namespaces::Content && e.LocalName() == "encoded") {
                // Only the first one counts. If it is dropped below for its attributes or
                // children, a later one does not take its place.
                Encoded = &e;
            } else if (!Creator && uri == Namespaces::DublinCore && e.LocalName() == "creator") {
                Creator = &e;
            }
        }
        // Only one of text alone is the content.
        if (Encoded && (Encoded->AttributeCount() > 0 || Encoded->Children().Count() > 0)) Encoded = nullptr;
    }
    // Both point into the list given to the constructor, which must outlive this object.
    const TExtensionElement* Encoded = nullptr;
    const TExtensionElement* Creator = nullptr;
    // Answers only for the names in Names. Any other gives false even if the entry holds it, so a
    // new question needs its name added there first.
    bool Has(const char* local) const noexcept
    {
        for (std::size_t i = 0; i < Names.size(); ++i)
            if (std::string_view(local) == Names[i]) return (Found_ >> i) & 1u;
        return false;
    }

private:
    // The place of a name is the number of its bit in Found_.
    static constexpr std::array<std::string_view, 6> Names = {"id", "updated", "published", "author", "content", "link"};
    unsigned Found_ = 0;
};

template <FeedEmitter Emitter> void Link(Emitter& out, const char* rel, std::string_view href)
{
    out.Open(El::Link);
    out.Attribute(At::Rel, rel);
    out.Attribute(At::Href, href);
    // Empty content ends the element, so no Close follows.
    out.Content(TElementContent::Empty);
}

template <FeedEmitter Emitter> void Html(Emitter& out, const char* name, std::string_view text)
{
    // Runs before Open, so a text is checked before anything of its element goes out.
    CheckText(name, text);
    out.Open(name);
    // With type html the content is HTML carried as text, not as child elements.
    out.Attribute(At::Type, TypeHtml);
    out.Content(TElementContent::Text);
    out.Text(text);
    out.Close(name);
}

template <FeedEmitter Emitter> void Person(Emitter& out, const TPerson& person)
{
    out.Open(El::Author);
    out.Content(TElementContent::Elements);
    // Atom requires a name in a person, so it is written in any case; the e-mail address is
    // optional.
    out.Element(El::Name, person.Name);
    if (!person.Email.empty()) out.Element(El::Email, person.Email);
    out.Close(El::Author);
}

template <FeedEmitter Emitter> void Category(Emitter& out, std::string_view term, bool hasScheme, std::string_view scheme)
{
    out.Open(El::Category);
    out.Attribute(At::Term, term);
    // Whether there is a scheme is passed apart from its text, so a domain that is set but empty
    // still goes out as an attribute.
    if (hasScheme) out.Attribute(At::Scheme, scheme);
    out.Content(TElementContent::Empty);
}

// An entry has an author of its own: the feed needs one only when some
// entry lacks it, or when the channel names one.
bool HasAuthor(const TRSSItem& item) { return HasAtom(item.Extensions(), El::Author) || TFeedDerivations::ItemAuthor(item).Person; }

template <FeedEmitter Emitter>
void WriteFeedElements(Emitter& out, const TRSSChannel& channel, const TFeedDerivations& derived, bool everyEntryHasAuthor)
{
    const TRSSChannelReq& req = channel.Required();
    const TRSSChannelOpt& opt = channel.Optional();
    const TExtensionElements& ext = channel.Extensions();
    // Atom requires title, id and updated in a feed, so these have no condition but a kept
    // element; the optional ones are left out when the channel does not give them.
    out.Element(El::Title, req.Title());
    if (!req.IsDescBlank()) out.Element(El::Subtitle, req.RawDesc());
    if (!req.IsLinkBlank()) Link(out, RelAlternate, req.RawLink());
    if (!HasAtom(ext, El::Id)) out.Element(El::Id, derived.FeedId());
    if (!HasAtom(ext, El::Updated)) out.Element(El::Updated, derived.Updated());
    // Atom lets a feed go without an author only if each entry has one. With no author in the
    // channel and two items, one of them without, the feed still gets one.
    if (!HasAtom(ext, El::Author) && (derived.FeedAuthorGiven() || !everyEntryHasAuthor)) Person(out, derived.FeedAuthor());
    for (const TRSSChannelCategory& category : opt.Categories())
        Category(out, category.Category(), category.DomainChanged(), category.Domain());
    if (opt.GeneratorChanged()) out.Element(El::Generator, opt.Generator());
    if (opt.Image().Include() && !opt.Image().Required().IsURLBlank()) out.Element(El::Logo, opt.Image().Required().RawURL());
    if (opt.CopyrightChanged()) out.Element(El::Rights, opt.Copyright());
}

template <FeedEmitter Emitter>
void WriteEntry(Emitter& out, const TRSSItem& item, std::string_view id, const TFeedDerivations& derived,
                TExtensionLayout<Emitter>& extensions)
{
    const TExtensionElements& ext = item.Extensions();
    // Reads the item's extensions once for all the questions below, instead of searching the list
    // for each.
    const TKeptAtom kept(ext);
    Elements consumed;
    out.Open(El::Entry);
    out.Content(TElementContent::Elements);
    if (!kept.Has(El::Id)) out.Element(El::Id, id);
    // An entry must have a title, so an item without one gets an empty element.
    out.Element(El::Title, item.TitleChanged() ? std::string_view(item.Title()) : std::string_view());
    // A link that is set but blank counts as none. This also decides below whether the description
    // is the summary or the content.
    const bool hasLink = item.LinkChanged() && !IsBlankText(item.Link());
    if (hasLink) Link(out, RelAlternate, item.Link());
    if (const TRSSItemEnclosure& enclosure = item.Enclosure(); enclosure.Include()) {
        char digits[16];
        const char* end = std::to_chars(digits, digits + sizeof digits, enclosure.Length()).ptr;
        out.Open(El::Link);
        out.Attribute(At::Rel, RelEnclosure);
        out.Attribute(At::Href, enclosure.URL());
        out.Attribute(At::Type, enclosure.EnclosureType());
        // to_chars writes no closing zero, so the length is taken from the end it returns: 12345
        // gives 5 characters.
        out.Attribute(At::Length, std::string_view(digits, static_cast<std::size_t>(end - digits)));
        out.Content(TElementContent::Empty);
    }
    // The pubDate is the entry's updated; beside a kept updated (an entry
    // read with both) it is its published.
    const bool dated = item.PubDate().Modified();
    // Kept in a string of its own because the views made of it below need it to live on.
    const std::string date = dated ? RFC3339Text(item.PubDate()) : std::string();
    // With a kept updated, the pubDate becomes published, unless that is kept too. Without one,
    // the pubDate is the updated, and an undated item takes the feed's, since Atom requires the
    // element.
    if (kept.Has(El::Updated)) {
        if (dated && !kept.Has(El::Published)) out.Element(El::Published, date);
    } else {
        out.Element(El::Updated, dated ? std::string_view(date) : std::string_view(derived.Updated()));
    }
    const TFeedDerivations::TItemAuthor author = TFeedDerivations::ItemAuthor(item, kept.Creator);
    // With a kept atom:author no person is written and nothing is consumed, so a dc:creator still
    // goes out as an extension.
    if (author.Person && !kept.Has(El::Author)) {
        Person(out, *author.Person);
        if (author.Element) consumed.push_back(author.Element);
    }
    for (const TRSSItemCategory& category : item.Categories())
        Category(out, category.Title(), category.DomainChanged(), category.Domain());

    const TExtensionElement* encoded = kept.Encoded;
    // The description is the summary when a link or a content:encoded carries the full text. With
    // neither it must serve as the content itself: an item of only a title and a description gets
    // content.
    if (item.DescriptionChanged()) Html(out, hasLink || encoded ? El::Summary : El::Content, item.Description());
    if (encoded) {
        // Its text goes out as content, so the element is marked as used before the extensions are
        // written.
        consumed.push_back(encoded);
        Html(out, El::Content, encoded->Text());
    }
    // An entry without content must have an alternate link.
    if (!hasLink && !encoded && !item.DescriptionChanged() && !kept.Has(El::Content) && !kept.Has(El::Link))
        out.Element(El::Content, {});
    if (const TRSSItemSource& source = item.Source(); source.Include()) {
        out.Open(El::Source);
        out.Content(TElementContent::Elements);
        out.Element(El::Title, source.Title());
        Link(out, RelSelf, source.URL());
        out.Close(El::Source);
    }
    extensions.Write(ext, consumed);
    out.Close(El::Entry);
}

template <FeedEmitter Emitter> void WriteAtom(Emitter& out, const TSavedFeed& feed)
{
    TFeedDerivations derived(feed, true);
    // Made from the whole feed before the root is opened, because the namespaces are declared
    // there, ahead of the first entry.
    const TExtensionPrefixes prefixes(feed);
    out.Declaration();
    out.Open(El::Feed);
    out.Attribute("xmlns", Namespaces::Atom);
    DeclareNamespaces(out, prefixes);
    out.Content(TElementContent::Elements);
    // A feed without entries gets its author all the same.
    bool everyEntryHasAuthor = false;
    // Only asked when the channel names no author; if it does, WriteFeedElements goes by that and
    // the entries do not matter.
    if (!derived.FeedAuthorGiven()) {
        for (const TRSSItem& item : feed.Items) {
            // Items that will not be written have no say in whether the feed needs an author.
            if (!IsWritten(item)) continue;
            // The first entry without an author ends the loop with false, so true is left only if
            // each written one has its own.
            everyEntryHasAuthor = HasAuthor(item);
            if (!everyEntryHasAuthor) break;
        }
    }
    WriteFeedElements(out, feed.Channel, derived, everyEntryHasAuthor);
    // Atom is the default namespace here, so an element in no namespace would be read as an Atom
    // element unless the default is undeclared on it.
    TExtensionLayout<Emitter> extensions(out, prefixes, {.UndeclareDefault = true});
    Elements consumed;
    // The same condition as in WriteFeedElements: the element is used up only if its person was
    // written as the feed's author. Beside a kept atom:author it stays an extension.
    if (derived.FeedAuthorElement() && !HasAtom(feed.Channel.Extensions(), El::Author)) consumed.push_back(derived.FeedAuthorElement());
    extensions.Write(feed.Channel.Extensions(), consumed);

    const TRSSItems& items = feed.Items;
    // The index counts the skipped items too, so EntryId gets an item's place in the whole list.
    for (int i = 0; i < items.Count(); ++i)
        if (const TRSSItem& item = items.Items(i); IsWritten(item)) WriteEntry(out, item, derived.EntryId(i, item), derived, extensions);
    out.Close(El::Feed);
}

} // namespace

void WriteAtomFeed(xml::TMarkupWriter& out, const TSavedFeed& feed) { WriteAtom(out, feed); }

} // namespace corvane

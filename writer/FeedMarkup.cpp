// The feed's bytes written straight from the model, in the layout and with
// the checks of the document ExportFeed builds: every element in the same
// order, every text checked where that document's setters check it. Where
// an element carries attributes and a text, the document is given the text
// first, so the text is checked before the attributes here too.
#include <corvane/writer/FeedWriter.h>

#include <charconv>
#include <string_view>
#include <vector>

#include <corvane/writer/ExtensionContent.h>
#include <corvane/writer/ExtensionPrefixes.h>
#include <corvane/xml/XMLConst.h>
#include <corvane/xml/XMLMarkupWriter.h>
#include <corvane/model/CorvaneConst.h>
#include <corvane/platform/Exceptions.h>
#include <corvane/platform/Format.h>

namespace corvane {

namespace {

using xml::TContent;
using xml::TMarkupWriter;

// A number as the document writes it.
class TDecimal {
public:
    // An int64 takes at most 20 characters with its sign, so 24 always suffice and the error code
    // of to_chars need not be looked at. No terminating null is written; End_ marks the end.
    explicit TDecimal(std::int64_t number) : End_(std::to_chars(Digits_, Digits_ + sizeof Digits_, number).ptr) {}
    // The view points into this object. Used on a temporary, it lasts to the end of the full
    // expression, which covers the call it is passed to but not a variable that keeps it.
    std::string_view View() const noexcept { return {Digits_, static_cast<std::size_t>(End_ - Digits_)}; }

private:
    char Digits_[24];
    // Points into this object's own Digits_, so a copy would still refer to the digits of the
    // object it was copied from.
    char* End_;
};

void Number(TMarkupWriter& out, const char* name, std::int32_t number) { out.Element(name, TDecimal(number).View()); }

// A template because channel and item categories are separate types that share only the domain
// accessors used here. The text has a different getter in each, so the caller passes it.
template <class Category> void WriteCategory(TMarkupWriter& out, std::string_view text, const Category& category)
{
    // This check stands in for the one that Text(text) below leaves out, so both must be given the
    // same text.
    TMarkupWriter::CheckText(Const::ElCategory, text);
    out.Open(Const::ElCategory);
    if (category.DomainChanged()) out.Attribute(Const::AtDomain, category.Domain());
    out.Content(TContent::Text);
    out.Text(text);
    out.Close(Const::ElCategory);
}

void WriteCloud(TMarkupWriter& out, const TRSSCloud& cloud)
{
    out.Open(Const::ElCloud);
    // All five attributes are written whatever they hold; the caller has already asked Include().
    out.Attribute(Const::AtDomain, cloud.Domain());
    out.Attribute(Const::AtPort, TDecimal(cloud.Port()).View());
    out.Attribute(Const::AtPath, cloud.Path());
    out.Attribute(Const::AtRegisterProcedure, cloud.RegisterProcedure());
    out.Attribute(Const::AtProtocol, cloud.Protocol());
    // Empty ends the element here. A Close after it would write an end tag too many.
    out.Content(TContent::Empty);
}

void WriteImage(TMarkupWriter& out, const TRSSImage& image)
{
    out.Open(Const::ElImage);
    out.Content(TContent::Elements);
    // The three required elements are written without a test, even when blank; those of the
    // optional part only when they were changed.
    out.Element(Const::ElUrl, image.Required().URL());
    out.Element(Const::ElTitle, image.Required().Title());
    out.Element(Const::ElLink, image.Required().Link());
    const TRSSImageOpt& opt = image.Optional();
    if (opt.DescriptionChanged()) out.Element(Const::ElDescription, opt.Description());
    if (opt.HeightChanged()) Number(out, Const::ElHeight, opt.Height());
    if (opt.WidthChanged()) Number(out, Const::ElWidth, opt.Width());
    out.Close(Const::ElImage);
}

void WriteSkipHours(TMarkupWriter& out, const TRSSChannelSkipHours& hours)
{
    out.Open(Const::ElSkipHours);
    out.Content(TContent::Elements);
    // Hours 1 .. 23 first, hour 0 last.
    for (int i = 0; i < 24; ++i) {
        // i = 0 gives hour 1, i = 22 gives 23, and i = 23 gives 24 % 24 = 0.
        const int hour = (i + 1) % 24;
        if (hours.Hour(hour)) Number(out, Const::ElHour, hour);
    }
    out.Close(Const::ElSkipHours);
}

void WriteSkipDays(TMarkupWriter& out, const TRSSChannelSkipDays& days)
{
    out.Open(Const::ElSkipDays);
    out.Content(TContent::Elements);
    // The day number is also the index into DayNames, so the model and that table must keep the
    // same order.
    for (int day = 0; day < 7; ++day)
        if (days.Day(day)) out.Element(Const::ElDay, Const::DayNames[static_cast<std::size_t>(day)]);
    out.Close(Const::ElSkipDays);
}

void WriteTextInput(TMarkupWriter& out, const TRSSTextInput& input)
{
    out.Open(Const::ElTextInput);
    out.Content(TContent::Elements);
    out.Element(Const::ElTitle, input.Title());
    out.Element(Const::ElDescription, input.Description());
    out.Element(Const::ElName, input.TextInputName());
    out.Element(Const::ElLink, input.Link());
    out.Close(Const::ElTextInput);
}

void WriteChannelElements(TMarkupWriter& out, const TRSSChannel& model)
{
    const TRSSChannelReq& req = model.Required();
    // Required texts go out as they stand, placeholders included. The calls below fix the order of
    // the elements and also which fault is raised first when several texts are bad.
    out.Element(Const::ElTitle, req.Title());
    out.Element(Const::ElLink, req.Link());
    out.Element(Const::ElDescription, req.Desc());

    const TRSSChannelOpt& opt = model.Optional();
    // Language, like docs further down, has no test for a change and so is in every feed written.
    out.Element(Const::ElLanguage, LanguageToCode(opt.Language(), opt.XLang()));
    if (opt.CopyrightChanged()) out.Element(Const::ElCopyright, opt.Copyright());
    if (opt.ManagingEditorChanged()) out.Element(Const::ElManagingEditor, opt.ManagingEditor());
    if (opt.WebMasterChanged()) out.Element(Const::ElWebMaster, opt.WebMaster());
    // An unset date is left out; no current time is put in its place.
    if (opt.PubDate().Modified()) out.Element(Const::ElPubDate, opt.PubDate().RFC822Text());
    if (opt.LastBuildDate().Modified()) out.Element(Const::ElLastBuildDate, opt.LastBuildDate().RFC822Text());

    const TRSSChannelCategories& categories = opt.Categories();
    for (int i = 0; i < categories.Count(); ++i) {
        const TRSSChannelCategory& category = categories.Items(i);
        WriteCategory(out, category.Category(), category);
    }

    out.Element(Const::ElDocs, opt.Docs());
    if (opt.Cloud().Include()) WriteCloud(out, opt.Cloud());
    if (opt.TTLChanged()) Number(out, Const::ElTtl, opt.TTL());
    if (opt.Image().Include()) WriteImage(out, opt.Image());
    // Asked beforehand, since WriteSkipHours opens its element whatever the hours are and would
    // leave an empty one. The same holds for the days.
    if (opt.SkipHours().Any()) WriteSkipHours(out, opt.SkipHours());
    if (opt.SkipDays().Any()) WriteSkipDays(out, opt.SkipDays());
    if (opt.TextInput().Include()) WriteTextInput(out, opt.TextInput());
    if (opt.GeneratorChanged()) out.Element(Const::ElGenerator, opt.Generator());
    if (opt.RatingChanged()) out.Element(Const::ElRating, opt.Rating());
}

// Every run of an element is written (a run is always placed among the
// children there are), so any run makes it an element that holds text.
TContent ContentOf(const TExtensionElement& element)
{
    // Text is asked for first, so an element with both runs and children counts as one that holds
    // text.
    if (element.TextCount() > 0) return TContent::Text;
    return element.Children().Count() > 0 ? TContent::Elements : TContent::Empty;
}

// The sink of the extension walk for the feed itself. Write starts a walk, which calls Open, Text
// and Close back on this object. One instance serves the channel and then each item, so the walk
// and the storage of Open_ are used again; between two lists Open_ must be empty. It keeps
// references to the writer and the prefixes, which must outlive it.
class TExtensionMarkup {
public:
    TExtensionMarkup(TMarkupWriter& out, const TExtensionPrefixes& prefixes) : Out_(out), Prefixes_(prefixes) {}

    void Write(const TExtensionElements& extensions) { Walk_.Walk(extensions, *this); }

    // The start tag, with the element's attributes.
    void Open(const TExtensionElement& element, bool top)
    {
        std::string name = Prefixes_.QualifiedName(element.NamespaceURI(), element.LocalName());
        // The name and the uniqueness of the attributes are checked before the start tag begins,
        // so a fault in either leaves no half-written tag of this element.
        TMarkupWriter::CheckName(name);
        CheckUniqueAttributes(element, name);
        Out_.Open(name);
        for (int i = 0; i < element.AttributeCount(); ++i) {
            const TExtensionAttribute a = element.Attributes(i);
            const std::string attributeName = Prefixes_.QualifiedName(a.NamespaceURI, a.LocalName);
            // Checked one by one inside the open start tag: a bad attribute name is found only
            // after the attributes before it have been passed on.
            TMarkupWriter::CheckName(attributeName);
            Out_.Attribute(attributeName, a.Value);
        }
        // Only a top element is changed below: one holding just children is passed as Text, while
        // a nested one of the same kind stays Elements.
        TContent content = ContentOf(element);
        // Whitespace inside an extension is its content, which a load keeps:
        // an indented save adds none there (the content stays as it is, as
        // in an element holding text).
        if (content == TContent::Elements && top) content = TContent::Text;
        Out_.Content(content);
        // Pushed last, because `name` is moved away here. Empty elements are pushed as well, so
        // that Close can pop one entry for each Open.
        Open_.push_back({std::move(name), content != TContent::Empty});
    }
    void Text(const TExtensionText& run)
    {
        // The run belongs to the innermost open element, whose qualified name goes along to be
        // named in a fault.
        if (run.CData) Out_.CData(Open_.back().Name, run.Text);
        else Out_.Text(Open_.back().Name, run.Text);
    }
    // The end tag of an element with content; an empty one has closed itself.
    void Close()
    {
        // The entry is popped whether or not an end tag is written; otherwise the next Text or
        // Close would use the name of an element already closed.
        if (Open_.back().HasContent) Out_.Close(Open_.back().Name);
        Open_.pop_back();
    }

private:
    struct TOpen {
        std::string Name;
        bool HasContent;
    };

    TMarkupWriter& Out_;
    const TExtensionPrefixes& Prefixes_;
    TExtensionContentWalk Walk_;
    std::vector<TOpen> Open_; // the elements not yet closed
};

void WriteItem(TMarkupWriter& out, const TRSSItem& item, TExtensionMarkup& extensions)
{
    out.Open(Const::ElItem);
    out.Content(TContent::Elements);
    // Unlike the channel, an item has no element that is always written: with nothing set it is an
    // empty pair of tags.
    if (item.TitleChanged()) out.Element(Const::ElTitle, item.Title());
    if (item.LinkChanged()) out.Element(Const::ElLink, item.Link());
    if (item.DescriptionChanged()) out.Element(Const::ElDescription, item.Description());
    if (item.AuthorChanged()) out.Element(Const::ElAuthor, item.Author());

    const TRSSItemCategories& categories = item.Categories();
    for (int i = 0; i < categories.Count(); ++i) {
        const TRSSItemCategory& category = categories.Items(i);
        // The text of an item's category comes from Title(), that of a channel's from Category();
        // both end up as the element's text.
        WriteCategory(out, category.Title(), category);
    }

    if (item.CommentsChanged()) out.Element(Const::ElComments, item.Comments());

    if (const TRSSItemEnclosure& enclosure = item.Enclosure(); enclosure.Include()) {
        out.Open(Const::ElEnclosure);
        out.Attribute(Const::AtUrl, enclosure.URL());
        out.Attribute(Const::AtLength, TDecimal(enclosure.Length()).View());
        out.Attribute(Const::AtType, enclosure.EnclosureType());
        out.Content(TContent::Empty);
    }
    if (const TRSSItemGUID& guid = item.GUID(); guid.Include()) {
        // Checked ahead of the start tag, so a bad guid fails before anything of this element is
        // written.
        TMarkupWriter::CheckText(Const::ElGuid, guid.GUID());
        out.Open(Const::ElGuid);
        // Written for true and false alike. RSS 2.0 reads a missing isPermaLink as true, so
        // leaving out a false one would change the meaning.
        out.Attribute(Const::AtIsPermaLink, guid.IsPermaLink() ? Const::TextTrue : Const::TextFalse);
        out.Content(TContent::Text);
        out.Text(guid.GUID());
        out.Close(Const::ElGuid);
    }
    if (item.PubDate().Modified()) out.Element(Const::ElPubDate, item.PubDate().RFC822Text());
    if (const TRSSItemSource& source = item.Source(); source.Include()) {
        // The title is the element's text and is checked before the URL: if both are bad, the
        // fault names the title.
        TMarkupWriter::CheckText(Const::ElSource, source.Title());
        out.Open(Const::ElSource);
        out.Attribute(Const::AtUrl, source.URL());
        out.Content(TContent::Text);
        out.Text(source.Title());
        out.Close(Const::ElSource);
    }
    // The test merely saves starting a walk for an item without extensions.
    if (item.Extensions().Count() > 0) extensions.Write(item.Extensions());
    out.Close(Const::ElItem);
}

} // namespace

// Passes the whole feed to `out` in a single run, with nothing built in between. A fault is an
// exception partway through, so whatever `out` has received by then is incomplete and must not be
// used as a feed. Without `autoCreate` the call always throws, but only after the root's start tag
// and the comments, so a bad version or prefix is reported first.
void WriteFeed(TMarkupWriter& out, const TFeedView& feed, bool autoCreate)
{
    out.Declaration();
    out.Open(Const::ElRss);
    out.Attribute(Const::AtVersion, feed.Version);
    // Gathered from the feed before any element inside the root, because every namespace is
    // declared on the root's start tag and the extensions below rely on those prefixes.
    const TExtensionPrefixes prefixes(feed);
    for (const TExtensionPrefixes::TNamespace& ns : prefixes.Namespaces()) {
        const std::string name = "xmlns:" + ns.Prefix;
        // The check covers the composed name, so a prefix that makes no valid XML name stops the
        // save here.
        TMarkupWriter::CheckName(name);
        out.Attribute(name, ns.URI);
    }
    out.Content(TContent::Elements);
    out.Comment(Const::CommentGenerator);
    out.Comment(Const::CommentLicence);
    out.Comment(Const::CommentLicenceUrl);

    // The document's layout finds each single element by a lookup that
    // creates it only under doNodeAutoCreate; the first is the title.
    if (!autoCreate) throw EXMLDocError(Format(XmlMsg::MsgNodeNotFound, std::string(Const::ElTitle)));
    // Channel and root stay open until the end of the function: the channel's own elements come
    // first, then its extensions, then the items.
    out.Open(Const::ElChannel);
    out.Content(TContent::Elements);
    WriteChannelElements(out, feed.Channel);
    TExtensionMarkup extensions(out, prefixes);
    extensions.Write(feed.Channel.Extensions());

    const TRSSItems& items = feed.Items;
    // Items that IsWritten turns down are passed over without a trace; the others keep the order
    // of the model.
    for (int i = 0; i < items.Count(); ++i)
        if (const TRSSItem& item = items.Items(i); IsWritten(item)) WriteItem(out, item, extensions);
    out.Close(Const::ElChannel);
    out.Close(Const::ElRss);
}

} // namespace corvane

// The RSS 2.0 layout, written once for both emitters: the element order
// below is the order of the file. Where an element carries attributes and a
// text, the text is checked first (the document's tree was always given the
// text first); every other text is checked where it is written.
#include <corvane/writer/FeedWriter.h>

#include <charconv>
#include <string_view>

#include <corvane/model/CorvaneConst.h>
#include <corvane/platform/Exceptions.h>
#include <corvane/platform/Format.h>
#include <corvane/writer/DocumentEmitter.h>
#include <corvane/writer/ExtensionLayout.h>
#include <corvane/writer/FeedEmitter.h>
#include <corvane/xml/XMLConst.h>
#include <corvane/xml/XMLDocument.h>
#include <corvane/xml/XMLMarkupWriter.h>

namespace corvane {

namespace {

// A number as the document writes it.
class TDecimal {
public:
    // The initializer does the whole conversion: to_chars fills Digits_ and returns the position
    // after the last digit, which End_ keeps. No terminator is written, so 80 leaves two digits
    // and End_ at Digits_ + 2.
    explicit TDecimal(std::int64_t number) : End_(std::to_chars(Digits_, Digits_ + sizeof Digits_, number).ptr) {}
    // The view points into this object and holds only while the object lives. A temporary made
    // inside a call expression, as the functions below use it, lives until that call has returned.
    std::string_view View() const noexcept { return {Digits_, static_cast<std::size_t>(End_ - Digits_)}; }

private:
    // The longest value, the minimum of std::int64_t, takes 20 characters with its sign, so
    // to_chars cannot run out of room and its error code needs no look.
    char Digits_[24];
    char* End_;
};

template <FeedEmitter Emitter> void Number(Emitter& out, const char* name, std::int32_t number)
{
    out.Element(name, TDecimal(number).View());
}

// An element holding `text` with one attribute, written only when `attribute` is.
template <FeedEmitter Emitter>
void TextWithAttribute(Emitter& out, const char* name, std::string_view text, const char* attribute, std::string_view value, bool withAttribute)
{
    // With the check ahead of Open, a faulty text fails before any part of the element goes out,
    // and ahead of any fault its attribute could raise.
    CheckText(name, text);
    out.Open(name);
    if (withAttribute) out.Attribute(attribute, value);
    // Content stands between the attributes and what the element holds, so Attribute has to be
    // called before it and Text after it.
    out.Content(TElementContent::Text);
    out.Text(text);
    out.Close(name);
}

// The text is a parameter of its own because the two category types name it differently:
// Category() in the channel, Title() in an item. Domain() and DomainChanged() are all the template
// needs them to share.
template <FeedEmitter Emitter, class Category> void WriteCategory(Emitter& out, std::string_view text, const Category& category)
{
    TextWithAttribute(out, Const::ElCategory, text, Const::AtDomain, category.Domain(), category.DomainChanged());
}

// An element of attributes alone: Content(Empty) finishes it and no Close follows, unlike the
// elements whose content is Text or Elements.
template <FeedEmitter Emitter> void WriteCloud(Emitter& out, const TRSSCloud& cloud)
{
    out.Open(Const::ElCloud);
    out.Attribute(Const::AtDomain, cloud.Domain());
    out.Attribute(Const::AtPort, TDecimal(cloud.Port()).View());
    out.Attribute(Const::AtPath, cloud.Path());
    out.Attribute(Const::AtRegisterProcedure, cloud.RegisterProcedure());
    out.Attribute(Const::AtProtocol, cloud.Protocol());
    out.Content(TElementContent::Empty);
}

// The url, title and link go out whatever they hold; the description, height and width only when
// their own Changed flag is set.
template <FeedEmitter Emitter> void WriteImage(Emitter& out, const TRSSImage& image)
{
    out.Open(Const::ElImage);
    out.Content(TElementContent::Elements);
    out.Element(Const::ElUrl, image.Required().URL());
    out.Element(Const::ElTitle, image.Required().Title());
    out.Element(Const::ElLink, image.Required().Link());
    const TRSSImageOpt& opt = image.Optional();
    if (opt.DescriptionChanged()) out.Element(Const::ElDescription, opt.Description());
    if (opt.HeightChanged()) Number(out, Const::ElHeight, opt.Height());
    if (opt.WidthChanged()) Number(out, Const::ElWidth, opt.Width());
    out.Close(Const::ElImage);
}

template <FeedEmitter Emitter> void WriteSkipHours(Emitter& out, const TRSSChannelSkipHours& hours)
{
    out.Open(Const::ElSkipHours);
    out.Content(TElementContent::Elements);
    // Hours 1 .. 23 first, hour 0 last.
    for (int i = 0; i < 24; ++i) {
        // The shift by one gives the order: i = 0 is hour 1, i = 22 is hour 23, and i = 23 is 24 %
        // 24 = 0.
        const int hour = (i + 1) % 24;
        if (hours.Hour(hour)) Number(out, Const::ElHour, hour);
    }
    out.Close(Const::ElSkipHours);
}

template <FeedEmitter Emitter> void WriteSkipDays(Emitter& out, const TRSSChannelSkipDays& days)
{
    out.Open(Const::ElSkipDays);
    out.Content(TElementContent::Elements);
    // The same number asks Day() and picks the name, so DayNames must list the days in the order
    // in which the model numbers them.
    for (int day = 0; day < 7; ++day)
        if (days.Day(day)) out.Element(Const::ElDay, Const::DayNames[static_cast<std::size_t>(day)]);
    out.Close(Const::ElSkipDays);
}

template <FeedEmitter Emitter> void WriteTextInput(Emitter& out, const TRSSTextInput& input)
{
    out.Open(Const::ElTextInput);
    out.Content(TElementContent::Elements);
    out.Element(Const::ElTitle, input.Title());
    out.Element(Const::ElDescription, input.Description());
    out.Element(Const::ElName, input.TextInputName());
    out.Element(Const::ElLink, input.Link());
    out.Close(Const::ElTextInput);
}

// Writes only the channel's own elements into a channel that WriteRSS has opened already; the
// extensions, the items and the closing tag are left to WriteRSS.
template <FeedEmitter Emitter> void WriteChannelElements(Emitter& out, const TRSSChannel& model)
{
    const TRSSChannelReq& req = model.Required();
    out.Element(Const::ElTitle, req.Title());
    out.Element(Const::ElLink, req.Link());
    out.Element(Const::ElDescription, req.Desc());

    const TRSSChannelOpt& opt = model.Optional();
    // The language and docs are asked whether they are absent, not whether they changed: they are
    // written unless the model marks them so.
    if (!opt.LanguageAbsent()) out.Element(Const::ElLanguage, LanguageToCode(opt.Language(), opt.XLang()));
    if (opt.CopyrightChanged()) out.Element(Const::ElCopyright, opt.Copyright());
    if (opt.ManagingEditorChanged()) out.Element(Const::ElManagingEditor, opt.ManagingEditor());
    if (opt.WebMasterChanged()) out.Element(Const::ElWebMaster, opt.WebMaster());
    if (opt.PubDate().Modified()) out.Element(Const::ElPubDate, opt.PubDate().RFC822Text());
    if (opt.LastBuildDate().Modified()) out.Element(Const::ElLastBuildDate, opt.LastBuildDate().RFC822Text());

    const TRSSChannelCategories& categories = opt.Categories();
    for (int i = 0; i < categories.Count(); ++i) {
        const TRSSChannelCategory& category = categories.Items(i);
        WriteCategory(out, category.Category(), category);
    }

    if (!opt.DocsAbsent()) out.Element(Const::ElDocs, opt.Docs());
    if (opt.Cloud().Include()) WriteCloud(out, opt.Cloud());
    if (opt.TTLChanged()) Number(out, Const::ElTtl, opt.TTL());
    if (opt.Image().Include()) WriteImage(out, opt.Image());
    // Any() is asked first because WriteSkipHours opens its element before it looks at a single
    // hour, and would leave an empty one behind. The same holds for the days.
    if (opt.SkipHours().Any()) WriteSkipHours(out, opt.SkipHours());
    if (opt.SkipDays().Any()) WriteSkipDays(out, opt.SkipDays());
    if (opt.TextInput().Include()) WriteTextInput(out, opt.TextInput());
    if (opt.GeneratorChanged()) out.Element(Const::ElGenerator, opt.Generator());
    if (opt.RatingChanged()) out.Element(Const::ElRating, opt.Rating());
}

// The layout in `extensions` is the one the channel used, so an item's extension elements get the
// prefixes declared on the rss element.
template <FeedEmitter Emitter> void WriteItem(Emitter& out, const TRSSItem& item, TExtensionLayout<Emitter>& extensions)
{
    out.Open(Const::ElItem);
    out.Content(TElementContent::Elements);
    if (item.TitleChanged()) out.Element(Const::ElTitle, item.Title());
    if (item.LinkChanged()) out.Element(Const::ElLink, item.Link());
    if (item.DescriptionChanged()) out.Element(Const::ElDescription, item.Description());
    if (item.AuthorChanged()) out.Element(Const::ElAuthor, item.Author());

    const TRSSItemCategories& categories = item.Categories();
    for (int i = 0; i < categories.Count(); ++i) {
        const TRSSItemCategory& category = categories.Items(i);
        WriteCategory(out, category.Title(), category);
    }

    if (item.CommentsChanged()) out.Element(Const::ElComments, item.Comments());

    // Include() alone decides: once it is set, the URL, length and type are written even when
    // blank or zero.
    if (const TRSSItemEnclosure& enclosure = item.Enclosure(); enclosure.Include()) {
        out.Open(Const::ElEnclosure);
        out.Attribute(Const::AtUrl, enclosure.URL());
        out.Attribute(Const::AtLength, TDecimal(enclosure.Length()).View());
        out.Attribute(Const::AtType, enclosure.EnclosureType());
        out.Content(TElementContent::Empty);
    }
    // The attribute is written for false and for true alike. RSS 2.0 takes a guid without
    // isPermaLink for a permanent link, so leaving out a false would change its meaning.
    if (const TRSSItemGUID& guid = item.GUID(); guid.Include())
        TextWithAttribute(out, Const::ElGuid, guid.GUID(), Const::AtIsPermaLink, guid.IsPermaLink() ? Const::TextTrue : Const::TextFalse, true);
    if (item.PubDate().Modified()) out.Element(Const::ElPubDate, item.PubDate().RFC822Text());
    if (const TRSSItemSource& source = item.Source(); source.Include())
        TextWithAttribute(out, Const::ElSource, source.Title(), Const::AtUrl, source.URL(), true);
    if (item.Extensions().Count() > 0) extensions.Write(item.Extensions());
    out.Close(Const::ElItem);
}

// Drives the whole layout through the emitter, from the declaration to the closing rss tag. The
// emitter has received the style sheets, the rss start tag and the three comments before
// `autoCreate` is looked at, so a fault in one of those is raised ahead of the error for the
// title; moving the test would change which failure a caller sees.
template <FeedEmitter Emitter> void WriteRSS(Emitter& out, const TSavedFeed& feed, bool autoCreate)
{
    out.Declaration();
    for (const std::string& data : feed.Channel.StyleSheets()) out.Instruction(Const::StyleSheetTarget, data);
    out.Open(Const::ElRss);
    out.Attribute(Const::AtVersion, feed.Version);
    // The prefixes are gathered from the whole feed at this point because DeclareNamespaces has to
    // put them on the rss start tag, before Content. The object is also declared ahead of the
    // extension layout that is built on it, and so outlives it.
    const TExtensionPrefixes prefixes(feed);
    DeclareNamespaces(out, prefixes);
    out.Content(TElementContent::Elements);
    out.Comment(Const::CommentGenerator);
    out.Comment(Const::CommentLicence);
    out.Comment(Const::CommentLicenceUrl);

    // The channel's single elements are made by the document's lookup that
    // creates only under doNodeAutoCreate: without it the first, the title,
    // is not found.
    if (!autoCreate) throw EXMLDocError(Format(XmlMsg::MsgNodeNotFound, std::string(Const::ElTitle)));
    out.Open(Const::ElChannel);
    out.Content(TElementContent::Elements);
    WriteChannelElements(out, feed.Channel);
    TExtensionLayout<Emitter> extensions(out, prefixes);
    extensions.Write(feed.Channel.Extensions());

    // An item that has only a link or an enclosure, with neither title nor description, is passed
    // over here without an error.
    const TRSSItems& items = feed.Items;
    for (int i = 0; i < items.Count(); ++i)
        if (const TRSSItem& item = items.Items(i); IsWritten(item)) WriteItem(out, item, extensions);
    out.Close(Const::ElChannel);
    out.Close(Const::ElRss);
}

} // namespace

// The document's own option supplies the flag, so a document without doNodeAutoCreate ends in the
// error for the title.
void ExportFeed(TXMLDocument& document, const TSavedFeed& feed)
{
    TDocumentEmitter out(document);
    WriteRSS(out, feed, document.Options().Contains(doNodeAutoCreate));
}

// There is no document to ask here, so the caller brings the flag. Running the same WriteRSS is
// what keeps the element order of both forms equal.
void WriteFeed(xml::TMarkupWriter& out, const TSavedFeed& feed, bool autoCreate) { WriteRSS(out, feed, autoCreate); }

} // namespace corvane

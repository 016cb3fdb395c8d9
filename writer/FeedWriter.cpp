// The document layout: the element order below is the order of the file.
// Single elements are made with the get-or-create lookup of the child list,
// which appends; repeated ones (categories, hours, days, items) and the
// sub-trees built before they join the tree are made detached and added.
#include <corvane/writer/FeedWriter.h>

#include <corvane/writer/ExtensionWriter.h>

#include <corvane/xml/XMLDocument.h>
#include <corvane/model/CorvaneConst.h>

namespace corvane {

namespace {

// Each name is looked up once per parent, and every parent is new: so the
// get-or-create of the layout always creates, and AddNew does just that
// (failing as the lookup would without doNodeAutoCreate).
void SetChild(IXMLNodeList& children, const char* name, std::string_view text)
{
    children.AddNew(name).SetNodeValue(text);
}

void SetChild(IXMLNodeList& children, const char* name, std::int32_t number)
{
    children.AddNew(name).SetNodeValue(number);
}

void SetAttr(IXMLNodeList& attributes, const char* name, std::string_view text)
{
    attributes.AddNew(name).SetNodeValue(text);
}

void SetAttr(IXMLNodeList& attributes, const char* name, std::int32_t number)
{
    attributes.AddNew(name).SetNodeValue(number);
}

void SetAttr(IXMLNodeList& attributes, const char* name, std::int64_t number)
{
    attributes.AddNew(name).SetNodeValue(std::to_string(number));
}

// A category of the channel or of an item: text, and domain once changed.
template <class Category>
void AddCategory(TXMLDocument& doc, IXMLNodeList& parent, const std::string& text, const Category& category)
{
    IXMLNode node = doc.CreateNode(Const::ElCategory);
    node.SetNodeValue(std::string_view(text));
    if (category.DomainChanged()) {
        IXMLNodeList attributes = node.AttributeNodes();
        SetAttr(attributes, Const::AtDomain, category.Domain());
    }
    parent.Add(node);
}

void WriteCloud(IXMLNodeList& channel, const TRSSCloud& cloud)
{
    IXMLNodeList attributes = channel.AddNew(Const::ElCloud).AttributeNodes();
    SetAttr(attributes, Const::AtDomain, cloud.Domain());
    SetAttr(attributes, Const::AtPort, cloud.Port());
    SetAttr(attributes, Const::AtPath, cloud.Path());
    SetAttr(attributes, Const::AtRegisterProcedure, cloud.RegisterProcedure());
    SetAttr(attributes, Const::AtProtocol, cloud.Protocol());
}

void WriteImage(TXMLDocument& doc, IXMLNodeList& channel, const TRSSImage& image)
{
    IXMLNode node = doc.CreateNode(Const::ElImage);
    IXMLNodeList children = node.ChildNodes();
    SetChild(children, Const::ElUrl, image.Required().URL());
    SetChild(children, Const::ElTitle, image.Required().Title());
    SetChild(children, Const::ElLink, image.Required().Link());
    const TRSSImageOpt& opt = image.Optional();
    if (opt.DescriptionChanged()) SetChild(children, Const::ElDescription, opt.Description());
    if (opt.HeightChanged()) SetChild(children, Const::ElHeight, opt.Height());
    if (opt.WidthChanged()) SetChild(children, Const::ElWidth, opt.Width());
    channel.Add(node);
}

void WriteSkipHours(TXMLDocument& doc, IXMLNodeList& channel, const TRSSChannelSkipHours& hours)
{
    IXMLNodeList list = channel.AddNew(Const::ElSkipHours).ChildNodes();
    // Hours 1 .. 23 first, hour 0 last.
    for (int i = 0; i < 24; ++i) {
        int hour = (i + 1) % 24;
        if (!hours.Hour(hour)) continue;
        IXMLNode node = doc.CreateNode(Const::ElHour);
        node.SetNodeValue(static_cast<std::int32_t>(hour));
        list.Add(node);
    }
}

void WriteSkipDays(TXMLDocument& doc, IXMLNodeList& channel, const TRSSChannelSkipDays& days)
{
    IXMLNodeList list = channel.AddNew(Const::ElSkipDays).ChildNodes();
    for (int day = 0; day < 7; ++day) {
        if (!days.Day(day)) continue;
        IXMLNode node = doc.CreateNode(Const::ElDay);
        node.SetNodeValue(std::string_view(Const::DayNames[static_cast<std::size_t>(day)]));
        list.Add(node);
    }
}

void WriteTextInput(IXMLNodeList& channel, const TRSSTextInput& input)
{
    IXMLNodeList children = channel.AddNew(Const::ElTextInput).ChildNodes();
    SetChild(children, Const::ElTitle, input.Title());
    SetChild(children, Const::ElDescription, input.Description());
    SetChild(children, Const::ElName, input.TextInputName());
    SetChild(children, Const::ElLink, input.Link());
}

void WriteChannelElements(TXMLDocument& doc, IXMLNodeList& channel, const TRSSChannel& model)
{
    const TRSSChannelReq& req = model.Required();
    SetChild(channel, Const::ElTitle, req.Title());
    SetChild(channel, Const::ElLink, req.Link());
    SetChild(channel, Const::ElDescription, req.Desc());

    const TRSSChannelOpt& opt = model.Optional();
    SetChild(channel, Const::ElLanguage, LanguageToCode(opt.Language(), opt.XLang()));
    if (opt.CopyrightChanged()) SetChild(channel, Const::ElCopyright, opt.Copyright());
    if (opt.ManagingEditorChanged()) SetChild(channel, Const::ElManagingEditor, opt.ManagingEditor());
    if (opt.WebMasterChanged()) SetChild(channel, Const::ElWebMaster, opt.WebMaster());
    if (opt.PubDate().Modified()) SetChild(channel, Const::ElPubDate, opt.PubDate().RFC822Text());
    if (opt.LastBuildDate().Modified()) SetChild(channel, Const::ElLastBuildDate, opt.LastBuildDate().RFC822Text());

    const TRSSChannelCategories& categories = opt.Categories();
    for (int i = 0; i < categories.Count(); ++i) {
        const TRSSChannelCategory& category = categories.Items(i);
        AddCategory(doc, channel, category.Category(), category);
    }

    SetChild(channel, Const::ElDocs, opt.Docs());
    if (opt.Cloud().Include()) WriteCloud(channel, opt.Cloud());
    if (opt.TTLChanged()) SetChild(channel, Const::ElTtl, opt.TTL());
    if (opt.Image().Include()) WriteImage(doc, channel, opt.Image());
    if (opt.SkipHours().Any()) WriteSkipHours(doc, channel, opt.SkipHours());
    if (opt.SkipDays().Any()) WriteSkipDays(doc, channel, opt.SkipDays());
    if (opt.TextInput().Include()) WriteTextInput(channel, opt.TextInput());
    if (opt.GeneratorChanged()) SetChild(channel, Const::ElGenerator, opt.Generator());
    if (opt.RatingChanged()) SetChild(channel, Const::ElRating, opt.Rating());
}

void WriteItem(TXMLDocument& doc, IXMLNodeList& channel, const TRSSItem& item, const TExtensionWriter& extensions)
{
    IXMLNode node = doc.CreateNode(Const::ElItem);
    IXMLNodeList children = node.ChildNodes();
    if (item.TitleChanged()) SetChild(children, Const::ElTitle, item.Title());
    if (item.LinkChanged()) SetChild(children, Const::ElLink, item.Link());
    if (item.DescriptionChanged()) SetChild(children, Const::ElDescription, item.Description());
    if (item.AuthorChanged()) SetChild(children, Const::ElAuthor, item.Author());

    const TRSSItemCategories& categories = item.Categories();
    for (int i = 0; i < categories.Count(); ++i) {
        const TRSSItemCategory& category = categories.Items(i);
        AddCategory(doc, children, category.Title(), category);
    }

    if (item.CommentsChanged()) SetChild(children, Const::ElComments, item.Comments());

    if (const TRSSItemEnclosure& enclosure = item.Enclosure(); enclosure.Include()) {
        IXMLNode e = doc.CreateNode(Const::ElEnclosure);
        IXMLNodeList attributes = e.AttributeNodes();
        SetAttr(attributes, Const::AtUrl, enclosure.URL());
        SetAttr(attributes, Const::AtLength, enclosure.Length());
        SetAttr(attributes, Const::AtType, enclosure.EnclosureType());
        children.Add(e);
    }
    if (const TRSSItemGUID& guid = item.GUID(); guid.Include()) {
        IXMLNode g = doc.CreateNode(Const::ElGuid);
        g.SetNodeValue(std::string_view(guid.GUID()));
        IXMLNodeList attributes = g.AttributeNodes();
        SetAttr(attributes, Const::AtIsPermaLink, guid.IsPermaLink() ? Const::TextTrue : Const::TextFalse);
        children.Add(g);
    }
    if (item.PubDate().Modified()) SetChild(children, Const::ElPubDate, item.PubDate().RFC822Text());
    if (const TRSSItemSource& source = item.Source(); source.Include()) {
        IXMLNode s = doc.CreateNode(Const::ElSource);
        s.SetNodeValue(std::string_view(source.Title()));
        IXMLNodeList attributes = s.AttributeNodes();
        SetAttr(attributes, Const::AtUrl, source.URL());
        children.Add(s);
    }
    if (item.Extensions().Count() > 0) extensions.Write(node, item.Extensions());
    channel.Add(node);
}

} // namespace

void ExportFeed(TXMLDocument& doc, const TFeedView& feed)
{
    doc.ChildNodes().Add(doc.CreateNode(Const::XmlTarget, ntProcessingInstr, Const::XmlDeclData));
    IXMLNode rss = doc.AddChild(Const::ElRss);
    rss.SetAttribute(Const::AtVersion, TVariant(feed.Version));
    const TExtensionWriter extensions(feed);
    extensions.Declare(rss);

    IXMLNodeList rssChildren = rss.ChildNodes();
    rssChildren.Add(doc.CreateNode(Const::CommentGenerator, ntComment));
    rssChildren.Add(doc.CreateNode(Const::CommentLicence, ntComment));
    rssChildren.Add(doc.CreateNode(Const::CommentLicenceUrl, ntComment));

    IXMLNode channel = doc.CreateNode(Const::ElChannel);
    IXMLNodeList channelChildren = channel.ChildNodes();
    WriteChannelElements(doc, channelChildren, feed.Channel);
    extensions.Write(channel, feed.Channel.Extensions());
    rssChildren.Add(channel);

    const TRSSItems& items = feed.Items;
    for (int i = 0; i < items.Count(); ++i) {
        const TRSSItem& item = items.Items(i);
        if (IsWritten(item)) WriteItem(doc, channelChildren, item, extensions);
    }
}

} // namespace corvane

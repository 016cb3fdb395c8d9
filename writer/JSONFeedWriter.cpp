/*
 * Builds the JSON text of a feed in one pass: the channel's own members, its extension members,
 * then the items in list order. Each object first writes what the model gives, and then hands its
 * extensions to TJSONExtensionMembers with two lists: the elements already used up, and the keys
 * no extension may take. One key list and one TJSONExtensionMembers serve the channel and every
 * item in turn, so TakeKeys has to refill the list before each use.
 */
#include <corvane/writer/JSONFeedWriter.h>

#include <vector>

#include <corvane/model/ExtensionNamespaces.h>
#include <corvane/model/FeedFormat.h>
#include <corvane/writer/FeedDerivations.h>
#include <corvane/writer/JSONExtensionMembers.h>
#include <corvane/writer/JSONText.h>
#include <corvane/writer/RFC3339Date.h>

namespace corvane {

namespace {

using Elements = std::vector<const TExtensionElement*>;
using Keys = std::vector<std::string_view>;

// Ours alone: no extension member may take them.
const Keys FeedKeys = {"version", "title", "home_page_url", "description", "icon", "language", "authors", "items"};
// A key is held back even when the item does not write it: without a link, "url" is still refused
// to an extension member.
const Keys ItemKeys = {"id", "url", "external_url", "title", "content_html", "content_text",
                       "date_published", "authors", "tags", "attachments"};

constexpr std::string_view MailTo = "mailto:";
constexpr std::string_view AuthorsKey = "authors";
constexpr std::string_view AttachmentsKey = "attachments";

// A member that a JSON Feed was read with and that the model holds only part
// of (authors with a url or an avatar, several attachments) is kept whole:
// it is written back in place of the one the model would give.
bool KeptMember(const TExtensionElements& extensions, std::string_view key)
{
    // Only elements in the JSON Feed namespace count; a creator or author element of another
    // namespace does not replace the model's authors.
    return extensions.Count() > 0 && extensions.Find(Namespaces::JSONFeed, key) != nullptr;
}

// The keys of ours, but those that a kept member takes.
void TakeKeys(Keys& taken, const Keys& ours, bool keptAuthors, bool keptAttachments)
{
    // Clearing first drops the keys that the previous object's extensions added. A kept "authors"
    // is left off the list, since the extension writer would otherwise find its key taken and move
    // it to the XML text.
    taken.clear();
    for (std::string_view key : ours)
        if (!(keptAuthors && key == AuthorsKey) && !(keptAttachments && key == AttachmentsKey)) taken.push_back(key);
}

// The array holds a single person, and the url is left out when there is no email.
void WriteAuthors(TJSONText& out, const TPerson& person)
{
    out.Key(AuthorsKey);
    out.BeginArray();
    out.BeginObject();
    out.Member("name", person.Name);
    if (!person.Email.empty()) out.Member("url", std::string(MailTo).append(person.Email));
    out.EndObject();
    out.EndArray();
}

// Writes one item as an object of the open "items" array. `consumed` gathers the extension
// elements whose content has gone into a member of its own, so that they are not written a second
// time at the end.
void WriteItem(TJSONText& out, const TRSSItem& item, std::string_view id, TJSONExtensionMembers& members, Keys& taken)
{
    Elements consumed;
    out.BeginObject();
    out.Member("id", id);
    // A link that is set but blank is left out, while a title that is set is written even if
    // empty.
    if (item.LinkChanged() && !IsBlankText(item.Link())) out.Member("url", item.Link());
    if (const TRSSItemSource& source = item.Source(); source.Include() && !IsBlankText(source.URL()))
        out.Member("external_url", source.URL());
    if (item.TitleChanged()) out.Member("title", item.Title());

    // Three cases: with an encoded element, that is the HTML and the description the plain text;
    // with a description alone, the description is the HTML; with neither, an empty plain text is
    // written.
    const TExtensionElement* encoded = TFeedDerivations::PlainText(item.Extensions(), Namespaces::Content, "encoded");
    if (encoded) {
        consumed.push_back(encoded);
        out.Member("content_html", encoded->Text());
        if (item.DescriptionChanged()) out.Member("content_text", item.Description());
    } else if (item.DescriptionChanged()) {
        out.Member("content_html", item.Description());
    } else {
        // An item with only a title gets here, since IsWritten lets it through. JSON Feed requires
        // one of the two content members, so an empty one stands in.
        out.Member("content_text", "");
    }
    if (item.PubDate().Modified()) out.Member("date_published", RFC3339Text(item.PubDate()));

    const TExtensionElements& ext = item.Extensions();
    const bool keptAuthors = KeptMember(ext, AuthorsKey);
    const bool keptAttachments = KeptMember(ext, AttachmentsKey);
    // The dc:creator that stands for the authors goes with them either way.
    const TFeedDerivations::TItemAuthor author = TFeedDerivations::ItemAuthor(item);
    if (author.Person && !keptAuthors) WriteAuthors(out, *author.Person);
    if (author.Element) consumed.push_back(author.Element);

    if (const TRSSItemCategories& categories = item.Categories(); categories.Count() > 0) {
        out.Key("tags");
        out.BeginArray();
        for (const TRSSItemCategory& category : categories) out.String("tags", category.Title());
        out.EndArray();
    }
    // A kept "attachments" member takes the place of the enclosure; writing both would put the key
    // into the object twice.
    if (const TRSSItemEnclosure& enclosure = item.Enclosure(); enclosure.Include() && !keptAttachments) {
        out.Key(AttachmentsKey);
        out.BeginArray();
        out.BeginObject();
        out.Member("url", enclosure.URL());
        out.Member("mime_type", enclosure.EnclosureType());
        out.Key("size_in_bytes");
        out.Number(enclosure.Length());
        out.EndObject();
        out.EndArray();
    }
    // The key list is needed only for the extensions, so an item without them leaves it as it was.
    if (ext.Count() > 0) {
        TakeKeys(taken, ItemKeys, keptAuthors, keptAttachments);
        members.Write(out, ext, consumed, taken);
    }
    out.EndObject();
}

} // namespace

std::string WriteJSONFeed(const TSavedFeed& feed, bool indent)
{
    TFeedDerivations derived(feed, false);
    const TRSSChannel& channel = feed.Channel;
    const TRSSChannelReq& req = channel.Required();
    const TRSSChannelOpt& opt = channel.Optional();

    std::string text;
    TJSONText out(text, indent);
    out.BeginObject();
    out.Member("version", JSONFeedVersion11);
    out.Member("title", req.Title());
    // The link and description are tested for being blank and then read in their raw form, while
    // the title is always written.
    if (!req.IsLinkBlank()) out.Member("home_page_url", req.RawLink());
    if (!req.IsDescBlank()) out.Member("description", req.RawDesc());
    if (opt.Image().Include() && !opt.Image().Required().IsURLBlank()) out.Member("icon", opt.Image().Required().RawURL());
    // Written for every feed, where the RSS form leaves out a language marked absent.
    out.Member("language", LanguageToCode(opt.Language(), opt.XLang()));
    const bool keptAuthors = KeptMember(channel.Extensions(), AuthorsKey);
    if (derived.FeedAuthorGiven() && !keptAuthors) WriteAuthors(out, derived.FeedAuthor());
    Keys taken;
    // The attachments flag is false because the feed's own keys have no "attachments"; a kept
    // member of that name on the channel is free to be written.
    TakeKeys(taken, FeedKeys, keptAuthors, false);
    Elements consumed;
    if (derived.FeedAuthorElement()) consumed.push_back(derived.FeedAuthorElement());
    TJSONExtensionMembers members;
    // The extension members come before the items, yet "items" is on the taken list already, so
    // none of them can claim the key written next.
    members.Write(out, channel.Extensions(), consumed, taken);

    out.Key("items");
    out.BeginArray();
    // EntryId gets the position in the full list, so items that are passed over still count: if
    // the first is left out, the second is still asked for with 1.
    const TRSSItems& items = feed.Items;
    for (int i = 0; i < items.Count(); ++i)
        if (const TRSSItem& item = items.Items(i); IsWritten(item)) WriteItem(out, item, derived.EntryId(i, item), members, taken);
    out.EndArray();
    out.EndObject();
    return text;
}

} // namespace corvane

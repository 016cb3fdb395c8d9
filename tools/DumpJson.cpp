/*
 * Builds one JSON document from a loaded feed without changing the feed. DumpJson first walks the
 * extensions of the channel and then of the items to list their namespaces, then has the channel
 * and each item turned into objects by functions that share the helpers for optional values,
 * dates, categories and extension trees. The objects are ordered_json, which keeps members as
 * inserted, so the order of the pairs in the code is the order printed. An optional value the feed
 * lacked stays as a null member instead of being left out.
 */
#include "tools/DumpJson.h"

#include <array>
#include <chrono>
#include <cstdio>
#include <map>
#include <string_view>
#include <vector>

#include "tools/FindingsOutput.h"
#include <corvane/model/FeedFormat.h>

namespace corvane::tool {

namespace {

using Json = nlohmann::ordered_json;

// Indexed by the day numbers of SkipDays(), 0 being Monday, so the order here must match that
// numbering.
constexpr std::array<const char*, 7> DayNames = {"Monday", "Tuesday", "Wednesday", "Thursday",
                                                 "Friday", "Saturday", "Sunday"};

// The value where the feed had the element, else null.
template <class T> Json Present(bool present, const T& value) { return present ? Json(value) : Json(); }

// Null for a date that was never set. Otherwise the object has the same four members whether or
// not the date can be written out.
Json DateJson(const TRFC822DateTime& date)
{
    if (!date.Modified()) return nullptr;
    Json out = Json::object();
    try {
        out["text"] = date.RFC822Text();
        out["utc"] = RFC3339UTC(date.UTCTime());
    } catch (const Exception&) {
        // A date outside the years RFC 822 can carry has no text.
        out["text"] = nullptr;
        // Both go null together, even when the text was made and only the UTC conversion threw.
        // The assignment also creates the member if the exception came before it existed.
        out["utc"] = nullptr;
    }
    out["zone"] = date.TimeZone();
    // False when no offset is found for the zone as written, which tells the reader that "utc"
    // rests on a zone that was not recognised.
    out["zoneKnown"] = TimeZoneOffset(date.TimeZone()).has_value();
    return out;
}

template <class Categories> Json CategoriesJson(const Categories& categories)
{
    Json out = Json::array();
    for (const auto& c : categories) {
        // Two kinds of category list come here, one whose entries have Category() and one whose
        // entries have Title(). The choice is made at compile time, so the branch that does not
        // fit is never instantiated, and both give the same JSON shape.
        if constexpr (requires { c.Category(); }) out.push_back({{"text", c.Category()}, {"domain", Present(c.DomainChanged(), c.Domain())}});
        else out.push_back({{"text", c.Title()}, {"domain", Present(c.DomainChanged(), c.Domain())}});
    }
    return out;
}

Json ElementJson(const TExtensionElement& element)
{
    Json attributes = Json::array();
    for (int i = 0; i < element.AttributeCount(); ++i) {
        const TExtensionAttribute a = element.Attributes(i);
        attributes.push_back({{"namespace", a.NamespaceURI}, {"prefix", a.Prefix}, {"name", a.LocalName}, {"value", a.Value}});
    }
    // Mixed content in document order: each text run before the child it precedes.
    Json content = Json::array();
    // `run` goes on across the children and is never reset, so each text is written once; this
    // relies on the texts being sorted by Before. With two children and texts at Before 0 and 2,
    // pass 0 writes the first text and child 0, pass 1 writes child 1, and pass 2, which has no
    // child, writes the second text. That extra pass is why the outer loop runs to `<= children`.
    int run = 0;
    const int children = element.Children().Count();
    for (int child = 0; child <= children; ++child) {
        for (; run < element.TextCount() && element.Texts(run).Before <= static_cast<std::size_t>(child); ++run) {
            const TExtensionText t = element.Texts(run);
            content.push_back({{"text", t.Text}, {"cdata", t.CData}});
        }
        if (child < children) content.push_back({{"element", ElementJson(element.Children().Items(child))}});
    }
    return {{"namespace", element.NamespaceURI()},
            {"prefix", element.Prefix()},
            {"name", element.LocalName()},
            {"line", element.Line() > 0 ? Json(element.Line()) : Json()},
            {"attributes", std::move(attributes)},
            {"text", element.Text()},
            {"content", std::move(content)}};
}

Json ExtensionsJson(const TExtensionElements& list)
{
    Json out = Json::array();
    for (const TExtensionElement& element : list) out.push_back(ElementJson(element));
    return out;
}

// Each namespace the extensions use, with the prefix it was first read or
// made with, in order of first use: what a save declares.
void CollectNamespaces(const TExtensionElements& list, std::vector<std::pair<std::string, std::string>>& found)
{
    // Records a namespace the first time its URI is seen and keeps that prefix: a URI met as
    // "media" and later as "m" stays "media". Names without a namespace have an empty URI and are
    // skipped.
    const auto note = [&](std::string_view uri, std::string_view prefix) {
        if (uri.empty()) return;
        for (const auto& [known, _] : found)
            if (known == uri) return;
        found.emplace_back(std::string(uri), std::string(prefix));
    };
    // An element comes before its attributes and those before its children, which gives the order
    // of first use in the document. The recursion shares `found`, so a URI met at one depth is not
    // added again at another.
    for (const TExtensionElement& element : list) {
        note(element.NamespaceURI(), element.Prefix());
        for (int i = 0; i < element.AttributeCount(); ++i) note(element.Attributes(i).NamespaceURI, element.Attributes(i).Prefix);
        CollectNamespaces(element.Children(), found);
    }
}

// Present receives its value already computed, so those getters run even for an absent element.
// The groups cloud, image and textInput test Include() first and are null as a whole when it is
// false.
Json ChannelJson(const TRSSChannel& channel)
{
    const TRSSChannelReq& req = channel.Required();
    const TRSSChannelOpt& opt = channel.Optional();
    const TRSSCloud& cloud = opt.Cloud();
    const TRSSImage& image = opt.Image();
    const TRSSTextInput& input = opt.TextInput();
    Json hours = Json::array(), days = Json::array();
    // Hours come out in ascending order, not in the order the feed had them: 5 and 0 give [0, 5].
    // Without any, the array is empty, not null.
    for (int h = 0; h < TRSSChannelSkipHours::HourCount; ++h)
        if (opt.SkipHours().Hour(h)) hours.push_back(h);
    for (int d = 0; d < TRSSChannelSkipDays::DayCount; ++d)
        if (opt.SkipDays().Day(d)) days.push_back(DayNames[static_cast<std::size_t>(d)]);
    return {
        {"title", req.RawTitle()},
        {"link", req.RawLink()},
        {"description", req.RawDesc()},
        {"language", Present(!opt.LanguageAbsent(), LanguageToCode(opt.Language(), opt.XLang()))},
        {"copyright", Present(opt.CopyrightChanged(), opt.Copyright())},
        {"managingEditor", Present(opt.ManagingEditorChanged(), opt.ManagingEditor())},
        {"webMaster", Present(opt.WebMasterChanged(), opt.WebMaster())},
        {"pubDate", DateJson(opt.PubDate())},
        {"lastBuildDate", DateJson(opt.LastBuildDate())},
        {"categories", CategoriesJson(opt.Categories())},
        {"generator", Present(opt.GeneratorChanged(), opt.Generator())},
        {"docs", Present(!opt.DocsAbsent(), opt.Docs())},
        {"cloud", !cloud.Include() ? Json()
                                   : Json{{"domain", cloud.Domain()}, {"port", cloud.Port()}, {"path", cloud.Path()}, {"registerProcedure", cloud.RegisterProcedure()}, {"protocol", cloud.Protocol()}}},
        {"ttl", Present(opt.TTLChanged(), opt.TTL())},
        {"image", !image.Include() ? Json()
                                   : Json{{"url", image.Required().RawURL()},
                                          {"title", image.Required().RawTitle()},
                                          {"link", image.Required().RawLink()},
                                          {"width", Present(image.Optional().WidthChanged(), image.Optional().Width())},
                                          {"height", Present(image.Optional().HeightChanged(), image.Optional().Height())},
                                          {"description", Present(image.Optional().DescriptionChanged(), image.Optional().Description())}}},
        {"rating", Present(opt.RatingChanged(), opt.Rating())},
        {"textInput", !input.Include() ? Json()
                                       : Json{{"title", input.Title()}, {"description", input.Description()}, {"name", input.TextInputName()}, {"link", input.Link()}}},
        {"skipHours", std::move(hours)},
        {"skipDays", std::move(days)},
        {"extensions", ExtensionsJson(channel.Extensions())},
    };
}

// An enclosure, guid or source that is not included is a single null, while categories and
// extensions are arrays even when empty.
Json ItemJson(const TRSSItem& item)
{
    const TRSSItemEnclosure& enclosure = item.Enclosure();
    const TRSSItemGUID& guid = item.GUID();
    const TRSSItemSource& source = item.Source();
    return {
        {"title", Present(item.TitleChanged(), item.Title())},
        {"link", Present(item.LinkChanged(), item.Link())},
        {"description", Present(item.DescriptionChanged(), item.Description())},
        {"author", Present(item.AuthorChanged(), item.Author())},
        {"categories", CategoriesJson(item.Categories())},
        {"comments", Present(item.CommentsChanged(), item.Comments())},
        {"enclosure", !enclosure.Include() ? Json()
                                           : Json{{"url", enclosure.URL()}, {"length", enclosure.Length()}, {"type", enclosure.EnclosureType()}}},
        {"guid", !guid.Include() ? Json() : Json{{"value", guid.GUID()}, {"isPermaLink", guid.IsPermaLink()}}},
        {"pubDate", DateJson(item.PubDate())},
        {"source", !source.Include() ? Json() : Json{{"url", source.URL()}, {"title", source.Title()}}},
        {"extensions", ExtensionsJson(item.Extensions())},
    };
}

// The names `convert --to` gives the formats.
const char* FormatName(TFeedFormat format) noexcept
{
    // Without a default label, compilers can warn when a new format is not handled here. RSS
    // leaves the switch and takes the return below.
    switch (format) {
    case ffRDF: return "rdf";
    case ffAtom: return "atom";
    case ffJSONFeed: return "json";
    case ffRSS: break;
    }
    return "rss";
}

} // namespace

std::string RFC3339UTC(std::chrono::sys_time<std::chrono::milliseconds> instant)
{
    using namespace std::chrono;
    // Rounds down, not towards zero, so the time of day is never negative: one millisecond before
    // 1970 gives 1969-12-31 and 23:59:59.999.
    const sys_days day = floor<days>(instant);
    const year_month_day date(day);
    const hh_mm_ss<milliseconds> time(instant - day);
    char text[40];
    const long long ms = time.subseconds().count();
    // Whole seconds take the short form, where printf ignores the surplus last argument. 250 ms
    // ends in ".250Z", 5 ms in ".005Z" and 0 in plain "Z".
    std::snprintf(text, sizeof text, ms ? "%04d-%02u-%02uT%02lld:%02lld:%02lld.%03lldZ" : "%04d-%02u-%02uT%02lld:%02lld:%02lldZ",
                  int(date.year()), unsigned(date.month()), unsigned(date.day()), static_cast<long long>(time.hours().count()),
                  static_cast<long long>(time.minutes().count()), static_cast<long long>(time.seconds().count()), ms);
    return text;
}

nlohmann::ordered_json DumpJson(const TCorvane& feed, const TDumpSource& source)
{
    // One list serves the channel and all items, so a namespace the channel used first keeps the
    // channel's prefix.
    std::vector<std::pair<std::string, std::string>> used;
    CollectNamespaces(feed.Channel().Extensions(), used);
    for (const TRSSItem& item : feed.Items()) CollectNamespaces(item.Extensions(), used);
    Json namespaces = Json::array();
    for (const auto& [uri, prefix] : used) namespaces.push_back({{"uri", uri}, {"prefix", prefix}});

    Json items = Json::array();
    for (const TRSSItem& item : feed.Items()) items.push_back(ItemJson(item));
    return {
        {"input", source.Input},
        {"format", FormatName(feed.SourceFormat())},
        {"version", feed.SourceVersion()},
        {"encoding", source.Encoding.empty() ? Json() : Json(source.Encoding)},
        {"namespaces", std::move(namespaces)},
        {"styleSheets", feed.Channel().StyleSheets()},
        {"channel", ChannelJson(feed.Channel())},
        {"itemCount", feed.Items().Count()},
        {"items", std::move(items)},
        {"findings", FindingsJson(source.Input, feed.Findings())},
    };
}

} // namespace corvane::tool

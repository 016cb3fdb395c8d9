// A feed as a strict load's model holds it and as a TFeedView of the same
// bytes gives it, each written out as lines of "key=value", so that the two
// compare as texts; and the outcome of both on the same bytes, compared.
#pragma once

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include <corvane/component/Corvane.h>
#include <corvane/component/FeedView.h>

namespace corvane::test {

// CompareViewWithLoad cuts the path out of this text by looking for the separators, so their form
// and the order of the parts must not change without changing that code too.
inline std::string FailureOf(const Exception& e)
{
    return std::string(e.ClassName()) + ": " + e.Message() + " | " + e.Path() + " | " + std::to_string(e.Line());
}

namespace viewcompare {

// The value is written as it is, with no escaping, so one with a line break covers several lines.
// Both descriptions do the same, which keeps the texts comparable.
inline void Line(std::string& out, std::string_view key, std::string_view value)
{
    out.append(key).append(1, '=').append(value).append(1, '\n');
}

// Seventeen significant digits tell any two different doubles apart, so equal texts mean equal
// dates and not just close ones. The zone is added because the number alone does not show it.
inline std::string DateText(const TRFC822DateTime& date)
{
    char number[40];
    std::snprintf(number, sizeof number, "%.17g", date.DateTime());
    return std::string(number) + " " + date.TimeZone();
}

// The view's parses, with a failure written in place of the value and kept.
class TValues {
public:
    // The list stays the caller's and must outlive this object. It may be null, and failures are
    // then only written into the text.
    explicit TValues(std::vector<std::string>* failures) : Failures_(failures) {}

    // Catching here confines a bad value to its own line: the description goes on with the next
    // value, and every failure met on the way is collected, where a load stops at its first one.
    template <class Read> std::string Of(Read read)
    {
        try {
            return read();
        } catch (const Exception& e) {
            if (Failures_) Failures_->push_back(FailureOf(e));
            // The exclamation mark makes the result non-empty, so callers that leave out empty
            // values still write a failure.
            return "!" + FailureOf(e);
        }
    }

private:
    std::vector<std::string>* Failures_;
};

// Makes a string of its own from the view's text, so that the parts can be joined with plus.
inline std::string Text(const TViewText& text) { return std::string(text); }

} // namespace viewcompare

// What a strict load put into the model: every value a load sets, each only
// where the load set it (its change flag, Include or Modified).
inline std::string DescribeModel(const TCorvane& feed)
{
    using viewcompare::Line;
    std::string out;
    Line(out, "version", feed.Version());
    const TRSSChannel& channel = feed.Channel();
    // Title() gives a placeholder such as "Title Required" when no title was set, so the raw texts
    // are taken for comparison with the view's.
    Line(out, "title", channel.Required().RawTitle());
    Line(out, "link", channel.Required().RawLink());
    Line(out, "description", channel.Required().RawDesc());
    const TRSSChannelOpt& opt = channel.Optional();
    // Written without asking for a flag, as is docs below. DescribeView therefore has to supply
    // the default when the element is absent.
    Line(out, "language", LanguageToCode(opt.Language(), opt.XLang()));
    if (opt.CopyrightChanged()) Line(out, "copyright", opt.Copyright());
    if (opt.ManagingEditorChanged()) Line(out, "managingEditor", opt.ManagingEditor());
    if (opt.WebMasterChanged()) Line(out, "webMaster", opt.WebMaster());
    if (opt.PubDate().Modified()) Line(out, "pubDate", viewcompare::DateText(opt.PubDate()));
    if (opt.LastBuildDate().Modified()) Line(out, "lastBuildDate", viewcompare::DateText(opt.LastBuildDate()));
    if (opt.GeneratorChanged()) Line(out, "generator", opt.Generator());
    Line(out, "docs", opt.Docs());
    if (opt.TTLChanged()) Line(out, "ttl", std::to_string(opt.TTL()));
    if (opt.RatingChanged()) Line(out, "rating", opt.Rating());
    // The bar appears only with a domain: "news" without one, "tech|dmoz" with one. A missing
    // domain thus differs from one that is present but empty.
    for (const TRSSChannelCategory& c : opt.Categories())
        Line(out, "category", c.Category() + (c.DomainChanged() ? "|" + c.Domain() : std::string()));
    if (const TRSSCloud& cloud = opt.Cloud(); cloud.Include())
        Line(out, "cloud", cloud.Domain() + "|" + std::to_string(cloud.Port()) + "|" + cloud.Path() + "|" + cloud.RegisterProcedure() + "|" + cloud.Protocol());
    if (const TRSSImage& image = opt.Image(); image.Include()) {
        Line(out, "image", image.Required().RawURL() + "|" + image.Required().RawTitle() + "|" + image.Required().RawLink());
        if (image.Optional().DescriptionChanged()) Line(out, "image/description", image.Optional().Description());
        if (image.Optional().WidthChanged()) Line(out, "image/width", std::to_string(image.Optional().Width()));
        if (image.Optional().HeightChanged()) Line(out, "image/height", std::to_string(image.Optional().Height()));
    }
    if (const TRSSTextInput& input = opt.TextInput(); input.Include())
        Line(out, "textInput", input.Title() + "|" + input.Description() + "|" + input.TextInputName() + "|" + input.Link());
    std::string hours, days;
    // One digit for each hour, with the hour as its position: hours 0 and 5 give 100001 followed
    // by eighteen zeros.
    for (int h = 0; h < 24; ++h) hours += opt.SkipHours().Hour(h) ? '1' : '0';
    for (int d = 0; d < 7; ++d) days += opt.SkipDays().Day(d) ? '1' : '0';
    Line(out, "skipHours", hours);
    Line(out, "skipDays", days);
    for (const TRSSItem& item : feed.Items()) {
        // The empty line marks where an item starts, so a value that moved to a neighbouring item
        // changes the text. The leading space in the keys below keeps an item's title apart from
        // the channel's.
        Line(out, "item", "");
        if (item.TitleChanged()) Line(out, " title", item.Title());
        if (item.LinkChanged()) Line(out, " link", item.Link());
        if (item.DescriptionChanged()) Line(out, " description", item.Description());
        if (item.AuthorChanged()) Line(out, " author", item.Author());
        if (item.CommentsChanged()) Line(out, " comments", item.Comments());
        if (const TRSSItemEnclosure& e = item.Enclosure(); e.Include())
            Line(out, " enclosure", e.URL() + "|" + std::to_string(e.Length()) + "|" + e.EnclosureType());
        // The bar is written in both cases, so the line ends in "|permalink" or in a bare "|".
        if (item.GUID().Include()) Line(out, " guid", item.GUID().GUID() + (item.GUID().IsPermaLink() ? "|permalink" : "|"));
        if (item.PubDate().Modified()) Line(out, " pubDate", viewcompare::DateText(item.PubDate()));
        if (item.Source().Include()) Line(out, " source", item.Source().Title() + "|" + item.Source().URL());
        for (const TRSSItemCategory& c : item.Categories())
            Line(out, " category", c.Title() + (c.DomainChanged() ? "|" + c.Domain() : std::string()));
    }
    return out;
}

// The same of a view: its values parsed and then kept as the model's setters
// keep them (clamped, defaulted), so that the two texts match line for line.
// Each failure of a parse is written in the value's place and added to `failures`.
inline std::string DescribeView(const TFeedView& view, std::vector<std::string>* failures = nullptr)
{
    using viewcompare::Line;
    using viewcompare::Text;
    viewcompare::TValues values(failures);
    std::string out;
    Line(out, "version", view.Version());
    const TFeedViewChannel& channel = view.Channel();
    Line(out, "title", channel.Title());
    Line(out, "link", channel.Link());
    Line(out, "description", channel.Description());
    // An absent language counts as English, to match the line DescribeModel writes for a channel
    // without one. For langX the feed's own code is passed along, as the model does with XLang.
    const TLanguages language = channel.Language().Present() ? LanguageFromCode(channel.Language()) : langEN;
    Line(out, "language", LanguageToCode(language, language == langX ? Text(channel.Language()) : std::string()));
    // Presence decides and not length: an element that is there but empty gives a line with
    // nothing after the equals sign, and an absent one gives no line.
    const auto optional = [&](std::string_view key, const TViewText& text) {
        if (text.Present()) Line(out, key, text);
    };
    optional("copyright", channel.Copyright());
    optional("managingEditor", channel.ManagingEditor());
    optional("webMaster", channel.WebMaster());
    // The reader returns false for an absent date, which becomes an empty text and so no line. A
    // date that fails to parse comes back as a text with an exclamation mark and is written.
    const auto date = [&](std::string_view key, auto read) {
        const std::string value = values.Of([&] {
            TRFC822DateTime parsed;
            return read(parsed) ? viewcompare::DateText(parsed) : std::string();
        });
        if (!value.empty()) Line(out, key, value);
    };
    date("pubDate", [&](TRFC822DateTime& d) { return channel.PubDateValue(d); });
    date("lastBuildDate", [&](TRFC822DateTime& d) { return channel.LastBuildDateValue(d); });
    optional("generator", channel.Generator());
    Line(out, "docs", channel.Docs().Present() ? Text(channel.Docs()) : std::string(Const::DefaultDocs));
    // The number passes through the setter of a fresh TRSSChannelOpt and is read back, so any
    // limit the model puts on a TTL applies here in the same way.
    const std::string ttl = values.Of([&] {
        TRSSChannelOpt kept;
        const auto number = channel.TtlValue();
        if (!number) return std::string();
        kept.SetTTL(*number);
        return std::to_string(kept.TTL());
    });
    if (!ttl.empty()) Line(out, "ttl", ttl);
    optional("rating", channel.Rating());
    for (const TFeedViewCategory& c : channel.Categories())
        Line(out, "category", Text(c.Text()) + (c.Domain().Present() ? "|" + Text(c.Domain()) : std::string()));
    if (const TFeedViewCloud cloud = channel.Cloud(); cloud.Present()) {
        // As with the TTL, a temporary model object applies the setter's treatment of the port
        // before the value is written.
        const std::string port = values.Of([&] {
            TRSSCloud kept;
            kept.SetPort(*cloud.PortValue());
            return std::to_string(kept.Port());
        });
        Line(out, "cloud", Text(cloud.Domain()) + "|" + port + "|" + Text(cloud.Path()) + "|" + Text(cloud.RegisterProcedure()) + "|" + Text(cloud.Protocol()));
    }
    if (const TFeedViewImage image = channel.Image(); image.Present()) {
        Line(out, "image", Text(image.URL()) + "|" + Text(image.Title()) + "|" + Text(image.Link()));
        optional("image/description", image.Description());
        // Width and height differ only in their reader, setter and getter, so these are passed in.
        // A new TRSSImageOpt for each call keeps one size from affecting the other.
        const auto size = [&](std::string_view key, auto read, void (TRSSImageOpt::*set)(std::int32_t),
                              std::int32_t (TRSSImageOpt::*get)() const) {
            const std::string value = values.Of([&] {
                const auto number = read();
                if (!number) return std::string();
                TRSSImageOpt kept;
                (kept.*set)(*number);
                return std::to_string((kept.*get)());
            });
            if (!value.empty()) Line(out, key, value);
        };
        size(
            "image/width", [&] { return image.WidthValue(); }, &TRSSImageOpt::SetWidth, &TRSSImageOpt::Width);
        size(
            "image/height", [&] { return image.HeightValue(); }, &TRSSImageOpt::SetHeight, &TRSSImageOpt::Height);
    }
    if (const TFeedViewTextInput input = channel.TextInput(); input.Present())
        Line(out, "textInput", Text(input.Title()) + "|" + Text(input.Description()) + "|" + Text(input.Name()) + "|" + Text(input.Link()));
    std::string hours, days;
    // The digits must stand in the same order as in DescribeModel, hour 0 first, or equal feeds
    // would compare as different.
    for (std::size_t h = 0; h < 24; ++h) hours += channel.SkippedHours()[h] ? '1' : '0';
    for (std::size_t d = 0; d < 7; ++d) days += channel.SkippedDays()[d] ? '1' : '0';
    Line(out, "skipHours", hours);
    Line(out, "skipDays", days);
    for (const TFeedViewItem& item : view.Items()) {
        Line(out, "item", "");
        optional(" title", item.Title());
        optional(" link", item.Link());
        optional(" description", item.Description());
        optional(" author", item.Author());
        optional(" comments", item.Comments());
        if (const TFeedViewEnclosure e = item.Enclosure(); e.Present()) {
            // The length is written as parsed, without the detour through a model setter that the
            // port and the TTL take.
            const std::string length = values.Of([&] { return std::to_string(*e.LengthValue()); });
            Line(out, " enclosure", Text(e.URL()) + "|" + length + "|" + Text(e.Type()));
        }
        if (item.Guid().Present()) Line(out, " guid", Text(item.Guid().Text()) + (item.Guid().IsPermaLink() ? "|permalink" : "|"));
        date(" pubDate", [&](TRFC822DateTime& d) { return item.PubDateValue(d); });
        if (item.Source().Present()) Line(out, " source", Text(item.Source().Title()) + "|" + Text(item.Source().URL()));
        for (const TFeedViewCategory& c : item.Categories())
            Line(out, " category", Text(c.Text()) + (c.Domain().Present() ? "|" + Text(c.Domain()) : std::string()));
    }
    return out;
}

// Loads the bytes strictly and as a view; "" when the two agree, else what
// differs. They agree when both read the same values; when both fail with
// the same failure; or when the load failed on a value the view parses
// only when asked, and asking the view gives that failure (a repeated
// channel element that failed before the last one is the one failure a view
// never gives: it parses only the text it holds).
inline std::string CompareViewWithLoad(std::string_view bytes)
{
    // Load and view run in separate try blocks, so a failure of one does not keep the other from
    // running. An empty failure text means success, which is unambiguous because FailureOf writes
    // its separators in any case.
    std::string loaded, loadFailure;
    try {
        TCorvane feed;
        feed.LoadFromString(bytes);
        loaded = DescribeModel(feed);
    } catch (const Exception& e) {
        loadFailure = FailureOf(e);
    }
    std::string viewed, viewFailure;
    std::vector<std::string> valueFailures;
    try {
        const TFeedView view(bytes);
        // Failures of single values are caught inside DescribeView and go to the list. What
        // reaches the catch below is a failure to build the view or to read something outside
        // those parses.
        viewed = DescribeView(view, &valueFailures);
    } catch (const Exception& e) {
        viewFailure = FailureOf(e);
    }
    // A view that fails is accepted only when the load failed with the same class, message, path
    // and line. If the load succeeded its failure text is empty, so the two differ and are
    // reported.
    if (!viewFailure.empty())
        return viewFailure == loadFailure ? "" : "the view failed with\n  " + viewFailure + "\nthe load with\n  " + loadFailure;
    // After a successful load the texts must be equal and no value of the view may have failed.
    if (loadFailure.empty()) {
        if (viewed == loaded && valueFailures.empty()) return "";
        return "the load read\n" + loaded + "the view read\n" + viewed;
    }
    // With a bad date and a bad TTL in one feed, the load names one of them and the view lists
    // both, so it is enough that the load's failure is somewhere in the list.
    if (std::find(valueFailures.begin(), valueFailures.end(), loadFailure) != valueFailures.end()) return "";
    // The steps of the failure's path: root, channel, the channel's child.
    std::string_view path = std::string_view(loadFailure).substr(loadFailure.find(" | ") + 3);
    // Drops the line number, leaving the path alone. The steps cut from it below point into
    // loadFailure, which must not change while they are in use.
    path = path.substr(0, path.find(" | "));
    std::vector<std::string_view> steps;
    // The loop's step removes the part just stored along with its slash: "rss/channel/ttl" gives
    // rss and channel here.
    for (std::size_t slash; (slash = path.find('/')) != std::string_view::npos; path.remove_prefix(slash + 1))
        steps.push_back(path.substr(0, slash));
    // The last step has no slash after it, so the loop leaves it over and it is added here.
    steps.push_back(path);
    // The bracket marks a numbered step: "rss/channel/pubDate[1]" is let through as a repeated
    // channel element, while a path through "item[2]" is still reported, since the view gives each
    // item's values. The comparison takes five characters because "item[" has five.
    if (steps.size() >= 3 && steps[2].find('[') != std::string_view::npos && steps[2].substr(0, 5) != "item[") return "";
    return "the load failed with\n  " + loadFailure + "\nthe view read\n" + viewed;
}

} // namespace corvane::test

// The model as the standard library sees it: collections that range-for and
// the algorithms walk, const access that stays const, dates as std::chrono
// instants, and required texts that tell blank from placeholder.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <iterator>
#include <optional>
#include <ranges>
#include <string>
#include <type_traits>
#include <vector>

#include <corvane/component/Corvane.h>
#include <corvane/model/FindingCodes.h>

using namespace corvane;
using namespace std::chrono;

namespace {

// Holds when reading through a const collection, by iterator or by index, gives const elements,
// while a mutable collection's iterator gives elements that can be changed. The reference has to
// be stripped first, because is_const is false for a reference type even when it refers to
// something const. Everything sits in declval and decltype, so no collection is built and Items(0)
// needs no element.
template <class Collection> constexpr bool ConstGivesConst =
    std::is_const_v<std::remove_reference_t<decltype(*std::declval<const Collection&>().begin())>>&&
        std::is_const_v<std::remove_reference_t<decltype(std::declval<const Collection&>().Items(0))>> &&
    !std::is_const_v<std::remove_reference_t<decltype(*std::declval<Collection&>().begin())>>;

// These are settled at compile time: a collection that loses an iterator operation or leaks
// mutable access stops this file from building.
static_assert(std::ranges::random_access_range<TRSSItems>);
static_assert(std::ranges::random_access_range<const TRSSItems>);
static_assert(std::ranges::sized_range<TRSSItemCategories>);
static_assert(std::ranges::random_access_range<const TRSSChannelCategories>);
static_assert(std::ranges::random_access_range<const TExtensionElements>);
static_assert(ConstGivesConst<TRSSItems>);
static_assert(ConstGivesConst<TRSSItemCategories>);
static_assert(ConstGivesConst<TRSSChannelCategories>);
static_assert(ConstGivesConst<TExtensionElements>);
// Stricter than the constness checks above: the iterator must yield a real reference to an item,
// not a proxy or a copy.
static_assert(std::is_same_v<decltype(*std::declval<const TRSSItems&>().begin()), const TRSSItem&>);

// Builds a UTC instant from calendar fields, the expected value that the date tests compare with
// UTCTime().
sys_time<milliseconds> At(int y, unsigned mo, unsigned d, int h, int mi, int s = 0)
{
    return sys_days{year(y) / mo / d} + hours(h) + minutes(mi) + seconds(s);
}

} // namespace

TEST(StdLibrary, CollectionsWalkInOrderAndMutateThroughNonConstAccess)
{
    TCorvane feed;
    for (const char* title : {"a", "b", "c"}) feed.Items().Add().SetTitle(title);
    // Only the second item gets categories and only the third gets extensions, so the first
    // remains the empty case checked at the end.
    feed.Items().Items(1).Categories().Add().SetTitle("x");
    feed.Items().Items(1).Categories().Add().SetTitle("y");
    feed.Items().Items(2).Extensions().Add("urn:e", "one");
    feed.Items().Items(2).Extensions().Add("urn:e", "two");

    // Writes through the iterator's reference. Reading the links back through the const view
    // proves that the stored items changed, not copies of them.
    for (TRSSItem& item : feed.Items()) item.SetLink("https://e.example/" + item.Title());
    const TCorvane& view = feed;
    std::string seen;
    for (const TRSSItem& item : view.Items()) seen += item.Link() + " ";
    EXPECT_EQ(seen, "https://e.example/a https://e.example/b https://e.example/c ");
    EXPECT_EQ(view.Items().size(), 3u);
    EXPECT_EQ(view.Items().end() - view.Items().begin(), 3);
    // The result is dereferenced without a check against end(), which holds only because an item
    // titled "b" was added above.
    EXPECT_EQ(std::ranges::find(view.Items(), "b", &TRSSItem::Title)->Link(), "https://e.example/b");

    std::vector<std::string> categories;
    for (const TRSSItem& item : view.Items())
        for (const TRSSItemCategory& c : item.Categories()) categories.push_back(c.Title());
    EXPECT_EQ(categories, (std::vector<std::string>{"x", "y"}));

    const TExtensionElements& ext = view.Items().Items(2).Extensions();
    std::vector<std::string> names;
    std::ranges::transform(ext, std::back_inserter(names), [](const TExtensionElement& e) { return std::string(e.LocalName()); });
    EXPECT_EQ(names, (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(ext.size(), 2u);
    EXPECT_TRUE(view.Items().Items(0).Extensions().empty());
    EXPECT_TRUE(TCorvane().Items().empty());
}

TEST(StdLibrary, ItemsSortByTheInstantTheirZonesName)
{
    TCorvane feed;
    feed.SetReadMode(rmLenient);
    // By clock time the order would be c, a, b; by the instant it is b, c, a.
    feed.LoadFromString("<rss version=\"2.0\"><channel><title>T</title><link>http://e.com/</link><description>D</description>"
                        "<item><title>a</title><pubDate>Mon, 07 Apr 2003 12:00:00 -0500</pubDate></item>"
                        "<item><title>b</title><pubDate>Mon, 07 Apr 2003 15:30:00 +0400</pubDate></item>"
                        "<item><title>c</title><pubDate>Mon, 07 Apr 2003 11:00:00 EST</pubDate></item>"
                        "</channel></rss>");
    // Sorting references reorders this vector alone. The feed keeps its document order, which the
    // Items(0) and Items(1) checks below rely on, and the references stay good only while the
    // feed's items are left alone.
    std::vector<std::reference_wrapper<const TRSSItem>> items(feed.Items().begin(), feed.Items().end());
    // The projection compares UTC instants: a is 12:00 + 5 h = 17:00, b is 15:30 - 4 h = 11:30 and
    // c is 11:00 + 5 h = 16:00, hence "bca".
    std::ranges::sort(items, {}, [](const TRSSItem& item) { return item.PubDate().UTCTime(); });
    std::string order;
    for (const TRSSItem& item : items) order += item.Title();
    EXPECT_EQ(order, "bca");
    EXPECT_EQ(feed.Items().Items(0).PubDate().UTCTime(), At(2003, 4, 7, 17, 0));
    EXPECT_EQ(feed.Items().Items(1).PubDate().UTCTime(), At(2003, 4, 7, 11, 30));
}

TEST(StdLibrary, ZoneOffsets)
{
    const struct {
        const char* zone;
        // The signed distance from UTC in minutes, so "-0930" is -(9 * 60 + 30) = -570; nullopt
        // marks a zone whose offset cannot be told. Names match in either case, and a numeric zone
        // needs a sign and four digits with minutes below 60, which rules out "+530", "+05:30" and
        // "+0560".
        std::optional<int> minutes;
    } cases[] = {
        {"GMT", 0},
        {"ut", 0},
        {"UTC", 0},
        {"Z", 0},
        {"EST", -300},
        {"EDT", -240},
        {"CST", -360},
        {"CDT", -300},
        {"MST", -420},
        {"MDT", -360},
        {"PST", -480},
        {"pdt", -420},
        {"+0000", 0},
        {"-0000", 0},
        {"+0530", 330},
        {"-0930", -570},
        {"+1400", 840},
        {"A", 0},
        {"y", 0},
        {"J", std::nullopt},
        {"CEST", std::nullopt},
        {"SAST", std::nullopt},
        {"", std::nullopt},
        {"+05:30", std::nullopt},
        {"+0560", std::nullopt},
        {"+530", std::nullopt},
        {"GMT+1", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zone);
        const std::optional<minutes> offset = TimeZoneOffset(c.zone);
        // Must stop the test on a mismatch: once both sides agree, a present offset means that
        // c.minutes may be dereferenced too.
        ASSERT_EQ(offset.has_value(), c.minutes.has_value());
        if (offset) {
            EXPECT_EQ(offset->count(), *c.minutes);
        }
    }
}

TEST(StdLibrary, DatesToAndFromTheInstant)
{
    TRFC822DateTime date;
    date.SetTimeZone("+0530");
    // The instant is turned into clock time in the zone set just before: 19:46:03 + 5:30 is
    // 01:16:03 on the next day. The text shows whole seconds, yet the 250 ms survive the way back
    // through UTCTime().
    date.SetUTCTime(At(2003, 4, 7, 19, 46, 3) + milliseconds(250));
    EXPECT_EQ(date.RFC822Text(), "Tue, 08 Apr 2003 01:16:03 +0530");
    EXPECT_EQ(date.UTCTime(), At(2003, 4, 7, 19, 46, 3) + milliseconds(250));
    EXPECT_TRUE(date.Modified());

    // Before 30 December 1899 the class library counts days negatively.
    date.SetTimeZone("-0800");
    // 03:00 less eight hours falls on the evening before, so day, month and year all roll back.
    date.SetUTCTime(At(1850, 1, 1, 3, 0));
    EXPECT_EQ(date.RFC822Text(), "Mon, 31 Dec 1849 19:00:00 -0800");
    EXPECT_EQ(date.UTCTime(), At(1850, 1, 1, 3, 0));

    // A zone whose offset is unknown is taken as UTC, both ways.
    date.SetRFC822Text("Mon, 07 Apr 2003 19:46:03 CEST");
    EXPECT_EQ(date.UTCTime(), At(2003, 4, 7, 19, 46, 3));
    // Setting an instant keeps the zone text, even one without a known offset, so CEST is still
    // written after the unshifted time.
    date.SetUTCTime(At(2010, 1, 2, 3, 4, 5));
    EXPECT_EQ(date.RFC822Text(), "Sat, 02 Jan 2010 03:04:05 CEST");

    date.SetTimeZone("GMT");
    // One minute before year 1, the first instant of year 10000 and both ends of the type's range:
    // each must throw rather than wrap round.
    for (const sys_time<milliseconds> outside :
         {At(0, 12, 31, 23, 59), At(10000, 1, 1, 0, 0), sys_time<milliseconds>::max(), sys_time<milliseconds>::min()})
        EXPECT_THROW(date.SetUTCTime(outside), EConvertError);
    // A refused instant leaves the date as it was, still showing the 2010 time set before.
    EXPECT_EQ(date.RFC822Text(), "Sat, 02 Jan 2010 03:04:05 GMT");
    date.SetTimeZone("+1400");
    // The limit applies to the clock time in the date's zone, not to the instant. At +1400 this
    // instant reads 14:00 on the first day of year 1 and fits; at -1200 it would read noon on the
    // last day of year 0 and is refused.
    date.SetUTCTime(At(1, 1, 1, 0, 0));
    EXPECT_EQ(date.UTCTime(), At(1, 1, 1, 0, 0));
    date.SetTimeZone("-1200");
    EXPECT_THROW(date.SetUTCTime(At(1, 1, 1, 0, 0)), EConvertError);
}

TEST(StdLibrary, LenientLoadSaysAnUnknownZoneIsTakenAsUTC)
{
    TCorvane feed;
    feed.SetReadMode(rmLenient);
    feed.LoadFromString("<rss version=\"2.0\"><channel><title>T</title><link>http://e.com/</link><description>D</description>"
                        "<pubDate>Mon, 07 Apr 2003 19:46:03 SAST</pubDate></channel></rss>");
    // An assertion that ends the test, since the lines below index the first finding.
    ASSERT_EQ(feed.Findings().size(), 1u);
    EXPECT_EQ(feed.Findings()[0].Code, FindingCode::InvalidRFC2822Date);
    EXPECT_NE(feed.Findings()[0].Message.find("its zone 'SAST' is not known and is taken as UTC"), std::string::npos)
        << feed.Findings()[0].Message;
    // The clock time comes through unshifted, so the date stays usable despite the finding.
    EXPECT_EQ(feed.Channel().Optional().PubDate().UTCTime(), At(2003, 4, 7, 19, 46, 3));
}

TEST(StdLibrary, RequiredTextsTellBlankFromPlaceholder)
{
    TCorvane feed;
    TRSSChannelReq& req = feed.Channel().Required();
    // White space alone counts as blank: Title() then answers with the placeholder, while
    // RawTitle() still returns exactly what was set.
    req.SetTitle(" \t\r\n");
    req.SetLink("Link Required");
    EXPECT_TRUE(req.IsTitleBlank());
    EXPECT_EQ(req.RawTitle(), " \t\r\n");
    EXPECT_EQ(req.Title(), "Title Required");
    EXPECT_FALSE(req.IsLinkBlank()); // a link that only looks like the placeholder
    EXPECT_EQ(req.RawLink(), "Link Required");
    // The description was never set, so it is blank with an empty raw text, unlike the title,
    // whose raw text is white space.
    EXPECT_TRUE(req.IsDescBlank());
    EXPECT_EQ(req.RawDesc(), "");

    TRSSImageReq& image = feed.Channel().Optional().Image().Required();
    image.SetURL("https://e.example/i.png");
    EXPECT_FALSE(image.IsURLBlank());
    EXPECT_EQ(image.RawURL(), "https://e.example/i.png");
    EXPECT_TRUE(image.IsTitleBlank());
    EXPECT_TRUE(image.IsLinkBlank());
    EXPECT_EQ(image.RawTitle(), "");
    // The same text as the channel link above, but here it stands in for a link never set;
    // IsLinkBlank() tells the two apart, Link() cannot.
    EXPECT_EQ(image.Link(), "Link Required");
}

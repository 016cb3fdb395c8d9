// The typed extension modules: thin views over the generic tree, so that
// what one writes the other reads.
#include <gtest/gtest.h>

#include <string>

#include <pugixml.hpp>

#include "support/TestSupport.h"
#include <corvane/component/Corvane.h>
#include <corvane/model/W3CDateTime.h>
#include <corvane/modules/Atom.h>
#include <corvane/modules/Content.h>
#include <corvane/modules/DublinCore.h>
#include <corvane/modules/ITunes.h>
#include <corvane/modules/Media.h>
#include <corvane/modules/Podcast.h>

namespace corvane {
namespace {

// Runs the typed modules in both directions over the generic extension tree. Loaded turns on the
// keeping of extensions before it loads, since the views read from the tree that the load keeps.
// Classes with View in their name read from a channel's, an item's or a group's extension
// elements, and their counterparts without it write there. The build test sends values through the
// writers, a save and a separate parser, and then back through the views. The date test does the
// same for W3C date texts, with UTC as the common form.
TCorvane& Loaded(TCorvane& feed, const char* fixture)
{
    feed.SetKeepExtensions(true);
    feed.LoadFromString(test::ReadFile(test::Fixture(fixture)));
    return feed;
}

TEST(Modules, TypedViewsReadTheFixtures)
{
    TCorvane podcast;
    Loaded(podcast, "extensions/podcast.xml");
    const TITunesChannelView show(podcast.Channel().Extensions());
    EXPECT_EQ(show.Author(), "Night Shift Media");
    EXPECT_EQ(show.OwnerName(), "Dana Reyes");
    EXPECT_EQ(show.OwnerEmail(), "dana@nightshift.example");
    EXPECT_EQ(show.Image(), "https://nightshift.example/cover-3000.jpg");
    // Asserted before the elements are indexed, so a missing category stops the test instead of
    // reading past the end.
    ASSERT_EQ(show.Categories().size(), 2u);
    EXPECT_EQ(show.Categories()[0].Text, "Society & Culture");
    EXPECT_EQ(show.Categories()[0].Subcategories, std::vector<std::string>{"Documentary"});
    // The optional keeps a feed that says no apart from one that says nothing, so false is
    // compared as a value that is present.
    EXPECT_EQ(show.Explicit(), std::optional<bool>(false));
    EXPECT_EQ(show.Type(), "episodic");
    EXPECT_EQ(TAtomView(podcast.Channel().Extensions()).SelfLink(), "https://nightshift.example/feed.xml");
    const TPodcastView p20(podcast.Channel().Extensions());
    EXPECT_EQ(p20.Guid(), "917393e3-1b1e-5cef-ace4-edaa54e1f810");
    EXPECT_TRUE(p20.Locked());
    EXPECT_EQ(p20.LockedOwner(), "dana@nightshift.example");
    ASSERT_EQ(p20.Funding().size(), 1u);
    EXPECT_EQ(p20.Funding()[0].Text, "Support the show");

    const TExtensionElements& episode = podcast.Items().Items(0).Extensions();
    const TITunesItemView ep(episode);
    EXPECT_EQ(ep.Title(), "Lighthouses");
    // The duration comes out in seconds: 1 hour, 2 minutes and 37 seconds are 3600 + 120 + 37 =
    // 3757.
    EXPECT_EQ(ep.DurationSeconds(), std::optional<long long>(3757));
    EXPECT_EQ(ep.Episode(), 12);
    EXPECT_EQ(ep.Season(), 2);
    EXPECT_EQ(ep.EpisodeType(), "full");
    const TPodcastView epp(episode);
    // at() raises on an empty list, so a missing transcript fails the test without an assertion of
    // its own.
    EXPECT_EQ(epp.Transcripts().at(0).Type, "text/vtt");
    EXPECT_EQ(epp.ChaptersURL(), "https://nightshift.example/ep12.json");
    EXPECT_EQ(epp.Persons().at(0).Name, "Dana Reyes");
    EXPECT_EQ(epp.Persons().at(0).Role, "host");
    // Season and episode are read again here through the other module's view of the same item, and
    // both must give the same numbers.
    EXPECT_EQ(epp.Season(), 2);
    EXPECT_EQ(epp.Episode(), 12);

    TCorvane blog;
    Loaded(blog, "extensions/blog.xml");
    const TExtensionElements& post = blog.Items().Items(0).Extensions();
    const TDublinCoreView dc(post);
    EXPECT_EQ(dc.Creator(), "Ines Okafor");
    ASSERT_TRUE(dc.Date());
    EXPECT_EQ(FormatW3CDateTime(*dc.Date()), "2026-03-14T08:30:00Z");
    EXPECT_EQ(dc.Subject(), "Botany");
    EXPECT_EQ(TDublinCoreView(blog.Channel().Extensions()).Rights(), "CC BY 4.0");
    // The content is HTML carried as text, so its own &amp; has to come back as written and not as
    // a bare ampersand.
    EXPECT_EQ(TContentView(post).Encoded(), "<p>Moss grows where <em>little</em> else does &amp; that is fine.</p>");

    TCorvane clips;
    Loaded(clips, "extensions/media-group.xml");
    const TMediaView media(clips.Items().Items(0).Extensions());
    EXPECT_EQ(media.Title(), "Harbour at dawn");
    ASSERT_EQ(media.Groups().size(), 1u);
    // A group's children are a list of extension elements like the item's own, so the same view
    // class reads them.
    const TMediaView group(media.Groups()[0]->Children());
    ASSERT_EQ(group.Contents().size(), 2u);
    EXPECT_EQ(group.Contents()[0].FileSize, 81234567);
    EXPECT_EQ(group.Contents()[0].Width, 1920);
    EXPECT_EQ(group.Thumbnails().at(0).Height, 360);
    // Contents lists what stands directly under the elements it was given. The two inside the
    // group are not counted for the item.
    EXPECT_TRUE(media.Contents().empty());
}

TEST(Modules, W3CDateTimeForms)
{
    struct Case {
        const char* text;
        // The moment in UTC, to the second. An offset is taken off the local time: 23:30:15-02:00
        // becomes 01:30:15 on the next day. A fraction such as .25 does not show, and missing
        // parts start at January, day 1 and midnight.
        const char* utc;
    };
    const Case cases[] = {
        {"2026", "2026-01-01T00:00:00Z"},
        {"2026-03", "2026-03-01T00:00:00Z"},
        {"2026-03-14", "2026-03-14T00:00:00Z"},
        {"2026-03-14T23:30Z", "2026-03-14T23:30:00Z"},
        {"2026-03-14T23:30:15-02:00", "2026-03-15T01:30:15Z"},
        {"2026-03-14T09:30:15.25+01:00", "2026-03-14T08:30:15Z"},
        // Before 1900 the days count back but the time forward: the zone still moves it the right way.
        {"0222-01-01T10:00:00-05:30", "0222-01-01T15:30:00Z"},
        {"1899-12-30T01:00:00+02:00", "1899-12-29T23:00:00Z"},
        {"0001-01-01T12:00:00+11:59", "0001-01-01T00:01:00Z"},
        {"9999-12-31T23:59:59Z", "9999-12-31T23:59:59Z"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<TDateTime> parsed = ParseW3CDateTime(c.text);
        // An assertion, since the next line dereferences the optional.
        ASSERT_TRUE(parsed);
        EXPECT_EQ(FormatW3CDateTime(*parsed), c.utc);
    }
    // Each text breaks one rule: a two-digit year, a month or day that does not exist, a time
    // without a zone, a space for the T, hour 25, a mail-style date, a one-digit zone hour. The
    // last two are well formed, but in UTC they fall in year 10000 and in the year before 1.
    for (const char* bad : {"", "26-03-14", "2026-13-01", "2026-02-30", "2026-03-14T10:00", "2026-03-14 10:00Z",
                            "2026-03-14T25:00Z", "Sat, 14 Mar 2026 10:00:00 GMT", "2026-03-14T10:00:00+1:00",
                            // The zone carries the moment out of the years a date-time holds.
                            "9999-12-31T23:59:59-12:00", "0001-01-01T00:00:00+00:01"})
        EXPECT_FALSE(ParseW3CDateTime(bad)) << bad;
}

// The podcast Apple Podcasts asks for, built through the typed API alone;
// the saved file is checked as a parsed tree.
TEST(Modules, PodcastBuiltFromTypedApiSavesTheExpectedTree)
{
    TCorvane feed;
    feed.Channel().Required().SetTitle("Built");
    feed.Channel().Required().SetLink("https://built.example/");
    feed.Channel().Required().SetDesc("A show made in code.");
    // Keeping extensions is not switched on for this feed. The setting matters for loading, and
    // elements added through the API are saved without it.
    TExtensionElements& channel = feed.Channel().Extensions();
    // The writer is a temporary, but what it sets lands in the feed's tree, so nothing has to be
    // kept or handed back.
    TAtom(channel).SetSelfLink("https://built.example/feed.xml");
    TITunesChannel show(channel);
    show.SetAuthor("Builder");
    show.SetOwner("Owner Name", "owner@built.example");
    show.SetImage("https://built.example/cover.jpg");
    show.AddCategory("Technology", {"Software How-To"});
    show.SetExplicit(false);
    show.SetType("serial");
    TPodcast(channel).SetGuid("guid-1");
    TPodcast(channel).SetLocked(true, "owner@built.example");

    TRSSItem& item = feed.Items().Add();
    item.SetTitle("Pilot");
    TExtensionElements& episode = item.Extensions();
    TITunesItem ep(episode);
    ep.SetDurationSeconds(3757);
    ep.SetEpisode(1);
    ep.SetEpisodeType("full");
    ep.SetExplicit(true);
    TContent(episode).SetEncoded("<p>Notes &amp; links</p>");
    TDublinCore(episode).SetCreator("Builder");
    TPodcast(episode).AddTranscript({"https://built.example/1.vtt", "text/vtt", "en", {}});
    TMedia media(episode);
    // The group is returned by reference so that content can be put among its children. Given the
    // item's elements instead, the content would stand beside the group.
    TExtensionElement& group = media.AddGroup();
    TMedia(group.Children()).AddContent({"https://built.example/1.mp4", "video/mp4", "video", 1000, 3757, 1280, 720});

    const std::string saved = feed.SaveToString();
    pugi::xml_document doc;
    // pugixml does not resolve namespaces, so the checks below use the names with their prefixes,
    // and the declarations are read as plain attributes of rss. A node that is missing gives an
    // empty handle with empty text, so a lookup that finds nothing fails its comparison and does
    // not crash.
    ASSERT_TRUE(doc.load_buffer(saved.data(), saved.size())) << saved;
    const pugi::xml_node rss = doc.child("rss");
    EXPECT_STREQ(rss.attribute("xmlns:atom").value(), "http://www.w3.org/2005/Atom");
    EXPECT_STREQ(rss.attribute("xmlns:itunes").value(), "http://www.itunes.com/dtds/podcast-1.0.dtd");
    EXPECT_STREQ(rss.attribute("xmlns:podcast").value(), "https://podcastindex.org/namespace/1.0");
    EXPECT_STREQ(rss.attribute("xmlns:content").value(), "http://purl.org/rss/1.0/modules/content/");
    EXPECT_STREQ(rss.attribute("xmlns:dc").value(), "http://purl.org/dc/elements/1.1/");
    EXPECT_STREQ(rss.attribute("xmlns:media").value(), "http://search.yahoo.com/mrss/");
    const pugi::xml_node ch = rss.child("channel");
    EXPECT_STREQ(ch.child("atom:link").attribute("rel").value(), "self");
    EXPECT_STREQ(ch.child("atom:link").attribute("href").value(), "https://built.example/feed.xml");
    EXPECT_STREQ(ch.child("itunes:owner").child_value("itunes:email"), "owner@built.example");
    EXPECT_STREQ(ch.child("itunes:image").attribute("href").value(), "https://built.example/cover.jpg");
    EXPECT_STREQ(ch.child("itunes:category").child("itunes:category").attribute("text").value(), "Software How-To");
    EXPECT_STREQ(ch.child_value("itunes:explicit"), "false");
    EXPECT_STREQ(ch.child("podcast:locked").attribute("owner").value(), "owner@built.example");
    // Extensions come after the channel's own elements, before the items.
    EXPECT_STREQ(ch.child("atom:link").previous_sibling().name(), "docs");
    // The item has to be the last child, so no extension of the channel may follow it.
    EXPECT_STREQ(ch.last_child().name(), "item");
    const pugi::xml_node it = ch.child("item");
    EXPECT_STREQ(it.first_child().name(), "title");
    // The seconds set above are written as hours, minutes and seconds of two digits each: 3757
    // gives 01:02:37.
    EXPECT_STREQ(it.child_value("itunes:duration"), "01:02:37");
    // pugixml keeps a CDATA section as a node of its own type, which shows how the text was
    // written. Inside it nothing is decoded, so &amp; stays as it was set.
    EXPECT_EQ(it.child("content:encoded").first_child().type(), pugi::node_cdata);
    EXPECT_STREQ(it.child("content:encoded").first_child().value(), "<p>Notes &amp; links</p>");
    EXPECT_STREQ(it.child("media:group").child("media:content").attribute("height").value(), "720");

    // Read back, the typed views find what was set.
    TCorvane back;
    // Needed before the load here, because the views below read the extensions that the load
    // keeps.
    back.SetKeepExtensions(true);
    back.LoadFromString(saved);
    EXPECT_EQ(TITunesChannelView(back.Channel().Extensions()).OwnerName(), "Owner Name");
    EXPECT_EQ(TITunesItemView(back.Items().Items(0).Extensions()).Explicit(), std::optional<bool>(true));
}

} // namespace
} // namespace corvane

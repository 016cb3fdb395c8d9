// Known modules under the spellings of their namespace URIs that feeds use:
// the typed views see them, the tree and a save keep the URI as read.
#include <gtest/gtest.h>

#include <string>

#include "support/TestSupport.h"
#include <corvane/component/Corvane.h>
#include <corvane/model/ExtensionNamespaces.h>
#include <corvane/model/NamespaceVariants.h>
#include <corvane/modules/DublinCore.h>
#include <corvane/modules/ITunes.h>
#include <corvane/modules/Media.h>

namespace corvane {
namespace {

TEST(NamespaceVariants, SpellingsNameTheirModule)
{
    const std::pair<const char*, std::string_view> cases[] = {
        {"http://www.itunes.com/DTDs/Podcast-1.0.dtd", Namespaces::ITunes},
        {"http://www.itunes.com/DTDs/PodCast-1.0.dtd", Namespaces::ITunes},
        {"https://www.itunes.com/dtds/podcast-1.0.dtd", Namespaces::ITunes},
        {"http://search.yahoo.com/mrss", Namespaces::MediaRSS},
        {"http://video.search.yahoo.com/mrss/", Namespaces::MediaRSS},
        {"http://purl.org/dc/elements/1.1", Namespaces::DublinCore},
        {"http://purl.org/rss/1.0/modules/content", Namespaces::Content},
        {"https://github.com/Podcastindex-org/podcast-namespace/blob/main/docs/1.0.md", Namespaces::Podcast},
        {"http://podcastindex.org/namespace/1.0/", Namespaces::Podcast},
        {"http://www.w3.org/2003/01/geo/wgs84_pos", Namespaces::Geo},
    };
    for (const auto& [uri, module] : cases) {
        EXPECT_EQ(Namespaces::ModuleOf(uri), module) << uri;
        EXPECT_TRUE(Namespaces::IsVariantSpelling(uri)) << uri;
    }
    // The published URIs, and others that only look alike, stay themselves.
    for (const char* uri : {"http://www.itunes.com/dtds/podcast-1.0.dtd", "http://purl.org/dc/elements/1.1/",
                            "http://purl.org/dc/terms/", "http://example.com/mrss", "urn:x", ""}) {
        EXPECT_EQ(Namespaces::ModuleOf(uri), uri) << uri;
        EXPECT_FALSE(Namespaces::IsVariantSpelling(uri)) << uri;
    }
}

TEST(NamespaceVariants, TypedViewsReadAndEditVariantSpellings)
{
    TCorvane feed;
    feed.SetKeepExtensions(true);
    const std::string text = test::ReadFile(test::Fixture("validator/findings/namespace-variants.xml"));
    feed.LoadFromString(text);
    TITunesChannel show(feed.Channel().Extensions());
    EXPECT_EQ(show.Author(), "Night Desk Radio");
    EXPECT_EQ(show.OwnerEmail(), "sam@nightdesk.example");
    ASSERT_EQ(show.Categories().size(), 1u);
    EXPECT_EQ(show.Categories()[0].Subcategories, std::vector<std::string>{"Daily News"});
    const TExtensionElements& episode = feed.Items().Items(0).Extensions();
    EXPECT_EQ(TITunesItemView(episode).DurationSeconds(), std::optional<long long>(750));
    EXPECT_EQ(TDublinCoreView(episode).Creator(), "Sam Ortega");
    ASSERT_EQ(TMediaView(episode).Thumbnails().size(), 1u);
    EXPECT_EQ(TMediaView(episode).Thumbnails()[0].Width, 320);

    // The tree keeps the URI as read, and a save writes it so.
    EXPECT_EQ(feed.Channel().Extensions().Items(0).NamespaceURI(), "http://www.itunes.com/DTDs/PodCast-1.0.dtd");
    EXPECT_NE(feed.SaveToString().find("xmlns:itunes=\"http://www.itunes.com/DTDs/PodCast-1.0.dtd\""), std::string::npos);

    // A setter replaces the element it finds under the variant instead of adding a second.
    show.SetAuthor("Night Desk");
    EXPECT_EQ(feed.Channel().Extensions().FindAll("http://www.itunes.com/DTDs/PodCast-1.0.dtd", "author").size(), 1u);
    EXPECT_EQ(feed.Channel().Extensions().Find(Namespaces::ITunes, "author"), nullptr);
    EXPECT_EQ(show.Author(), "Night Desk");
}

} // namespace
} // namespace corvane

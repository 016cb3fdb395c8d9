// RSS 0.90 and 1.0 (RDF) read into the RSS 2.0 model.
#include <corvane/corvane.h>

#include <gtest/gtest.h>

#include "support/AllFormats.h"

namespace corvane {
namespace {

using test::FormatFixture;
using test::TAllFormats;

// Loads one RSS 1.0 fixture twice: first with extensions kept, to check every mapped field and the
// kept creator, then with default settings, to show that the mapping holds while the extensions
// are gone.
TEST(RDFReader, TheChannelImageTextInputAndItemsBesideItAreRead)
{
    // The argument turns on the keeping of extensions, which both creator lookups below depend on.
    TAllFormats all(true);
    TCorvane& feed = all.Feed;
    feed.LoadFromString(FormatFixture("rss10-news.xml"));
    EXPECT_EQ(feed.SourceFormat(), ffRDF);
    EXPECT_EQ(feed.SourceVersion(), "1.0");
    const TRSSChannel& channel = feed.Channel();
    EXPECT_EQ(channel.Required().Title(), "Example Net News");
    EXPECT_EQ(channel.Required().Link(), "http://news.example.net/");
    EXPECT_EQ(channel.Required().Desc(), "News of the net");
    // The date keeps its own offset of +0200; converting it to GMT would give 05:08:09 and fail
    // here.
    EXPECT_EQ(channel.Optional().LastBuildDate().RFC822Text(), "Mon, 06 May 2024 07:08:09 +0200");
    EXPECT_EQ(channel.Optional().Language(), langEN_GB);
    EXPECT_EQ(channel.Optional().Copyright(), "CC BY 4.0");
    const TExtensionElement* creator = channel.Extensions().Find(Namespaces::DublinCore, "creator");
    // An ASSERT, because the next line dereferences the pointer.
    ASSERT_NE(creator, nullptr);
    EXPECT_EQ(creator->Text(), "The Desk");
    EXPECT_TRUE(channel.Optional().Image().Include());
    EXPECT_EQ(channel.Optional().Image().Required().URL(), "http://news.example.net/logo.png");
    EXPECT_EQ(channel.Optional().Image().Required().Title(), "Example Net");
    EXPECT_TRUE(channel.Optional().TextInput().Include());
    EXPECT_EQ(channel.Optional().TextInput().TextInputName(), "q");
    EXPECT_EQ(channel.Optional().TextInput().Link(), "http://news.example.net/search");

    // Items in document order, the one before the channel first.
    ASSERT_EQ(feed.Items().Count(), 2);
    EXPECT_EQ(feed.Items().Items(0).Title(), "Before the channel");
    const TRSSItem& one = feed.Items().Items(1);
    EXPECT_EQ(one.Title(), "One");
    EXPECT_EQ(one.Link(), "http://news.example.net/one");
    EXPECT_EQ(one.Description(), "First <b>story</b>");
    EXPECT_EQ(one.PubDate().RFC822Text(), "Mon, 06 May 2024 06:00:00 GMT");
    EXPECT_TRUE(one.GUID().Include());
    // The GUID holds the same address as the link, yet it is not marked as a permalink, so the
    // flag cannot be derived from the two being equal.
    EXPECT_EQ(one.GUID().GUID(), "http://news.example.net/one");
    EXPECT_FALSE(one.GUID().IsPermaLink());
    ASSERT_NE(one.Extensions().Find(Namespaces::DublinCore, "creator"), nullptr);

    // Without KeepExtensions the Dublin Core creator is no more kept than in RSS 2.0.
    TAllFormats core;
    core.Feed.LoadFromString(FormatFixture("rss10-news.xml"));
    EXPECT_EQ(core.Feed.Items().Items(1).Extensions().Count(), 0);
    EXPECT_EQ(core.Feed.Items().Items(1).Title(), "One");
}

// The counterpart of the mapping test, on the same fixture: elements without an RSS 2.0 field must
// survive as extensions, and the date must not turn up there as well.
TEST(RDFReader, WhatHasNoPlaceIsKeptWithExtensions)
{
    TAllFormats all(true);
    TCorvane& feed = all.Feed;
    feed.LoadFromString(FormatFixture("rss10-news.xml"));
    const TExtensionElements& channel = feed.Channel().Extensions();
    EXPECT_NE(channel.Find(Namespaces::RSS10, "items"), nullptr);
    // In RSS 1.0 the channel merely refers to its image, and the image itself stands beside the
    // channel. The reference is kept here although the first test finds the image in the model.
    EXPECT_NE(channel.Find(Namespaces::RSS10, "image"), nullptr);
    EXPECT_NE(channel.Find(Namespaces::DublinCore, "publisher"), nullptr);
    // Absent even with extensions kept; the first test reads a LastBuildDate from this same
    // channel.
    EXPECT_EQ(channel.Find(Namespaces::DublinCore, "date"), nullptr);
    EXPECT_EQ(channel.FindAll(Namespaces::DublinCore, "creator").size(), 1u);
    const TExtensionElements& one = feed.Items().Items(1).Extensions();
    ASSERT_NE(one.Find(Namespaces::Content, "encoded"), nullptr);
    EXPECT_EQ(one.Find(Namespaces::Content, "encoded")->Text(), "<p>First story</p>");
    EXPECT_NE(one.Find(Namespaces::DublinCore, "subject"), nullptr);
}

TEST(RDFReader, RSS090WithoutADescriptionFailsStrictlyAndReadsLeniently)
{
    TAllFormats all;
    TCorvane& strict = all.Feed;
    try {
        strict.LoadFromString(FormatFixture("rss090-plain.xml"));
        // FAIL returns from the test rather than throwing, so the handler below cannot swallow it.
        FAIL() << "loaded";
    } catch (const TCorvaneException& e) {
        EXPECT_EQ(e.Message(), "Required Field Missing. Field: description");
        // The findings outlive the exception, and the last one describes the failure. Its path
        // names the element that is absent.
        EXPECT_EQ(strict.Findings().back().Path, "rdf:RDF/channel/description");
        EXPECT_EQ(strict.Findings().back().Line, 3);
    }
    TAllFormats forgiving(false, rmLenient);
    TCorvane& lenient = forgiving.Feed;
    lenient.LoadFromString(FormatFixture("rss090-plain.xml"));
    EXPECT_EQ(lenient.SourceVersion(), "0.90");
    EXPECT_EQ(lenient.Channel().Required().Title(), "Ninety");
    ASSERT_EQ(lenient.Items().Count(), 2);
    EXPECT_EQ(lenient.Items().Items(1).Link(), "http://ninety.example/b");
    // This item has a link but gets no GUID from it, unlike the RSS 1.0 item above, whose GUID
    // equals its link.
    EXPECT_FALSE(lenient.Items().Items(1).GUID().Include());
    ASSERT_FALSE(lenient.Findings().empty());
    EXPECT_EQ(lenient.Findings()[0].Code, "MissingDescription");
}

} // namespace
} // namespace corvane

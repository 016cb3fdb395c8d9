// The Podcasting 2.0 tags through TPodcastView and TPodcast: every attribute
// read from a show that uses each tag, written back by the typed API alone,
// and the podcast:guid a feed URL gives.
#include <gtest/gtest.h>

#include <string>

#include "support/TestSupport.h"
#include <corvane/component/Corvane.h>
#include <corvane/modules/Podcast.h>

namespace corvane {
namespace {

// Reads a fixture of podcast tags through TPodcastView and compares it with literal values, then
// uses the same views as the source for a second feed that is built through TPodcast, saved and
// loaded again. Extensions are kept from before the load, as the views look at nothing but
// extension lists. The literal comparison supports the round trip, which compares view with view
// and would not notice a value that both sides lack. The GUID derivation is tested apart from
// these and needs no feed.
void LoadEveryTag(TCorvane& feed)
{
    feed.SetKeepExtensions(true);
    feed.LoadFromString(test::ReadFile(test::Fixture("podcast/every-tag.xml")));
}

TEST(PodcastTags, EveryAttributeIsRead)
{
    TCorvane feed;
    LoadEveryTag(feed);
    // Channel and item hold separate extension lists, so the show and the episode each get a view
    // of their own.
    const TPodcastView show(feed.Channel().Extensions());
    EXPECT_EQ(show.Medium(), "podcast");
    // Whole structs are compared, so a value read into the wrong field fails too; the initialisers
    // follow the order of the fields. The parentheses keep the commas inside the braces from
    // splitting the macro's arguments.
    EXPECT_EQ(show.Locations(),
              (std::vector<TPodcastLocation>{{"Newcastle upon Tyne", "geo:54.9783,-1.6178", "R88066", "subject", "GB"}}));
    EXPECT_EQ(show.Trailers(), (std::vector<TPodcastTrailer>{{"Season two is coming", "https://harbourlights.example/trailer.mp3",
                                                              "Thu, 01 Apr 2021 08:00:00 GMT", "1204000", "audio/mpeg", "2"}}));
    // The size checks that guard an index are fatal, as reading past the end of a vector is
    // undefined.
    ASSERT_EQ(show.Values().size(), 1u);
    const TPodcastValue value = show.Values()[0];
    // Amounts are kept as the text of the attribute: the trailing zeros would be lost if this went
    // through a number.
    EXPECT_EQ(value.Suggested, "0.00000005000");
    ASSERT_EQ(value.Recipients.size(), 2u);
    EXPECT_EQ(value.Recipients[1], (TPodcastValueRecipient{"Hosting", "696969", "abc", "node",
                                                           "03ae9f91a0cb8ff43840e3c322c4c61f019d8c1c3cea15a25cfc425ac605e61a4a", "5", "true"}));
    ASSERT_EQ(show.Podroll().size(), 2u);
    EXPECT_EQ(show.Podroll()[1].FeedURL, "https://podnews.example/rss");
    EXPECT_EQ(show.Publisher().Medium, "publisher");
    EXPECT_EQ(show.UpdateFrequency(),
              (TPodcastUpdateFrequency{"Mondays", "false", "2024-01-01T00:00:00.000Z", "FREQ=WEEKLY;BYDAY=MO"}));
    EXPECT_EQ(show.Blocks(), (std::vector<TPodcastBlock>{{"no", ""}, {"yes", "example-directory"}}));
    EXPECT_EQ(show.Chat(), (TPodcastChat{"irc.zeronode.net", "irc", "@harbour", "#harbourlights"}));
    EXPECT_TRUE(show.UsesPodping());
    EXPECT_EQ(show.RemoteItems(), (std::vector<TPodcastRemoteItem>{{"917393e3-1b1e-5cef-ace4-edaa54e1f810", "", "ep-240", "podcast"}}));
    ASSERT_EQ(show.LiveItems().size(), 1u);
    EXPECT_EQ(show.LiveItems()[0],
              (TPodcastLiveItem{"pending", "2024-05-01T19:00:00.000+01:00", "2024-05-01T20:00:00.000+01:00", "Live from the pier", "live-2024-05-01", "https://stream.harbourlights.example/live.mp3", "audio/mpeg", "312", {{"https://harbourlights.example/live", "Listen on the web"}}}));

    const TPodcastView episode(feed.Items().Items(0).Extensions());
    EXPECT_EQ(episode.Season(), 2);
    EXPECT_EQ(episode.SeasonName(), "Lighthouses");
    EXPECT_EQ(episode.EpisodeDisplay(), "Ch. 1");
    // Times stay text as well, so "73.0" keeps its zero. The second soundbite covers one with an
    // empty title.
    EXPECT_EQ(episode.Soundbites(), (std::vector<TPodcastSoundbite>{{"73.0", "60.0", "The storm of 1953"}, {"1234.5", "42.25", ""}}));
    EXPECT_EQ(episode.License(), (TPodcastLicense{"harbour-lights-1", "https://harbourlights.example/licence.html"}));
    EXPECT_NE(episode.ImagesSrcset().find("600w"), std::string::npos);
    ASSERT_EQ(episode.AlternateEnclosures().size(), 1u);
    const TPodcastAlternateEnclosure alternate = episode.AlternateEnclosures()[0];
    EXPECT_EQ(alternate.Codecs, "opus");
    EXPECT_EQ(alternate.Default, "false");
    EXPECT_EQ(alternate.Sources, (std::vector<TPodcastSource>{{"https://harbourlights.example/2-1.opus", ""},
                                                              {"https://harbourlights.example/2-1.torrent", "application/x-bittorrent"}}));
    EXPECT_EQ(alternate.Integrity.Type, "sri");
    // The list is copied out, so it stays valid whether Values() returns a reference or a
    // temporary. The at(0) calls throw on an empty list, which fails the test instead of reading
    // out of bounds.
    const std::vector<TPodcastValueTimeSplit> splits = episode.Values().at(0).TimeSplits;
    ASSERT_EQ(splits.size(), 2u);
    // The two splits cover two forms: the first points to a remote item, the second has recipients
    // of its own.
    EXPECT_EQ(splits[0].RemoteItem, (TPodcastRemoteItem{"a94f5cc9-8c58-55fc-91fe-a324087a655b", "", "track-1", "music"}));
    EXPECT_EQ(splits[0].RemoteStartTime, "10");
    EXPECT_EQ(splits[1].Recipients.at(0).Name, "Guest");
    EXPECT_EQ(episode.Txts(), (std::vector<TPodcastTxt>{{"S6lpp-7ZCn8-dZfGc-OoyaG", "verify"}}));
    EXPECT_EQ(episode.SocialInteracts().at(0).AccountURL, "https://social.example/@harbour");
}

// What the typed API writes reads back equal, through a save and a load.
TEST(PodcastTags, WhatTheEditorWritesReadsBackEqual)
{
    TCorvane source;
    LoadEveryTag(source);
    // These views are read while building and again in the comparisons at the end, so source has
    // to stay alive and unchanged throughout.
    const TPodcastView show(source.Channel().Extensions());
    const TPodcastView episode(source.Items().Items(0).Extensions());

    TCorvane built;
    built.SetKeepExtensions(true);
    built.Channel().Required().SetTitle("Harbour Lights");
    built.Channel().Required().SetLink("https://harbourlights.example/");
    built.Channel().Required().SetDesc("Stories from the coast");
    // The editor works on the extension list of built itself, so what it adds is part of the next
    // save without a step to hand it over.
    TPodcast channel(built.Channel().Extensions());
    channel.SetMedium(show.Medium());
    // Tags that may repeat are appended one by one in the order read. The vectors compared later
    // are equal only if that order survives the save and the load.
    for (const auto& l : show.Locations()) channel.AddLocation(l);
    for (const auto& t : show.Trailers()) channel.AddTrailer(t);
    for (const auto& v : show.Values()) channel.AddValue(v);
    for (const auto& r : show.Podroll()) channel.AddToPodroll(r);
    channel.SetPublisher(show.Publisher());
    channel.SetUpdateFrequency(show.UpdateFrequency());
    for (const auto& b : show.Blocks()) channel.AddBlock(b);
    channel.SetChat(show.Chat());
    channel.SetUsesPodping(true);
    for (const auto& r : show.RemoteItems()) channel.AddRemoteItem(r);
    for (const auto& l : show.LiveItems()) channel.AddLiveItem(l);
    TRSSItem& item = built.Items().Add();
    item.SetTitle("The keeper's log");
    TPodcast ep(item.Extensions());
    ep.SetSeason(2);
    ep.SetSeasonName(episode.SeasonName());
    // In the Podcasting 2.0 namespace the season's name and the episode's display text are
    // attributes of the elements that hold the numbers, so each number is set before its text.
    ep.SetEpisode(1);
    ep.SetEpisodeDisplay(episode.EpisodeDisplay());
    for (const auto& s : episode.Soundbites()) ep.AddSoundbite(s);
    ep.SetLicense(episode.License());
    ep.SetImagesSrcset(episode.ImagesSrcset());
    for (const auto& a : episode.AlternateEnclosures()) ep.AddAlternateEnclosure(a);
    for (const auto& v : episode.Values()) ep.AddValue(v);
    for (const auto& t : episode.Txts()) ep.AddTxt(t);
    for (const auto& s : episode.SocialInteracts()) ep.AddSocialInteract(s);

    TCorvane reread;
    // The reading side has to keep extensions too, or the views below would have nothing to
    // compare.
    reread.SetKeepExtensions(true);
    reread.LoadFromString(built.SaveToString());
    const TPodcastView back(reread.Channel().Extensions());
    EXPECT_EQ(back.Locations(), show.Locations());
    EXPECT_EQ(back.Trailers(), show.Trailers());
    EXPECT_EQ(back.Values(), show.Values());
    EXPECT_EQ(back.Podroll(), show.Podroll());
    EXPECT_EQ(back.Publisher(), show.Publisher());
    EXPECT_EQ(back.UpdateFrequency(), show.UpdateFrequency());
    EXPECT_EQ(back.Blocks(), show.Blocks());
    EXPECT_EQ(back.Chat(), show.Chat());
    EXPECT_TRUE(back.UsesPodping());
    EXPECT_EQ(back.RemoteItems(), show.RemoteItems());
    EXPECT_EQ(back.LiveItems(), show.LiveItems());
    const TPodcastView backEpisode(reread.Items().Items(0).Extensions());
    // Literals are used here because two empty strings would also compare equal.
    EXPECT_EQ(backEpisode.SeasonName(), "Lighthouses");
    EXPECT_EQ(backEpisode.EpisodeDisplay(), "Ch. 1");
    EXPECT_EQ(backEpisode.Soundbites(), episode.Soundbites());
    EXPECT_EQ(backEpisode.License(), episode.License());
    EXPECT_EQ(backEpisode.ImagesSrcset(), episode.ImagesSrcset());
    EXPECT_EQ(backEpisode.AlternateEnclosures(), episode.AlternateEnclosures());
    EXPECT_EQ(backEpisode.Values(), episode.Values());
    EXPECT_EQ(backEpisode.Txts(), episode.Txts());
    EXPECT_EQ(backEpisode.SocialInteracts(), episode.SocialInteracts());

    // Setters of single tags replace; an empty key removes.
    channel.SetChat({});
    // The channel was never given a licence, so this also covers removing a tag that is not there.
    channel.SetLicense({});
    channel.SetPublisher({});
    // Fresh views over the live list show the removal without a save. A missing tag reads as a
    // default-constructed struct, so it looks the same as one with empty fields.
    EXPECT_EQ(TPodcastView(built.Channel().Extensions()).Chat(), TPodcastChat{});
    EXPECT_EQ(TPodcastView(built.Channel().Extensions()).Publisher(), TPodcastRemoteItem{});
}

// The namespace's own examples, and URLs written with a scheme and slashes.
TEST(PodcastTags, GuidForFeedURLIsTheNamespacesUUIDv5)
{
    const std::pair<const char*, const char*> cases[] = {
        {"podnews.net/rss", "9b024349-ccf0-5f69-a609-6b82873eab3c"},
        {"https://podnews.net/rss", "9b024349-ccf0-5f69-a609-6b82873eab3c"},
        {"http://podnews.net/rss//", "9b024349-ccf0-5f69-a609-6b82873eab3c"},
        {"mp3s.nashownotes.com/pc20rss.xml", "917393e3-1b1e-5cef-ace4-edaa54e1f810"},
    };
    for (const auto& [url, guid] : cases) EXPECT_EQ(TPodcastView::GuidForFeedURL(url), guid) << url;
}

} // namespace
} // namespace corvane

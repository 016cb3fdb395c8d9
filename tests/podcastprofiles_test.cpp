// The podcast profiles rule by rule: the clean show with one fault gives
// that rule's one finding, with the severity its source gives it.
#include <gtest/gtest.h>

#include <string>

#include "support/TestSupport.h"
#include <corvane/component/Corvane.h>
#include <corvane/model/FindingCodes.h>

using namespace corvane;

namespace {

// Changes one thing at a time in a podcast feed that otherwise validates without findings, and
// checks that the chosen profile reports just that fault. A table row gives the profile, the text
// to swap and the severity, code and path to expect; Faulty edits a copy of the fixture, Validated
// loads and validates it, and Describe turns findings into text for the failure output. The
// baseline test matters to the table: a finding in the untouched show would add itself to the rows
// of that profile. Rows share no state, because the fixture is read again and a new component is
// made for each.
const auto Error = TFindingSeverity::Error;
const auto Warning = TFindingSeverity::Warning;
const auto Info = TFindingSeverity::Info;

std::string CleanShow() { return test::ReadFile(test::Fixture("validator/findings/show-clean.xml")); }

// The show with its first `from` replaced by `to`.
std::string Faulty(const std::string& from, const std::string& to)
{
    std::string text = CleanShow();
    const std::size_t at = text.find(from);
    // A pattern that the fixture no longer holds is reported with its text, so a row cannot
    // quietly validate the unchanged show. EXPECT is needed because the ASSERT macros return
    // without a value and do not compile in a function that returns a string.
    EXPECT_NE(at, std::string::npos) << from;
    // EXPECT_NE records the failure and carries on, and replace at npos would throw
    // std::out_of_range. The first match alone changes, so type="audio/mpeg" edits the first
    // item's enclosure, which is why that row expects item[1].
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

TFindings Validated(const std::string& document, TValidationProfile profile)
{
    TCorvane feed;
    // Both settings come before the load, since that is the step that turns the text into the
    // model.
    feed.SetReadMode(rmLenient);
    feed.SetKeepExtensions(true);
    feed.LoadFromString(document);
    // The load itself has to stay silent, even for rows that plant a bad value such as length="0".
    // That leaves Validate as the one step whose findings are counted.
    EXPECT_TRUE(feed.Findings().empty());
    return feed.Validate(profile);
}

std::string Describe(const TFindings& findings)
{
    std::string out;
    // Each finding ends in a newline and no findings give an empty string, which is what the
    // baseline test compares with.
    for (const TFinding& f : findings) out += std::string(SeverityName(f.Severity)) + " " + f.Code + " " + f.Path + ": " + f.Message + "\n";
    return out;
}

// The replacement is a std::string while the other texts are literals, because one row builds its
// text at run time and the row has to own it.
struct TRule {
    TValidationProfile profile;
    const char* from;
    std::string to;
    TFindingSeverity severity;
    const char* code;
    const char* path;
};

TEST(PodcastProfiles, CleanShowPassesEachSource)
{
    // Comparing the described text with "" instead of testing for emptiness makes a failure print
    // the unexpected findings.
    for (const TValidationProfile profile : {vpApple, vpPSP1, vpPodcasting2, vpPodcast})
        EXPECT_EQ(Describe(Validated(CleanShow(), profile)), "") << ValidationProfileNames[profile];
}

TEST(PodcastProfiles, EachRuleGivesItsOneFinding)
{
    using namespace FindingCode;
    // An empty replacement deletes the match. Patterns that run on into <itunes:type> tie the
    // match to the channel's itunes:explicit, and their newline must match the fixture's line
    // ending. The 4001 x's exceed 4000 characters whatever text stands around them. Three rows
    // edit the same podcast:guid: text that is no UUID is an Error, a UUID whose third group
    // starts with 4 instead of 5 is a Warning, and a well-formed version 5 UUID made from another
    // URL is an Info.
    const TRule rules[] = {
        // Apple Podcasts: what it refuses, then what it recommends.
        {vpApple, "<itunes:image href=\"https://tidewater.example/art/cover-3000.jpg\"/>", "", Error, MissingPodcastElement,
         "rss/channel/itunes:image"},
        {vpApple, "<itunes:explicit>false</itunes:explicit>\n<itunes:type>", "<itunes:type>", Error, MissingPodcastElement,
         "rss/channel/itunes:explicit"},
        {vpApple, "<itunes:explicit>false</itunes:explicit>\n<itunes:type>", "<itunes:explicit>no</itunes:explicit>\n<itunes:type>", Error,
         InvalidPodcastValue, "rss/channel/itunes:explicit"},
        {vpApple, "text=\"History\"", "text=\"history\"", Error, InvalidItunesCategory, "rss/channel/itunes:category[2]"},
        {vpApple, "text=\"Documentary\"", "text=\"Documentaries\"", Error, InvalidItunesCategory,
         "rss/channel/itunes:category[1]/itunes:category"},
        {vpApple, "http://www.itunes.com/dtds/podcast-1.0.dtd", "http://www.itunes.com/DTDs/PodCast-1.0.dtd", Error, NamespaceVariant,
         "rss/channel/itunes:author"},
        {vpApple, "type=\"audio/mpeg\"", "type=\"audio/flac\"", Error, UnsupportedEnclosureType, "rss/channel/item[1]/enclosure/@type"},
        {vpApple, "length=\"38201733\"", "length=\"0\"", Error, InvalidPodcastValue, "rss/channel/item[1]/enclosure/@length"},
        {vpApple, "audio/ep11.mp3", "audio/ep12.mp3", Error, DuplicateEnclosureURL, "rss/channel/item[2]/enclosure/@url"},
        {vpApple, "audio/ep12.mp3", "audio/épisode-12.mp3", Error, NonASCIIURL, "rss/channel/item[1]/enclosure/@url"},
        {vpApple, "<guid isPermaLink=\"false\">tidewater-ep-12</guid>", "", Error, MissingGuid, "rss/channel/item[1]"},
        {vpApple, "<itunes:author>Tidewater Audio</itunes:author>", "", Warning, MissingPodcastElement, "rss/channel/itunes:author"},
        // PSP-1: required, recommended, situational.
        {vpPSP1, "<atom:link href=\"https://feeds.tidewater.example/show.xml\" rel=\"self\" type=\"application/rss+xml\"/>", "", Error,
         MissingAtomSelfLink, "rss/channel"},
        {vpPSP1, "told by the people themselves.", std::string(4001, 'x'), Error, TooLong, "rss/channel/description"},
        {vpPSP1, "<enclosure url=\"https://cdn.tidewater.example/audio/ep11.mp3\" length=\"35517002\" type=\"audio/mpeg\"/>", "", Error,
         MissingEnclosure, "rss/channel/item[2]"},
        {vpPSP1, "<podcast:locked owner=\"marisol@tidewater.example\">yes</podcast:locked>", "", Warning, MissingPodcastElement,
         "rss/channel/podcast:locked"},
        {vpPSP1, "<itunes:duration>00:37:02</itunes:duration>", "", Warning, MissingPodcastElement, "rss/channel/item[2]/itunes:duration"},
        {vpPSP1, "<pubDate>Tue, 27 Feb 2024 09:00:00 GMT</pubDate>", "", Warning, MissingPodcastElement, "rss/channel/item[2]/pubDate"},
        {vpPSP1, "<itunes:type>episodic</itunes:type>", "<itunes:type>Episodic</itunes:type>", Info, InvalidPodcastValue,
         "rss/channel/itunes:type"},
        {vpPSP1, "<itunes:episode>11</itunes:episode>", "<itunes:episode>0</itunes:episode>", Info, InvalidPodcastValue,
         "rss/channel/item[2]/itunes:episode"},
        {vpPSP1, "<itunes:episodeType>full</itunes:episodeType>", "<itunes:episodeType>teaser</itunes:episodeType>", Info,
         InvalidPodcastValue, "rss/channel/item[1]/itunes:episodeType"},
        // The Podcasting 2.0 namespace.
        {vpPodcasting2, " type=\"text/vtt\"", "", Error, MissingAttribute, "rss/channel/item[1]/podcast:transcript/@type"},
        {vpPodcasting2, "https://tidewater.example/support", "http://tidewater.example/support", Warning, InsecureURL,
         "rss/channel/podcast:funding/@url"},
        {vpPodcasting2, "url=\"https://tidewater.example/chapters/ep12.json\"", "url=\"chapters/ep12.json\"", Error, InvalidURLAttribute,
         "rss/channel/item[1]/podcast:chapters/@url"},
        {vpPodcasting2, ">yes</podcast:locked>", ">true</podcast:locked>", Error, InvalidPodcastValue, "rss/channel/podcast:locked"},
        {vpPodcasting2, ">Marisol Vega</podcast:person>", "></podcast:person>", Error, NotBlank, "rss/channel/item[1]/podcast:person"},
        {vpPodcasting2, "<podcast:guid>b432ce60-9292-5605-a9ba-77e04f6f7d4d", "<podcast:guid>tidewater-tales", Error, InvalidPodcastGuid,
         "rss/channel/podcast:guid"},
        {vpPodcasting2, "<podcast:guid>b432ce60-9292-5605-a9ba-77e04f6f7d4d", "<podcast:guid>b432ce60-9292-4605-a9ba-77e04f6f7d4d", Warning,
         InvalidPodcastGuid, "rss/channel/podcast:guid"},
        {vpPodcasting2, "<podcast:guid>b432ce60-9292-5605-a9ba-77e04f6f7d4d", "<podcast:guid>917393e3-1b1e-5cef-ace4-edaa54e1f810", Info,
         PodcastGuidNotFromURL, "rss/channel/podcast:guid"},
        {vpPodcasting2, "<podcast:funding", "<podcast:medium>radio</podcast:medium>\n<podcast:funding", Error, InvalidPodcastValue,
         "rss/channel/podcast:medium"},
        // The union: one finding per fault, at the highest severity a source gives it.
        {vpPodcast, "<podcast:guid>b432ce60-9292-5605-a9ba-77e04f6f7d4d</podcast:guid>", "", Warning, MissingPodcastElement,
         "rss/channel/podcast:guid"},
        {vpPodcast, "<itunes:explicit>false</itunes:explicit>\n<itunes:type>", "<itunes:explicit>yes</itunes:explicit>\n<itunes:type>", Error,
         InvalidPodcastValue, "rss/channel/itunes:explicit"},
    };
    for (const TRule& rule : rules) {
        // The rows share the assertions below, so the trace tells which row a failure belongs to.
        SCOPED_TRACE(std::string(ValidationProfileNames[rule.profile]) + ": " + rule.code + " " + rule.path);
        const TFindings findings = Validated(Faulty(rule.from, rule.to), rule.profile);
        // This has to be fatal because findings[0] is read next. It also ends the test, so rows
        // after one with a wrong count are not run.
        ASSERT_EQ(findings.size(), 1u) << Describe(findings);
        EXPECT_EQ(findings[0].Severity, rule.severity) << Describe(findings);
        EXPECT_EQ(findings[0].Code, rule.code);
        EXPECT_EQ(findings[0].Path, rule.path);
    }
}

} // namespace

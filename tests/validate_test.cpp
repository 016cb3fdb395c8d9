// Validate(): each check gives exactly its finding on a model that is clean
// but for the fault, built in code or loaded.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <corvane/component/Corvane.h>
#include <corvane/model/Extension.h>
#include <corvane/model/ExtensionNamespaces.h>
#include <corvane/model/FindingCodes.h>

using namespace corvane;

namespace {

// A feed that every profile passes.
void BuildClean(TCorvane& feed)
{
    // The accessors return references into the feed, so each setter below edits the model directly
    // and nothing has to be stored back.
    TRSSChannel& channel = feed.Channel();
    channel.Required().SetTitle("Show");
    channel.Required().SetLink("https://example.com/");
    channel.Required().SetDesc("A show");
    TRSSChannelOpt& opt = channel.Optional();
    // Both the address and the real name in parentheses are needed: the MissingRealName row cuts
    // this down to the bare address and expects a warning for it.
    opt.SetManagingEditor("editor@example.com (Ed Itor)");
    opt.PubDate().SetTimeZone("GMT");
    opt.PubDate().SetDateTime(37718.5);
    TExtensionElements& ext = channel.Extensions();
    // This link has to stay the first extension of the channel. The MissingAtomSelfLink row
    // reaches it as Items(0) and turns its rel into "related", so an element added ahead of it
    // would make that row edit the wrong one.
    TExtensionElement& self = ext.Add(std::string(Namespaces::Atom), "link", "atom");
    self.SetAttribute("rel", "self");
    self.SetAttribute("href", "https://example.com/feed.xml");
    ext.Add(std::string(Namespaces::ITunes), "image", "itunes").SetAttribute("href", "https://example.com/a.png");
    ext.Add(std::string(Namespaces::ITunes), "category", "itunes").SetAttribute("text", "News");
    // The MissingPodcastElement row removes this one and leaves the items' own explicit elements
    // in place, which shows that the channel needs its own.
    ext.Add(std::string(Namespaces::ITunes), "explicit", "itunes").SetText("false");
    ext.Add(std::string(Namespaces::ITunes), "author", "itunes").SetText("Ed Itor");
    // The guid the feed's own URL gives, and the lock PSP-1 recommends.
    ext.Add(std::string(Namespaces::Podcast), "guid", "podcast").SetText("d84ced82-1926-54c0-88c2-bb01dd35d7e3");
    ext.Add(std::string(Namespaces::Podcast), "locked", "podcast").SetText("yes");
    for (int i = 1; i <= 2; ++i) {
        TRSSItem& item = feed.Items().Add();
        item.SetTitle("Episode " + std::to_string(i));
        item.SetLink("https://example.com/" + std::to_string(i));
        item.SetDescription("<p>Hello</p>");
        // The GUID and the enclosure count only while their include flag is set. The MissingGuid
        // and MissingEnclosure rows clear just the flag and leave the values behind it alone.
        item.GUID().SetInclude(true);
        // As a permalink the guid has to be a web address; the InvalidHttpGUID row keeps this flag
        // and sets the text to "tag-2".
        item.GUID().SetIsPermaLink(true);
        item.GUID().SetGUID("https://example.com/" + std::to_string(i));
        item.Enclosure().SetInclude(true);
        item.Enclosure().SetURL("https://example.com/" + std::to_string(i) + ".mp3");
        item.Enclosure().SetLength(1000);
        item.Enclosure().SetEnclosureType("audio/mpeg");
        item.PubDate().SetTimeZone("GMT");
        item.PubDate().SetDateTime(37718.5 + i);
        TExtensionElements& episode = item.Extensions();
        episode.Add(std::string(Namespaces::ITunes), "duration", "itunes").SetText("12:00");
        episode.Add(std::string(Namespaces::ITunes), "image", "itunes").SetAttribute("href", "https://example.com/a.png");
        episode.Add(std::string(Namespaces::ITunes), "explicit", "itunes").SetText("false");
    }
}

// Gives one line per finding and an empty string for none, so a comparison with "" both checks for
// a clean result and prints the unexpected findings when it fails.
std::string Describe(const TFindings& findings)
{
    std::string out;
    for (const TFinding& f : findings)
        out += std::string(SeverityName(f.Severity)) + " " + f.Code + " " + f.Path + ": " + f.Message + "\n";
    return out;
}

// One row of the fault table: what to break in a clean feed, the profile to validate with, and the
// code, severity and path of the single finding expected.
struct TCase {
    const char* code;
    TValidationProfile profile;
    TFindingSeverity severity;
    const char* path;
    // Changes the feed in place; it runs after BuildClean and before Validate.
    std::function<void(TCorvane&)> fault;
};

const auto Error = TFindingSeverity::Error;
const auto Warning = TFindingSeverity::Warning;
const auto Info = TFindingSeverity::Info;

// The model counts items from 0 and finding paths count from 1, so Items(1) here is item[2] in the
// expected paths.
TRSSItem& Second(TCorvane& feed) { return feed.Items().Items(1); }

// Only the port and the protocol vary. The other fields are filled in so that a bad port such as
// 70000, or the protocol "pigeon", is the one thing to report.
void IncludeCloud(TCorvane& feed, int port, const char* protocol)
{
    TRSSCloud& cloud = feed.Channel().Optional().Cloud();
    cloud.SetInclude(true);
    cloud.SetDomain("rpc.example.com");
    cloud.SetPort(port);
    cloud.SetPath("/RPC2");
    cloud.SetRegisterProcedure("notify");
    cloud.SetProtocol(protocol);
}

void IncludeImage(TCorvane& feed, const char* url, const char* title, const char* link)
{
    TRSSImage& image = feed.Channel().Optional().Image();
    image.SetInclude(true);
    image.Required().SetURL(url);
    image.Required().SetTitle(title);
    image.Required().SetLink(link);
}

} // namespace

// The fault table below rests on this: if the base feed had a finding of its own under a profile,
// the rows using that profile would count two instead of one.
TEST(Validate, CleanFeedPassesEveryProfile)
{
    TCorvane feed;
    BuildClean(feed);
    for (const TValidationProfile profile : {vpCore, vpBestPractice, vpPodcast, vpApple, vpPSP1, vpPodcasting2})
        EXPECT_EQ(Describe(feed.Validate(profile)), "") << ValidationProfileNames[profile];
}

TEST(Validate, EachCheckGivesItsOneFinding)
{
    const TCase cases[] = {
        {FindingCode::MissingTitle, vpCore, Error, "rss/channel/title", [](TCorvane& f) { f.Channel().Required().SetTitle(" "); }},
        {FindingCode::MissingLink, vpCore, Error, "rss/channel/link", [](TCorvane& f) { f.Channel().Required().SetLink(""); }},
        {FindingCode::MissingDescription, vpCore, Error, "rss/channel/description", [](TCorvane& f) { f.Channel().Required().SetDesc(""); }},
        {FindingCode::ItemMustContainTitleOrDescription, vpCore, Error, "rss/channel/item[2]",
         [](TCorvane& f) {
             // Both have to go, since an item with either one is accepted. The loaded feed further
             // down has an item with only a title, and it draws no finding.
             Second(f).SetTitle("");
             Second(f).SetDescription("");
         }},
        {FindingCode::MissingElement, vpCore, Error, "rss/channel/image/url",
         [](TCorvane& f) { IncludeImage(f, "", "Show", "https://example.com/"); }},
        {FindingCode::MissingAttribute, vpCore, Error, "rss/channel/item[2]/enclosure/@type",
         [](TCorvane& f) { Second(f).Enclosure().SetEnclosureType(""); }},
        {FindingCode::InvalidLink, vpCore, Error, "rss/channel/item[2]/link", [](TCorvane& f) { Second(f).SetLink("/2"); }},
        {FindingCode::InvalidURLAttribute, vpCore, Error, "rss/channel/item[2]/enclosure/@url",
         [](TCorvane& f) { Second(f).Enclosure().SetURL("2.mp3"); }},
        {FindingCode::InvalidHttpGUID, vpCore, Error, "rss/channel/item[2]/guid", [](TCorvane& f) { Second(f).GUID().SetGUID("tag-2"); }},
        {FindingCode::DuplicateGuid, vpCore, Error, "rss/channel/item[2]/guid",
         [](TCorvane& f) { Second(f).GUID().SetGUID("https://example.com/1"); }},
        {FindingCode::InvalidRFC2822Date, vpCore, Error, "rss/channel/pubDate",
         [](TCorvane& f) { f.Channel().Optional().PubDate().SetTimeZone("CEST"); }},
        {FindingCode::InvalidNonNegativeInteger, vpCore, Error, "rss/channel/item[2]/enclosure/@length",
         [](TCorvane& f) { Second(f).Enclosure().SetLength(-1); }},
        {FindingCode::InvalidInteger, vpCore, Error, "rss/channel/cloud/@port",
         [](TCorvane& f) { IncludeCloud(f, 70000, "xml-rpc"); }},
        {FindingCode::InvalidCloud, vpCore, Error, "rss/channel/cloud/@protocol",
         [](TCorvane& f) { IncludeCloud(f, 80, "pigeon"); }},
        {FindingCode::InvalidLanguage, vpCore, Error, "rss/channel/language",
         [](TCorvane& f) {
             // The language takes two calls: langX in the enumerated setting, and the actual text
             // through SetXLang.
             f.Channel().Optional().SetLanguage(langX);
             f.Channel().Optional().SetXLang("english");
         }},
        {FindingCode::InvalidContact, vpCore, Error, "rss/channel/item[2]/author", [](TCorvane& f) { Second(f).SetAuthor("Jane Doe"); }},
        {FindingCode::ContainsHTML, vpCore, Warning, "rss/channel/item[2]/title", [](TCorvane& f) { Second(f).SetTitle("<b>Two</b>"); }},
        {FindingCode::SecurityRisk, vpCore, Warning, "rss/channel/item[2]/description",
         [](TCorvane& f) { Second(f).SetDescription("<p>Hi</p><SCRIPT>alert(1)</SCRIPT>"); }},
        {FindingCode::SecurityRiskAttr, vpCore, Warning, "rss/channel/item[2]/description",
         [](TCorvane& f) { Second(f).SetDescription("<img src=\"a.png\" onerror=\"alert(1)\">"); }},
        {FindingCode::UndefinedElement, vpCore, Error, "rss/channel/item[2]/summary",
         [](TCorvane& f) { Second(f).Extensions().Add("", "summary").SetText("S"); }},
        {FindingCode::MissingGuid, vpBestPractice, Warning, "rss/channel/item[2]", [](TCorvane& f) { Second(f).GUID().SetInclude(false); }},
        {FindingCode::MissingRealName, vpBestPractice, Warning, "rss/channel/managingEditor",
         [](TCorvane& f) { f.Channel().Optional().SetManagingEditor("editor@example.com"); }},
        {FindingCode::ImageLinkDoesntMatch, vpBestPractice, Warning, "rss/channel/image/link",
         [](TCorvane& f) { IncludeImage(f, "https://example.com/a.png", "Show", "https://example.com/other"); }},
        {FindingCode::ImageTitleDoesntMatch, vpBestPractice, Warning, "rss/channel/image/title",
         [](TCorvane& f) { IncludeImage(f, "https://example.com/a.png", "Logo", "https://example.com/"); }},
        {FindingCode::MissingAtomSelfLink, vpBestPractice, Info, "rss/channel",
         [](TCorvane& f) { f.Channel().Extensions().Items(0).SetAttribute("rel", "related"); }},
        {FindingCode::MissingPodcastElement, vpPodcast, Error, "rss/channel/itunes:explicit",
         [](TCorvane& f) { f.Channel().Extensions().RemoveAll(Namespaces::ITunes, "explicit"); }},
        {FindingCode::MissingEnclosure, vpPodcast, Error, "rss/channel/item[2]", [](TCorvane& f) { Second(f).Enclosure().SetInclude(false); }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.code);
        // A new feed for each row, so that faults do not add up from one row to the next.
        TCorvane feed;
        BuildClean(feed);
        c.fault(feed);
        const TFindings findings = feed.Validate(c.profile);
        // This has to be an ASSERT: the lines after it index findings[0], which does not exist in
        // an empty list. A failure ends the test, so later rows are not tried.
        ASSERT_EQ(findings.size(), 1u) << Describe(findings);
        EXPECT_EQ(findings[0].Code, c.code);
        EXPECT_EQ(findings[0].Severity, c.severity);
        EXPECT_EQ(findings[0].Path, c.path);
        EXPECT_FALSE(FindingExplanation(c.code).empty());
    }
}

// After a lenient load a finding about the model names the line its element came from.
TEST(Validate, FindingsOfALoadedFeedCarryTheirLines)
{
    TCorvane feed;
    feed.SetReadMode(rmLenient);
    // The plain summary element is no part of the item's model and is held as an extension; it has
    // to be kept for Validate to report it as undefined.
    feed.SetKeepExtensions(true);
    feed.LoadFromString("<rss version=\"2.0\"><channel>\n<title>T</title><link>https://e.com/</link><description>D</description>\n"
                        "<item><title>A</title></item>\n"
                        "<item>\n<title>B</title><link>b.html</link><summary>x</summary></item>\n"
                        "</channel></rss>");
    // Loading itself reports nothing here; what the model lacks shows up only in the list that
    // Validate returns.
    EXPECT_EQ(Describe(feed.Findings()), "");
    const TFindings findings = feed.Validate();
    ASSERT_EQ(findings.size(), 2u) << Describe(findings);
    EXPECT_EQ(findings[0].Code, FindingCode::InvalidLink);
    EXPECT_EQ(findings[0].Line, 4);
    EXPECT_EQ(findings[1].Code, FindingCode::UndefinedElement);
    EXPECT_EQ(findings[1].Line, 5);
}

TEST(Validate, EveryCodeIsExplained)
{
    for (const std::string_view code : FindingCodes()) EXPECT_FALSE(FindingExplanation(code).empty()) << code;
    // An unknown code gives an empty text instead of an exception, which is why the checks for a
    // non-empty explanation mean something.
    EXPECT_TRUE(FindingExplanation("NoSuchCode").empty());
}

// A load may read the records of one checking pass where nothing needs the
// tree afterwards, or the tree. Both ways must give the same result to the
// byte: the same failure (class, message, path, line) or the same save,
// the same findings, format and version, and the same validation.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <corvane/component/LoadRoute.h>
#include <corvane/corvane.h>

#include "support/TestSupport.h"

namespace corvane::test {
namespace {

// How one load is set up.
struct TLoadSetup {
    // The order of the first two fields matters: ModesAndExtensions fills them by position and
    // leaves the rest at their defaults.
    TReadMode Mode = rmStrict;
    bool KeepExtensions = false;
    TXMLDocOptions Options = DefaultXMLDocOptions;
    bool PreserveWhiteSpace = false;
};

// Writes out message, path, line and column as well as the code, so two lists are equal as text
// only if their findings agree in content and in order. The severity goes in as a number.
std::string Describe(const TFindings& findings)
{
    std::string out;
    for (const TFinding& f : findings)
        out += std::to_string(static_cast<int>(f.Severity)) + " " + f.Code + " | " + f.Message + " | " + f.Path + " | " +
               std::to_string(f.Line) + ":" + std::to_string(f.Column) + "\n";
    return out;
}

// Everything a caller can see of a load and of what it read.
std::string Outcome(TCorvane& feed, const TLoadSetup& setup, const auto& load)
{
    // The settings come before the load because they steer it. All formats are accepted, so that
    // Atom and RDF documents are not turned away for their format alone.
    feed.SetAcceptedFormats(afAll);
    feed.SetReadMode(setup.Mode);
    feed.SetKeepExtensions(setup.KeepExtensions);
    feed.XMLFileOptions().SetOptions(setup.Options);
    if (setup.PreserveWhiteSpace) feed.XMLFileOptions().SetParseOptions(TParseOptions{poPreserveWhiteSpace});
    std::string out;
    // A failing load is a result to compare, not the end of the test, so the exception is turned
    // into text. Findings, validation and save follow even then, and so show what a failed load
    // left in the feed.
    try {
        load(feed);
        out = "loaded\n";
    } catch (const Exception& e) {
        out = std::string(e.ClassName()) + ": " + e.Message() + " at " + e.Path() + " line " + std::to_string(e.Line()) + "\n";
    }
    out += "findings:\n" + Describe(feed.Findings());
    out += "format " + std::to_string(static_cast<int>(feed.SourceFormat())) + " " + feed.SourceVersion() + "\n";
    out += "validation:\n" + Describe(feed.Validate(vpBestPractice));
    // The save has its own try, so a model that cannot be saved still yields an outcome, with the
    // reason in it. The saved text is what shows the content read: a value that the two ways read
    // differently can turn up here even when neither reports a finding.
    try {
        out += "saved:\n" + feed.SaveToString();
    } catch (const Exception& e) {
        out += std::string("save failed: ") + e.ClassName() + ": " + e.Message();
    }
    return out;
}

// The outcome through the records and through the tree.
void ExpectSameWays(const TLoadSetup& setup, const auto& load, const std::string& what)
{
    // Two feeds, so that nothing one load leaves behind can reach the other.
    TCorvane byRecords, byTree;
    std::string records, tree;
    {
        // The route object has to be named, so that it lives until Outcome has returned; a
        // temporary would be gone at the end of its own statement. The braces end it before the
        // one for the tree is made, so the two never exist together.
        const detail::TLoadRoute route(detail::TLoadWay::Records);
        records = Outcome(byRecords, setup, load);
    }
    {
        const detail::TLoadRoute route(detail::TLoadWay::Tree);
        tree = Outcome(byTree, setup, load);
    }
    // Expecting, not asserting, lets the remaining setups run after a difference. The message
    // names the setup, because one document goes through several of them.
    EXPECT_EQ(records, tree) << what << " (mode " << setup.Mode << ", extensions " << setup.KeepExtensions << ", options "
                             << setup.Options.Mask() << ", whitespace " << setup.PreserveWhiteSpace << ")";
}

std::vector<TLoadSetup> ModesAndExtensions()
{
    std::vector<TLoadSetup> setups;
    for (TReadMode mode : {rmStrict, rmLenient})
        for (bool keep : {false, true}) setups.push_back({mode, keep});
    return setups;
}

// Every setup above, also without the lookups that create what they miss,
// and keeping whitespace.
std::vector<TLoadSetup> EverySetup()
{
    // Twelve setups in the end: the four plain ones, and for each of them one with no document
    // options and one that keeps whitespace. The two changes are never combined.
    std::vector<TLoadSetup> setups = ModesAndExtensions();
    for (const TLoadSetup& base : ModesAndExtensions()) {
        TLoadSetup bare = base;
        bare.Options = TXMLDocOptions{};
        setups.push_back(bare);
        TLoadSetup spaced = base;
        spaced.PreserveWhiteSpace = true;
        setups.push_back(spaced);
    }
    return setups;
}

// Each setup costs two loads, one for each way, so a document under the twelve of EverySetup is
// loaded 24 times. The lambda refers to the bytes without copying them, which holds because the
// loads are over when this returns.
void ExpectSameWaysForBytes(const std::string& bytes, const std::string& what, const std::vector<TLoadSetup>& setups)
{
    for (const TLoadSetup& setup : setups) ExpectSameWays(
        setup, [&](TCorvane& feed) { feed.LoadFromString(bytes); }, what);
}

TEST(LoadRoutes, EveryFixtureAndKeptReproducerLoadsAlikeBothWays)
{
    const std::filesystem::path fixtures(CORVANE_FIXTURES);
    // Two levels up from the fixtures folder and down again: /src/tests/fixtures leads to
    // /src/fuzz/regressions. The fixtures path must not end in a slash, as the first parent_path
    // would then remove only that.
    const std::filesystem::path regressions = fixtures.parent_path().parent_path() / "fuzz" / "regressions";
    int files = 0;
    for (const std::filesystem::path& root : {fixtures, regressions})
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
            // Directories are passed over, but there is no filter by extension. Files that are no
            // feeds, such as the .findings lists, are loaded too and must give the same outcome
            // both ways.
            if (!entry.is_regular_file()) continue;
            const std::string path = entry.path().string();
            ++files;
            ExpectSameWaysForBytes(ReadFile(path), path, ModesAndExtensions());
            // Loading from the path is checked apart from loading the same bytes as a string. With
            // four setups, two sources and two ways, each file is loaded 16 times.
            for (const TLoadSetup& setup : ModesAndExtensions())
                ExpectSameWays(
                    setup, [&](TCorvane& feed) { feed.LoadFromFile(path); }, path + " as a file");
        }
    // Folders with next to nothing in them would otherwise let the test pass without checking
    // much.
    EXPECT_GT(files, 100);
}

// Builds items whose oddities recur at different intervals: every second has the permalink value
// "maybe", every third a date in the ISO form, every fourth a length of -1. Item 1 has none of
// these and item 12 has all three, after which the pattern repeats. The extra text goes in at the
// end of each item.
std::string Items(int count, const std::string& extra)
{
    std::string items;
    for (int i = 1; i <= count; ++i) {
        const std::string n = std::to_string(i);
        items += "<item><title>Item " + n + " &amp; more</title><link>https://example.com/" + n + "</link>"
                                                                                                  "<description><![CDATA[<p>Body " +
                 n + "</p>]]> and text</description>"
                     "<guid isPermaLink=\"" +
                 (i % 2 ? "true" : "maybe") + "\">id-" + n + "</guid>"
                                                             "<pubDate>" +
                 (i % 3 ? "Mon, 04 Jan 2027 10:00:00 GMT" : "2027-01-04T10:00:00Z") + "</pubDate>"
                                                                                      "<category domain=\"d\">c" +
                 n + "</category><category>x</category>"
                     "<enclosure url=\"https://example.com/" +
                 n + ".mp3\" length=\"" + (i % 4 ? n : "-1") + "\" type=\"audio/mpeg\"/>" +
                 extra + "</item>\n";
    }
    return items;
}

// Feeds of every format the component reads, with the shapes that take
// the readers' less usual paths: extensions and their declarations, faults
// a lenient read reports, elements a strict read must not find.
std::vector<std::pair<std::string, std::string>> GeneratedFeeds()
{
    const std::string ns = "xmlns:itunes=\"http://www.itunes.com/dtds/podcast-1.0.dtd\" xmlns:content=\"http://purl.org/rss/1.0/modules/content/\" "
                           "xmlns:media=\"http://search.yahoo.com/mrss/\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\"";
    // Goes into each item of the first feed. Its last element is a title in a namespace of its
    // own, so a reader that looked at local names alone would find a second title in the item. The
    // element before it declares its prefix on itself and mixes text with a child, and the two
    // media elements have a blank between them.
    const std::string ext = "<itunes:duration>12:00</itunes:duration><content:encoded><![CDATA[<b>x</b>]]></content:encoded>"
                            "<media:group><media:content url=\"https://example.com/a\" medium=\"audio\"/> <media:thumbnail url=\"t\"/></media:group>"
                            "<dc:creator>A</dc:creator><x:own xmlns:x=\"urn:x\" x:a=\"1\">t<x:in>u</x:in> v</x:own><title xmlns=\"urn:t\">ns title</title>";
    // Holds unusual values on purpose of the comparison: a ttl and a port of 0, hour 1 given
    // twice, hour 25, and an image width of 200, which the lenient tests list as a fault.
    const std::string channel = "<title>T</title><link>https://example.com/</link><description>D &lt;b&gt;</description>"
                                "<language>en-us</language><ttl>0</ttl><pubDate>Tue, 04 Jan 2027 10:00:00 GMT</pubDate>"
                                "<cloud domain=\"c\" port=\"0\" path=\"/p\" registerProcedure=\"r\" protocol=\"soap\"/>"
                                "<image><url>u</url><title>T</title><link>l</link><width>200</width></image>"
                                "<textInput><title>t</title><description>d</description><name>n</name><link>l</link></textInput>"
                                "<skipHours><hour>1</hour><hour>1</hour><hour>25</hour></skipHours><skipDays><day>Monday</day></skipDays>"
                                "<category>c</category><generator>g</generator><docs>https://example.com/docs</docs>";
    // Each pair is a label for failure messages and a document. The feed of 300 items must stay
    // first, since the test of saved feeds takes its source from index 0, and it must load in the
    // lenient mode. The last document is not well-formed, so what is compared there is above all
    // the failure.
    std::vector<std::pair<std::string, std::string>> feeds = {
        {"rss", "<?xml version=\"1.0\"?>\n<?xml-stylesheet href=\"s.xsl\" type=\"text/xsl\"?>\n<rss version=\"2.0\" " + ns +
                    ">\n<channel>" + channel + "<itunes:author>A</itunes:author>\n" + Items(300, ext) + "</channel></rss>\n"},
        {"rss, faults", "<rss version=\"2.0\"><channel><title>T</title><title>again</title><Link>l</Link><author>x</author>"
                        "<item><Title>t</Title><guid>g</guid><guid>h</guid><description>a <b>bold</b> one</description><foo/></item>"
                        "<item/><item><source>s</source><enclosure url=\"u\"/><pubDate>Sun, 31 Feb 2027 10:00:00 CEST</pubDate></item>"
                        "</channel><item><title>misplaced</title></item></rss>"},
        {"rss, no channel", "<rss version=\"2.0\"><item><title>t</title></item></rss>"},
        {"rss, no version", "<rss><channel><title>T</title><link>l</link><description>d</description><ttl>x</ttl></channel></rss>"},
        {"rss, channel as root", "<channel><title>T</title><link>l</link><description>d</description><item><title>i</title></item></channel>"},
        {"rss, userland", "<rss version=\"2.0\" xmlns=\"http://backend.userland.com/rss2\"><channel><title>T</title><link>l</link>"
                          "<description>d</description><item><title>i</title></item></channel></rss>"},
        {"rss, repairs", "\n\n<?xml version=\"1.0\"?><rss version=\"2.0\"><channel><title>A & B &eacute; &nbsp;</title><link>l</link>"
                         "<description>d\x01</description><item><title>i</title><p:x>u</p:x></item></channel></rss>"},
        {"rss, cloud without attributes", "<rss version=\"2.0\"><channel><title>T</title><link>l</link><description>d</description>"
                                          "<cloud domain=\"c\"/></channel></rss>"},
        {"rss 1.0", "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\" xmlns=\"http://purl.org/rss/1.0/\" " + ns +
                        "><channel rdf:about=\"c\"><title>T</title><link>l</link><description>d</description><dc:date>2027-01-04T10:00:00+01:00</dc:date>"
                        "<dc:language>en-US</dc:language><dc:rights>r</dc:rights><dc:creator>c</dc:creator><items/></channel>"
                        "<image rdf:about=\"i\"><title>T</title><url>u</url><link>l</link></image>"
                        "<textinput rdf:about=\"t\"><title>t</title><description>d</description><name>n</name><link>l</link></textinput>"
                        "<item rdf:about=\"https://example.com/1\"><title>1</title><link>l</link><dc:date>bad</dc:date><x:y xmlns:x=\"urn:x\"/></item>"
                        "<item><title>2</title></item></rdf:RDF>"},
        {"rss 0.90", "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\" xmlns=\"http://my.netscape.com/rdf/simple/0.9/\">"
                     "<channel><title>T</title><link>l</link></channel><item><title>1</title><link>l</link></item></rdf:RDF>"},
        {"atom 1.0", "<feed xmlns=\"http://www.w3.org/2005/Atom\" xml:base=\"https://example.com/\" " + ns +
                         "><id>urn:f</id><title type=\"html\">T &amp;lt;</title><updated>2027-01-04T10:00:00Z</updated>"
                         "<link href=\"/\"/><link rel=\"self\" href=\"feed.xml\"/><subtitle type=\"bogus\">s</subtitle><rights>r</rights>"
                         "<generator uri=\"u\">g</generator><logo>logo.png</logo><icon>i.png</icon>"
                         "<author><name>N</name><email>e@example.com</email></author><contributor><name>C</name></contributor>"
                         "<category term=\"t\" scheme=\"s\"/><category term=\"u\" label=\"l\"/><category/>"
                         "<entry xml:base=\"e/\"><id>not absolute</id><title>1</title><updated>2027-01-04T10:00:00Z</updated>"
                         "<published>Mon, 04 Jan 2027 10:00:00 GMT</published><link href=\"a\"/><link rel=\"enclosure\" href=\"x.mp3\" length=\"9\" type=\"audio/mpeg\"/>"
                         "<summary>s</summary><content type=\"xhtml\"><div xmlns=\"http://www.w3.org/1999/xhtml\"><b>a</b> <i>b</i></div></content>"
                         "<source><id>s</id><title>st</title><link rel=\"self\" href=\"s\"/><author><name>x</name></author></source>"
                         "<itunes:duration>1</itunes:duration></entry>"
                         "<entry><title>2</title><content>c</content><content src=\"x\"/></entry></feed>"},
        {"atom 0.3", "<feed version=\"0.3\" xmlns=\"http://purl.org/atom/ns#\"><title>T</title><modified>2027-01-04T10:00:00Z</modified>"
                     "<tagline mode=\"escaped\" type=\"text/html\">&lt;b&gt;t</tagline><entry><id>i</id><title mode=\"xml\" type=\"application/xhtml+xml\">"
                     "<b>x</b></title><issued>2027-01-04T10:00:00Z</issued></entry></feed>"},
        {"rss, blank texts", "<rss version=\"2.0\"><channel>\n  <title>T</title><link>l</link><description> </description><copyright>\n</copyright>"
                             "<item>\n <title>  </title>\n<x:e xmlns:x=\"urn:x\">  </x:e> <x:f xmlns:x=\"urn:x\"> <x:g/> </x:f></item></channel></rss>"},
        {"opml", "<opml version=\"2.0\"><body/></opml>"},
        {"not well-formed", "<rss version=\"2.0\"><channel><title>T</title></channel>"},
    };
    return feeds;
}

TEST(LoadRoutes, GeneratedFeedsOfEveryFormatLoadAlikeBothWays)
{
    for (const auto& [name, bytes] : GeneratedFeeds()) ExpectSameWaysForBytes(bytes, name, EverySetup());
}

// A model saved in each format the component writes, read back both ways.
TEST(LoadRoutes, SavesOfEveryFormatLoadAlikeBothWays)
{
    TCorvane source;
    // Without this the saves would lack the extensions, and reading them back would leave that
    // path untried.
    source.SetKeepExtensions(true);
    // The source feed holds faults such as the ISO date of every third item, on which a strict
    // load throws; nothing here would catch the exception, and the test would fail before its
    // first comparison.
    source.SetReadMode(rmLenient);
    source.LoadFromString(GeneratedFeeds()[0].second);
    for (TFeedFormat format : {ffRSS, ffAtom}) {
        // The same loaded model is written both times, so the two documents differ only through
        // the format.
        source.SetSaveFormat(format);
        ExpectSameWaysForBytes(source.SaveToString(), "saved as format " + std::to_string(static_cast<int>(format)), EverySetup());
    }
}

} // namespace
} // namespace corvane::test

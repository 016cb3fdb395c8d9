// A document read as records answers every question as the tree read from
// the same text does, and the records refuse whatever the tree refuses: over
// every fixture, every kept fuzz reproducer, generated feeds, and small
// documents that hold what a parse decodes or leaves out.
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <corvane/xml/XMLRecords.h>

#include "support/RecordsDiff.h"
#include "support/TestSupport.h"

using namespace corvane;
using recordsdiff::TOutcome;
using recordsdiff::TSettings;

namespace {

// All switches off, each one alone, then all on; pairs are not tried here. The all-off entry must
// stay first, because ExpectSame returns the outcome of the first entry and the expected outcomes
// in the tables are written for it.
const TSettings EverySettings[] = {
    {false, false, false}, {true, false, false}, {false, true, false}, {false, false, true}, {true, true, true}};

// Binary mode keeps CR LF pairs and stray bytes as they are on disk, which matters because line
// ends and encodings are part of what is compared. A file that cannot be opened reads as an empty
// text.
std::string Read(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Names the switches that are on, for failure messages; with all of them off the result is empty
// and the message shows the name alone.
std::string Describe(const TSettings& s)
{
    return std::string(s.KeepWhitespace ? " keepWhitespace" : "") + (s.TrackLines ? " trackLines" : "") + (s.Repair ? " repair" : "");
}

// Compares under every setting; the outcome under the first.
TOutcome ExpectSame(const std::string& text, const std::string& name)
{
    // The initial value is only a placeholder: the flag below makes the first pass overwrite it,
    // whatever that pass returns.
    TOutcome first = TOutcome::Same;
    bool any = false;
    for (const TSettings& settings : EverySettings) {
        const recordsdiff::TResult result = recordsdiff::Compare(text, settings);
        // Only Differs fails here. A text refused by both sides or declined by the records passes,
        // so a caller that expects a certain outcome has to check the returned value. The check is
        // not fatal, so one bad setting does not hide the others.
        EXPECT_NE(result.Outcome, TOutcome::Differs) << name << Describe(settings) << ": " << result.Detail;
        if (!any) first = result.Outcome;
        any = true;
    }
    return first;
}

} // namespace

TEST(Records, EveryFixtureAndReproducerReadsAsTheTreeReadsIt)
{
    const std::filesystem::path fixtures(CORVANE_FIXTURES);
    std::vector<std::filesystem::path> files;
    // The reproducers lie two levels above the fixtures, so moving either folder breaks this path.
    // A folder that does not exist makes the iterator throw, which fails the test.
    for (const auto& folder : {fixtures, fixtures / ".." / ".." / "fuzz" / "regressions"})
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
            if (entry.is_regular_file()) files.push_back(entry.path());
    // Guards against a wrong folder, where a loop over few or no files would pass without proving
    // much.
    ASSERT_GT(files.size(), 100u);
    int read = 0;
    for (const auto& file : files) {
        const std::string text = Read(file);
        const TOutcome outcome = ExpectSame(text, file.string());
        // Counts the files that both sides read alike with all switches off; refused and declined
        // files do not count.
        if (outcome == TOutcome::Same) ++read;
        // Only what the records leave to the tree on purpose goes there.
        if (outcome == TOutcome::RecordsDeclined) {
            // Among the files, a DOCTYPE is the one accepted reason to decline. A new fixture
            // declined for another reason, such as the upper-case XML instructions in the table of
            // the next test, would fail here.
            EXPECT_TRUE(text.find("<!DOCTYPE") != std::string::npos) << file << " was left to the tree";
        }
    }
    // Keeps the test from passing when nearly every file is refused or declined, since neither
    // outcome compares any content.
    EXPECT_GT(read, 100);
}

// Neighbouring cases mark where an outcome changes. A DOCTYPE with just an external identifier
// reads the same, while one with an internal subset is declined, or refused by both when the text
// uses its entity. The sequence ]]> is refused in text, yet passes when a bracket or the > is
// written as a reference. The reference x1F600 is accepted; x110000, one past the last Unicode
// code point, and the surrogate xD800 are refused.
TEST(Records, SmallDocumentsReadAsTheTreeReadsThem)
{
    // Each with what its outcome is under the first settings.
    const std::pair<TOutcome, const char*> cases[] = {
        // References, in text and in values.
        {TOutcome::Same, "<r>a &lt;b&gt; &amp; &quot;c&quot; &apos;d&apos; &#65;&#x42;&#xe9;&#x1F600;&#233;</r>"},
        {TOutcome::Same, "<r a='&lt;&amp;&#10;&#9;&#13;x' b=\"&quot;'\"/>"},
        // CDATA beside text, comments and instructions between texts.
        {TOutcome::Same, "<r>a<![CDATA[<b>]]>c<!-- x -->d<?pi data ?>e</r>"},
        {TOutcome::Same, "<r><![CDATA[]]><!----><?p?><?q ?></r>"},
        {TOutcome::Same, "<r>x<e/>y</r>"},
        {TOutcome::Same, "<r><!-- only --></r>"},
        // Line ends: CR LF, lone CR, in text, CDATA, comments, values and instructions.
        {TOutcome::Same, "<r>\r\na\rb\r\r\n</r>"},
        {TOutcome::Same, "<r><![CDATA[\r\nq\r]]><!--\r\nc\r--><?p a\r\nb?></r>"},
        {TOutcome::Same, "<r a='1\r\n2\t3\n4\r5  6'/>"},
        {TOutcome::Same, "<r>\r\n  <a>x</a>\r\n  <b/>\r\n\r\n</r>\r\n"},
        // Whitespace-only runs, kept or dropped, around every kind of node.
        {TOutcome::Same, "<r>  <a>  </a>  <b/> <c></c>\n<!-- c -->\n<![CDATA[ ]]>\n<?p?>\n</r>"},
        {TOutcome::Same, "<r><a><b><c/></b></a>\n</r>"},
        {TOutcome::Same, "<r>\n <a x='1' >\n  <b/>\n </a >\n <a>t</a>\n</r>"},
        {TOutcome::Same, "<r> &#32; </r>"},
        {TOutcome::Same, "<r><e>  </e><e> x </e></r>"},
        {TOutcome::Same, "<r>\t<i>1</i>\t<i>2</i>\t</r>"},
        // Namespaces, defaults and their undeclaring.
        {TOutcome::Same, "<r xmlns='urn:a' xmlns:p='urn:p'><p:x p:k='1' k='2'/><y xmlns=''><z/></y><p:q xmlns:p='urn:q'/></r>"},
        {TOutcome::Same, "<a:r xmlns:a='urn:a'><a:c/><c/><b:c xmlns:b='urn:a'/></a:r>"},
        {TOutcome::Same, "<r xml:lang='en'><t xml:space='preserve'> </t></r>"},
        // The document's own children.
        {TOutcome::Same, "<?xml version=\"1.0\" encoding='utf-8' standalone=\"yes\"?>\n<!-- before -->\n<?style a?>\n<r/>\n<!-- after -->\n<?pi?>\n"},
        {TOutcome::Same, "\xEF\xBB\xBF<?xml version='1.0'?><r/>"},
        {TOutcome::Same, "<?xml version='1.0' ?><r/>"},
        {TOutcome::Same, "<!DOCTYPE rss PUBLIC \"-//Netscape Communications//DTD RSS 0.91//EN\" \"http://my.netscape.com/publish/formats/rss-0.91.dtd\">\n<rss version='0.91'/>"},
        {TOutcome::Same, "<!DOCTYPE  r SYSTEM 'a>b' ><r/>"},
        // Repeated names, for steps and lookups by name.
        {TOutcome::Same, "<r><i>1</i><j/><i>2</i><k:i xmlns:k='urn:k'>3</k:i></r>"},
        {TOutcome::Same, "<r><a>1</a><a>2<b/></a></r>"},
        {TOutcome::Same, "<r a:b='1' xmlns:a='urn:a'><a:c xmlns:a='urn:c'/><a:c/></r >"},
        {TOutcome::Same, "<r>a]b]]c&#x5D;]&gt;</r>"},
        // What the tree refuses, and so must the records.
        {TOutcome::BothRefused, ""},
        {TOutcome::BothRefused, "   "},
        {TOutcome::BothRefused, "<r>"},
        {TOutcome::BothRefused, "<r></s>"},
        {TOutcome::BothRefused, "<r/><r/>"},
        {TOutcome::BothRefused, "text"},
        {TOutcome::BothRefused, "<r>&nope;</r>"},
        {TOutcome::BothRefused, "<r a='1' a='2'/>"},
        {TOutcome::BothRefused, "<p:r/>"},
        {TOutcome::BothRefused, "<r>]]></r>"},
        {TOutcome::BothRefused, "<r a='<'/>"},
        {TOutcome::BothRefused, "<!-- c --> "},
        {TOutcome::BothRefused, "<r><![CDATA[x</r>"},
        {TOutcome::BothRefused, "<r>\x01</r>"},
        {TOutcome::BothRefused, "<?xml version='1.0'?><?xml version='1.0'?><r/>"},
        {TOutcome::BothRefused, "<r><?xml x?></r>"},
        {TOutcome::BothRefused, "<r>&#0;</r>"},
        {TOutcome::BothRefused, "<r>&#x110000;</r>"},
        {TOutcome::BothRefused, "<r xmlns:p=''/>"},
        {TOutcome::BothRefused, "<r/>x"},
        {TOutcome::BothRefused, "<!DOCTYPE r [<!ENTITY e 'v'>]><r>&e;</r>"},
        {TOutcome::BothRefused, "<r><a:b xmlns:a='u'></a:b><a:c/></r>"},
        {TOutcome::BothRefused, "<r a='1'b='2'/>"},
        {TOutcome::BothRefused, "<r><!-- a -- b --></r>"},
        {TOutcome::BothRefused, "<r>&#xD800;</r>"},
        {TOutcome::BothRefused, "<r>&#;</r>"},
        {TOutcome::BothRefused, "<r>&amp</r>"},
        {TOutcome::BothRefused, "<?xml version='1.0'encoding='x'?><r/>"},
        {TOutcome::BothRefused, "<r/><!DOCTYPE r>"},
        {TOutcome::BothRefused, "<!DOCTYPE a><!DOCTYPE b><r/>"},
        {TOutcome::BothRefused, "<r><1a/></r>"},
        {TOutcome::BothRefused, "<r><a:x xmlns:a='u'/><a:y/></r>"},
        {TOutcome::BothRefused, "< r/>"},
        {TOutcome::BothRefused, "<r/ >"},
        {TOutcome::BothRefused, "<?1pi?><r/>"},
        {TOutcome::BothRefused, "<r>\xC3</r>"},
        {TOutcome::BothRefused, "<r a='&#1;'/>"},
        {TOutcome::BothRefused, "<r><a></a ></b></r>"},
        {TOutcome::BothRefused, "<r><ab></a></ab></r>"},
        {TOutcome::BothRefused, "<r x:='1'/>"},
        {TOutcome::BothRefused, "<?xml version=\"1.0\" 1nc:oding=\"utf/5\"?><r/>"},
        // Where the records leave the text to the tree.
        {TOutcome::RecordsDeclined, "<!DOCTYPE r [<!ELEMENT r ANY>]><r/>"},
        {TOutcome::RecordsDeclined, "<?XML version='1.0'?><r/>"},
        {TOutcome::RecordsDeclined, "<r/><?XML a='b'?>"},
        {TOutcome::RecordsDeclined, "<?xml version='1&amp;0'?><r/>"},
    };
    // The brackets make empty and blank texts visible in a message. Under the later settings a
    // case may end in another outcome, as long as it is not Differs.
    for (const auto& [outcome, text] : cases) EXPECT_EQ(ExpectSame(text, std::string("[") + text + "]"), outcome) << text;
}

TEST(Records, TextsALenientLoadMendsAreLeftToTheTree)
{
    // Only the whitespace before the declaration is dropped before the
    // pass; what else a lenient load mends, it mends in the tree's load.
    const std::pair<TOutcome, const char*> cases[] = {
        {TOutcome::Same, "  \r\n\n<?xml version='1.0'?>\n<rss><a>x</a></rss>"},
        {TOutcome::RecordsDeclined, "  \n<?xml version='1.0'?><rss><a>AT&T &nbsp; &copy;</a><b>\x01x</b></rss>"},
        {TOutcome::RecordsDeclined, "<rss><channel><title>caf\xE9</title></channel></rss>"},
        {TOutcome::RecordsDeclined, "<rss><itunes:author>x</itunes:author></rss>"},
    };
    for (const auto& [outcome, text] : cases) {
        // Calls Compare directly, since ExpectSame would return the outcome of the all-off
        // settings, under which nothing is mended. Blank lines before the declaration still give
        // Same here, but a bare ampersand, a lone E9 byte or an undeclared prefix sends the text
        // to the tree.
        const recordsdiff::TResult result = recordsdiff::Compare(text, TSettings{false, true, true});
        EXPECT_EQ(result.Outcome, outcome) << text << ": " << result.Detail;
    }
}

TEST(Records, GeneratedFeedsReadAsTheTreeReadsThem)
{
    // The fixed seed gives the same feeds on each run, so a failure can be repeated by its feed
    // number. Each statement below draws at most once, which keeps the order of draws defined; an
    // added draw changes everything generated after it.
    std::mt19937 random(20270104);
    const char* const texts[] = {"plain", "a &amp; b", "x<![CDATA[<p>y</p>]]>z", "  spaced  ", "line\r\nend", "&#x263A;&lt;",
                                 "a<!-- c -->b", ""};
    for (int feed = 0; feed < 12; ++feed) {
        // Odd feeds start with a declaration ended by CR LF, even ones directly with the root
        // element.
        std::string text = feed % 2 ? "<?xml version=\"1.0\"?>\r\n" : "";
        text += "<rss version=\"2.0\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><channel>\n<title>Feed</title>\n";
        // Gives 1 to 40 items.
        const int items = 1 + static_cast<int>(random() % 40);
        for (int i = 0; i < items; ++i) {
            text += random() % 2 ? "  <item>\n" : "<item>";
            for (const char* element : {"title", "link", "description", "dc:creator", "category"}) {
                // Leaves out about one element in three, so items differ in which children they
                // have.
                if (random() % 3 == 0) continue;
                // About one start tag in four carries a value with a reference and a tab, both of
                // which a parser has to change while reading.
                text += std::string("<") + element + (random() % 4 == 0 ? " domain='d&amp;\te'" : "") + ">";
                text += texts[random() % std::size(texts)];
                text += std::string("</") + element + ">" + (random() % 2 ? "\n" : "");
            }
            if (random() % 3 == 0) text += "<enclosure url='http://e.example/a.mp3' length='1' type='audio/mpeg'/>";
            text += "</item>\n";
        }
        text += "</channel></rss>\n";
        // Stricter than ExpectSame alone: these feeds are well formed and have no DOCTYPE, so a
        // refusal or a decline is a failure too.
        EXPECT_EQ(ExpectSame(text, "generated feed " + std::to_string(feed)), TOutcome::Same);
    }
}

// The same missing name is looked up with and without auto-creation, and the exception type tells
// the two apart: one says that the tree is needed, the other that the node does not exist.
TEST(Records, ALookupThatWouldCreateANodeNeedsTheTree)
{
    xml::TRecordLoadSettings settings;
    settings.Options = TXMLDocOptions{doNodeAutoCreate};
    const auto records = xml::LoadRecordsFromBytes("<r><a/></r>", {}, settings);
    // The result can be empty, so it is tested before it is dereferenced.
    ASSERT_TRUE(records);
    const xml::TRecordNode root = records->DocumentElement();
    // A name that exists is answered from the records even with auto-creation on.
    EXPECT_EQ(root.ChildNodes().Nodes("a").RawName(), "a");
    EXPECT_THROW(root.ChildNodes().Nodes("b"), xml::ENeedsTree);
    // Only the options change; the text and the other settings stay the same, so the different
    // exception comes from auto-creation being off.
    settings.Options = TXMLDocOptions{};
    const auto strict = xml::LoadRecordsFromBytes("<r><a/></r>", {}, settings);
    ASSERT_TRUE(strict);
    EXPECT_THROW(strict->DocumentElement().ChildNodes().Nodes("b"), EXMLDocError);
}

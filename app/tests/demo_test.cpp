// The demonstration sequence without a window: run on the component that the
// main form's stored text restores, with the panes replaced by recorders.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "app/Demo.h"
#include "app/ExceptionReport.h"
#include "app/Unit1.h"
#include <corvane/platform/Exceptions.h>

namespace corvane {
namespace {

namespace fs = std::filesystem;

// Gives a test an empty directory of its own. Each test passes a different name, so one test's
// files cannot be mistaken for another's.
fs::path ScratchDir(const std::string& name)
{
    const fs::path dir = fs::path(CORVANE_TEST_TMP) / name;
    // Leftovers of an earlier run must go first: an old test.xml could otherwise make a test pass
    // although nothing was written.
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

pugi::xml_document LoadXml(const fs::path& file)
{
    pugi::xml_document doc;
    // The declaration and comments are not part of pugixml's default parse. Asking for them makes
    // them nodes, so TreeText includes them when it compares two files.
    const pugi::xml_parse_result result =
        doc.load_file(file.c_str(), pugi::parse_default | pugi::parse_declaration | pugi::parse_comments);
    // An ASSERT cannot be used in a function that returns a value. After a parse error the test
    // therefore goes on with whatever was read, and its later checks may fail as well.
    EXPECT_TRUE(result) << file << ": " << result.description();
    return doc;
}

// The whole tree as one canonical text, so that two trees compare equal
// exactly when their nodes, names, attributes and texts do.
std::string TreeText(const pugi::xml_document& doc)
{
    std::ostringstream out;
    // Raw format adds no indentation, and the default parse in LoadXml drops text that is only
    // white space, so differences in layout between two files do not count.
    doc.save(out, "", pugi::format_raw | pugi::format_no_declaration); // the file's own declaration stays
    return out.str();
}

std::string FileText(const fs::path& file)
{
    // Binary mode keeps the bytes as they are on disk, so a check on the first characters sees
    // exactly what a reader of the file gets.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> Texts(const pugi::xpath_node_set& nodes)
{
    std::vector<std::string> texts;
    // A node without text adds an empty string, so the result has one entry per node, in the order
    // of the node set.
    for (const pugi::xpath_node& node : nodes) texts.push_back(node.node().text().get());
    return texts;
}

// What one run leaves behind: the two file paths and every URL handed to each pane's recorder.
// Lists are kept instead of single strings so that a repeated navigation shows as an extra entry.
struct TDemoRun {
    fs::path First;
    fs::path Second;
    std::vector<std::string> FirstUrls;
    std::vector<std::string> SecondUrls;
};

// A fresh form, as the program makes it, and one demonstration on its component.
TDemoRun RunOnStoredForm(const fs::path& dir)
{
    // The form lives only for this call. Each run thus starts from the stored design-time values,
    // not from items that an earlier run added.
    TForm1 form(nullptr);
    TDemoRun run{dir / "test.xml", dir / "test2.xml", {}, {}};
    RunDemonstration(
        *form.Corvane, run.First.string(), run.Second.string(),
        [&](const std::string& url) { run.FirstUrls.push_back(url); },
        [&](const std::string& url) { run.SecondUrls.push_back(url); });
    return run;
}

// Upper-case hexadecimal in braces. The fixed 4 and the 8, 9, A or B after the next hyphen are the
// version and variant digits of a random (version 4) UUID.
const std::regex GuidPattern("\\{[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}\\}");

TEST(Demonstration, FirstFileHoldsTheDesignTimeItemThenTheFourAdded)
{
    const TDemoRun run = RunOnStoredForm(ScratchDir("first-file"));
    const pugi::xml_document doc = LoadXml(run.First);

    // The order matters here: the item from the stored form stays first and the added ones follow
    // in the order they were added.
    EXPECT_EQ(Texts(doc.select_nodes("/rss/channel/item/title")),
              (std::vector<std::string>{"Test", "First News Article", "Second News Article", "Third News Article",
                                        "Another News Article"}));

    // The path takes only direct children of the channel, so categories inside items are not
    // counted.
    const pugi::xpath_node_set categories = doc.select_nodes("/rss/channel/category");
    // The indexing below needs both nodes, so a wrong count has to end the test here.
    ASSERT_EQ(categories.size(), 2u);
    EXPECT_STREQ(categories[0].node().text().get(), "test");
    // A missing attribute converts to false, whereas one that is present but empty would not. The
    // category without a domain must leave the attribute out.
    EXPECT_FALSE(categories[0].node().attribute("domain"));
    EXPECT_STREQ(categories[1].node().text().get(), "test 2 with domain");
    EXPECT_STREQ(categories[1].node().attribute("domain").value(), "???");

    const std::vector<std::string> guids = Texts(doc.select_nodes("/rss/channel/item/guid"));
    // Only three of the five items carry a guid element.
    ASSERT_EQ(guids.size(), 3u);
    for (const std::string& guid : guids) EXPECT_TRUE(std::regex_match(guid, GuidPattern)) << guid;
    // A set drops duplicates, so three entries mean that no two items share a GUID.
    EXPECT_EQ(std::set<std::string>(guids.begin(), guids.end()).size(), 3u);

    // Spot checks of the added items' parts.
    EXPECT_STREQ(doc.select_node("/rss/channel/item[2]/source").node().attribute("url").value(),
                 "https://www.tilvox.example/news/");
    // XPath counts from 1, so item[3] is the second added item; item[1] is the one from the stored
    // form. A path that finds nothing yields an empty string from pugixml, so a missing element
    // fails the comparison and does not crash.
    EXPECT_STREQ(doc.select_node("/rss/channel/item[3]/category").node().attribute("domain").value(), "thisorthat");
    EXPECT_NE(std::string(doc.select_node("/rss/channel/item[3]/pubDate").node().text().get()).find("SAST"),
              std::string::npos);
    const pugi::xml_node enclosure = doc.select_node("/rss/channel/item[4]/enclosure").node();
    EXPECT_STREQ(enclosure.attribute("length").value(), "1024");
    EXPECT_STREQ(enclosure.attribute("type").value(), "audio/mpeg");
    EXPECT_STREQ(doc.select_node("/rss/channel/item[4]/guid").node().attribute("isPermaLink").value(), "true");
    EXPECT_STREQ(doc.select_node("/rss/channel/item[5]/comments").node().text().get(),
                 "https://www.tilvox.example/comments/post");
    for (const std::string& author : Texts(doc.select_nodes("/rss/channel/item/author")))
        EXPECT_EQ(author, doc.select_node("/rss/channel/managingEditor").node().text().get());
}

TEST(Demonstration, BothFilesOpenWithTheirOneXmlDeclaration)
{
    // The browser panes refuse a file with a second declaration further on.
    const TDemoRun run = RunOnStoredForm(ScratchDir("declaration"));
    for (const fs::path& file : {run.First, run.Second}) {
        const std::string text = FileText(file);
        // Searching backwards from position 0 can match only at the very start, which makes this a
        // test for a prefix.
        EXPECT_EQ(text.rfind("<?xml version=\"1.0\"?>", 0), 0u) << file;
        // Starting at index 1 steps past the opening declaration, so any hit is a second one.
        EXPECT_EQ(text.find("<?xml", 1), std::string::npos) << file << ":\n"
                                                            << text.substr(0, 80);
    }
}

TEST(Demonstration, SecondFileCarriesTheSameTreeAsTheFirst)
{
    const TDemoRun run = RunOnStoredForm(ScratchDir("same-tree"));
    // Comparing whole trees catches any element, attribute or text that the import loses or the
    // second export changes.
    EXPECT_EQ(TreeText(LoadXml(run.Second)), TreeText(LoadXml(run.First)));
}

TEST(Demonstration, EachPaneIsPointedOnceAtTheFileUrlOfItsFile)
{
    const TDemoRun run = RunOnStoredForm(ScratchDir("urls"));
    // Comparing with a list of one entry checks the URL and the number of navigations together.
    EXPECT_EQ(run.FirstUrls, std::vector<std::string>{FileURL(run.First.string())});
    EXPECT_EQ(run.SecondUrls, std::vector<std::string>{FileURL(run.Second.string())});
    ASSERT_EQ(run.FirstUrls.size(), 1u);
    EXPECT_EQ(run.FirstUrls[0].rfind("file:///", 0), 0u) << run.FirstUrls[0];
}

TEST(Demonstration, ASecondRunReplacesBothFiles)
{
    const fs::path dir = ScratchDir("second-run");
    const TDemoRun first = RunOnStoredForm(dir);
    // The tree has to be taken now, because the second run writes to the same path.
    const std::string firstTree = TreeText(LoadXml(first.First));
    const TDemoRun second = RunOnStoredForm(dir);

    const pugi::xml_document doc = LoadXml(second.First);
    // The one stored item and the four added ones. Appending to the earlier file's items would
    // give more.
    EXPECT_EQ(doc.select_nodes("/rss/channel/item").size(), 5u);
    EXPECT_NE(TreeText(doc), firstTree); // new GUIDs and a new date
    EXPECT_EQ(TreeText(LoadXml(second.Second)), TreeText(doc));
}

TEST(Demonstration, AFailedSaveEndsTheSequenceBeforeAnyPaneIsPointed)
{
    const fs::path dir = ScratchDir("failed-save");
    // A directory in the file's place makes the save fail whatever permissions the test runs with.
    fs::create_directory(dir / "test.xml"); // a file that cannot be written
    TForm1 form(nullptr);
    int navigations = 0;
    // Both panes share this counter, so a navigation of either one shows up.
    const auto count = [&](const std::string&) { ++navigations; };
    EXPECT_THROW(RunDemonstration(*form.Corvane, (dir / "test.xml").string(), (dir / "test2.xml").string(), count,
                                  count),
                 Exception);
    EXPECT_EQ(navigations, 0);
    // The failed first save must also stop the later export.
    EXPECT_FALSE(fs::exists(dir / "test2.xml"));
}

TEST(Demonstration, NewGuidsAreWellFormedAndDistinct)
{
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        const std::string guid = NewGUIDText();
        // 32 hexadecimal digits, four hyphens and two braces.
        ASSERT_EQ(guid.size(), 38u);
        EXPECT_TRUE(std::regex_match(guid, GuidPattern)) << guid;
        seen.insert(guid);
    }
    EXPECT_EQ(seen.size(), 200u);
}

TEST(Demonstration, FileUrlsAreAbsoluteAndEscaped)
{
    const std::string cwd = fs::current_path().string();
    EXPECT_EQ(FileURL("test.xml"), "file://" + cwd + "/test.xml");
    // An unescaped # would start a fragment and cut the path short. The slashes stay, as they
    // separate the path's parts.
    EXPECT_EQ(FileURL("/tmp/a b/c#d.xml"), "file:///tmp/a%20b/c%23d.xml");
}

TEST(ExceptionReport, NamesTheClassAndTheMessage)
{
    // make_exception_ptr wraps the object directly, so the report can be tested without a throw
    // and a catch.
    const TExceptionReport library = DescribeException(std::make_exception_ptr(EXMLDocError("No active document")));
    EXPECT_EQ(library.ClassName, "EXMLDocError");
    EXPECT_EQ(library.Message, "No active document");

    const TExceptionReport standard = DescribeException(std::make_exception_ptr(std::runtime_error("disk full")));
    EXPECT_EQ(standard.ClassName, "std::runtime_error");
    EXPECT_EQ(standard.Message, "disk full");

    // An int has no message or class to report, so the fallback name is expected.
    EXPECT_EQ(DescribeException(std::make_exception_ptr(42)).ClassName, "unknown exception");
}

} // namespace
} // namespace corvane

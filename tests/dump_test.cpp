// corvane dump: the whole model of a feed, checked field by field over
// fixtures of every shape, and a podcast whose every iTunes and Podcasting
// 2.0 value must be in it.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include "support/ToolRun.h"
#include <corvane/model/ExtensionNamespaces.h>

using namespace corvane;
using namespace corvane::test;
using nlohmann::json;

namespace {

// A fixture of dump/, or of another folder when the name has one.
std::string DumpFixture(const std::string& name) { return Fixture(name.find('/') == std::string::npos ? "dump/" + name : name); }

// Runs the tool with --json and hands back its parsed output, so both JSON tests read the dump the
// way an outside program would. The checks are EXPECT, not ASSERT, because a fatal ASSERT needs a
// function that returns void. After a failed check the parse still runs, and output that is not
// JSON then throws and fails the calling test.
json Dumped(const std::string& arguments)
{
    const ToolRun run = RunTool("dump --json " + arguments);
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out.back(), '\n');
    // The first newline must also be the last character, which proves the output is exactly one
    // line.
    EXPECT_EQ(run.out.find('\n'), run.out.size() - 1) << "more than one line";
    return json::parse(run.out);
}

} // namespace

// Table-driven: each row is one run of the tool, and its fields are looked up in that run's dump.
// Only the listed fields are compared, so a new key at the top level breaks no row.
TEST(Dump, EveryFieldOfFixturesOfEveryShape)
{
    struct TField {
        // A JSON pointer: "/items/0/guid" takes key "items", then array index 0, then key "guid".
        const char* pointer;
        // A braced list of pairs that start with a string becomes a JSON object, any other list an
        // array, so {0, 23} is an array of two numbers. An object is compared whole: a key added
        // to the dump's "cloud", say, fails that row until it is added here too.
        json value;
    };
    const struct {
        // Options first, the fixture's name last, after the final space. A fixture name with a
        // space in it would be split wrongly.
        const char* arguments;
        std::vector<TField> fields;
    } cases[] = {
        {"core.xml",
         {{"/format", "rss"}, {"/version", "2.0"}, {"/encoding", "ISO-8859-1"}, {"/namespaces", json::array()}, {"/channel/title", "Harbour notes"}, {"/channel/language", "fr-ca"}, {"/channel/copyright", "Copyright 2026"}, {"/channel/managingEditor", "ed@harbour.example (Ed)"}, {"/channel/webMaster", "web@harbour.example (Web)"}, {"/channel/pubDate/text", "Mon, 07 Apr 2003 19:46:03 +0530"}, {"/channel/pubDate/utc", "2003-04-07T14:16:03Z"}, {"/channel/pubDate/zoneKnown", true}, {"/channel/lastBuildDate/utc", "2003-04-07T19:46:03Z"}, {"/channel/lastBuildDate/zone", "CEST"}, {"/channel/lastBuildDate/zoneKnown", false}, {"/channel/categories/0", {{"text", "Boats"}, {"domain", "https://harbour.example/c"}}}, {"/channel/categories/1", {{"text", "Caf\xC3\xA9"}, {"domain", nullptr}}}, {"/channel/generator", ""}, // present, empty
          {"/channel/docs", "https://harbour.example/docs"},
          {"/channel/cloud", {{"domain", "rpc.harbour.example"}, {"port", 8080}, {"path", "/RPC2"}, {"registerProcedure", "notify"}, {"protocol", "xml-rpc"}}},
          {"/channel/ttl", 45},
          {"/channel/image", {{"url", "https://harbour.example/i.png"}, {"title", "Harbour notes"}, {"link", "https://harbour.example/"}, {"width", 88}, {"height", 31}, {"description", "Logo"}}},
          {"/channel/rating", "(PICS-1.1)"},
          {"/channel/textInput", {{"title", "Search"}, {"description", "Search the notes"}, {"name", "q"}, {"link", "https://harbour.example/search"}}},
          {"/channel/skipHours", {0, 23}},
          {"/channel/skipDays", {"Saturday", "Sunday"}},
          {"/itemCount", 1},
          {"/items/0/title", "Caf\xC3\xA9 opens"},
          {"/items/0/author", "ed@harbour.example (Ed)"},
          {"/items/0/categories/0/domain", "d"},
          {"/items/0/comments", "https://harbour.example/1#c"},
          {"/items/0/enclosure", {{"url", "https://harbour.example/1.jpg"}, {"length", 1234}, {"type", "image/jpeg"}}},
          {"/items/0/guid", {{"value", "https://harbour.example/1"}, {"isPermaLink", true}}},
          {"/items/0/pubDate/utc", "2003-04-07T07:30:00Z"},
          {"/items/0/source", {{"url", "https://other.example/rss"}, {"title", "Other"}}},
          {"/findings", json::array()}}},
        // Blank required texts (whitespace-only text is dropped as it is read)
        // are empty, never "Title Required"; absent
        // optional values are null.
        {"blank.xml",
         {{"/styleSheets", json::array()}, {"/encoding", "UTF-8"}, {"/channel/title", ""}, {"/channel/link", ""}, {"/channel/description", ""}, {"/channel/image/url", ""}, {"/channel/image/title", ""}, {"/channel/image/width", nullptr}, {"/channel/language", nullptr}, {"/channel/docs", nullptr}, {"/channel/copyright", nullptr}, {"/channel/pubDate", nullptr}, {"/channel/cloud", nullptr}, {"/channel/ttl", nullptr}, {"/channel/textInput", nullptr}, {"/items/0/title", "Only a title"}, {"/items/0/link", nullptr}, {"/items/0/description", nullptr}, {"/items/0/enclosure", nullptr}, {"/items/0/guid", nullptr}, {"/items/0/pubDate", nullptr}, {"/items/0/source", nullptr}, {"/items/0/categories", json::array()}}},
        // A lenient load's findings, and what it read past left empty or unset.
        {"--lenient findings.xml",
         {{"/channel/title", ""}, {"/channel/ttl", nullptr}, {"/items/0/pubDate", nullptr}, {"/findings/0/code", "MissingTitle"}, {"/findings/0/line", 3}, {"/findings/0/severity", "error"}, {"/findings/1/code", "InvalidInteger"}, {"/findings/1/path", "rss/channel/ttl"}, {"/findings/2/code", "InvalidRFC2822Date"}, {"/findings/2/path", "rss/channel/item[1]/pubDate"}}},
        // Extensions with their namespaces, attributes, CDATA and children.
        {"podcast.xml",
         {{"/styleSheets", {"type=\"text/xsl\" href=\"/feed.xsl\""}},
          {"/namespaces/0", {{"uri", "http://www.w3.org/2005/Atom"}, {"prefix", "atom"}}},
          {"/namespaces/1", {{"uri", Namespaces::ITunes}, {"prefix", "itunes"}}},
          {"/channel/pubDate/utc", "2026-12-18T11:00:00Z"},
          {"/channel/extensions/0/name", "link"},
          {"/channel/extensions/0/line", 13},
          {"/channel/extensions/0/attributes/1", {{"namespace", ""}, {"prefix", ""}, {"name", "rel"}, {"value", "self"}}},
          {"/channel/extensions/2/name", "owner"},
          {"/channel/extensions/2/content/1/element/name", "name"},
          {"/channel/extensions/2/content/1/element/text", "Mara Quinn"},
          {"/channel/extensions/5/attributes/0/value", "Society & Culture"},
          {"/items/0/extensions/0/namespace", Namespaces::Content},
          {"/items/0/extensions/0/content", {{{"text", "<p>Why the moon pulls <em>twice</em> a day.</p>"}, {"cdata", true}}}},
          {"/items/1/guid/isPermaLink", true},
          {"/items/1/pubDate/utc", "2026-12-15T12:00:00Z"}}},
        // Every format a load reads is dumped, and says which it was.
        {"formats/atom10-blog.xml",
         {{"/format", "atom"}, {"/version", "1.0"}, {"/encoding", "utf-8"}, {"/channel/title", "Field Notes"}, {"/itemCount", 3}, {"/items/0/title", "First light"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        std::string arguments = c.arguments;
        // Without a space rfind gives npos, and npos + 1 wraps to 0, so "core.xml" is a file name
        // from its start. In "--lenient findings.xml" the space is at 9 and the name starts at 10.
        const std::size_t file = arguments.rfind(' ') + 1;
        // Swaps only the name for its full path and leaves the options before it as they are.
        arguments.replace(file, std::string::npos, DumpFixture(arguments.substr(file)));
        const json dump = Dumped(arguments);
        // The offset still fits c.arguments, which keeps the short name; the text before it is the
        // same in both strings.
        EXPECT_EQ(dump["input"], DumpFixture(std::string(c.arguments).substr(file)));
        for (const TField& field : c.fields) {
            SCOPED_TRACE(field.pointer);
            const json::json_pointer at(field.pointer);
            // A key holding null counts as contained, so an expected nullptr demands that the key
            // is written, not left out. A missing key ends the whole test here, later rows
            // included, with the first 4000 characters of the dump as a hint.
            ASSERT_TRUE(dump.contains(at)) << dump.dump(1).substr(0, 4000);
            EXPECT_EQ(dump[at], field.value);
        }
    }
}

// Each element and attribute of the iTunes and Podcasting 2.0 namespaces in
// the file, with its text, is in the dump, in document order.
TEST(Dump, APodcastKeepsEveryITunesAndPodcastingValue)
{
    using TValue = std::tuple<std::string, std::string, std::string, std::string>; // uri, name, attribute, value
    // One row per element with an empty attribute name, then one row per attribute of it. The walk
    // below must build its rows in the same shape and order.
    std::vector<TValue> expected;
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(DumpFixture("podcast.xml").c_str()));
    // Goes by the literal prefix, not by the declaration, so it holds only while the fixture binds
    // "itunes" and "podcast" to these two namespaces.
    const auto uriOf = [](const pugi::xml_node& node) -> std::string {
        const std::string name = node.name();
        const std::size_t colon = name.find(':');
        if (colon == std::string::npos) return "";
        const std::string prefix = name.substr(0, colon);
        return prefix == "itunes" ? std::string(Namespaces::ITunes) : prefix == "podcast" ? std::string(Namespaces::Podcast)
                                                                                          : "";
    };
    // The query lists elements of every depth in one flat run, so skipping a foreign element does
    // not skip its children.
    for (pugi::xpath_node found : doc.select_nodes("//*")) {
        const pugi::xml_node node = found.node();
        const std::string uri = uriOf(node);
        if (uri.empty()) continue;
        // A URI was found, so there is a colon: "itunes:owner" is cut after index 6 and leaves
        // "owner".
        const std::string local = std::string(node.name()).substr(std::string(node.name()).find(':') + 1);
        expected.emplace_back(uri, local, "", node.text().get());
        for (const pugi::xml_attribute a : node.attributes()) expected.emplace_back(uri, local, a.name(), a.value());
    }
    // Keeps the test from passing on nothing: were no prefix recognised, two empty lists would
    // compare equal.
    ASSERT_GT(expected.size(), 100u);

    std::vector<TValue> dumped;
    // A lambda cannot name itself, so it is passed to itself as the second argument. The return
    // type is spelled out because a recursive call cannot use one still being deduced.
    const auto walk = [&](const json& elements, const auto& self) -> void {
        for (const json& e : elements) {
            const std::string uri = e["namespace"];
            if (uri == Namespaces::ITunes || uri == Namespaces::Podcast) {
                // The text of an element with children is its own runs alone, as pugixml's text() is its first.
                std::string text;
                for (const json& part : e["content"])
                    if (part.contains("text")) {
                        const std::string run = part["text"];
                        // pugixml drops whitespace-only text by default, so such runs are left out
                        // here too, or indented parents would differ.
                        if (run.find_first_not_of(" \n") != std::string::npos) text += run;
                    }
                dumped.emplace_back(uri, e["name"], "", text);
                for (const json& a : e["attributes"]) dumped.emplace_back(uri, e["name"], a["name"], a["value"]);
            }
            // Children are walked even below an element of another namespace, and after the
            // element's own rows, which gives document order. An empty list ends the recursion.
            std::vector<json> children;
            for (const json& part : e["content"])
                if (part.contains("element")) children.push_back(part["element"]);
            self(json(children), self);
        }
    };
    const json dump = Dumped(DumpFixture("podcast.xml"));
    // Channel first, then items: this equals document order only while the fixture's channel
    // extensions stand before its first item.
    walk(dump["channel"]["extensions"], walk);
    for (const json& item : dump["items"]) walk(item["extensions"], walk);
    EXPECT_EQ(dumped, expected);
}

// Covers what the JSON tests do not: the plain text form, input from standard input, and a load
// that fails.
TEST(Dump, TextFormIsOneLinePerValueAndFailuresAreReported)
{
    const ToolRun text = RunTool("dump " + DumpFixture("core.xml"));
    EXPECT_EQ(text.code, 0) << text.err;
    // The newline closing each string pins the end of the value, so "ttl: 4" could not pass for
    // "ttl: 45".
    for (const char* line : {"format: rss\n", "channel.title: Harbour notes\n", "channel.skipHours[1]: 23\n",
                             "items[0].pubDate.utc: 2003-04-07T07:30:00Z\n", "channel.copyright: Copyright 2026\n",
                             "channel.extensions: []\n", "items[0].guid.isPermaLink: true\n"})
        EXPECT_NE(text.out.find(line), std::string::npos) << line;

    const ToolRun standardInput = RunTool("dump --json - < " + DumpFixture("blank.xml"));
    EXPECT_EQ(json::parse(standardInput.out)["input"], "<stdin>");

    // The same file the table above loads with --lenient. Without that option the missing title
    // fails the run: exit code 1, nothing on standard output, and the message on standard error.
    const ToolRun strict = RunTool("dump --json " + DumpFixture("findings.xml"));
    EXPECT_EQ(strict.code, 1);
    EXPECT_EQ(strict.out, "");
    EXPECT_NE(strict.err.find("corvane: TCorvaneException: Required Field Missing. Field: title"), std::string::npos) << strict.err;
}

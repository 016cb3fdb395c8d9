// Saving the model as Atom 1.0 and JSON Feed 1.1: the mapping, the
// derivations, the dates, validity against RFC 4287 and the JSON Feed 1.1
// schema, and failures that leave nothing written.
#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include <corvane/component/Corvane.h>
#include <corvane/model/ExtensionNamespaces.h>
#include <corvane/platform/DateTime.h>
#include <corvane/platform/FormText.h>

#include "support/AtomCheck.h"
#include "support/FeedModels.h"
#include "support/JSONSchemaCheck.h"
#include "support/TestSupport.h"
#include "support/ToolRun.h"

namespace corvane::test {
namespace {

using nlohmann::json;

// Saves feeds as Atom and JSON Feed and judges the text in three ways: by rule and schema
// checkers, by parsing it and comparing named members, and by reading it back into a new model.
// SaveAs takes a model to text and puts the format back to RSS, so one feed can be saved several
// ways in a row. Loaded and LoadEveryFormat set their options before they read. Unordered and
// ExtensionLines reduce documents to forms in which sibling order does not count, which the round
// trips need. The last test drives the command-line tool instead of the component.
std::string Fixture(const std::string& name) { return std::string(CORVANE_FIXTURES) + "/" + name; }

const TJSONSchemaCheck& JSONFeedSchema()
{
    // The schema is read and parsed on the first call and then shared; being static, it outlives
    // the references handed out.
    static const TJSONSchemaCheck check(json::parse(ReadFile(Fixture("formats/jsonfeed-1.1.schema.json"))));
    return check;
}

// Faults are joined into one string so that comparing with "" prints them all on failure.
std::string Joined(const std::vector<std::string>& faults)
{
    std::string all;
    for (const std::string& f : faults) all += f + "\n";
    return all;
}

std::string SaveAs(TCorvane& feed, TFeedFormat format)
{
    // The format is set to RSS afterwards whatever it was before. ExtensionLines relies on this
    // when it calls SaveToString and parses the result as RSS.
    feed.SetSaveFormat(format);
    std::string text = feed.SaveToString();
    feed.SetSaveFormat(ffRSS);
    return text;
}

// Saves in both formats and checks each against its rules.
void ExpectValidOutputs(TCorvane& feed, const std::string& what)
{
    const std::string atom = SaveAs(feed, ffAtom);
    EXPECT_EQ(Joined(TAtomCheck().Faults(atom)), "") << what << "\n"
                                                     << atom;
    const std::string text = SaveAs(feed, ffJSONFeed);
    // Text that is not JSON throws here and fails the test before the schema is consulted.
    const json document = json::parse(text);
    EXPECT_EQ(Joined(JSONFeedSchema().Faults(document)), "") << what << "\n"
                                                             << text;
}

TCorvane& Loaded(TCorvane& feed, const std::string& fixture)
{
    // Extensions are kept from before the load so that the saves have them to carry over. The same
    // feed is returned so that the call can stand inside another.
    feed.SetKeepExtensions(true);
    feed.LoadFromFile(Fixture(fixture));
    return feed;
}

TEST(Publish, RFC3339DatesFromTheModelsDateAndZone)
{
    // The clock time is the same in each row and is never converted; the zone only picks the
    // suffix. EST gives 19:46:03-05:00, not 00:46:03Z. GMT, UT and +0000 become Z, while an
    // unknown or empty zone becomes -00:00, which RFC 3339 reserves for an unknown local offset.
    const struct {
        const char* Zone;
        const char* Text;
    } cases[] = {
        {"GMT", "2003-04-07T19:46:03Z"},
        {"UT", "2003-04-07T19:46:03Z"},
        {"EST", "2003-04-07T19:46:03-05:00"},
        {"PDT", "2003-04-07T19:46:03-07:00"},
        {"+0530", "2003-04-07T19:46:03+05:30"},
        {"-0330", "2003-04-07T19:46:03-03:30"},
        {"+0000", "2003-04-07T19:46:03Z"},
        {"SAST", "2003-04-07T19:46:03-00:00"},
        {"", "2003-04-07T19:46:03-00:00"},
    };
    for (const auto& c : cases) {
        TCorvane feed;
        TRSSItem& item = feed.Items().Add();
        item.SetTitle("t");
        // The value counts days from 30 December 1899: 37718 is 7 April 2003, and .8236522338 of a
        // day is 71163.55 seconds, or 19:46:03.55. The expected texts end in :03, so the fraction
        // is cut off; rounding would give :04.
        item.PubDate().SetDateTime(37718.8236522338);
        item.PubDate().SetTimeZone(c.Zone);
        EXPECT_EQ(json::parse(SaveAs(feed, ffJSONFeed))["items"][0]["date_published"], c.Text) << c.Zone;
        pugi::xml_document atom;
        atom.load_string(SaveAs(feed, ffAtom).c_str());
        // An Atom entry must have an updated element and the model has one date per item, so
        // pubDate is looked for there and not in published.
        EXPECT_STREQ(atom.child("feed").child("entry").child_value("updated"), c.Text) << c.Zone;
    }
}

TEST(Publish, EveryOutputIsValidAtomAndJSONFeed)
{
    for (const char* fixture :
         {"formats/podcast.xml", "writer/full.xml", "extensions/atom-self.xml", "extensions/blog.xml", "extensions/default-ns.xml",
          "extensions/media-group.xml", "extensions/podcast.xml", "extensions/prefix-clash.xml", "extensions/xhtml.xml",
          "extensions/xhtml-space.xml", "reader/extensions.xml", "reader/latin1.xml", "reader/utf16.xml", "validator/clean.xml",
          "validator/findings/namespace-variants.xml", "podcast/every-tag.xml"}) {
        TCorvane feed;
        ExpectValidOutputs(Loaded(feed, fixture), fixture);
        // Include adds the flag to the options already set. The same model is then saved a second
        // time, since the whitespace that indenting puts in must not make either format invalid.
        feed.XMLFileOptions().SetOptions(feed.XMLFileOptions().Options().Include(doNodeAutoIndent));
        ExpectValidOutputs(feed, std::string(fixture) + ", indented");
    }
    TCorvane empty;
    // Nothing is set here, yet Atom demands an id, a title and an updated date, so the save has to
    // supply them itself.
    ExpectValidOutputs(empty, "a fresh model");
    TCorvane full;
    FillEveryElement(full);
    ExpectValidOutputs(full, "every element");
}

TEST(Publish, DefaultFormatIsRSSAndRDFIsRefused)
{
    TCorvane feed;
    FillEveryElement(feed);
    EXPECT_EQ(feed.SaveFormat(), ffRSS);
    const std::string rss = feed.SaveToString();
    // Choosing RSS explicitly must not change a byte compared with leaving the default alone.
    feed.SetSaveFormat(ffRSS);
    EXPECT_EQ(feed.SaveToString(), rss);
    // The setter accepts the format and the refusal comes from the save, so the setter stands
    // outside the try.
    feed.SetSaveFormat(ffRDF);
    try {
        // The call is wrapped by hand instead of in EXPECT_THROW so that the message can be
        // compared; FAIL is reached only if the save returns.
        feed.SaveToString();
        FAIL() << "saved as RSS 1.0";
    } catch (const EXMLDocError& e) {
        EXPECT_STREQ(e.what(), "Cannot save the feed as RSS 1.0: a save writes RSS 2.0, Atom 1.0 or JSON Feed 1.1");
    }
}

TEST(Publish, SaveFormatIsStoredOnlyWhenNotRSS)
{
    TCorvane feed;
    // The default is left out of the stored text, so a text without the property stands for RSS.
    EXPECT_EQ(WriteObjectText({"Feed", "TCorvane", &feed, {}}).find("SaveFormat"), std::string::npos);
    feed.SetSaveFormat(ffJSONFeed);
    const std::string stored = WriteObjectText({"Feed", "TCorvane", &feed, {}});
    // The indent and the newline belong to the match, so the property has to be a whole line with
    // the enumerator's name as its value.
    EXPECT_NE(stored.find("  SaveFormat = ffJSONFeed\n"), std::string::npos) << stored;
    TCorvane restored;
    ReadObjectText(stored, restored);
    EXPECT_EQ(restored.SaveFormat(), ffJSONFeed);
}

TEST(Publish, AtomFeedAndEntryElements)
{
    TCorvane feed;
    pugi::xml_document doc;
    // This check is fatal because pugixml answers queries on an empty document with empty nodes,
    // and a failed parse would show up as a long run of misleading mismatches.
    ASSERT_TRUE(doc.load_string(SaveAs(Loaded(feed, "formats/podcast.xml"), ffAtom).c_str()));
    const pugi::xml_node root = doc.child("feed");
    // A missing element yields an empty string in pugixml, never a null pointer, so these
    // comparisons fail cleanly when something is absent.
    EXPECT_STREQ(root.child_value("title"), "Night Shift");
    EXPECT_STREQ(root.child_value("subtitle"), "Talk & music after midnight");
    EXPECT_STREQ(root.find_child_by_attribute("link", "rel", "alternate").attribute("href").value(), "https://nightshift.example/");
    EXPECT_STREQ(root.child_value("id"), "https://nightshift.example/feed.xml");
    EXPECT_STREQ(root.child_value("updated"), "2027-01-04T10:00:00-05:00");
    EXPECT_STREQ(root.child("author").child_value("name"), "Jo Bloggs");
    EXPECT_STREQ(root.child("author").child_value("email"), "jo@nightshift.example");
    EXPECT_STREQ(root.child("category").attribute("term").value(), "Radio");
    EXPECT_STREQ(root.child("category").attribute("scheme").value(), "https://nightshift.example/topics");
    EXPECT_STREQ(root.child_value("generator"), "Night Shift Publisher");
    EXPECT_STREQ(root.child_value("logo"), "https://nightshift.example/art.png");
    EXPECT_STREQ(root.child_value("rights"), "2027 Night Shift Media");
    // Extensions in place, iTunes and Podcasting 2.0 as namespaced XML; the
    // element in no namespace stays in none.
    EXPECT_STREQ(root.child("itunes:owner").child_value("itunes:name"), "Jo Bloggs");
    EXPECT_STREQ(root.child_value("podcast:locked"), "yes");
    // An absent attribute also has the value "", so this line alone proves nothing; the next one
    // shows that xmlns="" is really written. Without it the element would fall into Atom's default
    // namespace.
    EXPECT_STREQ(root.child("station").attribute("xmlns").value(), "");
    EXPECT_TRUE(root.child("station").attribute("xmlns"));
    EXPECT_EQ(ExpandedName(root.child("station"), "station", false), "{}station");

    const pugi::xml_node first = root.child("entry");
    EXPECT_STREQ(first.child_value("id"), "urn:nightshift:episode:2");
    EXPECT_STREQ(first.child_value("title"), "Episode 2: Signals");
    const pugi::xml_node enclosure = first.find_child_by_attribute("link", "rel", "enclosure");
    EXPECT_STREQ(enclosure.attribute("href").value(), "https://nightshift.example/2.mp3");
    EXPECT_STREQ(enclosure.attribute("type").value(), "audio/mpeg");
    EXPECT_STREQ(enclosure.attribute("length").value(), "24986239");
    EXPECT_FALSE(first.child("published"));
    EXPECT_STREQ(first.child_value("updated"), "2027-01-03T23:30:00+01:00");
    EXPECT_STREQ(first.child("author").child_value("name"), "Ann Other");
    EXPECT_STREQ(first.child("author").child_value("email"), "ann@nightshift.example");
    // HTML is carried as escaped text. The parser undoes one level of escaping, so the &amp; left
    // in the values below belongs to the HTML itself.
    EXPECT_STREQ(first.child("summary").attribute("type").value(), "html");
    EXPECT_STREQ(first.child_value("summary"), "<p>Radio signals &amp; what they carry.</p>");
    EXPECT_STREQ(first.child_value("content"), "<p>Radio signals &amp; what they carry, <em>in full</em>.</p>");
    EXPECT_FALSE(first.child("content:encoded")) << "given as the content";
    EXPECT_EQ(first.select_nodes("podcast:person").size(), 2u);

    // No link: the description is the content; dc:creator is the author.
    const pugi::xml_node second = first.next_sibling("entry");
    // With no link and no separate content, the description moves up to content, and the summary
    // must then be gone so that the text is not given twice.
    EXPECT_STREQ(second.child_value("content"), "Where it began.");
    EXPECT_FALSE(second.child("summary"));
    EXPECT_STREQ(second.child("author").child_value("name"), "Jo Bloggs");
    EXPECT_FALSE(second.child("dc:creator"));
    EXPECT_STREQ(second.child_value("updated"), "2026-12-26T23:30:00-08:00");
}

TEST(Publish, KeptAtomElementsTakeThePlaceOfDerivedOnes)
{
    TCorvane feed;
    feed.Channel().Required().SetTitle("Kept");
    TExtensionElements& channel = feed.Channel().Extensions();
    // The Atom elements are put in as kept extensions, the way a loaded feed would hold them.
    channel.Add(Namespaces::Atom, "id", "atom").SetText("urn:uuid:60a76c80-d399-11d9-b93C-0003939e0af6");
    channel.Add(Namespaces::Atom, "updated", "atom").SetText("2005-07-31T12:29:29Z");
    TRSSItem& item = feed.Items().Add();
    item.SetTitle("one");
    item.Extensions().Add(Namespaces::Atom, "id", "atom").SetText("urn:uuid:1225c695-cfb8-4ebb-aaaa-80da344efa6a");
    item.Extensions().Add(Namespaces::Atom, "updated", "atom").SetText("2005-07-31T12:29:29Z");
    const std::string atom = SaveAs(feed, ffAtom);
    // RFC 4287 allows exactly one id and one updated per feed and entry, so this check is what
    // catches a derived element written beside the kept one.
    EXPECT_EQ(Joined(TAtomCheck().Faults(atom)), "") << atom;
    pugi::xml_document doc;
    doc.load_string(atom.c_str());
    // pugixml matches names as written. Kept elements carry their atom: prefix while derived ones
    // have none, so this lookup cannot pick up a derived id.
    EXPECT_STREQ(doc.child("feed").child_value("atom:id"), "urn:uuid:60a76c80-d399-11d9-b93C-0003939e0af6");
    EXPECT_STREQ(doc.child("feed").child("entry").child_value("atom:id"), "urn:uuid:1225c695-cfb8-4ebb-aaaa-80da344efa6a");
}

TEST(Publish, DerivedIdsUpdatedAndAuthors)
{
    // Feed id: the self link, else the channel link, else a tag: URI.
    {
        TCorvane feed;
        feed.Channel().Required().SetTitle("Tagged");
        const json document = json::parse(SaveAs(feed, ffJSONFeed));
        EXPECT_FALSE(document.contains("home_page_url"));
        pugi::xml_document doc;
        doc.load_string(SaveAs(feed, ffAtom).c_str());
        const std::string id = doc.child("feed").child_value("id");
        // rfind with position 0 is a test for a prefix. The part after "feed-" is derived and left
        // open here.
        EXPECT_EQ(id.rfind("tag:corvane.invalid,2000:feed-", 0), 0u) << id;
        EXPECT_STREQ(doc.child("feed").child("author").child_value("name"), "Tagged") << "the channel title as a last resort";
        EXPECT_FALSE(doc.child("feed").child("link")) << "no placeholder link";
    }
    // Entry ids: guid, else link, else a tag: URI of the channel host, the
    // position and the title; an id taken already goes to the next choice.
    TCorvane feed;
    // The capitals and the port are there on purpose: the tag: URIs use the bare host in lower
    // case, news.example, while the feed id further down repeats the link exactly as given.
    feed.Channel().Required().SetLink("https://News.Example:8080/feed/");
    feed.Channel().Optional().SetManagingEditor("Ed Itor <ed@news.example>");
    // An empty link or guid leaves the field unset, so each call states which sources of an id the
    // item has. The returned pointer is used after later calls have added items, so this relies on
    // items staying at their address when the list grows.
    const auto add = [&](const char* title, const char* link, const char* guid) {
        TRSSItem& item = feed.Items().Add();
        item.SetTitle(title);
        if (*link) item.SetLink(link);
        if (*guid) {
            item.GUID().SetInclude(true);
            item.GUID().SetGUID(guid);
        }
        return &item;
    };
    // Traced through: a takes its guid; b has only a link; c has neither and gets a tag: URI with
    // position 3; d repeats a's guid and falls back to its link; e repeats it without a link and
    // gets position 5.
    add("a", "https://news.example/a", "urn:g:1");
    add("b", "https://news.example/b", "");
    add("c", "", "");
    add("d", "https://news.example/d", "urn:g:1");
    add("e", "", "urn:g:1");
    TRSSItem* newest = add("f", "https://news.example/f", "");
    // This is 23:00 UTC on 4 January although it is written as the 5th. A comparison of the
    // written dates would wrongly put it after g, which is dated the 4th but falls at 23:30 UTC.
    newest->PubDate().SetRFC822Text("Tue, 05 Jan 2027 01:00:00 +0200");
    add("g", "", "")->PubDate().SetRFC822Text("Mon, 04 Jan 2027 18:30:00 EST");
    const std::string tag = "tag:news.example,2000:item-";

    const std::string text = SaveAs(feed, ffJSONFeed);
    // Derived ids have to come out the same at each save, or a feed reader would take old items
    // for new ones.
    EXPECT_EQ(text, SaveAs(feed, ffJSONFeed)) << "stable from save to save";
    const json document = json::parse(text);
    std::vector<std::string> ids;
    for (const json& item : document["items"]) ids.push_back(item["id"]);
    ASSERT_EQ(ids.size(), 7u);
    EXPECT_EQ(ids[0], "urn:g:1");
    EXPECT_EQ(ids[1], "https://news.example/b");
    // The number is the item's position counted from one, so ids[2] carries 3.
    EXPECT_EQ(ids[2].rfind(tag + "3-", 0), 0u) << ids[2];
    EXPECT_EQ(ids[3], "https://news.example/d");
    EXPECT_EQ(ids[4].rfind(tag + "5-", 0), 0u) << ids[4];
    EXPECT_NE(ids[2], ids[4]);
    EXPECT_EQ(document["authors"], json::parse(R"([{"name": "Ed Itor", "url": "mailto:ed@news.example"}])"));

    // Atom wants IRIs: a guid that is none is passed over there, not in JSON Feed.
    newest->GUID().SetInclude(true);
    // Spaces and braces are not allowed in an IRI, while a JSON Feed id may be any string.
    newest->GUID().SetGUID("plain {guid}");
    // Item f has index 5 here and is entry[6] in the XPath below, which counts from one.
    EXPECT_EQ(json::parse(SaveAs(feed, ffJSONFeed))["items"][5]["id"], "plain {guid}");
    pugi::xml_document doc;
    doc.load_string(SaveAs(feed, ffAtom).c_str());
    EXPECT_STREQ(doc.child("feed").child_value("id"), "https://News.Example:8080/feed/");
    EXPECT_STREQ(doc.child("feed").select_node("entry[6]/id").node().child_value(), "https://news.example/f");
    // Updated: the newest pubDate by its instant (18:30 EST is 23:30 UTC, after 23:00 UTC).
    EXPECT_STREQ(doc.child("feed").child_value("updated"), "2027-01-04T18:30:00-05:00");
    EXPECT_STREQ(doc.child("feed").child("entry").child_value("updated"), "2027-01-04T18:30:00-05:00")
        << "an entry without a date takes the feed's";
    // The build date is set only now, since the checks above need a feed that has to fall back on
    // its pubDates.
    feed.Channel().Optional().LastBuildDate().SetRFC822Text("Wed, 06 Jan 2027 07:00:00 GMT");
    doc.load_string(SaveAs(feed, ffAtom).c_str());
    EXPECT_STREQ(doc.child("feed").child_value("updated"), "2027-01-06T07:00:00Z");
}

TEST(Publish, JSONFeedMembersAndModules)
{
    TCorvane feed;
    const json d = json::parse(SaveAs(Loaded(feed, "formats/podcast.xml"), ffJSONFeed));
    EXPECT_EQ(d["version"], "https://jsonfeed.org/version/1.1");
    EXPECT_EQ(d["title"], "Night Shift");
    EXPECT_EQ(d["home_page_url"], "https://nightshift.example/");
    EXPECT_EQ(d["description"], "Talk & music after midnight");
    EXPECT_EQ(d["icon"], "https://nightshift.example/art.png");
    EXPECT_EQ(d["language"], "en-us");
    // Attributes become keys with a leading @, an element with text alone becomes a plain string,
    // and repeated elements become an array. The value of explicit therefore stays the string
    // "false", not a boolean. Comparing parsed JSON ignores the order of keys in an object.
    EXPECT_EQ(d["_itunes"], json::parse(R"({
        "author": "Night Shift Media",
        "owner": {"name": "Jo Bloggs", "email": "jo@nightshift.example"},
        "category": [{"@text": "Technology", "category": {"@text": "Software How-To"}}, {"@text": "Music"}],
        "explicit": "false"})"));
    // Text that stands beside attributes goes under "#text". A single element is a plain object
    // here, whereas the two podcast:person elements further down form an array.
    EXPECT_EQ(d["_podcast"], json::parse(R"({
        "locked": {"@owner": "jo@nightshift.example", "#text": "yes"},
        "funding": {"@url": "https://nightshift.example/support", "#text": "Support the show"}})"));
    // The rest as XML that declares its namespaces.
    pugi::xml_document rest;
    // The member holds a run of sibling elements, which is not a document by itself, so it is
    // wrapped in a root before parsing.
    const std::string xml = "<r>" + d["_xml"]["elements"].get<std::string>() + "</r>";
    ASSERT_TRUE(rest.load_string(xml.c_str())) << xml;
    std::vector<std::string> names;
    // Expanding the names makes the comparison independent of prefixes. It also needs each element
    // to declare its namespace within this text, since the wrapper declares none.
    for (pugi::xml_node e : rest.child("r").children()) names.push_back(ExpandedName(e, e.name(), false));
    EXPECT_EQ(names, (std::vector<std::string>{"{http://www.w3.org/2005/Atom}link", "{http://search.yahoo.com/mrss/}rating",
                                               "{}station"}));

    const json& first = d["items"][0];
    EXPECT_EQ(first["url"], "https://nightshift.example/2");
    EXPECT_EQ(first["title"], "Episode 2: Signals");
    EXPECT_EQ(first["content_html"], "<p>Radio signals &amp; what they carry, <em>in full</em>.</p>");
    // The description goes into content_text as it stands: its tags and its &amp; are not stripped
    // or decoded.
    EXPECT_EQ(first["content_text"], "<p>Radio signals &amp; what they carry.</p>");
    EXPECT_EQ(first["date_published"], "2027-01-03T23:30:00+01:00");
    EXPECT_EQ(first["authors"], json::parse(R"([{"name": "Ann Other", "url": "mailto:ann@nightshift.example"}])"));
    EXPECT_EQ(first["tags"], json::parse(R"(["Radio", "science"])"));
    // The enclosure length becomes a JSON number; the string "24986239" would not compare equal.
    EXPECT_EQ(first["attachments"],
              json::parse(R"([{"url": "https://nightshift.example/2.mp3", "mime_type": "audio/mpeg", "size_in_bytes": 24986239}])"));
    EXPECT_EQ(first["_itunes"], json::parse(R"({"duration": "1:02:03", "episode": "2"})"));
    EXPECT_EQ(first["_podcast"], json::parse(R"({
        "transcript": {"@url": "https://nightshift.example/2.vtt", "@type": "text/vtt"},
        "person": [{"@role": "host", "@href": "https://nightshift.example/jo", "#text": "Jo Bloggs"},
                   {"@role": "guest", "#text": "Sam"}]})"));
    EXPECT_NE(first["_xml"]["elements"].get<std::string>().find("media:thumbnail"), std::string::npos);

    const json& second = d["items"][1];
    EXPECT_EQ(second["content_html"], "Where it began.") << "the description alone";
    EXPECT_FALSE(second.contains("content_text"));
    EXPECT_EQ(second["authors"], json::parse(R"([{"name": "Jo Bloggs"}])"));
    EXPECT_FALSE(second.contains("_xml")) << "dc:creator is the author";
}

TEST(Publish, JSONFeedMembersKeptAsExtensionsAreGivenBack)
{
    TCorvane feed;
    feed.Channel().Required().SetTitle("Members");
    TExtensionElements& ext = feed.Channel().Extensions();
    // The text of such an element is JSON source, not a bare value, so a string carries its own
    // quotes: "false" below is read as a boolean, and "not json" fails to parse.
    ext.Add(Namespaces::JSONFeed, "feed_url").SetText(R"("https://members.example/feed.json")");
    ext.Add(Namespaces::JSONFeed, "hubs").SetText(R"([{"type":"WebSub","url":"https://hub.example/"}])");
    ext.Add(Namespaces::JSONFeed, "expired").SetText("false");
    ext.Add(Namespaces::JSONFeed, "_custom").SetText(R"({"about":"https://members.example/ext","n":[1,2.5,null]})");
    ext.Add(Namespaces::JSONFeed, "title").SetText(R"("a second title")"); // a key of ours: kept as XML
    ext.Add(Namespaces::JSONFeed, "next_url").SetText("not json");         // no JSON value: kept as XML
    TRSSItem& item = feed.Items().Add();
    item.SetTitle("i");
    item.Extensions().Add(Namespaces::JSONFeed, "date_modified").SetText(R"("2027-01-04T10:00:00Z")");
    item.Extensions().Add(Namespaces::JSONFeed, "image").SetText(R"("https://members.example/i.png")");

    const json d = json::parse(SaveAs(feed, ffJSONFeed));
    EXPECT_EQ(Joined(JSONFeedSchema().Faults(d)), "");
    EXPECT_EQ(d["feed_url"], "https://members.example/feed.json");
    EXPECT_EQ(d["hubs"], json::parse(R"([{"type":"WebSub","url":"https://hub.example/"}])"));
    EXPECT_EQ(d["expired"], false);
    // Comparing parsed values checks the types too: 1 and 2.5 stay numbers and null stays null.
    EXPECT_EQ(d["_custom"], json::parse(R"({"about":"https://members.example/ext","n":[1,2.5,null]})"));
    EXPECT_EQ(d["title"], "Members");
    // Both elements keep the order in which they were added. Each declares the namespace for
    // itself, because neither can count on a parent to do so.
    EXPECT_EQ(d["_xml"]["elements"],
              "<ns1:title xmlns:ns1=\"urn:x-corvane:jsonfeed\">\"a second title\"</ns1:title>"
              "<ns1:next_url xmlns:ns1=\"urn:x-corvane:jsonfeed\">not json</ns1:next_url>");
    EXPECT_EQ(d["items"][0]["date_modified"], "2027-01-04T10:00:00Z");
    EXPECT_EQ(d["items"][0]["image"], "https://members.example/i.png");
}

TEST(Publish, AFailedSaveWritesNothing)
{
    TempDir dir;
    const std::string path = dir.File("feed.out");
    for (TFeedFormat format : {ffAtom, ffJSONFeed}) {
        TCorvane feed;
        feed.Channel().Required().SetTitle("Fine");
        TRSSItem& item = feed.Items().Add();
        // The space after \x07 ends the hex escape, which would otherwise take in further hex
        // digits.
        item.SetTitle("bell \x07 here");
        feed.SetSaveFormat(format);
        // The target is written afresh for each format, so the checks below never look at what the
        // previous round left.
        WriteFile(path, "previous");
        // The offset counts from zero: "bell " fills bytes 0 to 4. JSON could escape U+0007, but
        // the message is the same for both formats, so the XML limit holds for a JSON Feed save as
        // well.
        EXPECT_EQ(SaveOutcome(feed, path), "EXMLDocError: Text of \"title\" cannot be written as XML 1.0: control character U+0007 at byte 5");
        // The old content must survive, which rules out truncating the file before the text has
        // been checked.
        EXPECT_EQ(ReadFile(path), "previous");
        std::ostringstream stream;
        EXPECT_THROW(feed.SaveToStream(stream), EXMLDocError);
        // A stream cannot be rolled back, so an empty one shows that the failure came before the
        // first write.
        EXPECT_EQ(stream.str(), "");
        EXPECT_THROW(feed.SaveToString(), EXMLDocError);
        // An extension's text is checked as well, in both formats.
        item.SetTitle("fine");
        // The title has just been made valid again, so only this text can make the save fail. The
        // byte FF never occurs in UTF-8.
        item.Extensions().Add(Namespaces::ITunes, "summary", "itunes").SetText("\xFF");
        EXPECT_THROW(feed.SaveToFile(path), EXMLDocError);
        EXPECT_EQ(ReadFile(path), "previous");
    }
}

// The infoset of an XML text with the order of siblings left out: each
// element as {namespace}local, its attributes sorted, its texts and its
// children's forms sorted; whitespace-only text is layout.
std::string Unordered(pugi::xml_node n)
{
    std::vector<std::string> parts;
    for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute()) {
        const std::string_view name = a.name();
        // Declarations are skipped because names are compared in expanded form; two documents that
        // differ only in their prefixes come out equal.
        if (name == "xmlns" || name.substr(0, 6) == "xmlns:") continue;
        // The last argument marks the name as an attribute's. In XML an attribute without a prefix
        // is in no namespace, while an element without one takes the default namespace.
        parts.push_back("@" + ExpandedName(n, name, true) + "=" + a.value());
    }
    for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling()) {
        if (c.type() == pugi::node_element) parts.push_back(Unordered(c));
        else if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) {
            // Texts are put in quotes and attributes get an @, so neither can be mistaken for a
            // child element in the joined form. CDATA and ordinary text are treated alike.
            const std::string text = c.value();
            if (text.find_first_not_of(" \t\r\n") != std::string::npos) parts.push_back("'" + text + "'");
        }
    }
    // Children were reduced by the recursive call and are sorted within themselves already, so
    // sorting here makes the whole form independent of order. For example, <a>t<b/></a> and
    // <a><b/>t</a> both give "{}a('t' {}b() )".
    std::sort(parts.begin(), parts.end());
    std::string out = ExpandedName(n, n.name(), false) + "(";
    for (const std::string& p : parts) out += p + " ";
    return out + ")";
}

std::string Unordered(const std::string& text)
{
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_buffer(text.data(), text.size()));
    return Unordered(doc.document_element());
}

void LoadEveryFormat(TCorvane& feed, const std::string& text)
{
    // Atom and JSON Feed have to be accepted before the load, as this helper is given texts in
    // both.
    feed.SetAcceptedFormats(afAll);
    feed.SetKeepExtensions(true);
    feed.LoadFromString(text);
}

TEST(Publish, AtomReadAndSavedAsAtomIsTheSameDocument)
{
    const std::string source = ReadFile(Fixture("formats/atom-roundtrip.xml"));
    TCorvane feed;
    LoadEveryFormat(feed, source);
    const std::string saved = SaveAs(feed, ffAtom);
    EXPECT_EQ(Joined(TAtomCheck().Faults(saved)), "") << saved;
    // The source may order its elements differently from the writer, so it is compared without
    // order. The second save below is compared byte for byte, since both texts come from the same
    // writer.
    EXPECT_EQ(Unordered(saved), Unordered(source)) << saved;
    TCorvane again;
    LoadEveryFormat(again, saved);
    EXPECT_EQ(SaveAs(again, ffAtom), saved) << "settled after one round";
}

// What RSS 2.0 -> Atom -> model keeps: the channel's title, link and
// description, every item's title, link, guid, date, enclosure and
// categories, and every kept extension.
void ExpectSameFeed(const TCorvane& read, const TCorvane& original, bool domains)
{
    EXPECT_EQ(read.Channel().Required().Title(), original.Channel().Required().Title());
    EXPECT_EQ(read.Channel().Required().Link(), original.Channel().Required().Link());
    EXPECT_EQ(read.Channel().Required().Desc(), original.Channel().Required().Desc());
    // The count is fatal because the loop indexes both lists. It returns from this helper only;
    // the calling test goes on to its own checks.
    ASSERT_EQ(read.Items().Count(), original.Items().Count());
    for (int i = 0; i < original.Items().Count(); ++i) {
        SCOPED_TRACE("item " + std::to_string(i + 1));
        const TRSSItem& a = read.Items().Items(i);
        const TRSSItem& b = original.Items().Items(i);
        EXPECT_EQ(a.Title(), b.Title());
        EXPECT_EQ(a.Link(), b.Link());
        // An item without a guid comes back with its derived id as one.
        if (b.GUID().Include()) EXPECT_EQ(a.GUID().GUID(), b.GUID().GUID());
        else EXPECT_EQ(a.GUID().GUID().rfind("tag:", 0), 0u) << a.GUID().GUID();
        // Instants are compared instead of date texts, because the zone may come back spelled
        // differently: GMT is saved as Z.
        EXPECT_EQ(a.PubDate().UTCTime(), b.PubDate().UTCTime());
        EXPECT_EQ(a.Enclosure().Include(), b.Enclosure().Include());
        EXPECT_EQ(a.Enclosure().URL(), b.Enclosure().URL());
        EXPECT_EQ(a.Enclosure().Length(), b.Enclosure().Length());
        EXPECT_EQ(a.Enclosure().EnclosureType(), b.Enclosure().EnclosureType());
        ASSERT_EQ(a.Categories().Count(), b.Categories().Count());
        for (int c = 0; c < a.Categories().Count(); ++c) {
            EXPECT_EQ(a.Categories().Items(c).Title(), b.Categories().Items(c).Title());
            // JSON Feed tags are plain strings with no room for a domain, so its caller switches
            // this comparison off.
            if (domains) {
                EXPECT_EQ(a.Categories().Items(c).Domain(), b.Categories().Items(c).Domain());
            }
        }
    }
}

// The kept extensions of the channel and of each item as sorted lines, each
// element with its attributes and texts, children included: JSON Feed keeps
// the elements of a module by name, not in their order among the others.
std::vector<std::string> ExtensionLines(TCorvane& feed)
{
    pugi::xml_document doc;
    // This expects the feed's format to be RSS, which holds for a fresh feed and after SaveAs.
    const std::string rss = feed.SaveToString();
    EXPECT_TRUE(doc.load_buffer(rss.data(), rss.size()));
    std::vector<std::string> lines;
    const auto add = [&lines](pugi::xml_node parent, const std::string& where) {
        // A prefix in the name or an xmlns attribute on the element marks an extension; the
        // ordinary RSS elements have neither and are passed over.
        for (pugi::xml_node e : parent.children())
            if (std::string_view(e.name()).find(':') != std::string_view::npos || e.attribute("xmlns")) lines.push_back(where + Unordered(e));
    };
    const pugi::xml_node channel = doc.child("rss").child("channel");
    add(channel, "channel ");
    int index = 0;
    // The number in front ties a line to its item, so an extension that moved to another item
    // shows as a difference.
    for (pugi::xml_node item : channel.children("item")) add(item, "item " + std::to_string(++index) + " ");
    std::sort(lines.begin(), lines.end());
    return lines;
}

TEST(Publish, JSONFeedReadAndSavedAsJSONFeedIsTheSameDocument)
{
    const std::string source = ReadFile(Fixture("formats/jsonfeed-roundtrip.json"));
    TCorvane feed;
    LoadEveryFormat(feed, source);
    const json saved = json::parse(SaveAs(feed, ffJSONFeed));
    EXPECT_EQ(Joined(JSONFeedSchema().Faults(saved)), "");
    // Arrays must match in order, while the order of keys in an object does not count. On failure
    // the whole saved document is printed.
    EXPECT_EQ(saved, json::parse(source)) << saved.dump(2);
}

TEST(Publish, OurJSONFeedMembersReadBackIntoTheirElements)
{
    // Mixed content and a namespace declared below the top keep their
    // places; values of other shapes under our keys are members as any.
    const std::string source = R"({"version": "https://jsonfeed.org/version/1.1", "title": "t", "items": [{
        "id": "urn:i:1", "content_text": "x",
        "_xml": {"elements": "<x:a xmlns:x=\"urn:x\" x:k=\"v\">one <b xmlns=\"urn:y\">two<c/></b> three<![CDATA[ <four> ]]></x:a><plain/>"},
        "_itunes": "not an object",
        "_podcast": {"a b": "no element name"}}]})";
    TCorvane feed;
    LoadEveryFormat(feed, source);
    const TExtensionElements& ext = feed.Items().Items(0).Extensions();
    const TExtensionElement* a = ext.Find("urn:x", "a");
    // This has to be fatal because the pointer is dereferenced from here on.
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Attribute("k", "urn:x"), "v");
    ASSERT_EQ(a->Children().Count(), 1);
    EXPECT_EQ(a->Children().Items(0).NamespaceURI(), "urn:y");
    EXPECT_EQ(a->Children().Items(0).Text(), "two");
    // The inner element has no prefix and no declaration, so it takes urn:y from its parent.
    EXPECT_EQ(a->Children().Items(0).Children().Items(0).NamespaceURI(), "urn:y");
    // The three are "one ", " three" and the CDATA section, which stays a text of its own although
    // it directly follows " three".
    ASSERT_EQ(a->TextCount(), 3);
    // Before is the index of the child that a text precedes. The element has one child, so 0 is in
    // front of it and 1 is behind it.
    EXPECT_EQ(a->Texts(0).Before, 0u);
    EXPECT_EQ(a->Texts(1).Before, 1u) << "after the child, as it stood";
    EXPECT_TRUE(a->Texts(2).CData);
    EXPECT_NE(ext.Find("", "plain"), nullptr);
    // A string cannot be split into iTunes elements, and "a b" below is no XML name, so both
    // values are kept whole as members and can be saved again unchanged.
    EXPECT_NE(ext.Find(Namespaces::JSONFeed, "_itunes"), nullptr);
    EXPECT_NE(ext.Find(Namespaces::JSONFeed, "_podcast"), nullptr);
    EXPECT_EQ(json::parse(SaveAs(feed, ffJSONFeed))["items"][0]["_itunes"], "not an object");
    // Saved as RSS 2.0, with prefixes of its own.
    const std::string rss = feed.SaveToString();
    // The default namespace on b is written with a generated prefix, which c shares. The mixed
    // content has to keep its order, with the CDATA section still marked as one.
    EXPECT_NE(rss.find("<x:a x:k=\"v\">one <ns1:b>two<ns1:c/></ns1:b> three<![CDATA[ <four> ]]></x:a><plain/>"), std::string::npos) << rss;
}

TEST(Publish, RSSSavedInAnotherFormatReadsBack)
{
    // Every kept extension comes back from where the format carried it
    // (dc:creator as the author, content:encoded as the content; in JSON
    // Feed iTunes and Podcasting 2.0 from their objects, the rest from
    // _xml, where whitespace between the children of a module's element is
    // layout), and beside them only what the format had to add:
    const struct {
        // Added lists lines in the form ExtensionLines gives them. They are allowed, not required:
        // the loop below drops them where they turn up and does not complain if one is missing.
        TFeedFormat Format;
        bool Domains; // whether category domains come back
        std::vector<std::string> Added;
    } cases[] = {
        // Atom: the feed's derived id, which the model has no place for, and
        // the content of the item without a link, which its description had to be.
        {ffAtom, true, {"channel {http://www.w3.org/2005/Atom}id('https://nightshift.example/feed.xml' )", "item 2 {http://purl.org/rss/1.0/modules/content/}encoded('Where it began.' )"}},
        // JSON Feed: a contact with an address (managingEditor, an item's
        // author) is an author with a mailto: url, which reads back as its
        // name in dc:creator and the authors kept whole.
        {ffJSONFeed, false, {"channel {http://purl.org/dc/elements/1.1/}creator('Jo Bloggs' )", "item 1 {http://purl.org/dc/elements/1.1/}creator('Ann Other' )", "mailto:"}},
    };
    TCorvane original;
    Loaded(original, "formats/podcast.xml");
    // The lines are taken by value, so the caller's list is left alone. Line breaks are removed on
    // both sides of the comparison because JSON Feed does not keep the layout inside a module's
    // element.
    const auto unbroken = [](std::vector<std::string> lines) {
        for (std::string& line : lines) std::erase(line, '\n');
        return lines;
    };
    const std::vector<std::string> expected = unbroken(ExtensionLines(original));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Format == ffAtom ? "Atom" : "JSON Feed");
        // A new feed for each format keeps the extensions of one round out of the next.
        TCorvane read;
        LoadEveryFormat(read, SaveAs(original, c.Format));
        ExpectSameFeed(read, original, c.Domains);
        std::vector<std::string> lines;
        for (const std::string& line : unbroken(ExtensionLines(read))) {
            // An entry has to equal the whole line, except "mailto:", which matches any line
            // containing it. That one stands for the authors kept as JSON, whose full text is not
            // spelled out.
            const bool added = std::any_of(c.Added.begin(), c.Added.end(), [&](const std::string& a) {
                return line == a || (a == "mailto:" && line.find(a) != std::string::npos);
            });
            if (!added) lines.push_back(line);
        }
        // What remains must equal the original's lines, so an extension that was lost and one that
        // was added without being listed both fail here.
        EXPECT_EQ(lines, expected);
    }
}

TEST(Publish, ConvertTo)
{
    TempDir dir;
    const std::string out = dir.File("out");
    ToolRun run = RunTool("convert --to json " + Fixture("formats/podcast.xml") + " " + out);
    // The exit code is checked first and fatally, as the output file need not exist after a failed
    // run.
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(json::parse(ReadFile(out))["items"][0]["id"], "urn:nightshift:episode:2");
    // A dash as the target sends the result to standard output, where run.out picks it up.
    run = RunTool("convert --indent --to atom " + Fixture("formats/podcast.xml") + " -");
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(Joined(TAtomCheck().Faults(run.out)), "");
    // The two spaces and the line breaks around the title are what show that --indent took effect.
    EXPECT_NE(run.out.find("\n  <title>Night Shift</title>\n"), std::string::npos);
    run = RunTool("convert --to rss " + Fixture("formats/podcast.xml") + " -");
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.out.rfind("<?xml version=\"1.0\"?><rss", 0), 0u);
    run = RunTool("convert --to rdf " + Fixture("formats/podcast.xml") + " -");
    // The refused format ends with code 2 and an error that names the option, so it is reported as
    // a wrong argument.
    EXPECT_EQ(run.code, 2);
    EXPECT_NE(run.err.find("--to"), std::string::npos) << run.err;
}

} // namespace
} // namespace corvane::test

// What a lenient load mends in the markup of feeds that are not quite
// well-formed XML: each mend gives its finding and loses nothing, strict
// loads still fail on the same documents, and the entities of an internal
// subset are expanded only within their limits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TestSupport.h"
#include <corvane/component/Corvane.h>
#include <corvane/model/Extension.h>
#include <corvane/model/ExtensionNamespaces.h>
#include <corvane/model/FindingCodes.h>
#include <corvane/platform/Exceptions.h>
#include <corvane/xml/XMLEntities.h>

using namespace corvane;

namespace {

// "line severity code path" of each finding, one a line.
std::string Places(const TFindings& findings)
{
    std::string out;
    // A finding with an empty path still gets the space before it, so its row ends in " \n", as
    // the NotWellFormed and WPBlankLine expectations below do. Rows keep the order of the
    // findings, so a test that compares this string checks order and count too.
    for (const TFinding& f : findings)
        out += std::to_string(f.Line) + " " + std::string(SeverityName(f.Severity)) + " " + f.Code + " " + f.Path + "\n";
    return out;
}

// Both settings come before the load because they govern how it reads. Extensions are kept so that
// the tests can look up prefixed elements such as itunes:author and so that the save holds them.
void LoadLenient(TCorvane& feed, const std::string& bytes)
{
    feed.SetReadMode(rmLenient);
    feed.SetKeepExtensions(true);
    feed.LoadFromString(bytes);
}

// A lenient load's save loads strictly, to the same save.
void ExpectSaveLoadsStrictly(TCorvane& feed)
{
    const std::string saved = feed.SaveToString();
    // No read mode is set here: the second load has to succeed in the default strict mode, without
    // any mending. Comparing the two saves then shows that nothing changed on the way through.
    TCorvane again;
    again.SetKeepExtensions(true);
    // A failed ASSERT leaves only this helper, not the test that called it, so statements after
    // the call still run.
    ASSERT_NO_THROW(again.LoadFromString(saved)) << saved;
    EXPECT_EQ(again.SaveToString(), saved);
}

std::string Rss(const std::string& channelBody, const std::string& doctype = "")
{
    return "<?xml version=\"1.0\"?>\n" + doctype + "<rss version=\"2.0\"><channel><title>T</title><link>http://e.com/</link>"
                                                   "<description>D</description>" +
           channelBody + "</channel></rss>";
}

} // namespace

TEST(MarkupRepair, HtmlEntitiesOfAnRss091FeedReadAsTheirCharacters)
{
    TCorvane feed;
    LoadLenient(feed, test::ReadFile(test::Fixture("lenient/rss091-html-entities.xml")));
    EXPECT_EQ(feed.Channel().Required().Title(), "Le Café du Coin");
    EXPECT_EQ(feed.Channel().Required().Desc(), "Nouvelles du café\u00A0— chaque semaine");
    const TRSSItem& item = feed.Items().Items(0);
    EXPECT_EQ(item.Title(), "Réouverture «\u00A0à la française\u00A0»");
    EXPECT_EQ(item.Description(), "Prix en € & en £… © 2003 &foo;");
    // Each name once, where it first appears; the undeclared &foo; is kept as
    // text. The Netscape DTD the document names declares the Latin-1 ones
    // (&eacute;, &nbsp;), not &mdash;, &euro; or &hellip;.
    EXPECT_EQ(Places(feed.Findings()), "6 info InternalEntity rss/channel/title\n"
                                       "8 info InternalEntity rss/channel/description\n"
                                       "8 error HTMLEntity rss/channel/description\n"
                                       "11 info InternalEntity rss/channel/item[1]/title\n"
                                       "11 info InternalEntity rss/channel/item[1]/title\n"
                                       "11 info InternalEntity rss/channel/item[1]/title\n"
                                       "11 info InternalEntity rss/channel/item[1]/title\n"
                                       "13 error HTMLEntity rss/channel/item[1]/description\n"
                                       "13 info InternalEntity rss/channel/item[1]/description\n"
                                       "13 error HTMLEntity rss/channel/item[1]/description\n"
                                       "13 info InternalEntity rss/channel/item[1]/description\n"
                                       "13 error UndefinedEntity rss/channel/item[1]/description\n");
    // Index 0 is the é of the title. Index 2 is the dash of the description, since the no-break
    // space before it holds index 1.
    EXPECT_EQ(feed.Findings()[0].Message, "Entity '&eacute;' of the Netscape RSS 0.91 DTD read as 'é'");
    EXPECT_EQ(feed.Findings()[2].Message, "HTML entity '&mdash;' is not declared; read as '—'");
    ExpectSaveLoadsStrictly(feed);
}

TEST(MarkupRepair, UndeclaredPrefixesAreBoundToTheirModuleOrKeptInANamespaceOfTheirOwn)
{
    TCorvane feed;
    LoadLenient(feed, test::ReadFile(test::Fixture("lenient/podcast-undeclared-itunes.xml")));
    EXPECT_EQ(Places(feed.Findings()), "8 error UndeclaredPrefix rss/channel/itunes:author\n"
                                       "14 error UndeclaredPrefix rss/channel/item[1]/podcast:transcript\n"
                                       "15 error UndeclaredPrefix rss/channel/item[1]/acme:rating\n");
    EXPECT_EQ(feed.Findings()[0].Message,
              "Namespace prefix 'itunes' is not declared; bound to http://www.itunes.com/dtds/podcast-1.0.dtd");
    const TExtensionElements& show = feed.Channel().Extensions();
    ASSERT_NE(show.Find(Namespaces::ITunes, "author"), nullptr);
    EXPECT_EQ(show.Find(Namespaces::ITunes, "author")->Text(), "Night Shift Media");
    ASSERT_NE(show.Find(Namespaces::Atom, "link"), nullptr); // declared: left as it was
    const TExtensionElements& episode = feed.Items().Items(0).Extensions();
    // This itunes element has no finding of its own: the prefix was reported once, at the
    // channel's itunes:author, and the binding made there holds for the later elements too.
    EXPECT_NE(episode.Find(Namespaces::ITunes, "duration"), nullptr);
    EXPECT_NE(episode.Find(Namespaces::Podcast, "transcript"), nullptr);
    // No known module goes with acme, so its namespace is made from the prefix itself:
    // "urn:x-prefix:" followed by "acme". The element stays reachable by that name and keeps its
    // prefix.
    const TExtensionElement* rating = episode.Find("urn:x-prefix:acme", "rating");
    // Find gives a null pointer when nothing matches, so the ASSERT has to end the test before the
    // lines below dereference the result.
    ASSERT_NE(rating, nullptr);
    EXPECT_EQ(rating->Prefix(), "acme");
    EXPECT_EQ(rating->Text(), "4");
    ExpectSaveLoadsStrictly(feed);
    // The save must declare the made-up namespace; with acme left undeclared, the strict reload
    // above could not succeed.
    EXPECT_NE(feed.SaveToString().find("xmlns:acme=\"urn:x-prefix:acme\""), std::string::npos);
}

TEST(MarkupRepair, BareAmpersandsInTextAndAttributesAreReadAsAmpersands)
{
    TCorvane feed;
    LoadLenient(feed, test::ReadFile(test::Fixture("lenient/query-ampersands.xml")));
    // No finding below names rss/channel/link, so this ampersand was read without a mend. The
    // item's link and the enclosure's url each needed one, and the attribute's path ends in
    // "/@url".
    EXPECT_EQ(feed.Channel().Required().Link(), "http://town.example/notices?lang=en&page=1");
    EXPECT_EQ(feed.Channel().Required().Desc(), "Parking & roads");
    EXPECT_EQ(feed.Items().Items(0).Link(), "http://town.example/view?id=41&section=roads");
    EXPECT_EQ(feed.Items().Items(0).Enclosure().URL(), "http://town.example/map?id=41&size=large");
    EXPECT_EQ(Places(feed.Findings()), "6 error BareAmpersand rss/channel/description\n"
                                       "9 error BareAmpersand rss/channel/item[1]/link\n"
                                       "10 error BareAmpersand rss/channel/item[1]/enclosure/@url\n");
    ExpectSaveLoadsStrictly(feed);
}

TEST(MarkupRepair, ForbiddenControlCharactersAreDropped)
{
    TCorvane feed;
    LoadLenient(feed, test::ReadFile(test::Fixture("lenient/control-characters.xml")));
    EXPECT_EQ(feed.Channel().Required().Title(), "Old CMS");
    // Dropping a character puts nothing in its place: the text on both sides is joined, with no
    // space or substitute character.
    EXPECT_EQ(feed.Channel().Required().Desc(), "Pasted from a word processor");
    EXPECT_EQ(Places(feed.Findings()), "4 error ForbiddenCharacter rss/channel/title\n"
                                       "6 error ForbiddenCharacter rss/channel/description\n");
    EXPECT_EQ(feed.Findings()[0].Message, "Character U+0008 is not allowed in XML; dropped");
    ExpectSaveLoadsStrictly(feed);
}

TEST(MarkupRepair, InternalEntitiesExpandAndExternalOnesAreNeverRead)
{
    // The feed is copied next to a real file and loaded by its file name rather than from a
    // string, so a reference relative to the document would have something to find. That gives the
    // later search for SECRET in the save its meaning.
    test::TempDir dir;
    test::WriteFile(dir.File("secret.txt"), "SECRET");
    test::WriteFile(dir.File("feed.xml"), test::ReadFile(test::Fixture("lenient/internal-subset.xml")));
    TCorvane feed;
    feed.SetReadMode(rmLenient);
    feed.LoadFromFile(dir.File("feed.xml"));
    EXPECT_EQ(feed.Channel().Required().Title(), "Harbour & Co");
    EXPECT_EQ(feed.Channel().Required().Desc(), "Harbour & Co — since 1921");
    EXPECT_EQ(feed.Items().Items(0).Title(), "Tides");
    EXPECT_EQ(Places(feed.Findings()), "11 info InternalEntity rss/channel/title\n"
                                       "13 info InternalEntity rss/channel/description\n"
                                       "15 info InternalEntity rss/channel/item[1]/title/@x\n"
                                       "15 warning ExternalEntity rss/channel/item[1]/title\n");
    ExpectSaveLoadsStrictly(feed);
    EXPECT_EQ(feed.SaveToString().find("SECRET"), std::string::npos);

    // Quotes and "<" of a replacement text stay inside the attribute that uses it.
    feed.SetKeepExtensions(true);
    // The entity's value is in single quotes so that it can contain double ones. If it were pasted
    // into v="..." as it stands, the first quote in it would end the attribute after "say ". The
    // feed is still in lenient mode from the first load.
    feed.LoadFromString(Rss("<x:a xmlns:x=\"urn:x\" v=\"&q;\"/>", "<!DOCTYPE rss [<!ENTITY q 'say \"hi\" <now>'>]>\n"));
    ASSERT_EQ(feed.Channel().Extensions().Count(), 1u);
    EXPECT_EQ(feed.Channel().Extensions().Items(0).Attribute("v"), "say \"hi\" <now>");
}

TEST(MarkupRepair, EntityExpansionFailsClearlyPastItsLimitsInEveryMode)
{
    // Nine levels of ten references: 10^9 copies of "lol", or of nothing.
    std::string laughs = "<!DOCTYPE rss [<!ENTITY lol0 \"lol\">";
    // This variant expands to no text at all, so a limit on the size of the result alone would not
    // stop it; the work of following the references has to be limited too.
    std::string nothing = "<!DOCTYPE rss [<!ENTITY lol0 \"\">";
    for (int i = 1; i <= 9; ++i) {
        std::string refs;
        // For i = 1 this gives ten times "&lol0;", for i = 2 ten times "&lol1;", and so on. Each
        // level multiplies the copies by ten, so lol9 stands for 10^9 of lol0.
        for (int k = 0; k < 10; ++k) refs += "&lol" + std::to_string(i - 1) + ";";
        laughs += "<!ENTITY lol" + std::to_string(i) + " \"" + refs + "\">";
        nothing += "<!ENTITY lol" + std::to_string(i) + " \"" + refs + "\">";
    }
    laughs += "]>\n";
    nothing += "]>\n";
    std::string deep = "<!DOCTYPE rss [<!ENTITY e0 \"x\">";
    // Each entity names just the one before it, so e20 yields a single "x" through a chain of 20
    // references. Size is no issue here, which leaves the depth limit of 16 as what must stop it.
    for (int i = 1; i <= 20; ++i) deep += "<!ENTITY e" + std::to_string(i) + " \"&e" + std::to_string(i - 1) + ";\">";
    deep += "]>\n";
    struct TCase {
        const char* name;
        std::string doctype;
        std::string use;
        const char* message;
    } cases[] = {
        {"billion laughs", laughs, "&lol9;", "Expanding entity \"lol"},
        {"billion empty laughs", nothing, "&lol9;", "Expanding entity \"lol"},
        {"nested too deep", deep, "&e20;", "is nested more than 16 references deep"},
        {"recursive", "<!DOCTYPE rss [<!ENTITY a \"&b;\"><!ENTITY b \"&a;\">]>\n", "&a;", "Entity \"a\" refers to itself"},
        // One entity of 64 KiB named 20,000 times: 1.3 GB if it were all expanded.
        {"quadratic", "<!DOCTYPE rss [<!ENTITY big \"" + std::string(65536, 'x') + "\">]>\n", [] {
             std::string refs;
             // The document stays small, about 65,536 bytes of entity plus 20,000 references of 5
             // bytes, and nothing is nested. What grows is the sum over all the references: 20,000
             // × 65,536 bytes.
             for (int i = 0; i < 20000; ++i) refs += "&big;";
             return refs;
         }(),
         "Expanding entity \"big\" exceeds the limit"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string document = Rss("<copyright>" + c.use + "</copyright>", c.doctype);
        TCorvane feed;
        feed.SetReadMode(rmLenient);
        try {
            feed.LoadFromString(document);
            ADD_FAILURE() << "loaded";
        } catch (const EDOMParseError& e) {
            // The expected text is only part of the message. For the two lol cases it stops before
            // the digit, so the test does not depend on which level reaches the limit.
            EXPECT_NE(e.Message().find(c.message), std::string::npos) << e.Message();
            EXPECT_EQ(e.Line(), 3);
        }
        TCorvane strict;
        // A strict load is refused for a different reason: it does not expand entities at all, so
        // its message is the same for each case and no limit comes into play.
        EXPECT_NE(test::MessageOf<EDOMParseError>([&] { strict.LoadFromString(document); }).find("entity expansion is disabled"),
                  std::string::npos);
    }
    EXPECT_NE(test::MessageOf<EDOMParseError>([&] {
                  TCorvane feed;
                  feed.SetReadMode(rmLenient);
                  feed.LoadFromString(test::ReadFile(test::Fixture("hostile/billion-laughs.xml")));
              }).find("exceeds the limit of 65536 bytes"),
              std::string::npos);
}

TEST(MarkupRepair, StrictLoadsStillFailAndOtherFaultsStillFailWithTheirLine)
{
    for (const char* name : {"rss091-html-entities.xml", "podcast-undeclared-itunes.xml", "query-ampersands.xml",
                             "internal-subset.xml", "control-characters.xml"}) {
        SCOPED_TRACE(name);
        TCorvane strict;
        EXPECT_THROW(strict.LoadFromString(test::ReadFile(test::Fixture(std::string("lenient/") + name))), EDOMParseError);
    }
    // A mended slip does not hide a fault that is not one, and leaves no finding beside it.
    TCorvane twice;
    twice.SetReadMode(rmLenient);
    twice.SetKeepExtensions(true);
    // Both prefixes stand for urn:x, so a:k and b:k are the same attribute given twice, which
    // namespace rules forbid. The bare ampersand before them is mended, yet the failed load
    // reports only the error.
    EXPECT_THROW(twice.LoadFromString(Rss("<copyright>a & b</copyright><a:e xmlns:a=\"urn:x\" xmlns:b=\"urn:x\" a:k=\"1\" b:k=\"2\"/>")),
                 EDOMParseError);
    EXPECT_EQ(Places(twice.Findings()), "2 error NotWellFormed \n");
    // A name that ends in its prefix's colon has no local part: binding the
    // prefix would not make it a name a save can write.
    TCorvane bare;
    bare.SetReadMode(rmLenient);
    bare.SetKeepExtensions(true);
    EXPECT_THROW(bare.LoadFromString(Rss("<linkx:/>")), EDOMParseError);
    EXPECT_EQ(Places(bare.Findings()), "2 error NotWellFormed \n");
    TCorvane feed;
    feed.SetReadMode(rmLenient);
    try {
        feed.LoadFromString(Rss("<copyright>a & b</copyright>\n<ttl>5</tll>"));
        ADD_FAILURE() << "loaded";
    } catch (const EDOMParseError& e) {
        EXPECT_NE(e.Message().find("Start-end tags mismatch"), std::string::npos) << e.Message();
        EXPECT_EQ(e.Line(), 3);
    }
}

TEST(MarkupRepair, TheHtmlEntitySetIsHtml4sWithXhtmlsApos)
{
    // HTML 4 defines 252 character entities, and apos makes 253.
    EXPECT_EQ(xml::HtmlEntityCount(), 253u);
    EXPECT_EQ(xml::HtmlEntity("nbsp"), 0xA0u);
    EXPECT_EQ(xml::HtmlEntity("Eacute"), 0xC9u);
    EXPECT_EQ(xml::HtmlEntity("eacute"), 0xE9u);
    EXPECT_EQ(xml::HtmlEntity("apos"), 0x27u);
    EXPECT_EQ(xml::HtmlEntity("diams"), 0x2666u);
    // Names match by exact case, as Eacute and eacute above are different characters, and a name
    // cut short finds nothing.
    EXPECT_EQ(xml::HtmlEntity("Nbsp"), std::nullopt);
    EXPECT_EQ(xml::HtmlEntity("nbs"), std::nullopt);
}

TEST(MarkupRepair, BlankLinesAfterAByteOrderMarkAreSkipped)
{
    TCorvane feed;
    feed.SetReadMode(rmLenient);
    feed.LoadFromString("\xEF\xBB\xBF\n\r\n" + Rss("\n<ttl>5</ttl>"));
    EXPECT_EQ(feed.Channel().Optional().TTL(), 5);
    EXPECT_EQ(Places(feed.Findings()), "1 error WPBlankLine \n");
    TCorvane strict;
    // XML allows its declaration only at the very start of the document, so a single blank line
    // before it is enough to make a strict load fail.
    EXPECT_THROW(strict.LoadFromString("\xEF\xBB\xBF\n" + Rss("")), EDOMParseError);
}

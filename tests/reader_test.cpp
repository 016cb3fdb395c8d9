/*
 * Loads RSS text into a TCorvane model and checks the resulting properties, the exact error text,
 * and what the model holds after a failure. Small helpers assemble the XML, and Load turns a
 * corvane exception into a string, so success and failure are both compared as one value. Several
 * tests are tables of cases, with a new model for each row so that nothing carries over. The
 * round-trip tests go further: they save a model, load the result into a second model and save
 * again to compare. Later tests cover the clock used for dates, repeated imports and the document
 * options.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>

#include "support/FeedModels.h"
#include "support/TestSupport.h"
#include <corvane/component/Corvane.h>
#include <corvane/platform/DateTime.h>
#include <corvane/reader/ReadValues.h>
#include <corvane/xml/XMLDocument.h>

using namespace corvane;
using namespace corvane::test;

namespace {

// A load without one of these three channel elements fails with a missing-field error, so cases
// about something else put this in front of their own children.
const char* const Required = "<title>T</title><link>L</link><description>D</description>";

// The attributes are pasted straight after "<rss", so a non-empty value must begin with a space.
// Passing "" gives a root with no version at all, which is different from version="". Nothing is
// escaped, so callers pass ready markup.
std::string Feed(const std::string& channelChildren, const std::string& rssAttributes = " version=\"2.0\"")
{
    return "<?xml version=\"1.0\"?><rss" + rssAttributes + "><channel>" + channelChildren + "</channel></rss>";
}

// Returns the children of a channel, not a lone item: the required elements come first, so
// Feed(Item(x)) is a complete document and adding Required again would repeat them.
std::string Item(const std::string& children)
{
    return std::string(Required) + "<item>" + children + "</item>";
}

// Loads the text; returns "" on success, else "Class: message".
std::string Load(TCorvane& feed, const std::string& xml)
{
    // Only corvane's Exception is turned into text; any other type leaves the helper and fails the
    // test. The caller owns the feed, so it can inspect what a failed load left behind.
    try {
        feed.LoadFromString(xml);
        return "";
    } catch (const Exception& e) {
        return std::string(e.ClassName()) + ": " + e.Message();
    }
}

// The path is the full tail of the message, so nested fields are given with their parent, as in
// "item -> title".
std::string Missing(const char* path)
{
    return std::string("TCorvaneException: Required Field Missing. Field: ") + path;
}

} // namespace

TEST(Reader, RequiredElementsAndTheirMessages)
{
    struct Case {
        std::string xml;
        std::string error;
    };
    // Stops before the type name, so each case appends "(Integer)" or "(String)". Null stands for
    // an absent attribute as well as for an empty element such as <ttl></ttl>, while text that is
    // not a number reports String as its source type.
    const std::string cast = "EVariantTypeCastError: Could not convert variant of type (Null) into type ";
    // The order of checks shows in the two cloud cases. With only a domain the error names
    // Integer, so the port is converted before the other missing attributes; with port 80 added,
    // the error moves on to a String attribute.
    const Case cases[] = {
        {"<?xml version=\"1.0\"?><rss version=\"2.0\"/>", Missing("title")},
        {Feed("<Title>T</Title><link>L</link><description>D</description>"), Missing("title")},
        {Feed("<title>T</title><description>D</description>"), Missing("link")},
        {Feed("<title>T</title><link>L</link>"), Missing("description")},
        {Feed(Item("<link>x</link>")), Missing("item -> title")},
        {Feed(Item("<title>t</title><enclosure length=\"1\" type=\"a\"/>")), Missing("enclosure -> url")},
        {Feed(Item("<title>t</title><enclosure url=\"u\" type=\"a\"/>")), Missing("enclosure -> length")},
        {Feed(Item("<title>t</title><enclosure url=\"u\" length=\"1\"/>")), Missing("enclosure -> type")},
        {Feed(Item("<title>t</title><source>s</source>")), Missing("source -> url")},
        {Feed(std::string(Required) + "<image><title>t</title><link>l</link></image>"), Missing("image -> url")},
        {Feed(std::string(Required) + "<image><url>u</url><link>l</link></image>"), Missing("image -> title")},
        {Feed(std::string(Required) + "<image><url>u</url><title>t</title></image>"), Missing("image -> link")},
        {Feed(std::string(Required) + "<textInput><description>d</description><name>n</name><link>l</link></textInput>"),
         Missing("textInput -> title")},
        {Feed(std::string(Required) + "<textInput><title>t</title><name>n</name><link>l</link></textInput>"),
         Missing("textInput -> description")},
        {Feed(std::string(Required) + "<textInput><title>t</title><description>d</description></textInput>"),
         Missing("textInput -> name")},
        {Feed(std::string(Required) + "<textInput><title>t</title><description>d</description><name>n</name></textInput>"),
         Missing("textInput -> link")},
        // Numbers: empty or not a number.
        {Feed(std::string(Required) + "<ttl>soon</ttl>"), "EVariantTypeCastError: Could not convert variant of type (String) into type (Integer)"},
        {Feed(std::string(Required) + "<ttl></ttl>"), cast + "(Integer)"},
        {Feed(Item("<title>t</title><enclosure url=\"u\" length=\"big\" type=\"a\"/>")),
         "EVariantTypeCastError: Could not convert variant of type (String) into type (Integer)"},
        // A cloud with some but not all of its attributes; a root without version.
        {Feed(std::string(Required) + "<cloud domain=\"d\"/>"), cast + "(Integer)"},
        {Feed(std::string(Required) + "<cloud domain=\"d\" port=\"80\"/>"), cast + "(String)"},
        {Feed(Required, ""), cast + "(String)"},
        // Dates.
        {Feed(std::string(Required) + "<pubDate>Mon, 31 Apr 2003 10:00:00 GMT</pubDate>"),
         "EConvertError: Invalid argument to date encode"},
        {Feed(Item("<title>t</title><pubDate>yesterday</pubDate>")), "EConvertError: 'yesterday' is not a valid time"},
        // An element read as text that holds elements.
        {Feed("<title><b>T</b></title><link>L</link><description>D</description>"),
         "EXMLDocError: Element does not contain a single text node"},
        {Feed(std::string(Required) + "<skipHours><hour><b>1</b></hour></skipHours>"),
         "EXMLDocError: Element does not contain a single text node"},
    };
    for (const Case& c : cases) {
        // A new model for each case, since a failed load can leave part of its data behind.
        TCorvane feed;
        EXPECT_EQ(Load(feed, c.xml), c.error) << c.xml;
    }
}

TEST(Reader, WrittenFeedLoadsBackIntoEveryProperty)
{
    TCorvane source;
    FillEveryElement(source);
    // Kept as the reference for the last check, where the second model must save to this same
    // string.
    const std::string saved = source.SaveToString();

    TCorvane feed;
    feed.LoadFromString(saved);
    const TRSSChannelOpt& opt = feed.Channel().Optional();
    EXPECT_EQ(feed.Channel().Required().Title(), "Example & <Feed>");
    EXPECT_EQ(opt.Language(), langEN_ZA);
    // The language matched a known code, so the free-text form stays empty.
    EXPECT_EQ(opt.XLang(), "");
    EXPECT_TRUE(opt.CopyrightChanged());
    EXPECT_EQ(opt.PubDate().TimeZone(), "SAST");
    EXPECT_EQ(opt.PubDate().RFC822Text(), "Mon, 07 Apr 2003 19:46:03 SAST");
    // Fatal, because the next lines index into the list and need both entries to exist.
    ASSERT_EQ(opt.Categories().Count(), 2);
    EXPECT_EQ(opt.Categories().Items(1).Domain(), "dmoz");
    EXPECT_FALSE(opt.Categories().Items(0).DomainChanged());
    EXPECT_EQ(opt.Cloud().Port(), 80);
    EXPECT_TRUE(opt.Cloud().Include());
    EXPECT_EQ(opt.TTL(), 30);
    EXPECT_EQ(opt.Image().Optional().Width(), 88);
    EXPECT_TRUE(opt.SkipHours().h00() && opt.SkipHours().h05() && !opt.SkipHours().h01());
    EXPECT_TRUE(opt.SkipDays().Saturday() && !opt.SkipDays().Monday());
    EXPECT_EQ(opt.TextInput().TextInputName(), "q");
    ASSERT_EQ(feed.Items().Count(), 2); // the item without title and description was not written
    const TRSSItem& first = feed.Items().Items(0);
    // The two escapes are the UTF-8 bytes of one letter. A hex escape runs on for as long as hex
    // digits follow, so it ends here only because "r" is not one; a letter from a to f would need
    // the literal split.
    EXPECT_EQ(first.Description(), "F\xC3\xBCr alle <b>");
    EXPECT_EQ(first.Enclosure().Length(), 1024);
    EXPECT_FALSE(first.GUID().IsPermaLink());
    EXPECT_EQ(first.Source().URL(), "https://origin.example/rss");
    EXPECT_EQ(first.Categories().Items(1).Domain(), "d");
    EXPECT_FALSE(feed.Items().Items(1).TitleChanged());

    // Compares the whole text, which also covers elements that have no check of their own above.
    EXPECT_EQ(feed.SaveToString(), saved);
}

// Any written feed loads back and saves to the same tree, empty texts included.
TEST(Reader, RoundTripOverModels)
{
    using Setup = void (*)(TCorvane&);
    // The lambdas capture nothing, which is what lets them convert to the plain function pointer
    // type of the array.
    const Setup models[] = {
        [](TCorvane&) {},
        [](TCorvane& f) { FillEveryElement(f); },
        [](TCorvane& f) { // every text written but empty
            f.SetVersion("");
            TRSSChannelOpt& o = f.Channel().Optional();
            o.SetLanguage(langX);
            // Setting a value and then clearing it gives a property that has been changed yet
            // holds no text. The same pair of calls is used below for the other texts where this
            // matters.
            o.SetCopyright("x");
            o.SetCopyright("");
            o.SetDocs("");
            o.Cloud().SetInclude(true);
            o.Cloud().SetPort(8080); // a fresh cloud's port 0 reads back as 1, as the setter clamps
            o.Image().SetInclude(true);
            o.Image().Optional().SetDescription("x");
            o.Image().Optional().SetDescription("");
            o.TextInput().SetInclude(true);
            o.Categories().Add();
            TRSSChannelCategory& c = o.Categories().Add();
            c.SetDomain("x");
            c.SetDomain("");
            TRSSItem& i = f.Items().Add();
            i.SetTitle("x");
            i.SetTitle("");
            i.SetAuthor("a");
            i.SetAuthor("");
            i.Categories().Add();
            i.Enclosure().SetInclude(true);
            i.GUID().SetInclude(true);
            i.Source().SetInclude(true);
        },
        [](TCorvane& f) { // clamps, extremes and markup
            TRSSChannelOpt& o = f.Channel().Optional();
            o.Image().SetInclude(true);
            o.Image().Optional().SetWidth(500);
            o.Image().Optional().SetHeight(-1);
            // Moves away from the default and back: 60 is what a channel without a ttl reports, so
            // the model ends with a changed value equal to its default.
            o.SetTTL(30);
            o.SetTTL(60);
            o.Cloud().SetInclude(true);
            // The largest value of a 32-bit signed integer, so the number has to survive being
            // written and parsed without overflow.
            o.Cloud().SetPort(2147483647);
            o.SetLanguage(langX);
            o.SetXLang("en"); // written as "en", read back as langEN
            for (int h = 0; h < 24; ++h) o.SkipHours().SetHour(h, true);
            for (int d = 0; d < 7; ++d) o.SkipDays().SetDay(d, true);
            TRSSItem& i = f.Items().Add();
            // Holds both CDATA delimiters, an ampersand, both kinds of quote, a tab and a CRLF, so
            // it cannot be written as raw character data: "&", "<" and "]]>" all need escaping
            // there.
            i.SetDescription("<![CDATA[ ]]> & \"quotes\" 'apos' \t tab\r\nCRLF");
            i.Enclosure().SetInclude(true);
            i.Enclosure().SetLength(-1);
            i.GUID().SetInclude(true);
            i.GUID().SetIsPermaLink(true);
            i.PubDate().SetTimeZone("+0200");
        },
    };
    // Names the failing model in the messages, since a function pointer says nothing useful when
    // printed.
    int n = 0;
    for (Setup setup : models) {
        TCorvane source;
        setup(source);
        const std::string first = source.SaveToString();
        TCorvane feed;
        ASSERT_NO_THROW(feed.LoadFromString(first)) << "model " << n << "\n"
                                                    << first;
        // Compares the two written trees and not the properties, because a property may change its
        // form on the way: XLang "en" comes back as langEN, yet both write the same text.
        EXPECT_EQ(DumpText(first), DumpText(feed.SaveToString())) << "model " << n;
        ++n;
    }
}

TEST(Reader, EmptyTextsAreTexts)
{
    TCorvane feed;
    // An empty version loads without error, whereas a root lacking the attribute fails with a cast
    // from Null. The same distinction between empty and absent is checked for the elements and
    // attributes inside.
    ASSERT_EQ(Load(feed, Feed(std::string(Required) + "<language></language><category domain=\"\"></category>" +
                                  "<item><title>t</title><author></author><guid></guid><source url=\"\"></source></item>",
                              " version=\"\"")),
              "");
    EXPECT_EQ(feed.Version(), "");
    // An empty language element counts as an unknown code with empty text. It does not fall back
    // to langEN, which is what a channel without the element reports.
    EXPECT_EQ(feed.Channel().Optional().Language(), langX);
    EXPECT_EQ(feed.Channel().Optional().XLang(), "");
    // A present element is a set value, so it is written back.
    EXPECT_TRUE(feed.Channel().Optional().Categories().Items(0).DomainChanged());
    const TRSSItem& item = feed.Items().Items(0);
    EXPECT_TRUE(item.AuthorChanged());
    EXPECT_EQ(item.Author(), "");
    EXPECT_TRUE(item.GUID().Include());
    EXPECT_TRUE(item.Source().Include());
}

TEST(Reader, FailedParseKeepsTheModelAndALaterFailureKeepsTheNewOne)
{
    TCorvane feed;
    feed.Channel().Required().SetTitle("Kept");
    feed.Items().Add().SetTitle("Kept item");
    // The address is kept to show that a parse error leaves the very same channel object in place,
    // not an equal copy.
    TRSSChannel* before = &feed.Channel();
    const std::string parse = Load(feed, "<rss><channel>");
    // A search limited to position 0 is a "starts with" test. Only the class name is compared, as
    // the rest of the message comes from the parser.
    EXPECT_EQ(parse.rfind("EDOMParseError: ", 0), 0u) << parse;
    EXPECT_EQ(&feed.Channel(), before);
    EXPECT_EQ(feed.Channel().Required().Title(), "Kept");
    EXPECT_EQ(feed.Items().Count(), 1);

    try {
        feed.LoadFromFile("");
        // Reached only if no exception came; it records the failure and returns from the test, so
        // a load that silently succeeds cannot pass.
        FAIL();
    } catch (const EXMLDocError& e) {
        EXPECT_STREQ(e.what(), "FileName cannot be blank");
    }
    EXPECT_EQ(feed.Items().Count(), 1);
    EXPECT_NO_THROW(feed.SaveToString());

    // Past the parse, the model is new and keeps what was read before the failure.
    EXPECT_EQ(Load(feed, Feed(std::string(Required) + "<item><title>a</title><link>l</link><author>x</author>"
                                                      "<comments>c</comments><enclosure url=\"u\" length=\"3\"/></item>")),
              Missing("enclosure -> type"));
    ASSERT_EQ(feed.Items().Count(), 1);
    const TRSSItem& item = feed.Items().Items(0);
    EXPECT_EQ(item.Title(), "a");
    EXPECT_EQ(item.Comments(), "c");
    // The url and length were there, but the missing type stops the load before the enclosure is
    // marked as included. The item's earlier fields, such as the comments text, have already been
    // stored.
    EXPECT_FALSE(item.Enclosure().Include());
    EXPECT_EQ(feed.Channel().Required().Title(), "T");

    // The missing version is detected before the channel's children are read, so the title below
    // is the default and neither the "T" in this document nor the one from the previous load.
    EXPECT_EQ(Load(feed, Feed(Required, "")).rfind("EVariantTypeCastError", 0), 0u);
    EXPECT_EQ(feed.Channel().Required().Title(), "Title Required"); // new channel with its defaults
    EXPECT_EQ(feed.Items().Count(), 0);
    EXPECT_EQ(feed.Version(), "2.0");

    EXPECT_EQ(Load(feed, Feed(Item(""))), Missing("item -> title"));
    EXPECT_EQ(feed.Items().Count(), 1); // appended before the check
}

TEST(Reader, RepeatsFirstOccurrencesAndNames)
{
    TCorvane feed;
    ASSERT_EQ(Load(feed, Feed("<title>one</title><title>two</title><x:title xmlns:x=\"urn:x\">three</x:title>"
                              "<link>L</link><description>D</description><copyright>a</copyright><copyright>b</copyright>"
                              "<!-- a comment --><unknown>u</unknown><x:category xmlns:x=\"urn:x\">ns</x:category>"
                              "<item><title>first</title><title>second</title><x:category xmlns:x=\"urn:x\">c</x:category>"
                              "<category domain=\"d\">e</category></item><item><description>only</description></item>",
                              " version=\"0.92\"")),
              "");
    EXPECT_EQ(feed.Version(), "0.92");
    // The prefixed title comes third and does not replace "two", so the channel takes its value
    // from unprefixed names only.
    EXPECT_EQ(feed.Channel().Required().Title(), "two");
    EXPECT_EQ(feed.Channel().Optional().Copyright(), "b");
    EXPECT_EQ(feed.Channel().Optional().Categories().Count(), 0);
    ASSERT_EQ(feed.Items().Count(), 2);
    EXPECT_EQ(feed.Items().Items(0).Title(), "first");
    // Unlike in the channel, a prefixed category counts inside an item. It comes first, so the
    // plain one with the domain is at index 1.
    ASSERT_EQ(feed.Items().Items(0).Categories().Count(), 2);
    EXPECT_EQ(feed.Items().Items(0).Categories().Items(1).Domain(), "d");
    // An item holding only a description is accepted; the "item -> title" error is for an item
    // with neither a title nor a description.
    EXPECT_FALSE(feed.Items().Items(1).TitleChanged());

    // A prefixed title passes the presence check but is not read; another root name reads like rss.
    ASSERT_EQ(Load(feed, "<feed version=\"2.0\"><channel><atom:title xmlns:atom=\"urn:a\">t</atom:title>"
                         "<link>L</link><description>D</description></channel></feed>"),
              "");
    // The load succeeds, but the title keeps its default because the prefixed element's text is
    // not taken.
    EXPECT_EQ(feed.Channel().Required().Title(), "Title Required");
}

TEST(Reader, OptionalChannelElements)
{
    struct Case {
        std::string children;
        void (*check)(const TRSSChannelOpt&);
    };
    // Language codes match by exact case: "en-us" becomes langEN_US, while "EN-US" is kept as text
    // under langX. In "tlh" followed by "en", the second must also clear the text left by the
    // first. Numbers out of range are clamped rather than refused: port 0 becomes 1 and width 500
    // becomes 144. A cloud with no attributes is treated as absent, and the weekday "Xyz" is
    // replaced by the one belonging to the date.
    const Case cases[] = {
        {"<language>en-us</language>", [](const TRSSChannelOpt& o) { EXPECT_EQ(o.Language(), langEN_US); EXPECT_EQ(o.XLang(), ""); }},
        {"<language>EN-US</language>", [](const TRSSChannelOpt& o) { EXPECT_EQ(o.Language(), langX); EXPECT_EQ(o.XLang(), "EN-US"); }},
        {"<language>tlh</language><language>en</language>", [](const TRSSChannelOpt& o) { EXPECT_EQ(o.Language(), langEN); EXPECT_EQ(o.XLang(), ""); }},
        {"", [](const TRSSChannelOpt& o) { EXPECT_EQ(o.Language(), langEN); EXPECT_EQ(o.TTL(), 60); EXPECT_FALSE(o.Cloud().Include()); }},
        {"<ttl>30</ttl>", [](const TRSSChannelOpt& o) { EXPECT_EQ(o.TTL(), 30); EXPECT_TRUE(o.TTLChanged()); }},
        // Present values are set values, even at their defaults, so they are written back.
        {"<ttl>60</ttl>", [](const TRSSChannelOpt& o) { EXPECT_EQ(o.TTL(), 60); EXPECT_TRUE(o.TTLChanged()); }},
        {"<image><url>u</url><title>t</title><link>l</link><width>0</width><height>-5</height></image>",
         [](const TRSSChannelOpt& o) {
             // The given -5 is raised to 0, the lower limit.
             EXPECT_EQ(o.Image().Optional().Height(), 0);
             EXPECT_TRUE(o.Image().Optional().WidthChanged() && o.Image().Optional().HeightChanged());
         }},
        {"<cloud/>", [](const TRSSChannelOpt& o) { EXPECT_FALSE(o.Cloud().Include()); }},
        {"<cloud domain=\"d\" port=\"0\" path=\"/p\" registerProcedure=\"r\" protocol=\"soap\"/>",
         [](const TRSSChannelOpt& o) { EXPECT_TRUE(o.Cloud().Include()); EXPECT_EQ(o.Cloud().Port(), 1); EXPECT_EQ(o.Cloud().Protocol(), "soap"); }},
        {"<image><url>u</url><title>t</title><link>l</link><width>500</width></image>",
         [](const TRSSChannelOpt& o) { EXPECT_EQ(o.Image().Optional().Width(), 144); EXPECT_FALSE(o.Image().Optional().HeightChanged()); }},
        {"<skipHours><hour>0</hour><hour>7</hour><hour>23</hour><hour>24</hour><hour>07</hour><hour> 1</hour><hour/></skipHours>"
         "<skipHours><x>12</x></skipHours>",
         [](const TRSSChannelOpt& o) {
             // Hour 12 comes from a second skipHours block whose child is named x, so blocks add
             // up and the child's name is not checked. The texts "24", " 1" and the empty hour set
             // nothing and raise no error; hour 1 staying off shows that the leading space is not
             // trimmed.
             for (int h = 0; h < 24; ++h) EXPECT_EQ(o.SkipHours().Hour(h), h == 0 || h == 7 || h == 23 || h == 12) << h;
         }},
        {"<skipDays><day>Monday</day><day>monday</day><day>Sunday</day></skipDays>",
         [](const TRSSChannelOpt& o) { EXPECT_TRUE(o.SkipDays().Monday()); EXPECT_TRUE(o.SkipDays().Sunday()); EXPECT_FALSE(o.SkipDays().Tuesday()); }},
        {"<pubDate>Xyz, 07 Apr 2003 19:46:03 +0200</pubDate>",
         [](const TRSSChannelOpt& o) { EXPECT_EQ(o.PubDate().RFC822Text(), "Mon, 07 Apr 2003 19:46:03 +0200"); }},
    };
    for (const Case& c : cases) {
        TCorvane feed;
        ASSERT_EQ(Load(feed, Feed(std::string(Required) + c.children)), "") << c.children;
        c.check(feed.Channel().Optional());
    }
}

TEST(Reader, GuidPermaLink)
{
    struct Case {
        const char* attribute;
        bool permaLink;
    };
    // Without the attribute a guid is a permanent link (its RSS 2.0 default),
    // and a convert says so explicitly rather than turning it into "false".
    for (auto c : {Case{" isPermaLink=\"true\"", true}, Case{" isPermaLink=\"True\"", false},
                   Case{" isPermaLink=\"false\"", false}, Case{" isPermaLink=\"\"", false}, Case{"", true}}) {
        SCOPED_TRACE(c.attribute);
        TCorvane feed;
        // Only the exact lowercase "true" gives a permanent link when the attribute is present.
        // "True" and the empty value both read as false, without an error.
        ASSERT_EQ(Load(feed, Feed(Item(std::string("<title>t</title><guid") + c.attribute + ">g</guid>"))), "");
        EXPECT_EQ(feed.Items().Items(0).GUID().IsPermaLink(), c.permaLink);
        EXPECT_TRUE(feed.Items().Items(0).GUID().Include());
        TempDir dir;
        feed.SaveToFile(dir.File("out.xml"));
        // The saved attribute is spelled out from the value read, so an input of "True" is written
        // as "false" and an input without the attribute as "true".
        const std::string written = std::string("<guid isPermaLink=\"") + (c.permaLink ? "true" : "false") + "\">g</guid>";
        EXPECT_NE(ReadFile(dir.File("out.xml")).find(written), std::string::npos);
    }
    EXPECT_FALSE(TRSSItemGUID().IsPermaLink()); // a guid made through the model says what it is set to
}

TEST(Reader, ProcessingInstructionsAreNotElements)
{
    struct Case {
        const char* children;
        std::function<void(const TCorvane&)> check;
    };
    // Each instruction's target has the name of an element the reader looks for, so matching on
    // node name alone would take it for that element. With <?title x?> the title would no longer
    // be "T".
    const Case cases[] = {
        {"<?title x?><?link y?><?description z?>", [](const TCorvane& f) {
             EXPECT_EQ(f.Channel().Required().Title(), "T");
             EXPECT_EQ(f.Channel().Required().Link(), "L");
             EXPECT_EQ(f.Channel().Required().Desc(), "D");
         }},
        {"<?item?>", [](const TCorvane& f) { EXPECT_EQ(f.Items().Count(), 0); }},
        {"<?category c?>", [](const TCorvane& f) { EXPECT_EQ(f.Channel().Optional().Categories().Count(), 0); }},
        {"<?ttl 5?><?copyright c?>", [](const TCorvane& f) {
             EXPECT_FALSE(f.Channel().Optional().TTLChanged());
             EXPECT_FALSE(f.Channel().Optional().CopyrightChanged());
         }},
        {"<item><title>t</title><?category c?><?link l?></item>", [](const TCorvane& f) {
             ASSERT_EQ(f.Items().Count(), 1);
             EXPECT_EQ(f.Items().Items(0).Categories().Count(), 0);
             EXPECT_FALSE(f.Items().Items(0).LinkChanged());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.children);
        TCorvane feed;
        ASSERT_EQ(Load(feed, Feed(std::string(Required) + c.children)), "");
        c.check(feed);
    }
    // Nor do they stand for a required element.
    TCorvane feed;
    // The other two elements are real, so the error can only come from the instruction not
    // counting as a title.
    EXPECT_EQ(Load(feed, Feed("<?title T?><link>L</link><description>D</description>")), Missing("title"));
}

// A fresh date holds the instant it was made; a file's date equal to it to the
// millisecond is still a present element, flagged so that a save writes it.
TEST(Reader, APresentDateIsFlaggedEvenWhenItEqualsTheValueHeld)
{
    // Only a date made at a whole second has a text that gives back exactly
    // the value it holds: wait for one, as long as a loaded machine needs.
    std::unique_ptr<TRFC822DateTime> date;
    TRFC822DateTime probe;
    // Uses the steady clock, so a change of the system time during the wait cannot stretch or cut
    // the limit.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (;;) {
        date = std::make_unique<TRFC822DateTime>();
        // The text has whole seconds only. A date made at 10:00:00.250 comes back as 10:00:00 and
        // differs from the original, so the loop tries again with a new date.
        probe.SetRFC822Text(date->RFC822Text());
        if (probe.DateTime() == date->DateTime()) break;
        // Running out of time says nothing about the reader, so the test is skipped and not
        // failed.
        if (std::chrono::steady_clock::now() > deadline) GTEST_SKIP() << "no date made at a whole second in 30 s";
    }
    TXMLDocument doc;
    doc.SetActive(true);
    IXMLNode element = doc.AddChild("pubDate");
    element.SetNodeValue(date->RFC822Text());
    const TDateTime held = date->DateTime();
    // The flag must start out clear, otherwise the last check would pass without ReadDate having
    // done anything.
    ASSERT_FALSE(date->Modified());
    // The element's text gives exactly the value already held, so a reader that set the flag only
    // on a change of value would leave it clear.
    reader::ReadDate(element, *date);
    EXPECT_EQ(date->DateTime(), held);
    EXPECT_TRUE(date->Modified());
}

// The dates a load creates without a text (the channel's, every item's) all
// carry the one moment the load read the clock.
TEST(Reader, DatesCreatedByOneLoadShareOneMoment)
{
    std::string feed = "<rss version=\"2.0\"><channel><title>t</title><link>l</link><description>d</description>";
    // With this many items, reading the clock once per item would very likely give different
    // milliseconds within one load.
    for (int i = 0; i < 3000; ++i) feed += "<item><title>i</title></item>";
    feed += "</channel></rss>";
    TCorvane corvane;
    corvane.LoadFromString(feed);
    ASSERT_EQ(corvane.Items().Count(), 3000);
    const TDateTime moment = corvane.Channel().Optional().PubDate().DateTime();
    EXPECT_EQ(corvane.Channel().Optional().LastBuildDate().DateTime(), moment);
    // Fatal on the first mismatch, so one fault does not print thousands of failures.
    for (int i = 0; i < corvane.Items().Count(); ++i) ASSERT_EQ(corvane.Items().Items(i).PubDate().DateTime(), moment) << i;
}

TEST(Reader, ASecondImportFailsBeforeTouchingTheModel)
{
    const std::string feedText = Feed(Item("<title>first</title>"));
    for (bool autoSave : {false, true}) {
        SCOPED_TRACE(autoSave);
        TCorvane feed;
        // Adds one option to the current set and stores the result, leaving the other options as
        // they were.
        if (autoSave) feed.XMLFileOptions().SetOptions(feed.XMLFileOptions().Options().Include(doAutoSave));
        ASSERT_EQ(Load(feed, feedText), "");
        if (autoSave) {
            // The tree is kept for the write-back: it is read again.
            EXPECT_NO_THROW(feed.ImportFromDocument());
        } else {
            EXPECT_EQ(MessageOf<EXMLDocError>([&] { feed.ImportFromDocument(); }),
                      "No feed in the document to import: a load releases the document once it has read it");
        }
        // Holds on both paths. With auto-save the second import really reads the tree again, and a
        // count still at 1 shows that it replaces the items and does not append to them.
        EXPECT_EQ(feed.Channel().Required().Title(), "T");
        ASSERT_EQ(feed.Items().Count(), 1);
        EXPECT_EQ(feed.Items().Items(0).Title(), "first");
    }
    // A model that has loaded nothing fails in the same way, and the title set by hand must
    // survive the attempt.
    TCorvane fresh;
    fresh.Channel().Required().SetTitle("kept");
    EXPECT_THROW(fresh.ImportFromDocument(), EXMLDocError);
    EXPECT_EQ(fresh.Channel().Required().Title(), "kept");
}

// A valid feed whose texts are split by CDATA sections and comments, with
// processing instructions named like its elements: every text whole, nothing
// taken for an element, and a convert that keeps what it says.
TEST(Reader, SplitTextsAndInstructionsKeepTheirMeaning)
{
    TCorvane feed;
    ASSERT_NO_THROW(feed.LoadFromFile(Fixture("reader/split-text.xml")));
    // Run on the loaded model and again on its saved copy, so both must give the same answers. A
    // failing ASSERT_EQ returns from the lambda only, and the test itself goes on.
    const auto check = [](const TCorvane& f) {
        EXPECT_EQ(f.Channel().Required().Title(), "News & Views");
        // A CDATA section cannot contain its own end marker, so a text with "]]>" has to be split
        // or escaped, both in the source and when saved.
        EXPECT_EQ(f.Channel().Required().Desc(), "Where ]]> ends a section");
        EXPECT_EQ(f.Channel().Optional().Categories().Count(), 0);
        ASSERT_EQ(f.Items().Count(), 1);
        EXPECT_EQ(f.Items().Items(0).Title(), "First, told <plainly>");
        EXPECT_EQ(f.Items().Items(0).Categories().Count(), 0);
        EXPECT_TRUE(f.Items().Items(0).GUID().IsPermaLink());
    };
    check(feed);
    TCorvane back;
    ASSERT_EQ(Load(back, feed.SaveToString()), "");
    check(back);
}

TEST(Reader, WithoutAttrNullAMissingVersionIsEmpty)
{
    TCorvane feed;
    // Replaces the whole set, which leaves doAttrNull out: the missing version now reads as empty
    // text and not as Null, so the String cast that fails elsewhere succeeds.
    feed.XMLFileOptions().SetOptions(TXMLDocOptions{doNodeAutoCreate});
    ASSERT_EQ(Load(feed, Feed(Required, "")), "");
    EXPECT_EQ(feed.Version(), "");
    // Now doNodeAutoCreate is the one left out, so a missing channel is an error of its own. With
    // the default options, a bare rss root gets as far as reporting the missing title.
    feed.XMLFileOptions().SetOptions(TXMLDocOptions{doAttrNull});
    EXPECT_EQ(Load(feed, "<rss version=\"2.0\"><title/></rss>"), "EXMLDocError: Node \"channel\" not found");
}

// The lenient read mode: each tolerated fault reads on with exactly one
// finding, and the strict mode records the fault it fails on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TestSupport.h"
#include <corvane/component/Corvane.h>
#include <corvane/model/DateForms.h>
#include <corvane/model/FindingCodes.h>
#include <corvane/platform/FormText.h>

using namespace corvane;
using corvane::test::TempDir;

namespace {

// Lines 1 to 6; a case's body starts on line 7.
constexpr const char* Head = "<?xml version=\"1.0\"?>\n"
                             "<rss version=\"2.0\">\n"
                             "<channel>\n"
                             "<title>T</title>\n"
                             "<link>http://example.com/</link>\n"
                             "<description>D</description>\n";
constexpr const char* Tail = "</channel>\n</rss>\n";

std::string Feed(const std::string& body) { return Head + body + Tail; }

// Writes the bytes to a file in its own directory and loads them at once, in the lenient mode
// unless told otherwise. A load that throws leaves the constructor, and then no object remains to
// ask for findings; the tests of failing loads therefore set up TCorvane themselves.
struct TLoaded {
    TLoaded(const std::string& bytes, TReadMode mode = rmLenient)
    {
        const std::string path = dir.File("feed.xml");
        test::WriteFile(path, bytes);
        // The mode has to be set before the load, since it decides whether a fault throws or is
        // recorded and read past.
        feed.SetReadMode(mode);
        feed.LoadFromFile(path);
    }
    // Declared before the feed, so it is destroyed after it; a test may also save further files
    // into it.
    TempDir dir;
    TCorvane feed;
};

// One line for each finding, in the order recorded, and an empty text when there are none.
std::string Describe(const TFindings& findings)
{
    std::string out;
    for (const TFinding& f : findings)
        out += std::to_string(f.Line) + " " + std::string(SeverityName(f.Severity)) + " " + f.Code + " " + f.Path + ": " + f.Message + "\n";
    return out;
}

struct TCase {
    const char* name;
    std::string document;
    const char* code;
    TFindingSeverity severity;
    // Elements from the root down, with items counted from 1 and an attribute marked by @; empty
    // where the fault concerns the document as a whole, as with a blank line before the
    // declaration.
    const char* path;
    int line;
};

const TFindingSeverity Error = TFindingSeverity::Error;
const TFindingSeverity Warning = TFindingSeverity::Warning;

} // namespace

TEST(Lenient, CleanFeedHasNoFindings)
{
    TLoaded loaded(Feed("<language>en-us</language>\n<pubDate>Mon, 07 Apr 2003 19:46:03 GMT</pubDate>\n"
                        "<item><title>A</title><pubDate>07 Apr 2003 19:46 +0200</pubDate></item>\n"));
    EXPECT_EQ(Describe(loaded.feed.Findings()), "");
}

TEST(Lenient, EachFaultGivesItsOneFinding)
{
    // Cases that lack a channel element or the version spell out the whole document, because Head
    // supplies all of those. The windows-1252 case cuts the first 22 bytes off the feed, which are
    // Head's declaration of 21 characters and its line break, and puts a declaration with an
    // encoding in their place.
    const TCase cases[] = {
        {"channel title", "<?xml version=\"1.0\"?>\n<rss version=\"2.0\">\n<channel>\n<link>http://e.com/</link>\n<description>D</description>\n</channel></rss>",
         FindingCode::MissingTitle, Error, "rss/channel/title", 3},
        {"channel link", "<rss version=\"2.0\"><channel>\n<title>T</title><description>D</description></channel></rss>",
         FindingCode::MissingLink, Error, "rss/channel/link", 1},
        {"channel description", "<rss version=\"2.0\">\n\n<channel><title>T</title><link>http://e.com/</link></channel></rss>",
         FindingCode::MissingDescription, Error, "rss/channel/description", 3},
        {"version", "<rss>\n<channel><title>T</title><link>http://e.com/</link><description>D</description></channel></rss>",
         FindingCode::MissingAttribute, Error, "rss/@version", 1},
        {"item without title and description", Feed("<item>\n<link>http://e.com/1</link></item>\n"),
         FindingCode::ItemMustContainTitleOrDescription, Error, "rss/channel/item[1]", 7},
        {"image url", Feed("<image>\n<title>T</title><link>http://e.com/</link></image>\n"), FindingCode::MissingElement, Error,
         "rss/channel/image/url", 7},
        {"textInput name", Feed("<textInput><title>T</title><description>D</description><link>http://e.com/</link></textInput>\n"),
         FindingCode::MissingElement, Error, "rss/channel/textInput/name", 7},
        {"enclosure length", Feed("<item><title>A</title>\n<enclosure url=\"http://e.com/a.mp3\" type=\"audio/mpeg\"/></item>\n"),
         FindingCode::MissingAttribute, Error, "rss/channel/item[1]/enclosure/@length", 8},
        {"source url", Feed("<item><title>A</title><source>S</source></item>\n"), FindingCode::MissingAttribute, Error,
         "rss/channel/item[1]/source/@url", 7},
        {"cloud port", Feed("<cloud domain=\"e.com\" path=\"/r\" registerProcedure=\"p\" protocol=\"xml-rpc\"/>\n"),
         FindingCode::MissingAttribute, Error, "rss/channel/cloud/@port", 7},
        {"ttl word", Feed("\n<ttl>soon</ttl>\n"), FindingCode::InvalidInteger, Error, "rss/channel/ttl", 8},
        {"enclosure length word", Feed("<item><title>A</title><enclosure url=\"u\" length=\"big\" type=\"t\"/></item>\n"),
         FindingCode::InvalidIntegerAttribute, Error, "rss/channel/item[1]/enclosure/@length", 7},
        {"negative length", Feed("<item><title>A</title><enclosure url=\"u\" length=\"-5\" type=\"t\"/></item>\n"),
         FindingCode::InvalidNonNegativeInteger, Error, "rss/channel/item[1]/enclosure/@length", 7},
        {"image width", Feed("<image><url>http://e.com/i.png</url><title>T</title><link>http://e.com/</link>\n<width>200</width></image>\n"),
         FindingCode::InvalidWidth, Error, "rss/channel/image/width", 8},
        {"image height", Feed("<image><url>http://e.com/i.png</url><title>T</title><link>http://e.com/</link><height>401</height></image>\n"),
         FindingCode::InvalidHeight, Error, "rss/channel/image/height", 7},
        {"ISO date", Feed("<item><title>A</title>\n<pubDate>2003-04-07T19:46:03Z</pubDate></item>\n"),
         FindingCode::InvalidRFC2822Date, Error, "rss/channel/item[1]/pubDate", 8},
        {"unreadable date", Feed("<lastBuildDate>yesterday</lastBuildDate>\n"), FindingCode::InvalidRFC2822Date, Error,
         "rss/channel/lastBuildDate", 7},
        {"date RFC 822 lacks", Feed("<pubDate>Mon, 07 Apr 2003 19:46:03 SAST</pubDate>\n"), FindingCode::InvalidRFC2822Date, Error,
         "rss/channel/pubDate", 7},
        {"two-digit year", Feed("<pubDate>Mon, 07 Apr 03 19:46:03 GMT</pubDate>\n"), FindingCode::ProblematicalRFC822Date, Warning,
         "rss/channel/pubDate", 7},
        {"markup in description", Feed("<item><title>A</title>\n<description><p>Hi <b>there</b></p></description></item>\n"),
         FindingCode::UnescapedMarkup, Error, "rss/channel/item[1]/description", 8},
        {"element twice", Feed("<ttl>5</ttl>\n<ttl>6</ttl>\n"), FindingCode::DuplicateElement, Error, "rss/channel/ttl", 8},
        {"item element twice", Feed("<item><title>A</title>\n<title>B</title></item>\n"), FindingCode::DuplicateElement, Error,
         "rss/channel/item[1]/title", 8},
        {"undefined element", Feed("<item><title>A</title></item><item><title>B</title>\n<summary>S</summary></item>\n"),
         FindingCode::UndefinedElement, Error, "rss/channel/item[2]/summary", 8},
        {"hour", Feed("<skipHours><hour>1</hour>\n<hour>24</hour></skipHours>\n"), FindingCode::InvalidHour, Error,
         "rss/channel/skipHours/hour", 8},
        {"day", Feed("<skipDays><day>Sunday</day><day>Funday</day></skipDays>\n"), FindingCode::InvalidDay, Error,
         "rss/channel/skipDays/day", 7},
        {"hour twice", Feed("<skipHours><hour>1</hour><hour>1</hour></skipHours>\n"), FindingCode::DuplicateValue, Error,
         "rss/channel/skipHours", 7},
        {"blank line before the declaration", "\n\n" + Feed("<ttl>5</ttl>"), FindingCode::WPBlankLine, Error, "", 1},
        {"windows-1252 as UTF-8", "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n" + Feed("<copyright>\xA9 2003 \x93Q\x94</copyright>").substr(22),
         FindingCode::EncodingMismatch, Error, "", 1},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TLoaded loaded(c.document);
        const TFindings& findings = loaded.feed.Findings();
        // This has to end the test on failure, because the checks below index the first finding.
        // Asking for exactly one also catches a fault that is reported twice or sets off a second
        // finding.
        ASSERT_EQ(findings.size(), 1u) << Describe(findings);
        EXPECT_EQ(findings[0].Code, c.code);
        EXPECT_EQ(findings[0].Severity, c.severity);
        EXPECT_EQ(findings[0].Path, c.path);
        EXPECT_EQ(findings[0].Line, c.line);
        EXPECT_FALSE(FindingExplanation(findings[0].Code).empty());
    }
}

TEST(Lenient, ToleratedFaultsReadWhatCanBeRead)
{
    TLoaded loaded("\n  <?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<rss><channel>\n<link>http://e.com/</link>"
                   "<title>Caf\xE9 <b>news</b></title><description>D</description><ttl>soon</ttl>"
                   "<item><title>A</title><description><p>Hi &amp; <i>bye</i></p></description>"
                   "<pubDate>2003-04-07T19:46:03.5+02:00</pubDate><enclosure url=\"u\" length=\"x\" type=\"t\"/></item>"
                   "<item><title>B</title><pubDate>never</pubDate></item>"
                   "<item><title>C</title><pubDate>Tue 10 Jun 2003 04:00:00 CEST</pubDate></item>"
                   "</channel></rss>");
    const TCorvane& feed = loaded.feed;
    EXPECT_EQ(feed.Version(), "");
    // The byte E9 arrives as the two UTF-8 bytes C3 A9, and the markup stays in the text as it was
    // written.
    EXPECT_EQ(feed.Channel().Required().Title(), "Caf\xC3\xA9 <b>news</b>");
    // A ttl that cannot be read is left unset; the date of the second item below is treated alike.
    EXPECT_FALSE(feed.Channel().Optional().TTLChanged());
    ASSERT_EQ(feed.Items().Count(), 3);
    const TRSSItem& a = feed.Items().Items(0);
    EXPECT_EQ(a.Description(), "<p>Hi &amp; <i>bye</i></p>");
    // The form changes but the moment is not moved to another zone: the fraction of a second is
    // dropped and the offset of two hours stays.
    EXPECT_EQ(a.PubDate().RFC822Text(), "Mon, 07 Apr 2003 19:46:03 +0200");
    EXPECT_EQ(a.Enclosure().Length(), 0);
    // An unreadable length costs only the length, which is 0; the enclosure itself is still part
    // of the item.
    EXPECT_TRUE(a.Enclosure().Include());
    EXPECT_FALSE(feed.Items().Items(1).PubDate().Modified());
    EXPECT_EQ(feed.Items().Items(2).PubDate().RFC822Text(), "Tue, 10 Jun 2003 04:00:00 CEST");

    std::vector<std::string> codes;
    for (const TFinding& f : feed.Findings()) codes.push_back(f.Code + "@" + std::to_string(f.Line));
    // The order is fixed but is not simply that of the document: in the first item the enclosure's
    // length comes before the date, although pubDate stands first. The last three are the dates of
    // the three items.
    EXPECT_EQ(codes, (std::vector<std::string>{"WPBlankLine@1", "EncodingMismatch@2", "MissingAttribute@3", "UnescapedMarkup@4",
                                               "InvalidInteger@4", "UnescapedMarkup@4", "InvalidIntegerAttribute@4", "InvalidRFC2822Date@4",
                                               "InvalidRFC2822Date@4", "InvalidRFC2822Date@4"}))
        << Describe(feed.Findings());

    // What a lenient load keeps saves as a feed that loads strictly.
    const std::string saved = loaded.dir.File("saved.xml");
    loaded.feed.SaveToFile(saved);
    TCorvane again;
    ASSERT_NO_THROW(again.LoadFromFile(saved));
    EXPECT_TRUE(again.Findings().empty());
}

// A strict load stops at its first fault, and the feed can still be asked for it after the
// exception. The last document lacks both link and description, yet only the link is reported.
TEST(Lenient, StrictLoadKeepsItsFailureAsItsOneFinding)
{
    struct TStrictCase {
        std::string document;
        const char* code;
        const char* path;
    };
    const TStrictCase cases[] = {
        {Feed("<ttl>soon</ttl>"), FindingCode::InvalidInteger, "rss/channel/ttl"},
        {Feed("<item><title>A</title><enclosure url=\"u\" type=\"t\"/></item>"), FindingCode::MissingAttribute,
         "rss/channel/item[1]/enclosure/@length"},
        {Feed("<item><pubDate>2003-04-07</pubDate><title>A</title></item>"), FindingCode::InvalidRFC2822Date, "rss/channel/item[1]/pubDate"},
        {Feed("<item><title>A <b>B</b></title></item>"), FindingCode::UnescapedMarkup, "rss/channel/item[1]/title"},
        {"<rss version=\"2.0\"><channel><title>T</title></channel></rss>", FindingCode::MissingLink, "rss/channel/link"},
    };
    for (const TStrictCase& c : cases) {
        SCOPED_TRACE(c.document);
        TempDir dir;
        test::WriteFile(dir.File("f.xml"), c.document);
        TCorvane feed;
        // Doubles as the sign of failure: it stays empty when the load does not throw, which the
        // assertion after the catch reports.
        std::string message;
        try {
            feed.LoadFromFile(dir.File("f.xml"));
        } catch (const Exception& e) {
            message = e.Message();
        }
        ASSERT_FALSE(message.empty()) << "loaded";
        ASSERT_EQ(feed.Findings().size(), 1u) << Describe(feed.Findings());
        EXPECT_EQ(feed.Findings()[0].Code, c.code);
        EXPECT_EQ(feed.Findings()[0].Path, c.path);
        EXPECT_EQ(feed.Findings()[0].Message, message);
        EXPECT_EQ(feed.Findings()[0].Line, c.document.find('\n') == std::string::npos ? 1 : 7);
    }
}

TEST(Lenient, NotWellFormedFailsInEveryMode)
{
    for (const TReadMode mode : {rmStrict, rmLenient}) {
        TempDir dir;
        test::WriteFile(dir.File("f.xml"), "<rss version=\"2.0\">\n<channel>\n<title>T</channel></rss>");
        TCorvane feed;
        feed.SetReadMode(mode);
        EXPECT_THROW(feed.LoadFromFile(dir.File("f.xml")), EDOMParseError);
        ASSERT_EQ(feed.Findings().size(), 1u);
        EXPECT_EQ(feed.Findings()[0].Code, FindingCode::NotWellFormed);
        EXPECT_EQ(feed.Findings()[0].Line, 3);
        EXPECT_EQ(feed.Findings()[0].Message.find('\n'), std::string::npos);
    }
}

TEST(Lenient, ReadModeIsStoredOnlyWhenLenient)
{
    TCorvane feed;
    // In the strict mode, which a new feed starts in, the property is left out of the text, so a
    // text without it stands for strict.
    const std::string strict = WriteObjectText({"Feed", "TCorvane", &feed, {}});
    EXPECT_EQ(strict.find("ReadMode"), std::string::npos);
    feed.SetReadMode(rmLenient);
    const std::string lenient = WriteObjectText({"Feed", "TCorvane", &feed, {}});
    EXPECT_NE(lenient.find("  ReadMode = rmLenient\n"), std::string::npos) << lenient;

    TCorvane restored;
    ReadObjectText(lenient, restored);
    EXPECT_EQ(restored.ReadMode(), rmLenient);
}

// ReadOtherDateForm returns the name of the form that fits and fills in the date, or returns an
// empty text and leaves the date unset. Missing parts are filled in: 2003-04 becomes the first of
// the month at midnight GMT, and a time without a zone counts as GMT. A date that does not exist,
// such as 30 February, fits no form.
TEST(DateForms, OtherFormsOfDates)
{
    struct TDateCase {
        const char* text;
        const char* form; // "" when none fits
        const char* rfc822;
    };
    const TDateCase cases[] = {
        {"2003-04-07T19:46:03Z", "W3C-DTF", "Mon, 07 Apr 2003 19:46:03 GMT"},
        {" 2003-04-07T19:46:03.25-05:30\n", "W3C-DTF", "Mon, 07 Apr 2003 19:46:03 -0530"},
        {"2003-04-07 19:46:03 +0100", "W3C-DTF", "Mon, 07 Apr 2003 19:46:03 +0100"},
        {"2003-04-07T19:46+01", "W3C-DTF", "Mon, 07 Apr 2003 19:46:00 +0100"},
        {"2003-04-07T19:46:03 EST", "W3C-DTF", "Mon, 07 Apr 2003 19:46:03 EST"},
        {"2003-04-07", "W3C-DTF", "Mon, 07 Apr 2003 00:00:00 GMT"},
        {"2003-04", "W3C-DTF", "Tue, 01 Apr 2003 00:00:00 GMT"},
        {"20030407T194603Z", "W3C-DTF", "Mon, 07 Apr 2003 19:46:03 GMT"},
        {"Mon 07 Apr 2003 19:46:03 GMT", "RFC 822 with slips", "Mon, 07 Apr 2003 19:46:03 GMT"},
        {"Apr 07 2003 19:46:03 GMT", "RFC 822 with slips", "Mon, 07 Apr 2003 19:46:03 GMT"},
        {"07-Apr-2003 19:46:03", "RFC 822 with slips", "Mon, 07 Apr 2003 19:46:03 GMT"},
        {"Monday, 07 April 2003 19:46:03 +02:00", "RFC 822 with slips", "Mon, 07 Apr 2003 19:46:03 +0200"},
        {"Mon Apr  7 19:46:03 2003", "asctime", "Mon, 07 Apr 2003 19:46:03 GMT"},
        {"2003-02-30", "", ""},
        {"2003-04-07T25:00Z", "", ""},
        {"2003-04-07T19:46:03 Mars", "", ""},
        {"yesterday", "", ""},
        {"", "", ""},
    };
    for (const TDateCase& c : cases) {
        SCOPED_TRACE(c.text);
        TRFC822DateTime date;
        EXPECT_EQ(ReadOtherDateForm(c.text, date), c.form);
        // The first character tells a named form from the empty one. Googletest's macros are built
        // so that the else below belongs to this if.
        if (*c.form) EXPECT_EQ(date.RFC822Text(), c.rfc822);
        else EXPECT_FALSE(date.Modified());
    }
}

// A leap second is read as second 59, and the letters t and z may be in lower case. Refused are 29
// February in a year without one, hour 24, a letter among the offset's digits and an offset that
// starts with neither plus nor minus.
TEST(DateForms, FixedRFC3339Layout)
{
    // The layout Atom feeds write, at its edges: each as the general reading has it.
    const std::pair<const char*, const char*> cases[] = {
        {"2003-04-07T19:46:03-05:30", "Mon, 07 Apr 2003 19:46:03 -0530"},
        {"2003-04-07T19:46:03+14:00", "Mon, 07 Apr 2003 19:46:03 +1400"},
        {"2003-04-07T23:59:60Z", "Mon, 07 Apr 2003 23:59:59 GMT"},
        {"2003-04-07T19:46:03z", "Mon, 07 Apr 2003 19:46:03 GMT"},
        {"2003-04-07t19:46:03+01:00", "Mon, 07 Apr 2003 19:46:03 +0100"},
        {"2003-02-29T19:46:03+01:00", ""},
        {"2003-04-07T24:46:03+01:00", ""},
        {"2003-04-07T19:46:03+01:0x", ""},
        {"2003-04-07T19:46:03*01:00", ""},
    };
    for (const auto& [text, rfc822] : cases) {
        SCOPED_TRACE(text);
        TRFC822DateTime date;
        const std::string_view form = ReadOtherDateForm(text, date);
        // The table names no form, since a row that reads at all must be W3C-DTF; an empty second
        // entry marks a row that must be refused.
        EXPECT_EQ(form, *rfc822 ? "W3C-DTF" : "");
        if (*rfc822) EXPECT_EQ(date.RFC822Text(), rfc822);
        else EXPECT_FALSE(date.Modified());
    }
}

// Leaving out the weekday or the seconds is still valid, a two-digit year or a lower-case month is
// problematical, and the other departures here are invalid. In the table of findings above, the
// two-digit year is accordingly a warning and the zone SAST an error. The letter J is refused
// because RFC 822 leaves it out of its one-letter zones.
TEST(DateForms, ConformanceToRFC822)
{
    using C = TRFC822Conformance;
    const std::pair<const char*, C> cases[] = {
        {"Mon, 07 Apr 2003 19:46:03 GMT", C::Valid},
        {"07 Apr 2003 19:46 +0200", C::Valid},
        {"7 Apr 2003 19:46 Z", C::Valid},
        {"Mon, 07 Apr 03 19:46:03 GMT", C::Problematical},
        {"Mon, 07 apr 2003 19:46:03 GMT", C::Problematical},
        {"Mon, 07 April 2003 19:46:03 GMT", C::Invalid},
        {"Xyz, 07 Apr 2003 19:46:03 GMT", C::Invalid},
        {"Mon, 07 Apr 2003 7:46:03PM GMT", C::Invalid},
        {"Mon, 07 Apr 2003 19:46:03 SAST", C::Invalid},
        {"Mon, 07 Apr 2003 19:46:03 J", C::Invalid},
        {"Mon, 07 Apr 2003 19:46:03 +02:00", C::Invalid},
        {"Mon 07 Apr 2003 19:46:03 GMT", C::Invalid},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(RFC822ConformanceOf(text), expected) << text;
}

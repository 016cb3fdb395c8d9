// The saves write the feed's bytes straight from the model; the document
// that ExportToDocument builds is the reference they are held to: for many
// random models, the same bytes or the same failure, and nothing written
// where the document would have failed before its save.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "support/TestSupport.h"
#include <corvane/component/Corvane.h>
#include <corvane/writer/FeedWriter.h>
#include <corvane/xml/XMLDocument.h>

using namespace corvane;
using namespace corvane::test;

namespace {

// The bytes of a save, or "Class: message" of its failure.
template <class Save> std::string Outcome(Save save)
{
    try {
        // The prefix keeps a successful save distinct from a failure text, and the main test uses
        // it to tell the two apart.
        return "bytes:" + save();
    } catch (const Exception& e) {
        // Class and message are both part of the result, so two saves that fail in different ways
        // do not count as equal. Exceptions outside this hierarchy are not caught and fail the
        // test.
        return std::string(e.ClassName()) + ": " + e.Message();
    }
}

// What the document built by ExportToDocument saves as, with the options of the component.
std::string DocumentSave(const TCorvane& feed)
{
    return Outcome([&] {
        TXMLDocument document;
        // The options are set before the document is activated and filled, so that it is built and
        // saved under the same settings as the component's own save.
        document.SetOptions(feed.XMLFileOptions().Options());
        document.SetActive(true);
        ExportFeed(document, {feed.Channel(), feed.Items(), feed.Version()});
        return document.SaveToString();
    });
}

// Builds a random model from a seed, so that a failing seed can be run again. The model depends on
// the exact sequence of draws: adding, removing or moving one changes what follows for that seed.
// The standard leaves the algorithm of uniform_int_distribution open, so another standard library
// may produce other models.
class TRandomFeed {
public:
    explicit TRandomFeed(unsigned seed) : Random_(seed) {}

    void Fill(TCorvane& feed)
    {
        // Some models have faults everywhere: the first one must be the one reported.
        BadOneIn_ = Chance(5) ? 6 : 400;
        // Starting from the defaults, half of the models switch indentation on and one in thirty
        // switches doNodeAutoCreate off, so the comparison does not rest on one set of options.
        TXMLDocOptions options = DefaultXMLDocOptions;
        if (Chance(2)) options.Include(doNodeAutoIndent);
        if (Chance(30)) options.Exclude(doNodeAutoCreate);
        feed.XMLFileOptions().SetOptions(options);
        if (Chance(10)) feed.SetVersion(Text());
        FillChannel(feed.Channel());
        // Gives 0 to 5 items, so feeds without items are covered too.
        const int items = Below(6);
        for (int i = 0; i < items; ++i) FillItem(feed.Items().Add());
    }

private:
    // True once in oneIn draws on average: Chance(2) is an even chance, and Chance(1) would hold
    // each time.
    bool Chance(int oneIn) { return Below(oneIn) == 0; }
    // Returns 0 to n - 1. n must be at least 1, since the distribution needs a lower bound that
    // does not exceed the upper one.
    int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(Random_); }
    // Returns a reference into the vector. Several callers pass a temporary vector, so they must
    // copy the element before the full expression ends, as they do by returning or passing on a
    // string. The vector must not be empty.
    template <class T> const T& Pick(const std::vector<T>& from) { return from[static_cast<std::size_t>(Below(static_cast<int>(from.size())))]; }

    // Mostly texts that need escapes or none; now and then one that XML 1.0 cannot carry.
    std::string Text()
    {
        // The texts hold characters that need escapes, carriage returns that a reader would
        // otherwise normalise, the CDATA end mark, and long plain runs on both sides of a special
        // character.
        static const std::vector<std::string> good = {
            "",
            "plain",
            "a & b < c > d \" e ' f",
            "line\r\nbreak\rend",
            "tab\there\nnext",
            " spaced  ",
            "F\xC3\xBCr \xE2\x98\x83 \xF0\x9D\x84\x9E",
            "]]>",
            "a]]>b]]>",
            "--",
            "<b>bold</b>",
            std::string(40, 'x') + "&" + std::string(20, 'y') + "\r" + std::string(17, 'z'),
        };
        // Here are a control character, a stray byte, U+FFFE, a NUL, a sequence cut short and an
        // encoded surrogate. Some literals are split because a hex escape runs on through
        // following hex digits, so the b of "byte" would become part of it. The NUL is appended as
        // a string of length 1, since a plain literal would end there.
        static const std::vector<std::string> bad = {"bell\x07", "\xFF"
                                                                 "byte",
                                                     "non\xEF\xBF\xBE"
                                                     "char",
                                                     "nul" + std::string(1, '\0'),
                                                     "trunc\xC3", "\xED\xA0\x80"
                                                                  "surrogate"};
        // With the value 6 about one text in six is bad, so a model tends to hold several faults.
        // With 400 most models stay free of them.
        if (Chance(BadOneIn_)) return Pick(bad);
        std::string text = Pick(good);
        // Joining two texts puts special characters next to each other and in the middle of a
        // longer text.
        if (Chance(3)) text += Pick(good);
        return text;
    }

    void MaybeDate(TRFC822DateTime& date)
    {
        if (!Chance(2)) return;
        // Day -700000 lies before year 1, whose first day is -693593, so it has no calendar date
        // to write. The other values run from 36000 to just under 56000, which is 1998 to 2053,
        // with a time of day in thousandths of a day.
        date.SetDateTime(Chance(100) ? -700000.0 : 36000.0 + Below(20000) + Below(1000) / 1000.0);
        // One zone in ten is an arbitrary text, which may need escapes or be bad. The rest are
        // zone names and one numeric offset.
        if (Chance(3)) date.SetTimeZone(Chance(10) ? Text() : Pick(std::vector<std::string>{"GMT", "EST", "+0200", "SAST"}));
    }

    void FillChannel(TRSSChannel& channel)
    {
        channel.Required().SetTitle(Text());
        channel.Required().SetLink(Text());
        channel.Required().SetDesc(Text());
        TRSSChannelOpt& opt = channel.Optional();
        opt.SetLanguage(static_cast<TLanguages>(Below(LanguageCount)));
        // The free language text is set only along with langX, the value that the fixed list of
        // languages leaves to it.
        if (opt.Language() == langX) opt.SetXLang(Text());
        if (Chance(2)) opt.SetCopyright(Text());
        if (Chance(2)) opt.SetManagingEditor(Text());
        if (Chance(2)) opt.SetWebMaster(Text());
        MaybeDate(opt.PubDate());
        MaybeDate(opt.LastBuildDate());
        // The start value is drawn once, so this adds 0 to 3 categories.
        for (int i = Below(4); i > 0; --i) {
            TRSSChannelCategory& category = opt.Categories().Add();
            category.SetCategory(Text());
            if (Chance(2)) category.SetDomain(Text());
        }
        if (Chance(4)) opt.SetDocs(Text());
        if (Chance(3)) {
            TRSSCloud& cloud = opt.Cloud();
            cloud.SetInclude(true);
            cloud.SetDomain(Text());
            // The range is -10 to 69989, which takes in negative ports, zero and numbers above
            // 65535. Both ways of saving must treat them alike, whether they write the number,
            // leave it out or fail.
            cloud.SetPort(Below(70000) - 10);
            cloud.SetPath(Text());
            cloud.SetRegisterProcedure(Text());
            cloud.SetProtocol(Text());
        }
        if (Chance(2)) opt.SetTTL(Below(2000) - 5);
        if (Chance(3)) {
            TRSSImage& image = opt.Image();
            image.SetInclude(true);
            image.Required().SetURL(Text());
            image.Required().SetTitle(Text());
            image.Required().SetLink(Text());
            if (Chance(2)) image.Optional().SetDescription(Text());
            // Width reaches 199 and height 499, beyond the RSS limits of 144 and 400.
            if (Chance(2)) image.Optional().SetWidth(Below(200));
            if (Chance(2)) image.Optional().SetHeight(Below(500));
        }
        // The hours are drawn independently, so the list may be empty, have gaps or hold several
        // entries.
        for (int hour = 0; hour < 24; ++hour)
            if (Chance(8)) opt.SkipHours().SetHour(hour, true);
        for (int day = 0; day < 7; ++day)
            if (Chance(5)) opt.SkipDays().SetDay(day, true);
        if (Chance(3)) {
            TRSSTextInput& input = opt.TextInput();
            input.SetInclude(true);
            input.SetTitle(Text());
            input.SetDescription(Text());
            input.SetTextInputName(Text());
            input.SetLink(Text());
        }
        if (Chance(2)) opt.SetGenerator(Text());
        if (Chance(3)) opt.SetRating(Text());
        if (Chance(2)) FillExtensions(channel.Extensions(), 0);
    }

    void FillItem(TRSSItem& item)
    {
        // Title and description are drawn separately, so some items end up with neither.
        if (!Chance(6)) item.SetTitle(Text());
        if (Chance(2)) item.SetLink(Text());
        if (Chance(2)) item.SetDescription(Text());
        if (Chance(3)) item.SetAuthor(Text());
        for (int i = Below(3); i > 0; --i) {
            TRSSItemCategory& category = item.Categories().Add();
            category.SetTitle(Text());
            if (Chance(2)) category.SetDomain(Text());
        }
        if (Chance(3)) item.SetComments(Text());
        if (Chance(3)) {
            item.Enclosure().SetInclude(true);
            item.Enclosure().SetURL(Text());
            // Runs from -10 to 99989, so that zero and negative lengths occur as well.
            item.Enclosure().SetLength(Below(100000) - 10);
            item.Enclosure().SetEnclosureType(Text());
        }
        if (Chance(2)) {
            item.GUID().SetInclude(true);
            item.GUID().SetGUID(Text());
            item.GUID().SetIsPermaLink(Chance(2));
        }
        MaybeDate(item.PubDate());
        if (Chance(3)) {
            item.Source().SetInclude(true);
            item.Source().SetTitle(Text());
            item.Source().SetURL(Text());
        }
        if (Chance(2)) FillExtensions(item.Extensions(), 0);
    }

    struct TNamespace {
        const char* URI;
        const char* Prefix;
    };

    // Known modules, clashing and unusable prefixes, no namespace, and now
    // and then a name that is none.
    TNamespace Namespace()
    {
        // Two URIs ask for the same prefix "a", so one element may need both at once. "xmlfoo"
        // starts with the letters that XML reserves, and "1digit" cannot start a name. The last
        // URI holds characters that need escaping inside the declaration itself.
        static const std::vector<TNamespace> namespaces = {
            {"http://purl.org/dc/elements/1.1/", "dc"},
            {"http://purl.org/rss/1.0/modules/content/", ""},
            {"http://example.com/a", "a"},
            {"http://example.com/b", "a"},
            {"http://example.com/c", "xmlfoo"},
            {"http://example.com/d", "1digit"},
            {"", ""},
            {"http://example.com/e", "ns1"},
            {"http://example.com/f&<\"", "f"},
        };
        // The blank makes this prefix invalid as an XML name. It is rare because a single use can
        // be enough to make the save of a model fail.
        if (Chance(1000)) return {"http://example.com/bad", "b d"};
        return Pick(namespaces);
    }

    std::string LocalName()
    {
        if (Chance(400)) return "not a name";
        return Pick(std::vector<std::string>{"creator", "encoded", "x", "date", "thumbnail", "w\xC3\xBC"});
    }

    void FillElement(TExtensionElement& element, int depth)
    {
        static const char* const AttributeNames[] = {"a0", "a1", "a2"};
        // i counts down from at most 2, so it stays inside the array, and the name taken from it
        // differs between the rounds.
        for (int i = Below(3); i > 0; --i) {
            const TNamespace ns = Chance(3) ? Namespace() : TNamespace{"", ""};
            // This attribute and "dup" below can be added in both rounds, so now and then an
            // element is given the same attribute twice, which XML does not allow.
            if (Chance(15)) element.AppendAttribute({"http://www.w3.org/XML/1998/namespace", "xml", "lang", "en"});
            // The value is drawn once, and "dup" and the numbered attribute share it.
            const std::string value = Text();
            if (Chance(40)) element.AppendAttribute({ns.URI, ns.Prefix, "dup", value});
            element.AppendAttribute({ns.URI, ns.Prefix, AttributeNames[i], value});
        }
        const int parts = Below(5);
        for (int i = 0; i < parts; ++i) {
            // The depth limit ends the recursion: starting from 0, elements at depth 4 take only
            // text. Below that, children and text runs mix in random order, which tests that their
            // order is kept.
            if (depth < 4 && Chance(2)) {
                const TNamespace ns = Namespace();
                FillElement(element.Children().Add(ns.URI, LocalName(), ns.Prefix), depth + 1);
            } else {
                element.AppendText(Text(), Chance(3));
            }
        }
        // A child taken out: the runs after it move up among the children.
        if (element.Children().Count() > 0 && Chance(6)) element.Children().Remove(element.Children().Items(0));
    }

    void FillExtensions(TExtensionElements& extensions, int depth)
    {
        for (int i = Below(3) + 1; i > 0; --i) {
            const TNamespace ns = Namespace();
            TExtensionElement& element = extensions.Add(ns.URI, LocalName(), ns.Prefix);
            // Changes the prefix after the element was added, so it may no longer be the one drawn
            // with the URI, may belong to another module or may be empty.
            if (Chance(4)) element.SetPrefix(Pick(std::vector<std::string>{"dc", "zz", ""}));
            FillElement(element, depth);
        }
    }

    std::mt19937 Random_;
    // Fill sets this before it draws the first text, so the value here is only a starting one.
    int BadOneIn_ = 400;
};

TEST(DirectSave, WritesWhatTheExportedDocumentSavesAsForManyModels)
{
    const std::filesystem::path folder = std::filesystem::path(CORVANE_TEST_TMP) / "directsave";
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "feed.xml").string();
    int saved = 0;
    int failed = 0;
    for (unsigned seed = 1; seed <= 3000; ++seed) {
        SCOPED_TRACE(seed);
        TCorvane feed;
        TRandomFeed(seed).Fill(feed);
        // The reference is taken first and from a const feed. The saves that follow work on the
        // same model, so their results can be compared with this one text.
        const std::string expected = DocumentSave(feed);
        ASSERT_EQ(Outcome([&] { return feed.SaveToString(); }), expected);
        const bool fails = expected.rfind("bytes:", 0) != 0;
        (fails ? failed : saved) += 1;

        // A stream is not written to when the save fails.
        std::ostringstream stream;
        // Text already in the stream shows two things: a good save adds after it, and a failed one
        // leaves it as it was.
        stream << "before";
        ASSERT_EQ(Outcome([&] {
                      feed.SaveToStream(stream);
                      // Cuts off the six characters of "before", so that only the bytes of the
                      // save are compared. A failing save throws and does not get this far.
                      return stream.str().substr(6);
                  }),
                  expected);
        if (fails) {
            ASSERT_EQ(stream.str(), "before");
        }

        // One seed in ten, 300 in all, also goes through a real file.
        if (seed % 10 == 0) {
            // The old content must survive a failed save, so the target may be replaced only once
            // the whole feed is known to be writable.
            WriteFile(path, "previous");
            ASSERT_EQ(Outcome([&] {
                          feed.SaveToFile(path);
                          return ReadFile(path);
                      }),
                      expected);
            if (fails) {
                ASSERT_EQ(ReadFile(path), "previous");
            }
        }
    }
    // Both outcomes are well represented.
    EXPECT_GT(saved, 1000);
    EXPECT_GT(failed, 300);
}

// A text fault is what a save reports, even where the target fails too.
TEST(DirectSave, ATextFaultComesBeforeAFaultOfTheTarget)
{
    TCorvane feed;
    feed.Items().Add().SetTitle("bell\x07");
    // The four letters of "bell" take up bytes 0 to 3, so the control character is at byte 4,
    // counted from zero.
    const std::string fault = "EXMLDocError: Text of \"title\" cannot be written as XML 1.0: control character U+0007 at byte 4";
    const std::string missingFolder = (std::filesystem::path(CORVANE_TEST_TMP) / "no-such-folder" / "feed.xml").string();
    EXPECT_EQ(Outcome([&] {
                  feed.SaveToFile(missingFolder);
                  // Were the save to succeed, the outcome would be "bytes:" with nothing after it,
                  // which cannot match the fault.
                  return std::string();
              }),
              fault);
    EXPECT_EQ(Outcome([&] {
                  feed.SaveToFile("");
                  return std::string();
              }),
              fault);
    std::ostringstream failedStream;
    // The stream is broken before the save begins, yet the report must still name the text and not
    // the stream.
    failedStream.setstate(std::ios::badbit);
    EXPECT_EQ(Outcome([&] {
                  feed.SaveToStream(failedStream);
                  return std::string();
              }),
              fault);
}

// A save leaves no tree behind; ExportToDocument still builds one, which reads back.
TEST(DirectSave, LeavesTheDocumentEmptyWhileExportStillBuildsIt)
{
    TCorvane feed;
    feed.Channel().Required().SetTitle("Kept");
    feed.Items().Add().SetTitle("one");
    const std::string saved = feed.SaveToString();
    // Importing fails because the save did not leave a document to read from.
    EXPECT_THROW(feed.ImportFromDocument(), EXMLDocError);
    feed.ExportToDocument();
    // Here the import replaces the model with what the exported document holds. The title, the
    // item count and a second save with the same bytes show that nothing was lost on the way.
    feed.ImportFromDocument();
    EXPECT_EQ(feed.Channel().Required().Title(), "Kept");
    ASSERT_EQ(feed.Items().Count(), 1);
    EXPECT_EQ(feed.SaveToString(), saved);
}

} // namespace

// Loading and saving in memory and in streams: every document gives the same
// outcome through a file, a string, a buffer and a stream, every model the
// same bytes; streams that fail say so.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "support/FeedModels.h"
#include "support/TestSupport.h"
#include <corvane/component/Corvane.h>
#include <corvane/platform/FormText.h>

using namespace corvane;
using namespace corvane::test;

namespace {

// Checks that the way a document goes in or out does not change the result. LoadThrough runs one
// load form on a feed that already holds data and packs error, place, model dump and saved bytes
// into a TOutcome, which the tests compare whole or field by field. Forms lists the load forms,
// and its first entry, the file form, is the reference. Saves are compared byte for byte with what
// SaveToFile wrote. TFailingBuffer sits behind a stream and breaks it after a set number of bytes,
// and KeptTitleAfter shows whether a failed load left the old model alone.
const char* const Required = "<title>T</title><link>L</link><description>D</description>";

// The children go in as given, without escaping, so a case can pass markup that is wrong on
// purpose.
std::string Feed(const std::string& channelChildren)
{
    return "<?xml version=\"1.0\"?><rss version=\"2.0\"><channel>" + channelChildren + "</channel></rss>";
}

// What a load leaves: the exception (class and message, empty on success),
// then the model as stored and as saved again.
struct TOutcome {
    std::string Error;
    // Path and Line are filled from the exception, so after a load that succeeds they stay empty
    // and 0.
    std::string Path;
    int Line = 0;
    std::string Model;
    std::string Saved;
    // The defaulted comparison takes in each field, so a difference in any one fails the test, and
    // a field added later is compared too.
    bool operator==(const TOutcome&) const = default;
};

// GoogleTest prints a value through its operator<< when it finds one, so a mismatch shows readable
// fields instead of raw object bytes. It has to stay in the namespace of TOutcome to be found.
std::ostream& operator<<(std::ostream& out, const TOutcome& o)
{
    return out << "error: " << o.Error << "\nat " << o.Path << " (line " << o.Line << ")\nmodel:\n"
               << o.Model << "saved: " << o.Saved;
}

using TLoad = std::function<void(TCorvane&, const std::string& bytes)>;

struct TForm {
    const char* Name;
    TLoad Load;
};

const std::vector<TForm>& Forms()
{
    // Built once, on the first call. The file form must stay first, because the comparison below
    // takes front() as its reference.
    static const std::vector<TForm> forms = {
        {"file", [](TCorvane& feed, const std::string& bytes) {
             TempDir dir;
             WriteFile(dir.File("in.xml"), bytes);
             feed.LoadFromFile(dir.File("in.xml"));
         }},
        {"string", [](TCorvane& feed, const std::string& bytes) { feed.LoadFromString(bytes); }},
        {"buffer", [](TCorvane& feed, const std::string& bytes) {
             // A copy of its own, so that nothing can rely on a NUL behind the bytes.
             std::vector<char> copy(bytes.begin(), bytes.end());
             // With an empty document the vector's data() may be null and the size is 0, so this
             // form also relies on a null buffer of no length being taken as an empty document.
             feed.LoadFromBuffer(copy.data(), copy.size());
         }},
        {"stream", [](TCorvane& feed, const std::string& bytes) {
             std::istringstream in(bytes);
             feed.LoadFromStream(in);
         }},
    };
    return forms;
}

// Loads into a model that already holds a feed, so that a load failing before
// the model is replaced shows as that feed.
TOutcome LoadThrough(const TLoad& load, const std::string& bytes, bool keepExtensions = false)
{
    TCorvane feed;
    feed.SetKeepExtensions(keepExtensions);
    feed.Channel().Required().SetTitle("Before the load");
    feed.Items().Add().SetTitle("Old item");
    TOutcome outcome;
    try {
        // Exception and what derives from it become part of the outcome. Anything else leaves this
        // function and fails the test.
        load(feed, bytes);
    } catch (const Exception& e) {
        outcome.Error = std::string(e.ClassName()) + ": " + e.Message();
        outcome.Path = e.Path();
        outcome.Line = e.Line();
    }
    // A date that was not read is the time its object was made; the saved
    // bytes carry every date that was.
    std::istringstream model(WriteObjectText({"Corvane", "TCorvane", &feed, {}}));
    for (std::string line; std::getline(model, line);)
        if (line.find("DateTime = ") == std::string::npos) outcome.Model += line + "\n";
    // The save is tried after a failed load too, so the state left behind is compared as well. A
    // model that cannot be saved gives a text with the class of the exception, and the forms must
    // then agree on that.
    try {
        outcome.Saved = feed.SaveToString();
    } catch (const Exception& e) {
        outcome.Saved = std::string("cannot save: ") + e.ClassName();
    }
    return outcome;
}

} // namespace

TEST(MemoryIO, EveryDocumentLoadsAlikeThroughEveryForm)
{
    const std::string bom = "\xEF\xBB\xBF";
    // The table gives inputs only. No expected outcome is written down, so a document that cannot
    // be loaded passes as long as the forms fail alike, with the same message, path, line and
    // model.
    const std::vector<std::pair<std::string, std::string>> documents = {
        {"full feed", ReadFile(Fixture("writer/full.xml"))},
        {"extensions", ReadFile(Fixture("reader/extensions.xml"))},
        {"latin-1", ReadFile(Fixture("reader/latin1.xml"))},
        {"utf-16", ReadFile(Fixture("reader/utf16.xml"))},
        {"windows-1252", ReadFile(Fixture("reader/windows1252.xml"))},
        {"byte order mark", bom + Feed(Required)},
        {"crlf lines", "<?xml version=\"1.0\"?>\r\n<rss version=\"2.0\">\r\n<channel>\r\n" + std::string(Required) +
                           "\r\n</channel>\r\n</rss>\r\n"},
        {"empty", ""},
        {"only a byte order mark", bom},
        {"not closed", "<rss version=\"2.0\">\n<channel>\n<title>T</title>"},
        {"bad encoding", ReadFile(Fixture("reader/bad-encoding.xml"))},
        {"unknown encoding", ReadFile(Fixture("xml/unknown-encoding.xml"))},
        {"bad character reference", ReadFile(Fixture("reader/bad-charref.xml"))},
        {"entity expansion", ReadFile(Fixture("hostile/billion-laughs.xml"))},
        {"NUL inside", Feed(std::string(Required) + "<ttl>1\0"
                                                    "2</ttl>")},
        {"missing title", Feed("<link>L</link><description>D</description>")},
        {"missing item title", Feed(std::string(Required) + "<item><title>a</title></item><item><link>x</link></item>")},
        {"bad ttl", Feed(std::string(Required) + "<ttl>soon</ttl>")},
        {"bad date", Feed(std::string(Required) + "<item><title>t</title><pubDate>yesterday</pubDate></item>")},
        {"elements in text", Feed("<title><b>T</b></title><link>L</link><description>D</description>")},
        {"a file name", Fixture("writer/full.xml")},
    };
    for (const auto& [name, bytes] : documents) {
        // The loop below runs the file form again, against this first run of itself, so an outcome
        // that changes from one run to the next fails as well.
        const TOutcome expected = LoadThrough(Forms().front().Load, bytes);
        for (const TForm& form : Forms()) EXPECT_EQ(LoadThrough(form.Load, bytes), expected) << name << " by " << form.Name;
    }
}

namespace {

// An ASCII text as UTF-16LE with its byte order mark.
std::string Utf16(const std::string& ascii)
{
    // The mark FF FE announces the low byte first, so each character is followed by a zero byte:
    // "A" becomes 41 00. This holds for ASCII only, since a byte above 7F would not be its own
    // code unit in UTF-16.
    std::string out = "\xFF\xFE";
    for (char c : ascii) {
        out += c;
        // Appended as a character: the string literal "\0" would count as empty and add nothing.
        out += '\0';
    }
    return out;
}

} // namespace

TEST(MemoryIO, FailuresSayWhere)
{
    const std::string head = "<?xml version=\"1.0\"?>\n<rss version=\"2.0\">\n<channel>\n";
    const std::string required = "<title>T</title>\n<link>L</link>\n<description>D</description>\n";
    const std::string tail = "</channel>\n</rss>\n";
    const std::string item = "<item><title>t</title></item>\n";
    struct Case {
        std::string Name;
        std::string Xml;
        // An element gets an index, counted from 1, when siblings share its name: item[3] among
        // several, plain item when it is alone. An attribute ends the path as /@name. Something
        // missing is reported at the element that should hold it, so a channel without a
        // description gives rss/channel.
        std::string Path;
        // Counted from 1 in line ends, where CR LF is one. For the third item, the head and the
        // required elements take 6 lines, two items take 7 and 8, the third opens on 9, its title
        // is on 10 and the enclosure on 11.
        int Line;
    };
    const std::vector<Case> cases = {
        {"enclosure of the third item", head + required + item + item + "<item>\n<title>t</title>\n<enclosure url=\"u\" type=\"a\"/>\n</item>\n" + item + tail,
         "rss/channel/item[3]/enclosure", 11},
        {"the only item", head + required + "<item>\n<link>l</link>\n</item>\n" + tail, "rss/channel/item", 7},
        {"the length attribute", head + required + item + "<item><title>t</title>\n<enclosure url=\"u\" length=\"big\" type=\"a\"/></item>\n" + tail,
         "rss/channel/item[2]/enclosure/@length", 9},
        {"the second category", head + required + "<category>a</category>\n<category><b/></category>\n" + tail,
         "rss/channel/category[2]", 8},
        {"an item's date", head + required + "<item><title>t</title>\n\n<pubDate>yesterday</pubDate></item>\n" + tail,
         "rss/channel/item/pubDate", 9},
        {"a required channel element", head + "<title>T</title>\n<link>L</link>\n" + tail, "rss/channel", 3},
        {"the version", "<?xml version=\"1.0\"?>\n\n<rss>\n<channel>" + required + tail, "rss", 3},
        {"image width", head + required + "<image><url>u</url><title>t</title><link>l</link>\n<width>x</width></image>\n" + tail,
         "rss/channel/image/width", 8},
        {"a skipped hour", head + required + "<skipHours>\n<hour>1</hour>\n<hour><b/></hour>\n</skipHours>\n" + tail,
         "rss/channel/skipHours/hour[2]", 9},
        {"cloud port", head + required + "<cloud domain=\"d\" port=\"p\" path=\"/\" registerProcedure=\"r\" protocol=\"x\"/>\n" + tail,
         "rss/channel/cloud/@port", 7},
        {"crlf lines", "<?xml version=\"1.0\"?>\r\n<rss version=\"2.0\">\r\n<channel>\r\n<title>T</title>\r\n" + tail,
         "rss/channel", 3},
        {"utf-16", Utf16(head + required + "<ttl>soon</ttl>\n" + tail), "rss/channel/ttl", 7},
        {"a parse error", head + "<title>T</title>\n<link>L</link\n" + tail, "", 6},
        {"no document", "", "", 1},
    };
    // Kept extensions make the load note its lines; the answers are the same.
    for (bool keep : {false, true})
        for (const Case& c : cases) {
            for (const TForm& form : Forms()) {
                const TOutcome outcome = LoadThrough(form.Load, c.Xml, keep);
                // Checked by itself because the place alone does not prove a failure: the empty
                // path is also what a successful load leaves.
                EXPECT_NE(outcome.Error, "") << c.Name;
                EXPECT_EQ(outcome.Path, c.Path) << c.Name << " by " << form.Name << ", " << keep << ": " << outcome.Error;
                EXPECT_EQ(outcome.Line, c.Line) << c.Name << " by " << form.Name << ", " << keep << ": " << outcome.Error;
                // The message is the one it always was: where is beside it.
                EXPECT_EQ(outcome.Error.find("rss/"), std::string::npos) << outcome.Error;
            }
        }

    TCorvane feed;
    try {
        feed.LoadFromFile(Fixture("no-such-file.xml"));
        FAIL();
    } catch (const EDOMParseError& e) {
        EXPECT_EQ(e.Line(), 0);
        EXPECT_EQ(e.Path(), "");
    }
}

TEST(MemoryIO, TheBytesAreTheDocumentNeverAName)
{
    TCorvane feed;
    const std::string path = Fixture("writer/full.xml");
    // The path names a file that exists, so a load that fell back to opening it would succeed and
    // this check would fail.
    EXPECT_THROW(feed.LoadFromString(path), EDOMParseError);
    EXPECT_THROW(feed.LoadFromString(""), EDOMParseError); // an empty document, not a blank file name
    // Null with a length is a wrong call and gets its own message. Null with length 0, on the next
    // line, is an empty document and fails in parsing, like the empty string.
    EXPECT_EQ(MessageOf<EXMLDocError>([&] { feed.LoadFromBuffer(nullptr, 3); }), "Buffer cannot be null");
    EXPECT_THROW(feed.LoadFromBuffer(nullptr, 0), EDOMParseError);
}

TEST(MemoryIO, EveryFormSavesTheSameBytes)
{
    const auto fill = [](TCorvane& feed, bool indent) {
        FillEveryElement(feed);
        if (indent) feed.XMLFileOptions().SetOptions(feed.XMLFileOptions().Options().Include(doNodeAutoIndent));
    };
    // The combinations include a feed nobody filled, whose saved form must also load again below.
    for (bool full : {false, true}) {
        for (bool indent : {false, true}) {
            TCorvane feed;
            if (full) fill(feed, indent);
            else if (indent) feed.XMLFileOptions().SetOptions(feed.XMLFileOptions().Options().Include(doNodeAutoIndent));
            TempDir dir;
            feed.SaveToFile(dir.File("out.xml"));
            const std::string file = ReadFile(dir.File("out.xml"));
            EXPECT_EQ(feed.SaveToString(), file) << full << indent;
            std::ostringstream out;
            // Text already in the stream must survive: the save adds its bytes at the current
            // position and neither rewinds nor clears.
            out << "kept:";
            feed.SaveToStream(out);
            EXPECT_EQ(out.str(), "kept:" + file) << full << indent;

            TCorvane again;
            // The save options are set by hand on the second object, because the comparison below
            // is byte for byte and indentation changes the bytes.
            again.XMLFileOptions().SetOptions(feed.XMLFileOptions().Options());
            again.LoadFromString(file);
            EXPECT_EQ(again.SaveToString(), feed.SaveToString());
        }
    }
}

namespace {

// A stream buffer that hands out or takes `limit` bytes, then fails: by
// raising (as a socket's buffer may) or by refusing.
class TFailingBuffer : public std::streambuf {
public:
    // The limit counts bytes in whichever direction the buffer is used. With raise set, the end of
    // the text raises as well, since underflow treats it like the limit.
    TFailingBuffer(std::string text, std::size_t limit, bool raise) : Text_(std::move(text)),
                                                                      Limit_(limit),
                                                                      Raise_(raise) {}

protected:
    // Offers one byte at a time, so the stream has to come back here for each and the failure
    // falls exactly after the given count. With a limit of 20, the call for the 21st byte fails.
    int_type underflow() override
    {
        if (Given_ >= Limit_ || Given_ >= Text_.size()) return Fail();
        Char_ = Text_[Given_++];
        // The get area is the member Char_, which stays valid between calls. Its end lies one past
        // that byte, so reading it empties the area and leads to the next underflow.
        setg(&Char_, &Char_, &Char_ + 1);
        // to_int_type keeps a byte such as FF apart from the end mark, which a plain conversion of
        // a signed char would not.
        return traits_type::to_int_type(Char_);
    }
    // No put area is ever set, so written bytes arrive here, are counted and dropped. not_eof
    // makes the return value differ from the end mark, which is how a stream buffer reports
    // success.
    int_type overflow(int_type c) override
    {
        if (Given_ >= Limit_) return Fail();
        ++Given_;
        return traits_type::not_eof(c);
    }

private:
    // The standard stream functions turn an exception from the buffer into badbit, and rethrow it
    // only when the stream's exception mask has badbit. The end mark is the quiet way to refuse.
    int_type Fail()
    {
        if (Raise_) throw std::runtime_error("connection reset");
        return traits_type::eof();
    }

    std::string Text_;
    std::size_t Limit_;
    bool Raise_;
    std::size_t Given_ = 0;
    char Char_ = 0;
};

// Returns the title found after the load and hands the message back through error. "Kept" means
// the model was not replaced. The callers check the title first, as that call is what sets error
// for the next check.
std::string KeptTitleAfter(const std::function<void(TCorvane&)>& load, std::string& error)
{
    TCorvane feed;
    feed.Channel().Required().SetTitle("Kept");
    error = MessageOf<EXMLDocError>([&] { load(feed); });
    return feed.Channel().Required().Title();
}

} // namespace

TEST(MemoryIO, StreamsThatFailSaySoAndKeepTheModel)
{
    const std::string read = "Cannot read the document from the stream: ";
    const std::string feedText = Feed(Required);
    std::string error;

    std::istringstream failed(feedText);
    // The bytes are all there and readable. Only the state set beforehand makes the load refuse
    // the stream.
    failed.setstate(std::ios::failbit);
    EXPECT_EQ(KeptTitleAfter([&](TCorvane& f) { f.LoadFromStream(failed); }, error), "Kept");
    EXPECT_EQ(error, read + "the stream is in a failed state");

    // Twenty bytes stop one short of the end of the XML declaration, which is 21 long, so the
    // failure comes before any element has been read.
    TFailingBuffer raising(feedText, 20, true);
    std::istream broken(&raising);
    EXPECT_EQ(KeptTitleAfter([&](TCorvane& f) { f.LoadFromStream(broken); }, error), "Kept");
    EXPECT_EQ(error, read + "reading failed");

    // A buffer that ends early is a short document, not a failed stream.
    TFailingBuffer ending(feedText, 20, false);
    std::istream shortened(&ending);
    TCorvane feed;
    EXPECT_THROW(feed.LoadFromStream(shortened), EDOMParseError);

    // A stream told to raise on failbit still loads: reaching the end is no failure.
    std::istringstream raisingAtEnd(feedText);
    raisingAtEnd.exceptions(std::ios::failbit | std::ios::badbit);
    EXPECT_NO_THROW(feed.LoadFromStream(raisingAtEnd));
    // The same object failed to load just above, so this also shows that a failed load does not
    // stop a later one.
    EXPECT_EQ(feed.Channel().Required().Title(), "T");
    EXPECT_TRUE(raisingAtEnd.eof());

    const std::string write = "Cannot write the document to the stream: ";
    for (bool raise : {false, true}) {
        // The feed loaded above is complete and far longer than 10 bytes, so the save gets as far
        // as writing and breaks in the middle.
        TFailingBuffer full("", 10, raise);
        std::ostream out(&full);
        // With badbit in the mask the stream rethrows what the buffer raised, so an exception
        // comes out of the write itself. Without it only the state changes. Both have to end in
        // the same message.
        if (raise) out.exceptions(std::ios::badbit);
        EXPECT_EQ(MessageOf<EXMLDocError>([&] { feed.SaveToStream(out); }), write + "writing failed") << raise;
    }
    std::ostringstream closed;
    closed.setstate(std::ios::badbit);
    // A stream that was bad before the first byte gets the message about its state, not the one
    // about writing.
    EXPECT_EQ(MessageOf<EXMLDocError>([&] { feed.SaveToStream(closed); }), write + "the stream is in a failed state");
}

// Loading and saving files: the parse-error message, encodings, what a loaded
// file must not carry, the output form, write-back, and saves that fail
// without harming the file they were to replace.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <span>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/TestSupport.h"
#include <corvane/platform/Exceptions.h>
#include <corvane/xml/XMLDocument.h>

using namespace corvane;
namespace fs = std::filesystem;

namespace {

// A folder of the running test's own, emptied when the test first asks for it.
fs::path TempDir()
{
    // Holds the folder made ready last: a second call in the same test finds its own path here and
    // keeps the files, while another test has another path and starts by wiping its folder.
    static std::string prepared;
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    fs::path dir = fs::path(CORVANE_TEST_TMP) / "xml" / info->test_suite_name() / info->name();
    if (prepared != dir.string()) {
        fs::remove_all(dir);
        fs::create_directories(dir);
        prepared = dir.string();
    }
    return dir;
}

fs::path Fixture(const char* name) { return fs::path(CORVANE_FIXTURES) / name; }

// The temporary stream closes at the end of the statement, so the bytes are in the file before the
// next call reads it. Binary mode keeps "\r\n" and "\r" as given.
void WriteFile(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

using corvane::test::ReadFile;

using corvane::test::MessageOf;

// The message of loading `text` (or "" when it loads); the document must be
// inactive after a failure.
std::string LoadFailure(const std::string& text, TParseOptions parse = {})
{
    const fs::path path = TempDir() / "in.xml";
    WriteFile(path, text);
    TXMLDocument doc;
    doc.SetParseOptions(parse);
    try {
        doc.LoadFromFile(path.string());
    } catch (const EDOMParseError& e) {
        EXPECT_FALSE(doc.Active());
        return e.what();
    }
    EXPECT_TRUE(doc.Active());
    return {};
}

// The text is a std::string so that a case can hold a NUL by giving its length. Lines count from
// 1.
struct FailureCase {
    std::string text;
    std::string reason;
    int line;
};

// Each text fails to load with its reason, naming its line.
void ExpectLoadFailures(std::span<const FailureCase> cases)
{
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string message = LoadFailure(c.text);
        // The reason ends at the first "\r". A text that loads gives "", which has none and is
        // compared whole, so it is reported as differing.
        EXPECT_EQ(message.substr(0, message.find('\r')), c.reason);
        EXPECT_NE(message.find("\r\nLine: " + std::to_string(c.line) + "\r\n"), std::string::npos) << message;
    }
}

// Gives the whole message of a failed load. An empty excerpt still leaves the separator before it,
// so a message without one ends in "Line: 1\r\n".
std::string ParseMessage(const std::string& reason, int line, const std::string& excerpt)
{
    return reason + "\r\nLine: " + std::to_string(line) + "\r\n" + excerpt;
}

// Every name in the folder that is not in `keep`.
std::vector<std::string> StrayFiles(const fs::path& dir, std::initializer_list<std::string> keep)
{
    std::vector<std::string> stray;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (std::find(keep.begin(), keep.end(), name) == keep.end()) stray.push_back(name);
    }
    return stray;
}

// A document <r><t>text</t></r>.
void Build(TXMLDocument& doc, const std::string& text)
{
    // Off and on again drops the tree the document held, so one document can be built twice in a
    // test.
    doc.SetActive(false);
    doc.SetActive(true);
    doc.ChildNodes().Add(doc.CreateNode("xml", ntProcessingInstr, "version=\"1.0\""));
    // The new root has no "t" yet, so Nodes has to create it. The option sets that tests give
    // before calling Build therefore keep doNodeAutoCreate.
    doc.AddChild("r").ChildNodes().Nodes("t").SetNodeValue(text);
}

} // namespace

// ---- Loading ---------------------------------------------------------------------

TEST(XMLFileLoad, BlankNameAndUnreadableFiles)
{
    TXMLDocument doc;
    doc.SetActive(true);
    EXPECT_EQ(MessageOf<EXMLDocError>([&] { doc.LoadFromFile(""); }), "FileName cannot be blank");
    EXPECT_FALSE(doc.Active());

    const std::string missing = (TempDir() / "missing.xml").string();
    EXPECT_EQ(MessageOf<EDOMParseError>([&] { doc.LoadFromFile(missing); }),
              ParseMessage("Cannot open file \"" + missing + "\": No such file or directory", 0, ""));
    EXPECT_FALSE(doc.Active());
    const std::string folder = TempDir().string();
    EXPECT_EQ(MessageOf<EDOMParseError>([&] { doc.LoadFromFile(folder); }),
              ParseMessage("Cannot open file \"" + folder + "\": Is a directory", 0, ""));
    EXPECT_EQ(MessageOf<EDOMParseError>([&] { doc.LoadFromFile("/dev/null"); }),
              ParseMessage("Cannot open file \"/dev/null\": Not a regular file", 0, ""));
    // The name up to a NUL is another file, which must not be read in its place.
    const fs::path real = TempDir() / "real.xml";
    // This file would load, so a name cut at the NUL would give no error and the message expected
    // below would be missing.
    WriteFile(real, "<r/>");
    EXPECT_EQ(MessageOf<EDOMParseError>([&] { doc.LoadFromFile(real.string() + std::string("\0.txt", 5)); }),
              ParseMessage("Cannot open file \"" + real.string() + "\": Invalid argument", 0, ""));
    EXPECT_FALSE(doc.Active());
}

TEST(XMLFileLoad, ParseErrorNamesLineAndStartOfLine)
{
    TXMLDocument doc;
    EXPECT_EQ(MessageOf<EDOMParseError>([&] { doc.LoadFromFile(Fixture("xml/mismatch.xml").string()); }),
              ParseMessage("Start-end tags mismatch", 3, "  <channel><title>A title long enough to"));
    EXPECT_FALSE(doc.Active());

    struct Case {
        std::string text;
        std::string message;
    };
    const Case cases[] = {
        {"", ParseMessage("No document element found", 1, "")},
        {" \r\n\t\n", ParseMessage("No document element found", 3, "")},
        {"<rss><channel>", ParseMessage("Start-end tags mismatch", 1, "<rss><channel>")},
        {"<a>\r\n<b>\r\n</a>", ParseMessage("Start-end tags mismatch", 3, "</a>")},
        {"<a>\r<b>\r</a>", ParseMessage("Start-end tags mismatch", 3, "</a>")},
        {"<a>\n caf\xC3\xA9 \xE2\x82\xAC</b></a>", ParseMessage("Start-end tags mismatch", 2, " caf\xC3\xA9 \xE2\x82\xAC</b></a>")},
        {"<a b='1></a>", ParseMessage("Error parsing element attribute", 1, "<a b='1></a>")},
        {"<a><!-- open</a>", ParseMessage("Error parsing comment", 1, "<a><!-- open</a>")},
        // The parser rewrites line ends, references and the ends of names
        // before it fails: the line and the excerpt are still those of the file.
        {"<rss>\r\n<a>x &amp; y\r\nz\r\n</a>\r\n<b>\r\n</c>\r\n</rss>", ParseMessage("Start-end tags mismatch", 6, "</c>")},
        {"<rss>\r\n<a b='1\r\n2'>x &amp; y\r\n</a>\r\n<b\r\nx=1>\r\n</rss>", ParseMessage("Error parsing element attribute", 6, "x=1>")},
        {"<rss><a>&lt;p&gt;</a><b c='1'd='2'/></rss>", ParseMessage("Error parsing element attribute", 1, "<rss><a>&lt;p&gt;</a><b c='1'd='2'/></rs")},
        {"<rss>\n<a>&amp;</a><?pi[x?></rss>",
         ParseMessage("Error parsing document declaration/processing instruction", 2, "<a>&amp;</a><?pi[x?></rss>")},
        {"<?xml version='1.0'encoding='UTF-8'?><rss/>",
         ParseMessage("Error parsing element attribute", 1, "<?xml version='1.0'encoding='UTF-8'?><rs")},
        // What the stricter reading of instructions and declarations still takes.
        {"<?xml version='1.0' encoding = \"UTF-8\" standalone='yes' ?><a><?pi?><?pi \n x?></a  >", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(LoadFailure(c.text), c.message);
    }
}

TEST(XMLFileLoad, WhatXmlCannotCarryFailsTheLoad)
{
    // The NUL case gives its length, 3 + 1 + 4 = 8, because a plain literal would end at the NUL.
    // 0xE9 opens a three-byte sequence that "<" cannot continue, hence "truncated". 0xC0 0xBC
    // would spell "<" in two bytes where one is enough, and 0xED 0xA0 0x80 would be U+D800. The
    // reference &#99999999999999; exceeds 32 bits and must not wrap round to an allowed character.
    // &p; is undefined although "p" is declared, since parameter entities are separate from
    // general ones.
    const FailureCase cases[] = {
        {"<a>\n\x01</a>", "Text cannot be read as XML 1.0: control character U+0001", 2},
        {std::string("<a>\0</a>", 8), "Text cannot be read as XML 1.0: control character U+0000", 1},
        {"<a>caf\xFF</a>", "Text cannot be read as XML 1.0: byte 0xFF that is not UTF-8", 1},
        {"<a>caf\xE9</a>", "Text cannot be read as XML 1.0: truncated UTF-8 sequence", 1}, // Latin-1 taken for UTF-8
        {"<a>\xC0\xBC</a>", "Text cannot be read as XML 1.0: overlong UTF-8 form", 1},
        {"<a>\xED\xA0\x80</a>", "Text cannot be read as XML 1.0: UTF-8 encoded surrogate", 1},
        {"<a>\xEF\xBF\xBF</a>", "Text cannot be read as XML 1.0: noncharacter U+FFFF", 1},
        {"<a>\n\n&#1;</a>", "Character reference \"&#1;\" names a character that XML 1.0 does not allow", 3},
        {"<a>&#0;</a>", "Character reference \"&#0;\" names a character that XML 1.0 does not allow", 1},
        {"<a>&#xD800;</a>", "Character reference \"&#xD800;\" names a character that XML 1.0 does not allow", 1},
        {"<a>&#x110000;</a>", "Character reference \"&#x110000;\" names a character that XML 1.0 does not allow", 1},
        {"<a>&#xFFFE;</a>", "Character reference \"&#xFFFE;\" names a character that XML 1.0 does not allow", 1},
        {"<a>&#99999999999999;</a>", "Character reference \"&#99999999999999;\" names a character that XML 1.0 does not allow", 1},
        {"<a b='&#x1b;'/>", "Character reference \"&#x1b;\" names a character that XML 1.0 does not allow", 1},
        {"<a>&#X41;</a>", "Malformed entity or character reference", 1},
        {"<a>AT&T</a>", "Malformed entity or character reference", 1},
        {"<a>&#x41</a>", "Malformed entity or character reference", 1},
        {"<a>&nbsp;</a>", "Reference to undefined entity \"nbsp\"", 1},
        // Declared, but never expanded: the message says so.
        {"<!DOCTYPE a [<!ENTITY e 'x'>]>\n<a b='&e;'/>",
         "Reference to entity \"e\", which the document type declares, but entity expansion is disabled", 2},
        {"<!DOCTYPE a [<!ENTITY % p 'x'><!ENTITY\te 'y'>]>\n<a>&p;&e;</a>", "Reference to undefined entity \"p\"", 2},
        {"<!DOCTYPE a [<!ENTITY e SYSTEM 'e.xml'>]>\n<a>\n&e;</a>",
         "Reference to entity \"e\", which the document type declares, but entity expansion is disabled", 3},
        {"<!DOCTYPE a SYSTEM 'none.dtd'>\n<a>&ext;</a>", "Reference to undefined entity \"ext\"", 2},
        {"<a><!-- a -- b --></a>", "\"--\" inside a comment", 1},
        // "]]>" ends a CDATA section and nothing else.
        {"<a>x]]>y</a>", "\"]]>\" in character data outside a CDATA section", 1},
        {"<a><b/>&amp;\n]]></a>", "\"]]>\" in character data outside a CDATA section", 2},
        {"<a><![CDATA[x]]>]]></a>", "\"]]>\" in character data outside a CDATA section", 1},
        {"<a/><b/>", "More than one document element", 1},
        {"<a/>\ntext", "Text outside the document element", 2},
        {"&amp;<a/>", "Text outside the document element", 1},
        {"<a x='1' y='2' x='3'/>", "Duplicate attribute \"x\"", 1},
        {"<a x='1'>\n<b y=\"a<b\"/></a>", "\"<\" in an attribute value", 2},
        {"<a/><!DOCTYPE a>", "Misplaced document type declaration", 1},
        {"<!DOCTYPE a [<!ENTITY e <!ENTITY f 'x'>>]><a/>", "Malformed document type declaration", 1},
        // The parser would end this DOCTYPE at the ">" after "B", and keep only a part of it.
        {"<!DOCTYPE a [\n<!ATTLIST a b]]>B 'v'>\n]>\n<a/>", "Malformed document type declaration", 2},
        {"<!DOCTYPE a [ %pe; ] x><a/>", "Malformed document type declaration", 1},
        {"<a><!FOO></a>", "Could not determine tag type", 1},
    };
    ExpectLoadFailures(cases);
}

// Every prefix must be bound by a declaration in scope where it is used; a
// declaration's scope ends with its element.
TEST(XMLFileLoad, NamespaceFaultsFailTheLoad)
{
    const FailureCase cases[] = {
        {"<rss>\n<dc:creator>x</dc:creator></rss>", "Reference to undeclared namespace prefix: 'dc'", 2},
        {"<rss><a xmlns:dc='urn:dc'/>\n<dc:creator/></rss>", "Reference to undeclared namespace prefix: 'dc'", 2},
        {"<rss xmlns:a='urn:a'><x a:b='1' c:d='2'/></rss>", "Reference to undeclared namespace prefix: 'c'", 1},
        {"<itunes:rss/>", "Reference to undeclared namespace prefix: 'itunes'", 1},
        {"<rss xmlns:a='urn:a'>\n<a:/></rss>", "Name \"a:\" has a prefix but no local part", 2},
        {"<rss><x b:='1'/></rss>", "Name \"b:\" has a prefix but no local part", 1},
        {"<rss><a xmlns:p=''/></rss>", "Namespace prefix 'p' declared with an empty namespace name", 1},
        {"\n<?xml version='1.0'?><rss/>", "XML declaration not at the start of the document", 2},
        {" <?xml version='1.0'?><rss/>", "XML declaration not at the start of the document", 1},
        {"<rss><?xml version='1.0'?></rss>", "XML declaration not at the start of the document", 1},
    };
    ExpectLoadFailures(cases);
    // These lie close to the failures above and must load. A byte order mark may precede the
    // declaration, the xml prefix needs no binding, and xmlns='' undoes the default namespace
    // although a prefix cannot be emptied. The inner binding of "a" ends with its <b>, so <a:w/>
    // uses the outer one again. A declaration also covers the name of the element that carries it.
    for (const char* good : {"\xEF\xBB\xBF<?xml version='1.0'?><rss/>", "<?xml-stylesheet href='a'?><rss/>",
                             "<rss xmlns:a='urn:a'><a:x a:y='1' xml:lang='en'/><b xmlns:a='urn:b'><a:z/></b><a:w/></rss>",
                             "<rss xmlns='urn:d'><x xmlns=''/></rss>", "<a:b xmlns:a='urn:a'/>"}) {
        SCOPED_TRACE(good);
        EXPECT_EQ(LoadFailure(good), "");
    }
}

TEST(XMLFileLoad, ReferencesThatXmlAllowsAreDecoded)
{
    const fs::path path = TempDir() / "refs.xml";
    // The ampersands in the document type, the comment, the CDATA section and the instruction must
    // not be looked up as references, so "&undeclared;" and "&nbsp;" there do not fail the load.
    WriteFile(path, "<!DOCTYPE a [<!ENTITY e 'a &amp; &#38; &undeclared; <!-- & -->'> <!-- & -->]>"
                    "<a b='&#x9;&quot;'><t>&#x20AC;&#8364;&#x10FFFF;&lt;&gt;&amp;&apos;&quot;</t>"
                    "<!-- & --><![CDATA[&nbsp;]]><?pi & ?></a>");
    TXMLDocument doc;
    doc.LoadFromFile(path.string());
    IXMLNode root = doc.DocumentElement();
    // XML turns a tab typed into an attribute value into a space, but one written as &#x9; stays a
    // tab.
    EXPECT_EQ(root.Attribute("b").ToText(), "\t\"");
    // &#x20AC; and &#8364; are the same euro sign in hexadecimal and decimal; &#x10FFFF; is the
    // highest code point, four bytes in UTF-8.
    EXPECT_EQ(root.ChildNodes().FindNode("t").Text(), "\xE2\x82\xAC\xE2\x82\xAC\xF4\x8F\xBF\xBF<>&'\"");
}

TEST(XMLFileLoad, EntityBombIsNeverExpanded)
{
    TXMLDocument doc;
    doc.SetParseOptions({poResolveExternals, poValidateOnParse});
    EXPECT_EQ(MessageOf<EDOMParseError>([&] { doc.LoadFromFile(Fixture("xml/billion-laughs.xml").string()); }),
              ParseMessage("Reference to entity \"lol9\", which the document type declares, but entity expansion is disabled",
                           14, "<lolz>&lol9;</lolz>"));
    // An external DTD is neither fetched nor read, whatever the options say.
    EXPECT_EQ(LoadFailure("<!DOCTYPE a SYSTEM 'file:///nowhere/at/all.dtd'><a/>", {poResolveExternals, poValidateOnParse}), "");
}

TEST(XMLFileLoad, EncodingsAreDecodedToUtf8)
{
    struct Case {
        const char* fixture;
        const char* text;
    };
    const Case cases[] = {
        {"xml/win1252.xml", "\xE2\x82\xAC caf\xC3\xA9 \xE2\x80\x9Cq\xE2\x80\x9D"},
        {"xml/latin1.xml", "caf\xC3\xA9 \xC2\xA9"},
        {"xml/utf16le-bom.xml", "\xE2\x82\xAC \xF0\x9D\x84\x9E"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        TXMLDocument doc;
        doc.LoadFromFile(Fixture(c.fixture).string());
        EXPECT_EQ(doc.DocumentElement().ChildNodes().FindNode("t").Text(), c.text);
        // Saved, it is UTF-8 under the plain declaration.
        const fs::path out = TempDir() / "out.xml";
        // A declaration without an encoding means UTF-8 to an XML reader, so the fixture's own
        // encoding name must be gone or the saved bytes would be misread.
        doc.SaveToFile(out.string());
        EXPECT_EQ(ReadFile(out), std::string("<?xml version=\"1.0\"?><r><t>") + c.text + "</t></r>");
    }

    // UTF-16 and UTF-32 in both byte orders, with and without a mark.
    const std::u32string chars = U"<r>\u20AC\U0001D11E</r>";
    const auto encode = [&](int width, bool big, bool mark) {
        std::string out;
        // The mark is encoded like the other characters, so its bytes take their order: in UTF-16,
        // FF FE for little-endian and FE FF for big-endian.
        std::u32string all = (mark ? std::u32string(1, U'\uFEFF') : std::u32string()) + chars;
        for (char32_t c : all) {
            std::vector<std::uint32_t> units;
            // A character above U+FFFF becomes a surrogate pair. For U+1D11E, 0x1D11E - 0x10000 =
            // 0xD11E; its upper bits give 0xD800 + 0x34 = 0xD834 and its lower ten give 0xDC00 +
            // 0x11E = 0xDD1E.
            if (width == 2 && c > 0xFFFF) units = {0xD800 + ((c - 0x10000) >> 10), 0xDC00 + ((c - 0x10000) & 0x3FF)};
            else units = {static_cast<std::uint32_t>(c)};
            // Big-endian takes the highest byte first, little-endian the lowest, so at width 2 the
            // unit 0x20AC becomes 20 AC or AC 20.
            for (std::uint32_t u : units)
                for (int i = 0; i < width; ++i)
                    out += static_cast<char>((u >> (8 * (big ? width - 1 - i : i))) & 0xFF);
        }
        return out;
    };
    for (int width : {2, 4})
        for (bool big : {false, true})
            for (bool mark : {false, true}) {
                SCOPED_TRACE(std::to_string(width) + (big ? " BE" : " LE") + (mark ? " BOM" : ""));
                const fs::path path = TempDir() / "wide.xml";
                WriteFile(path, encode(width, big, mark));
                TXMLDocument doc;
                doc.LoadFromFile(path.string());
                EXPECT_EQ(doc.DocumentElement().Text(), "\xE2\x82\xAC\xF0\x9D\x84\x9E");
            }
    // A UTF-8 mark is dropped; a lone surrogate in UTF-16 is no text.
    EXPECT_EQ(LoadFailure("\xEF\xBB\xBF<r/>"), "");
    // The 18 bytes are the mark, "<r>", the lone unit 0xD800 and "</r>". A high surrogate needs a
    // low one after it, and "<" is none. The excerpt holds what was decoded before the fault.
    EXPECT_EQ(LoadFailure(std::string("\xFF\xFE<\0r\0>\0\x00\xD8<\0/\0r\0>\0", 18)),
              ParseMessage("Invalid byte sequence for encoding \"UTF-16LE\"", 1, "<r>"));
}

TEST(XMLFileLoad, UnknownOrInvalidEncodingFailsNamingIt)
{
    TXMLDocument doc;
    EXPECT_EQ(MessageOf<EDOMParseError>([&] { doc.LoadFromFile(Fixture("xml/unknown-encoding.xml").string()); }),
              ParseMessage("Unsupported encoding \"x-no-such-charset\"", 1,
                           std::string("<?xml version=\"1.0\" encoding=\"x-no-such-charset\"?>").substr(0, 40)));
    // To iconv such a suffix is an order to drop what it cannot convert, so the name must be
    // refused as a whole.
    EXPECT_EQ(LoadFailure("<?xml version='1.0' encoding='UTF-8//IGNORE'?><r/>"),
              ParseMessage("Unsupported encoding \"UTF-8//IGNORE\"", 1,
                           std::string("<?xml version='1.0' encoding='UTF-8//IGNORE'?>").substr(0, 40)));
    // 0x81 has no character in windows-1252.
    EXPECT_EQ(LoadFailure("<?xml version='1.0' encoding='windows-1252'?>\n<r>\n\x80\x81</r>"),
              ParseMessage("Invalid byte sequence for encoding \"windows-1252\"", 3, "\xE2\x82\xAC"));
}

TEST(XMLFileLoad, WhitespaceOnlyTextIsKeptOnlyWhenAskedFor)
{
    const fs::path path = TempDir() / "ws.xml";
    WriteFile(path, "<r>\n  <a> </a>\n  <b> x </b>\n</r>\n");
    for (bool keep : {false, true}) {
        SCOPED_TRACE(keep);
        TXMLDocument doc;
        // poAsyncLoad is set in both runs, yet the tree is read straight after the call, so
        // LoadFromFile must not return before the load is complete.
        doc.SetParseOptions(keep ? TParseOptions{poPreserveWhiteSpace, poAsyncLoad} : TParseOptions{poAsyncLoad});
        doc.LoadFromFile(path.string());
        IXMLNode root = doc.DocumentElement();
        // Whitespace stands before <a>, between the elements and after <b>. Kept, it makes 3 text
        // nodes beside the 2 elements; dropped, the 2 remain.
        EXPECT_EQ(root.ChildNodes().Count(), keep ? 5 : 2);
        EXPECT_EQ(root.ChildNodes().FindNode("a").NodeValue().IsNull(), !keep);
        EXPECT_EQ(root.ChildNodes().FindNode("b").Text(), " x ");
    }
}

TEST(XMLFileLoad, DeepNestingNeedsNoStack)
{
    // A million levels would overflow the call stack if reading, saving or freeing the tree
    // recursed once per level. The destructor at the end of the test is put to the same trial.
    constexpr int Depth = 1000000;
    std::string text;
    text.reserve(Depth * 7);
    for (int i = 0; i < Depth; ++i) text += "<a>";
    for (int i = 0; i < Depth; ++i) text += "</a>";
    const fs::path path = TempDir() / "deep.xml";
    WriteFile(path, text);
    TXMLDocument doc;
    doc.LoadFromFile(path.string());
    doc.SaveToFile((TempDir() / "deep-out.xml").string());
    // The declaration, then the same elements with the innermost one written as <a/>.
    EXPECT_EQ(fs::file_size(TempDir() / "deep-out.xml"), 21u + 7u * Depth - 3u);
}

// ---- Saving ----------------------------------------------------------------------

TEST(XMLFileSave, IndentFollowsTheOption)
{
    for (bool indent : {false, true}) {
        SCOPED_TRACE(indent);
        TXMLDocument doc;
        doc.SetOptions(indent ? TXMLDocOptions{doNodeAutoCreate, doNodeAutoIndent} : TXMLDocOptions{doNodeAutoCreate});
        Build(doc, "\xE2\x82\xAC");
        doc.DocumentElement().ChildNodes().Nodes("u").SetNodeValue("2");
        const fs::path path = TempDir() / "out.xml";
        doc.SaveToFile(path.string());
        // Elements that hold only text stay on one line even when indenting, as a break inside
        // them would become part of their text.
        EXPECT_EQ(ReadFile(path), indent ? "<?xml version=\"1.0\"?>\n<r>\n  <t>\xE2\x82\xAC</t>\n  <u>2</u>\n</r>\n"
                                         : "<?xml version=\"1.0\"?><r><t>\xE2\x82\xAC</t><u>2</u></r>");
    }
}

TEST(XMLFileSave, SavedTextComesBackUnchanged)
{
    // A raw copy of this would not survive: a reader turns "\r" and "\r\n" into "\n", an attribute
    // value also loses line ends and tabs to spaces, "&" and "<" start markup, and "]]>" is not
    // allowed in text.
    const std::string text = "a\rb\r\nc\n\td & <x> ]]> \"'";
    for (bool indent : {false, true}) {
        SCOPED_TRACE(indent);
        TXMLDocument doc;
        doc.SetOptions(indent ? TXMLDocOptions{doNodeAutoCreate, doNodeAutoIndent} : TXMLDocOptions{doNodeAutoCreate});
        Build(doc, text);
        IXMLNode root = doc.DocumentElement();
        root.SetAttribute("a", text);
        // Text beside elements makes added whitespace count as content, so even with indenting on,
        // the four children must come back as four.
        IXMLNode mixed = root.ChildNodes().Nodes("mixed");
        mixed.ChildNodes().Add(doc.CreateNode(" lead ", ntText));
        mixed.ChildNodes().Add(doc.CreateNode("b"));
        mixed.ChildNodes().Add(doc.CreateNode(text, ntCData));
        mixed.ChildNodes().Add(doc.CreateNode("<plain>", ntCData));
        // Text has no place outside the document element; the tree refuses it when it is added,
        // not at the save.
        EXPECT_THROW(doc.ChildNodes().Add(doc.CreateNode("stray", ntText)), EXMLDocError);

        const fs::path path = TempDir() / "out.xml";
        doc.SaveToFile(path.string());
        TXMLDocument back;
        // Whitespace is kept on reading, so that blanks added by the save would show as extra
        // nodes.
        back.SetParseOptions({poPreserveWhiteSpace});
        back.LoadFromFile(path.string());
        IXMLNode r = back.DocumentElement();
        EXPECT_EQ(r.Attribute("a").ToText(), text);
        EXPECT_EQ(r.ChildNodes().FindNode("t").Text(), text);
        IXMLNodeList kids = r.ChildNodes().FindNode("mixed").ChildNodes();
        ASSERT_EQ(kids.Count(), 4);
        EXPECT_EQ(kids.Nodes(0).Text(), " lead ");
        EXPECT_EQ(kids.Nodes(1).NodeName(), "b");
        // CDATA cannot hold "]]>" or keep a carriage return: the same text comes back as text.
        EXPECT_EQ(kids.Nodes(2).Text(), text);
        EXPECT_EQ(kids.Nodes(3).NodeType(), ntCData);
        EXPECT_EQ(kids.Nodes(3).Text(), "<plain>");
    }
}

TEST(XMLFileSave, ReplacesTheTargetKeepingItsPermissions)
{
    const fs::path dir = TempDir();
    const fs::path target = dir / "feed.xml";
    // The mode set next has to survive the save. A new file put in the target's place would have a
    // mode of its own unless it was given the target's.
    WriteFile(target, "old");
    ::chmod(target.c_str(), 0640);
    TXMLDocument doc;
    Build(doc, "new");
    doc.SaveToFile(target.string());
    EXPECT_EQ(ReadFile(target), "<?xml version=\"1.0\"?><r><t>new</t></r>");
    EXPECT_EQ(fs::status(target).permissions(), fs::perms(0640));

    // A target that does not exist yet gets the mode of a new file: 0666 without the bits of 027
    // is 0640. The umask belongs to the whole process, so it is restored straight after the save.
    const mode_t old = ::umask(027);
    doc.SaveToFile((dir / "fresh.xml").string());
    ::umask(old);
    EXPECT_EQ(fs::status(dir / "fresh.xml").permissions(), fs::perms(0640));

    // Through a symbolic link the file it names is replaced; the link stays.
    fs::create_symlink("feed.xml", dir / "link.xml");
    Build(doc, "via link");
    doc.SaveToFile((dir / "link.xml").string());
    // A rename onto the link's own path would replace the link with a plain file, so the save has
    // to work on the file it names.
    EXPECT_TRUE(fs::is_symlink(dir / "link.xml"));
    EXPECT_EQ(ReadFile(target), "<?xml version=\"1.0\"?><r><t>via link</t></r>");
    // A temporary file used during a save would show up here.
    EXPECT_EQ(StrayFiles(dir, {"feed.xml", "fresh.xml", "link.xml"}), std::vector<std::string>{});
}

TEST(XMLFileSave, FailedSaveLeavesTheTargetAsItWas)
{
    const fs::path dir = TempDir();
    const fs::path target = dir / "feed.xml";
    const std::string before = "<?xml version=\"1.0\"?><r><t>before</t></r>";
    WriteFile(target, before);
    TXMLDocument doc;
    Build(doc, "after");

    // Missing parent folders are reported, not created.
    const std::string noFolder = (dir / "no" / "such" / "feed.xml").string();
    EXPECT_EQ(MessageOf<EXMLDocError>([&] { doc.SaveToFile(noFolder); }),
              "Cannot write file \"" + noFolder + "\": No such file or directory");
    EXPECT_EQ(MessageOf<EXMLDocError>([&] { doc.SaveToFile(dir.string()); }),
              "Cannot write file \"" + dir.string() + "\": Is a directory");
    EXPECT_EQ(MessageOf<EXMLDocError>([&] { doc.SaveToFile(""); }), "FileName cannot be blank");
    EXPECT_EQ(MessageOf<EXMLDocError>([&] { doc.SaveToFile(target.string() + std::string("\0.new", 5)); }),
              "Cannot write file \"" + target.string() + "\": Invalid argument");

    // A text that XML cannot carry never reaches the tree, so the last save
    // of the tree is all a file can get.
    EXPECT_THROW(doc.DocumentElement().ChildNodes().Nodes("t").SetNodeValue("\x02"), EXMLDocError);

    // The file system refuses the bytes half way: a child process with a
    // small file size limit saves a document larger than that limit.
    std::string big(64 * 1024, 'x');
    Build(doc, big);
    // The size limit stays in the child, so the test process can still write large files
    // afterwards. The 64 KiB document was built before the fork, and the child saves its own copy
    // of it.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // By default SIGXFSZ kills a process that writes past its limit. Ignored, the write fails
        // with EFBIG instead, which the save can report as "File too large".
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // Tells the parent what happened: 0 for the expected message, 1 if the save did not throw,
        // 2 for another message, 3 for another exception. _exit then ends the child without
        // running the exit handlers it inherited from the test program.
        int code = 1;
        try {
            doc.SaveToFile(target.string());
        } catch (const EXMLDocError& e) {
            code = std::string(e.what()) == "Cannot write file \"" + target.string() + "\": File too large" ? 0 : 2;
        } catch (...) {
            code = 3;
        }
        ::_exit(code);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A child killed by a signal has no exit code to read, so this comes before the code is
    // compared.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);

    // Checked once for all the refused saves above: the first text is still there and no partial
    // file lies beside it.
    EXPECT_EQ(ReadFile(target), before);
    EXPECT_EQ(StrayFiles(dir, {"feed.xml"}), std::vector<std::string>{});
}

TEST(XMLFileSave, AutoSaveWritesBackALoadedAndChangedDocument)
{
    const fs::path path = TempDir() / "feed.xml";
    const std::string original = "<?xml version=\"1.0\"?><r><t>one</t></r>";
    const std::string changed = "<?xml version=\"1.0\"?><r><t>two</t></r>";
    const TXMLDocOptions autoSave{doNodeAutoCreate, doAttrNull, doAutoSave};

    struct Case {
        TXMLDocOptions options;
        bool change;
        bool destroy;
        bool written;
    };
    // A changed document is written back both when it is deactivated and when it is destroyed
    // while active. The last case makes the same change under the default options, which do not
    // write back.
    for (const Case c : {Case{autoSave, true, false, true}, Case{autoSave, true, true, true},
                         Case{autoSave, false, false, false}, Case{DefaultXMLDocOptions, true, true, false}}) {
        SCOPED_TRACE(std::to_string(c.change) + std::to_string(c.destroy) + std::to_string(c.written));
        WriteFile(path, original);
        {
            // The document has a block of its own, so that its destructor has run before the file
            // is read below.
            TXMLDocument doc;
            doc.SetOptions(c.options);
            doc.LoadFromFile(path.string());
            (void)doc.DocumentElement().ChildNodes().Nodes("t").NodeValue(); // reading changes nothing
            if (c.change) doc.DocumentElement().ChildNodes().Nodes("t").SetNodeValue("two");
            if (!c.destroy) doc.SetActive(false);
        }
        EXPECT_EQ(ReadFile(path), c.written ? changed : original);
    }

    // A document made in memory has no file to write back to; a failed write-back
    // still leaves the document inactive, and the destructor swallows it.
    TXMLDocument fresh;
    fresh.SetOptions(autoSave);
    Build(fresh, "x");
    fresh.SetActive(false);
    EXPECT_EQ(ReadFile(path), original);

    for (bool destroy : {false, true}) {
        SCOPED_TRACE(destroy);
        WriteFile(path, original);
        auto doc = std::make_unique<TXMLDocument>();
        doc->SetOptions(autoSave);
        doc->LoadFromFile(path.string());
        doc->DocumentElement().ChildNodes().Nodes("t").SetNodeValue("two");
        fs::remove(path);
        fs::create_directory(path); // the file became a folder: the write-back fails
        if (destroy) {
            // An exception leaving the destructor would end the whole test program.
            EXPECT_NO_THROW(doc.reset());
        } else {
            EXPECT_THROW(doc->SetActive(false), EXMLDocError);
            EXPECT_FALSE(doc->Active());
        }
        // Removes the empty folder, or the next round could not write its file under this name.
        fs::remove(path);
    }
}

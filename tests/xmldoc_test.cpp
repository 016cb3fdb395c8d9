// The XML document facility as the writer and the reader use it: building a
// tree, lookups by name and position, node values, attributes, namespaces,
// the text checks, and the DOM vendor registry.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/TestSupport.h"
#include <corvane/model/CorvaneConst.h>
#include <corvane/platform/Exceptions.h>
#include <corvane/xml/XMLConst.h>
#include <corvane/xml/XMLDocument.h>
#include <corvane/xml/XMLVendor.h>

using namespace corvane;

namespace {

// A folder of the running test's own, emptied when the test first asks for it.
std::filesystem::path TempDir()
{
    // Remembers the folder last prepared in this process. The first call in a test empties it, and
    // later calls in the same test find the path unchanged and leave the files alone, so doc.xml
    // is still there when saved.xml is written.
    static std::string prepared;
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::filesystem::path dir = std::filesystem::path(CORVANE_TEST_TMP) / "xmldoc" / info->test_suite_name() / info->name();
    if (prepared != dir.string()) {
        // Removing comes before creating, so files left by an earlier run cannot influence a test,
        // such as the one that expects x.xml not to exist.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        prepared = dir.string();
    }
    return dir;
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes)
{
    // Binary mode keeps line ends as given. The temporary stream is closed at the end of this
    // statement, so the file is complete before anyone reads it.
    std::ofstream(path, std::ios::binary) << bytes;
}

using corvane::test::ReadFile;

using corvane::test::MessageOf;

// A document loaded from the given text.
void LoadText(TXMLDocument& doc, const std::string& text)
{
    const auto path = TempDir() / "doc.xml";
    WriteFile(path, text);
    doc.LoadFromFile(path.string());
}

// Saved without indentation, the declaration removed.
std::string Serialized(TXMLDocument& doc)
{
    const auto path = TempDir() / "saved.xml";
    doc.SaveToFile(path.string());
    std::string text = ReadFile(path);
    const std::string decl = "<?xml version=\"1.0\"?>";
    // Only a declaration at the very start is cut; rfind with position 0 is a prefix test. Any
    // other form of declaration stays in the text and makes the comparison fail.
    if (text.rfind(decl, 0) == 0) text.erase(0, decl.size());
    return text;
}

// Gives each test its own document, already active, because an inactive one refuses access to its
// nodes.
struct ActiveDocument : ::testing::Test {
    ActiveDocument() { doc.SetActive(true); }
    TXMLDocument doc;
};

} // namespace

TEST_F(ActiveDocument, BuildsTheTreeTheWayTheWriterDoes)
{
    EXPECT_EQ(doc.ChildNodes().Count(), 0);
    EXPECT_FALSE(doc.DocumentElement());

    // For a processing instruction the first argument is the target and the third its data.
    IXMLNode decl = doc.CreateNode(Const::XmlTarget, ntProcessingInstr, Const::XmlDeclData);
    // Detached nodes are in no list until added.
    EXPECT_EQ(doc.ChildNodes().Count(), 0);
    // Add returns the index the node received: the declaration is 0 in the document's list, and
    // rss will be 1.
    EXPECT_EQ(doc.ChildNodes().Add(decl), 0);
    IXMLNode rss = doc.AddChild("rss");
    rss.SetAttribute("version", "2.0");
    // For a comment the first argument is its text, not a name.
    EXPECT_EQ(rss.ChildNodes().Add(doc.CreateNode("one", ntComment)), 0);
    EXPECT_EQ(rss.ChildNodes().Add(doc.CreateNode("two", ntComment)), 1);

    // The channel is filled while still detached and joins rss only at the end, so this also
    // covers nodes that are created and edited outside the tree.
    IXMLNode channel = doc.CreateNode("channel");
    IXMLNode title = channel.ChildNodes().Nodes("title"); // get-or-create
    title.SetNodeValue("T & <b>");
    channel.ChildNodes().Nodes("ttl").SetNodeValue(60);
    IXMLNode category = doc.CreateNode("category");
    category.SetNodeValue("c");
    // The quote in the value must come out as &quot; in the saved text below.
    category.AttributeNodes().Nodes("domain").SetNodeValue("d\"q");
    // Title and ttl were created by lookup and already hold positions 0 and 1.
    EXPECT_EQ(channel.ChildNodes().Add(category), 2);
    // The document sees neither the channel nor anything made for it yet.
    EXPECT_EQ(doc.ChildNodes().Count(), 2);
    EXPECT_EQ(doc.DocumentElement().NodeName(), "rss");
    // Position 2, after the two comments. The channel goes under rss, so the document's own count
    // stays at 2.
    EXPECT_EQ(rss.ChildNodes().Add(channel), 2);

    EXPECT_EQ(doc.ChildNodes().Count(), 2);
    EXPECT_EQ(doc.Raw().document_element(), rss.Raw()); // the hidden holder stays behind the root
    EXPECT_EQ(doc.ChildNodes().Nodes(0).NodeType(), ntProcessingInstr);
    EXPECT_EQ(doc.ChildNodes().Nodes(1).NodeName(), "rss");
    EXPECT_EQ(Serialized(doc), "<rss version=\"2.0\"><!--one--><!--two--><channel><title>T &amp; &lt;b&gt;</title>"
                               "<ttl>60</ttl><category domain=\"d&quot;q\">c</category></channel></rss>");
}

TEST_F(ActiveDocument, NamesAreNodeKindsAndQualifiedNames)
{
    // The prefix is not declared anywhere; the name is still accepted and split at the colon.
    IXMLNode root = doc.AddChild("a:root");
    EXPECT_EQ(root.NodeName(), "a:root");
    EXPECT_EQ(root.LocalName(), "root");
    root.ChildNodes().Add(doc.CreateNode("c", ntComment));
    root.ChildNodes().Add(doc.CreateNode("t", ntText));
    EXPECT_EQ(root.ChildNodes().Nodes(0).NodeName(), "#comment");
    EXPECT_EQ(root.ChildNodes().Nodes(1).NodeName(), "#text");
    EXPECT_EQ(root.ChildNodes().Nodes(1).NodeType(), ntText);
    EXPECT_EQ(doc.Node().NodeType(), ntDocument);
}

TEST_F(ActiveDocument, LookupByNameCreatesFindsOrFails)
{
    IXMLNode root = doc.AddChild("root");
    IXMLNodeList kids = root.ChildNodes();
    EXPECT_FALSE(kids.FindNode("title"));
    EXPECT_EQ(kids.Count(), 0); // FindNode never creates
    // Lookup by name creates the missing child because the default options include automatic
    // creation; the strict document below leaves that option out.
    IXMLNode made = kids.Nodes("title");
    EXPECT_EQ(kids.Count(), 1);
    EXPECT_EQ(kids.Nodes("title").Raw(), made.Raw()); // the same node, not a second one
    EXPECT_EQ(kids.FindNode("title").Raw(), made.Raw());
    EXPECT_FALSE(kids.FindNode("Title")); // case-sensitive

    // A new child takes its parent's prefix.
    IXMLNode prefixed = doc.CreateNode("x:channel");
    // The parent is x:channel, so asking for "title" creates x:title.
    EXPECT_EQ(prefixed.ChildNodes().Nodes("title").NodeName(), "x:title");

    IXMLNodeList attrs = root.AttributeNodes();
    EXPECT_FALSE(attrs.FindNode("domain"));
    attrs.Nodes("domain").SetNodeValue("d");
    EXPECT_EQ(root.Attribute("domain").ToText(), "d");
    IXMLNode lang = doc.CreateNode("xml:lang", ntAttribute);
    lang.SetNodeValue("en");
    // The domain attribute is already at 0, so the added one gets 1.
    EXPECT_EQ(attrs.Add(lang), 1);
    EXPECT_EQ(root.Attribute("lang").ToText(), "en"); // found by its local name
    // The xml prefix is bound to this namespace by the XML standard and needs no declaration.
    EXPECT_EQ(attrs.Nodes(1).NamespaceURI(), "http://www.w3.org/XML/1998/namespace");

    TXMLDocument strict;
    // Without doNodeAutoCreate a lookup by name throws for a missing child or attribute instead of
    // creating it.
    strict.SetOptions({doAttrNull});
    strict.SetActive(true);
    IXMLNode r = strict.AddChild("rss");
    EXPECT_EQ(MessageOf<EXMLDocError>([&] { r.ChildNodes().Nodes("title"); }), "Node \"title\" not found");
    EXPECT_EQ(MessageOf<EXMLDocError>([&] { r.AttributeNodes().Nodes("url"); }), "Node \"url\" not found");
    // The failed lookups must not leave a half-made node behind.
    EXPECT_EQ(r.ChildNodes().Count(), 0);
}

TEST_F(ActiveDocument, LookupMatchesQualifiedOrLocalName)
{
    // The channel is in no namespace, so both titles qualify and document order decides: x:title
    // comes first and wins over the plain title.
    LoadText(doc, "<r xmlns:x='urn:x'><channel><x:title>p</x:title><title>t</title><x:link/></channel></r>");
    IXMLNodeList kids = doc.DocumentElement().ChildNodes().Nodes("channel").ChildNodes();
    EXPECT_EQ(kids.FindNode("title").NodeName(), "x:title"); // the first whose local name fits
    EXPECT_EQ(kids.FindNode("x:link").NodeName(), "x:link");
    EXPECT_EQ(kids.FindNode("link").NodeName(), "x:link");
}

TEST_F(ActiveDocument, NamespacesAreComparedBelowAnElementInOne)
{
    // The prefixes a and b stand for the same URI. Below a:ch the plain title is passed over,
    // being in no namespace, and b:title is found. Below feed the first title cancels the default
    // namespace with an empty xmlns, so the second one is found.
    LoadText(doc, "<r xmlns:a='urn:a' xmlns:b='urn:a'>"
                  "<a:ch><title>none</title><b:title>same uri</b:title></a:ch>"
                  "<feed xmlns='urn:f'><title xmlns=''>empty</title><title>in feed</title></feed>"
                  "<plain><z:title xmlns:z='urn:z'>any</z:title></plain></r>");
    IXMLNodeList top = doc.DocumentElement().ChildNodes();
    // The prefix does not matter, the namespace it stands for does.
    EXPECT_EQ(top.FindNode("ch").ChildNodes().FindNode("title").Text(), "same uri");
    EXPECT_EQ(top.FindNode("feed").ChildNodes().FindNode("title").Text(), "in feed");
    EXPECT_EQ(top.FindNode("feed").NamespaceURI(), "urn:f");
    // Without a namespace of its own the parent takes any child of the name.
    EXPECT_EQ(top.FindNode("plain").ChildNodes().FindNode("title").Text(), "any");
    EXPECT_EQ(top.FindNode("plain").ChildNodes().FindNode("title").NamespaceURI(), "urn:z");

    // Auto-created under a namespaced parent, a child is in the parent's namespace.
    IXMLNode made = top.FindNode("ch").ChildNodes().Nodes("link");
    // The new child repeats the parent's prefix a, not b, although both would give the same
    // namespace.
    EXPECT_EQ(made.NodeName(), "a:link");
    EXPECT_EQ(made.NamespaceURI(), "urn:a");
}

TEST_F(ActiveDocument, NodeValueOfElementsAndAttributes)
{
    LoadText(doc, "<r a='' b='v'><empty/><text>x</text><cdata><![CDATA[<c>]]></cdata>"
                  "<nested><i/></nested><mixed>t<!--c--><i/></mixed></r>");
    IXMLNodeList kids = doc.DocumentElement().ChildNodes();

    IXMLNode empty = kids.FindNode("empty");
    // Reading the value is not free of side effects: an element without children gets an empty
    // text node, which the next check counts.
    EXPECT_TRUE(empty.NodeValue().IsNull());
    EXPECT_EQ(empty.ChildNodes().Count(), 1); // it received an empty text child
    EXPECT_EQ(empty.ChildNodes().Nodes(0).NodeType(), ntText);
    EXPECT_EQ(kids.FindNode("text").NodeValue().ToText(), "x");
    EXPECT_EQ(kids.FindNode("cdata").NodeValue().ToText(), "<c>");
    // The first has only an element child, the second a text, a comment and an element. A child
    // element rules out a single text value, for reading as well as writing.
    for (const char* name : {"nested", "mixed"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(MessageOf<EXMLDocError>([&] { kids.FindNode(name).NodeValue(); }),
                  "Element does not contain a single text node");
        EXPECT_EQ(MessageOf<EXMLDocError>([&] { kids.FindNode(name).SetNodeValue("v"); }),
                  "Element does not contain a single text node");
    }

    IXMLNodeList attrs = doc.DocumentElement().AttributeNodes();
    EXPECT_EQ(attrs.Count(), 2);
    // NodeValue turns an empty attribute into Null, whereas Attribute on the owning element gives
    // an empty text for it, as a later test shows.
    EXPECT_TRUE(attrs.FindNode("a").NodeValue().IsNull());
    EXPECT_EQ(attrs.FindNode("b").NodeValue().ToText(), "v");
    EXPECT_EQ(attrs.Nodes(1).NodeName(), "b");

    // Writing: text, integers in decimal, Null as an empty text; a CDATA child stays CDATA.
    IXMLNode text = kids.FindNode("text");
    text.SetNodeValue(TVariant(-42));
    EXPECT_EQ(text.Text(), "-42");
    text.SetNodeValue(TVariant());
    // The empty text written for Null reads back as Null, so the round trip holds.
    EXPECT_TRUE(text.NodeValue().IsNull());
    // One CDATA section cannot contain this sequence, yet the node must keep its type and return
    // the text whole.
    kids.FindNode("cdata").SetNodeValue("]]>");
    EXPECT_EQ(kids.FindNode("cdata").ChildNodes().Nodes(0).NodeType(), ntCData);
    EXPECT_EQ(kids.FindNode("cdata").Text(), "]]>");
}

// Text and CDATA sections side by side are one text, joined in document
// order; comments and processing instructions among them hold none.
TEST_F(ActiveDocument, TextAndCDataSideBySideAreOneText)
{
    struct Case {
        const char* content;
        const char* text;
    };
    // In the second row the sequence is split over two sections: the first holds "a]]" and the
    // second ">b", which join to "a]]>b".
    const Case cases[] = {
        {"a <![CDATA[b]]>", "a b"},
        {"<![CDATA[a]]]]><![CDATA[>b]]>", "a]]>b"}, // the only way to carry "]]>" in CDATA
        {"<![CDATA[<x>]]>&amp;<![CDATA[]]>y", "<x>&y"},
        {"a<!--c-->b<?p d?>c", "abc"},
        {"<!--nothing else-->", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        // The same document is loaded again for each row, and each load replaces the previous
        // tree.
        doc.LoadFromBytes(std::string("<r><t>") + c.content + "</t></r>");
        IXMLNode t = doc.DocumentElement().ChildNodes().FindNode("t");
        EXPECT_EQ(t.Text(), c.text);
        // The first read may merge the pieces in the tree, so a second read has to be checked
        // against the changed tree.
        EXPECT_EQ(t.Text(), c.text); // the same when read again
        // Written back, the one text stands for them all.
        t.SetNodeValue("new");
        EXPECT_EQ(t.Text(), "new");
        // Neither the tags r and t nor the value "new" contains an a. In the rows that do, finding
        // one would mean that an old piece of text outlived the write.
        EXPECT_EQ(doc.SaveToString().find("a"), std::string::npos);
    }
    // Positions of the children stay right after the join.
    doc.LoadFromBytes("<r><t>a<![CDATA[b]]><!--c-->d</t></r>");
    IXMLNode t = doc.DocumentElement().ChildNodes().Nodes(0);
    IXMLNodeList kids = t.ChildNodes();
    // Text a, the CDATA section b, the comment and text d.
    EXPECT_EQ(kids.Count(), 4);
    EXPECT_EQ(t.Text(), "abd");
    // Reading the text merged a, b and d into one node and left the comment, so four children
    // became two. The list was fetched before the merge and must show the new state.
    EXPECT_EQ(kids.Count(), 2);
    EXPECT_EQ(kids.Nodes(1).NodeType(), ntComment);
}

TEST(XMLDocumentAttributes, MissingAttributeIsNullOnlyUnderAttrNull)
{
    for (bool attrNull : {true, false}) {
        SCOPED_TRACE(attrNull);
        TXMLDocument doc;
        doc.SetOptions(attrNull ? TXMLDocOptions{doNodeAutoCreate, doAttrNull} : TXMLDocOptions{doNodeAutoCreate});
        doc.SetActive(true);
        IXMLNode root = doc.AddChild("rss");
        // Without doAttrNull a missing attribute reads as an empty text, so it cannot be told from
        // one that is present and empty.
        EXPECT_EQ(root.Attribute("version").IsNull(), attrNull);
        if (!attrNull) {
            EXPECT_EQ(root.Attribute("version").ToText(), "");
        }
        root.SetAttribute("version", "");
        EXPECT_TRUE(root.Attribute("version").IsText()); // present and empty is a text either way
        root.SetAttribute("version", 2);
        EXPECT_EQ(root.Attribute("version").ToText(), "2");
        root.SetAttribute("version", TVariant()); // Null removes it
        EXPECT_EQ(root.AttributeNodes().Count(), 0);
    }
}

TEST_F(ActiveDocument, PositionalWalkStaysRightWhileTheListGrows)
{
    IXMLNode root = doc.AddChild("root");
    constexpr int N = 500;
    for (int i = 0; i < N; ++i) {
        IXMLNode item = doc.CreateNode("item");
        item.SetNodeValue(i);
        // A fresh list for every Add, as the writer does; the index still counts on.
        ASSERT_EQ(root.ChildNodes().Add(item), i);
    }
    IXMLNodeList list = root.ChildNodes();
    ASSERT_EQ(list.Count(), N);
    // Forward, backward and scattered reads, with repeats and near neighbours, must all find the
    // node that belongs to the index, whatever was read before.
    for (int i = 0; i < N; ++i) ASSERT_EQ(list.Nodes(i).NodeValue().ToInteger(), i);
    for (int i = N - 1; i >= 0; --i) ASSERT_EQ(list.Nodes(i).NodeValue().ToInteger(), i);
    for (int i : {7, 7, 400, 3, N - 1, 0, 250, 251, 249}) ASSERT_EQ(list.Nodes(i).NodeValue().ToInteger(), i);

    // Appending while walking: positions already handed out keep their meaning.
    for (int i = 0; i < N; i += 2) {
        ASSERT_EQ(list.Nodes(i).NodeValue().ToInteger(), i);
        // The name is new each time, so the lookup appends a child at the end, and the items in
        // front keep their positions.
        list.Nodes("extra" + std::to_string(i));
        ASSERT_EQ(list.Nodes(i + 1).NodeValue().ToInteger(), i + 1);
    }
    // Every second index from 0 to 498 appended one child, 250 in all, giving 750: extra0 sits at
    // 500 and extra498 at 749.
    EXPECT_EQ(list.Count(), N + N / 2);
    EXPECT_EQ(list.Nodes(N).NodeName(), "extra0");
    EXPECT_EQ(root.ChildNodes().Nodes(N + N / 2 - 1).NodeName(), "extra498");

    // 750 is the count and so the first index past the end.
    EXPECT_EQ(MessageOf<EListError>([&] { list.Nodes(N + N / 2); }), "List index out of bounds (750)");
    EXPECT_EQ(MessageOf<EListError>([&] { list.Nodes(-1); }), "List index out of bounds (-1)");

    // Moving a node that is already in the tree shifts what follows it.
    IXMLNode first = list.Nodes(0);
    // The node is moved, not copied: it leaves position 0 and the count stays 750, so its new
    // index is 749 and the item with value 1 becomes the first.
    EXPECT_EQ(list.Add(first), N + N / 2 - 1);
    EXPECT_EQ(list.Nodes(0).NodeValue().ToInteger(), 1);
    EXPECT_EQ(list.Nodes(N + N / 2 - 1).NodeValue().ToInteger(), 0);
}

TEST_F(ActiveDocument, OneDocumentElementOnly)
{
    doc.AddChild("rss");
    // A second root is refused on all three ways in: AddChild, adding a detached element, and a
    // lookup by name that would create one.
    EXPECT_THROW(doc.AddChild("other"), EXMLDocError);
    EXPECT_THROW(doc.ChildNodes().Add(doc.CreateNode("other")), EXMLDocError);
    EXPECT_THROW(doc.ChildNodes().Nodes("other"), EXMLDocError);
    // A declaration belongs to the document node and nowhere else.
    EXPECT_THROW(doc.DocumentElement().ChildNodes().Add(doc.CreateNode("xml", ntProcessingInstr, "version=\"1.0\"")),
                 EXMLDocError);
    // The refused nodes left no trace; rss is still the only child of the document.
    EXPECT_EQ(doc.ChildNodes().Count(), 1);
}

TEST(XMLDocumentText, TextThatXmlCannotCarryIsRefusedNamingItsOwner)
{
    TXMLDocument doc;
    doc.SetActive(true);
    IXMLNode title = doc.AddChild("rss").ChildNodes().Nodes("title");
    // The offset in the message counts bytes from 0, so the character after "abc" is at byte 3.
    EXPECT_EQ(MessageOf<EXMLDocError>([&] { title.SetNodeValue("abc\x01"); }),
              "Text of \"title\" cannot be written as XML 1.0: control character U+0001 at byte 3");
    EXPECT_EQ(MessageOf<EXMLDocError>([&] { title.SetNodeValue("caf\xFF"); }),
              "Text of \"title\" cannot be written as XML 1.0: byte 0xFF that is not UTF-8 at byte 3");
    EXPECT_EQ(MessageOf<EXMLDocError>([&] { title.SetAttribute("domain", "\x1b[0m"); }),
              "Text of \"domain\" cannot be written as XML 1.0: control character U+001B at byte 0");
    // The length is given explicitly because a plain literal would end at the zero byte and hide
    // it from the check.
    EXPECT_EQ(MessageOf<EXMLDocError>([&] { title.AttributeNodes().Nodes("url").SetNodeValue(std::string("a\0b", 3)); }),
              "Text of \"url\" cannot be written as XML 1.0: control character U+0000 at byte 1");

    struct Case {
        std::string text;
        const char* what;
    };
    // All rows but the last have their fault at byte 0. The last puts eight accepted bytes in
    // front, so its fault is at byte 8.
    const Case bad[] = {
        {"\xC0\xAF", "overlong UTF-8 form"},
        {"\xE0\x80\xAF", "overlong UTF-8 form"},
        {"\xF0\x80\x80\xAF", "overlong UTF-8 form"},
        {"\xED\xA0\x80", "UTF-8 encoded surrogate"},
        {"\xED\xBF\xBF", "UTF-8 encoded surrogate"},
        {"\xF4\x90\x80\x80", "code point above U+10FFFF"},
        {"\xF8\x88\x80\x80\x80", "byte 0xF8 that is not UTF-8"},
        {"\x80", "byte 0x80 that is not UTF-8"},
        {"\xE2\x82", "truncated UTF-8 sequence"},
        {"\xE2\x82z", "truncated UTF-8 sequence"},
        {"\xEF\xBF\xBE", "noncharacter U+FFFE"},
        {"\xEF\xBF\xBF", "noncharacter U+FFFF"},
        {"\x7F\x7F\x7F\x7F\x7F\x7F\x7F\x7F\x0B", "control character U+000B"},
    };
    for (const Case& c : bad) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(MessageOf<EXMLDocError>([&] { title.SetNodeValue(c.text); }),
                  std::string("Text of \"title\" cannot be written as XML 1.0: ") + c.what + " at byte " +
                      std::to_string(c.text[0] == '\x7F' ? 8 : 0));
    }
    // A refused text must not leave the node unusable.
    title.SetNodeValue("ok");
    // Texts that must pass unchanged. Tab, LF and CR are the only characters below U+0020 that XML
    // 1.0 allows.
    for (std::string good : {"tab\tLF\nCR\r", "\xE2\x82\xAC \xF0\x9D\x84\x9E", "\xF4\x8F\xBF\xBF", "\xEF\xBF\xBD",
                             "\xC2\x85 and \xEE\x80\x80", "a long plain ASCII text that runs past eight bytes"}) {
        title.SetNodeValue(good);
        EXPECT_EQ(title.Text(), good);
    }
}

TEST(XMLDocumentText, CommentsNamesAndInstructionsMustBeWritable)
{
    TXMLDocument doc;
    doc.SetActive(true);
    // XML forbids a double hyphen inside a comment and a hyphen at its end, as either would run
    // into the closing mark. The offset points at the first hyphen, byte 2 here.
    EXPECT_EQ(MessageOf<EXMLDocError>([&] { doc.CreateNode("a -- b", ntComment); }),
              "Text of \"#comment\" cannot be written as XML 1.0: \"--\" in a comment at byte 2");
    EXPECT_EQ(MessageOf<EXMLDocError>([&] { doc.CreateNode("ends-", ntComment); }),
              "Text of \"#comment\" cannot be written as XML 1.0: comment ending in \"-\" at byte 4");
    EXPECT_THROW(doc.CreateNode("bell\x07", ntComment), EXMLDocError);
    for (const char* name : {"", "1st", "a b", "a>", "-x", "x\xFF"}) {
        SCOPED_TRACE(name);
        EXPECT_THROW(doc.CreateNode(name), EXMLDocError);
        // The name has to be checked before the element is attached. Were one of these left in the
        // document, AddChild("r") below would fail as a second root.
        EXPECT_THROW(doc.AddChild(name), EXMLDocError);
    }
    IXMLNode root = doc.AddChild("r");
    EXPECT_THROW(root.SetAttribute("a b", "v"), EXMLDocError);
    EXPECT_THROW(root.ChildNodes().Nodes("a<b"), EXMLDocError);
    // "?>" would end the instruction early.
    EXPECT_THROW(doc.CreateNode("pi", ntProcessingInstr, "a ?> b"), EXMLDocError);
    // The target xml is reserved in any spelling of its letters; only the lower-case declaration
    // is allowed, and its data must be well formed, which a bare "version" is not.
    EXPECT_THROW(doc.CreateNode("XML", ntProcessingInstr, "x"), EXMLDocError);
    EXPECT_THROW(doc.CreateNode("xml", ntProcessingInstr, "version"), EXMLDocError);
    EXPECT_EQ(root.ChildNodes().Count(), 0);
    EXPECT_EQ(root.AttributeNodes().Count(), 0);
    for (const char* name : {"rss", "_x", "a:b", "x-1.y", "caf\xC3\xA9"}) EXPECT_NO_THROW(doc.CreateNode(name));
}

TEST(XMLDocumentLifecycle, ActivationNeedsAVendorAndAnActiveDocument)
{
    TXMLDocument doc;
    EXPECT_EQ(doc.DOMVendor(), DefaultDOMVendor());
    EXPECT_EQ(doc.Options(), DefaultXMLDocOptions);
    EXPECT_FALSE(doc.Active());
    EXPECT_EQ(MessageOf<EXMLDocError>([&] { doc.SaveToFile((TempDir() / "x.xml").string()); }), "No active document");
    EXPECT_THROW(doc.ChildNodes(), EXMLDocError);
    // The refused save must not leave an empty file behind.
    EXPECT_FALSE(std::filesystem::exists(TempDir() / "x.xml"));

    // The setter accepts a null or unregistered vendor; the error comes only on activation, which
    // then leaves the document inactive.
    doc.SetDOMVendor(nullptr);
    EXPECT_EQ(MessageOf<EDOMException>([&] { doc.SetActive(true); }), "No matching DOM Vendor: \"\"");
    EXPECT_FALSE(doc.Active());

    const TDOMVendor gone("gone");
    doc.SetDOMVendor(&gone);
    EXPECT_EQ(MessageOf<EDOMException>([&] { doc.SetActive(true); }), "No matching DOM Vendor: \"gone\"");

    // A failed activation is not final: with a registered vendor the same document can be
    // activated.
    doc.SetDOMVendor(&PugixmlDOMVendor());
    doc.SetActive(true);
    doc.AddChild("rss");
    doc.SetActive(false);
    doc.SetActive(true);
    EXPECT_EQ(doc.ChildNodes().Count(), 0); // nothing of the old tree survives
}

// The registry is shared by the whole process, so this test must put the built-in vendor back,
// alone, before it ends; other tests rely on it as the default.
TEST(DOMVendor, RegistryKeepsOrderAndDefault)
{
    const TDOMVendor& builtIn = PugixmlDOMVendor();
    EXPECT_EQ(builtIn.Description(), XmlMsg::DefaultDomVendorName);
    EXPECT_EQ(DefaultDOMVendor(), &builtIn);
    EXPECT_EQ(DOMVendorDescriptions(), std::vector<std::string>{"pugixml"});

    const TDOMVendor other("other");
    RegisterDOMVendor(other);
    RegisterDOMVendor(other); // once only
    EXPECT_EQ(DOMVendorDescriptions(), (std::vector<std::string>{"pugixml", "other"}));
    // The default is the first vendor in registration order, so removing the built-in one moves
    // "other" up, and removing that one too leaves none.
    UnRegisterDOMVendor(builtIn);
    EXPECT_EQ(DefaultDOMVendor(), &other);
    UnRegisterDOMVendor(other);
    EXPECT_EQ(DefaultDOMVendor(), nullptr);
    TXMLDocument doc; // takes the (missing) default
    EXPECT_THROW(doc.SetActive(true), EDOMException);
    RegisterDOMVendor(builtIn);
    EXPECT_EQ(DefaultDOMVendor(), &builtIn);
}

TEST(DOMVendor, ThreadsRegisterAndQueryConcurrently)
{
    // The registry identifies vendors by address, so the vector is filled before the first thread
    // starts and does not grow afterwards; growing would move the elements.
    std::vector<TDOMVendor> vendors;
    for (const char* name : {"v0", "v1", "v2", "v3"}) vendors.emplace_back(name);
    // Several threads may clear the flag at once, hence atomic.
    std::atomic<bool> defaultAlwaysBuiltIn{true};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // The thread number is captured by value because the loop variable changes while the
        // threads run.
        threads.emplace_back([&, t] {
            for (int i = 0; i < 2000; ++i) {
                RegisterDOMVendor(vendors[static_cast<std::size_t>(t)]);
                // The built-in vendor was registered first and is not removed here, so it must
                // stay the default whatever the other threads add or take away.
                if (DefaultDOMVendor() != &PugixmlDOMVendor()) defaultAlwaysBuiltIn = false;
                (void)DOMVendorDescriptions();
                // Each round removes what it added, so after the last round only the built-in
                // vendor is left.
                UnRegisterDOMVendor(vendors[static_cast<std::size_t>(t)]);
            }
        });
    }
    // The results may be read, and the vendors destroyed, only once all threads have finished.
    for (auto& th : threads) th.join();
    EXPECT_TRUE(defaultAlwaysBuiltIn);
    EXPECT_EQ(DOMVendorDescriptions(), std::vector<std::string>{"pugixml"});
}

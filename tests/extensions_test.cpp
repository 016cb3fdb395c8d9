// Namespaced extensions: kept in order on a load with KeepExtensions, written
// back with their namespaces, and never mistaken for RSS 2.0 elements.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <corvane/platform/Exceptions.h>
#include <corvane/platform/FormText.h>

#include "support/Infoset.h"
#include "support/TestSupport.h"
#include <corvane/component/Corvane.h>
#include <corvane/model/ExtensionNamespaces.h>

namespace corvane {
namespace {

using test::Fixture;
using test::Infoset;
using test::Listing;
using test::ReadFile;

// Loads the text into a new feed and returns what it saves as. With kept given, the text is loaded
// a second time into that feed so the caller can look at the model; this comes after the save, so
// a failure before it leaves kept untouched.
std::string RoundTrip(const std::string& text, TCorvane* kept = nullptr)
{
    TCorvane feed;
    // Has to be set before the load, because that is when extensions are kept or dropped.
    feed.SetKeepExtensions(true);
    feed.LoadFromString(text);
    const std::string saved = feed.SaveToString();
    if (kept) {
        kept->SetKeepExtensions(true);
        kept->LoadFromString(text);
    }
    return saved;
}

TEST(Extensions, RealShapedFeedsKeepTheirInfosetAndSettle)
{
    std::vector<std::string> files;
    for (const std::string& name : Listing(Fixture("extensions")))
        if (name.ends_with(".xml")) files.push_back("extensions/" + name);
    ASSERT_FALSE(files.empty());
    // Its own order of the core elements and its comments are not kept: it only settles.
    files.push_back("reader/extensions.xml");
    for (const std::string& name : files) {
        SCOPED_TRACE(name);
        const std::string original = ReadFile(Fixture(name));
        const std::string first = RoundTrip(original);
        if (name.starts_with("extensions/")) {
            EXPECT_EQ(Infoset(first, true), Infoset(original, true));
        }
        EXPECT_EQ(RoundTrip(first), first);
    }
}

// Whitespace-only text inside a kept element is content (mixed content
// such as an XHTML body); around the kept element, or with extensions off,
// it is layout as before. Comments and processing instructions are no
// content, the text around them is.
TEST(Extensions, SpaceBetweenChildrenOfKeptElementsIsContent)
{
    // Source is placed in an item after its title. Saved is what must stand in the saved feed from
    // the first x: element up to the end of the item.
    struct TCase {
        const char* Source;
        const char* Saved;
    };
    // Attribute quotes become double, an empty pair of tags becomes one empty tag, and CR LF or a
    // lone CR becomes LF, as XML has line ends read. Where a comment and an instruction drop out,
    // the three spaces around them join into one run. In the last case the core link is written
    // ahead of the extension, so it is not in the compared part.
    static const TCase Cases[] = {
        {"<x:e><x:b>a</x:b> <x:i>b</x:i></x:e>", "<x:e><x:b>a</x:b> <x:i>b</x:i></x:e>"},
        {"<x:e>\n  <x:b/>\n  <x:c x:a='1'/>\n</x:e>", "<x:e>\n  <x:b/>\n  <x:c x:a=\"1\"/>\n</x:e>"},
        {"<x:e> </x:e>", "<x:e> </x:e>"},
        {"<x:e><x:b><x:c>t</x:c></x:b><x:d/></x:e>", "<x:e><x:b><x:c>t</x:c></x:b><x:d/></x:e>"},
        {"<x:e></x:e><x:f/>", "<x:e/><x:f/>"},
        {"<x:e x:a='&amp;'>a&amp; <x:b/> &lt; <x:c/></x:e>", "<x:e x:a=\"&amp;\">a&amp; <x:b/> &lt; <x:c/></x:e>"},
        {"<x:e> <![CDATA[c]]> <!--n--> <?p d?> <x:b/>\t</x:e>", "<x:e> <![CDATA[c]]>   <x:b/>\t</x:e>"},
        {"<x:a><x:b><x:c/> </x:b>\n</x:a>", "<x:a><x:b><x:c/> </x:b>\n</x:a>"},
        {"<x:e >\n<x:b >t</x:b >\n</x:e >  <x:f> <x:g/></x:f>", "<x:e>\n<x:b>t</x:b>\n</x:e><x:f> <x:g/></x:f>"},
        {"<x:e>\r\n<x:b/>\r</x:e>", "<x:e>\n<x:b/>\n</x:e>"},
        {"<x:e><x:b/> </x:e><link>l</link> ", "<x:e><x:b/> </x:e>"},
    };
    for (const bool preserve : {false, true}) {
        for (const TCase& c : Cases) {
            SCOPED_TRACE(std::string(c.Source) + (preserve ? " (poPreserveWhiteSpace)" : ""));
            const std::string text = std::string("<rss version='2.0' xmlns:x='urn:x'><channel><title>t</title><link>l</link>"
                                                 "<description>d</description><item><title> </title>") +
                                     c.Source + "</item></channel></rss>\n";
            TCorvane feed;
            feed.SetKeepExtensions(true);
            if (preserve) {
                // Changed on a copy and set back before the load, since the option acts while the
                // text is parsed.
                TParseOptions options = feed.XMLFileOptions().ParseOptions();
                feed.XMLFileOptions().SetParseOptions(options.Include(poPreserveWhiteSpace));
            }
            feed.LoadFromString(text);
            // The title in the source is a single space. Without the option, text of only
            // whitespace in a core element is dropped, although the same text inside an extension
            // is kept.
            if (!preserve) {
                EXPECT_EQ(feed.Items().Items(0).Title(), "");
            }
            const std::string saved = feed.SaveToString();
            // The search includes the "<", so it passes over the xmlns:x declaration and stops at
            // the first extension element.
            const std::size_t from = saved.find("<x:");
            ASSERT_NE(from, std::string::npos);
            EXPECT_EQ(saved.substr(from, saved.find("</item>") - from), c.Saved);
            if (!preserve) {
                EXPECT_EQ(RoundTrip(saved), saved);
                // An indented save adds no whitespace inside an extension.
                TXMLDocOptions options = feed.XMLFileOptions().Options();
                // RoundTrip saves without indenting. Layout between core elements is dropped on
                // the load, but whitespace added inside an extension would be kept as content and
                // show up as a difference.
                feed.XMLFileOptions().SetOptions(options.Include(doNodeAutoIndent));
                EXPECT_EQ(RoundTrip(feed.SaveToString()), saved);
            }
        }
    }
}

// Holds the channel's title, link and description, so a body adds only what its test is about.
constexpr const char* FeedHead = "<rss version='2.0'><channel><title>t</title><link>l</link><description>d</description>";
constexpr const char* FeedTail = "</channel></rss>";

std::string Feed(const std::string& body) { return FeedHead + body + FeedTail; }

// The key is the namespace, whatever prefix the file binds it to; a
// namespaced element is never one of RSS 2.0's.
TEST(Extensions, KeptByNamespaceNeverTakenForCoreElements)
{
    // The feed binds "it" and "m" and also uses a default namespace, so each element here whose
    // local name equals a core one can be told apart only by its URI.
    const std::string text = Feed(
        "<it:author xmlns:it='http://www.itunes.com/dtds/podcast-1.0.dtd'>A</it:author>"
        "<title xmlns='urn:other'>not the title</title>"
        "<item><title>one</title><m:category xmlns:m='http://search.yahoo.com/mrss/'>film</m:category>"
        "<category>core</category><m:title xmlns:m='http://search.yahoo.com/mrss/'>media title</m:title></item>");
    TCorvane feed;
    feed.SetKeepExtensions(true);
    feed.LoadFromString(text);
    EXPECT_EQ(feed.Channel().Required().Title(), "t");
    const TExtensionElements& channel = feed.Channel().Extensions();
    // The author and the title in urn:other. The second has no prefix at all and still does not
    // replace the channel's own title.
    ASSERT_EQ(channel.Count(), 2);
    const TExtensionElement* author = channel.Find(Namespaces::ITunes, "author");
    ASSERT_NE(author, nullptr);
    EXPECT_EQ(author->Prefix(), "it");
    EXPECT_EQ(author->Text(), "A");
    EXPECT_EQ(channel.Items(1).NamespaceURI(), "urn:other");
    const TRSSItem& item = feed.Items().Items(0);
    EXPECT_EQ(item.Title(), "one");
    ASSERT_EQ(item.Categories().Count(), 1);
    EXPECT_EQ(item.Categories().Items(0).Title(), "core");
    ASSERT_EQ(item.Extensions().Count(), 2);
    EXPECT_EQ(item.Extensions().Items(0).LocalName(), "category");
    EXPECT_EQ(item.Extensions().Items(1).Text(), "media title");
    // The prefix from the file is written back, not one chosen for the known namespace.
    EXPECT_NE(feed.SaveToString().find("xmlns:it=\"http://www.itunes.com/dtds/podcast-1.0.dtd\""), std::string::npos);

    // The only declaration of the file is on an item's child: it is still seen.
    TCorvane deep;
    deep.SetKeepExtensions(true);
    deep.LoadFromString(Feed("<item><title>one</title><description xmlns='urn:other'>not the description</description></item>"));
    EXPECT_EQ(deep.Items().Items(0).Description(), "");
    ASSERT_EQ(deep.Items().Items(0).Extensions().Count(), 1);
    EXPECT_EQ(deep.Items().Items(0).Extensions().Items(0).NamespaceURI(), "urn:other");

    // Off, the same file reads as it always did.
    TCorvane plain;
    plain.LoadFromString(text);
    // With extensions off only local names count, so m:category is read as a second category next
    // to the core one.
    EXPECT_EQ(plain.Items().Items(0).Categories().Count(), 2);
    EXPECT_EQ(plain.Channel().Extensions().Count(), 0);
    EXPECT_EQ(plain.Items().Items(0).Extensions().Count(), 0);
    EXPECT_EQ(plain.SaveToString().find("xmlns"), std::string::npos);

    // A channel whose only title is in a namespace lacks the title.
    TCorvane strict;
    strict.SetKeepExtensions(true);
    EXPECT_EQ(test::MessageOf<TCorvaneException>([&] {
                  strict.LoadFromString("<rss version='2.0'><channel><a:title xmlns:a='urn:a'>t</a:title>"
                                        "<link>l</link><description>d</description></channel></rss>");
              }),
              "Required Field Missing. Field: title");
}

TEST(Extensions, GenericTreeOperations)
{
    TExtensionElements list;
    // The reference is used after two more elements were added, and Find must return the same
    // address, so elements may not move when the list grows.
    TExtensionElement& a = list.Add("urn:a", "x", "a");
    list.Add("urn:b", "x");
    TExtensionElement& second = list.Add("urn:a", "x");
    EXPECT_EQ(list.Find("urn:a", "x"), &a);
    EXPECT_EQ(list.Find("urn:c", "x"), nullptr);
    EXPECT_EQ(list.FindAll("urn:a", "x").size(), 2u);
    // The list holds three elements, so 3 is the first index past the end.
    EXPECT_THROW(list.Items(3), EListError);

    a.AppendText("one ");
    TExtensionElement& child = a.Children().Add("urn:a", "b");
    child.SetText("inner");
    a.AppendText("two", true);
    // Text joins the element's own runs and leaves out the child's "inner".
    EXPECT_EQ(a.Text(), "one two");
    // Before is the number of children that stand ahead of a run. "two" came after one child, so
    // it is 1; once that child is removed it must drop to 0, or it would point past the children.
    EXPECT_EQ(a.Texts(1).Before, 1u);
    a.Children().Remove(child);
    EXPECT_EQ(a.Texts(1).Before, 0u);

    second.SetAttribute("href", "h");
    // Setting a name again replaces its value, so with xml:lang there are two attributes and not
    // three.
    second.SetAttribute("href", "h2");
    second.SetAttribute("lang", "en", Namespaces::Xml, "xml");
    EXPECT_EQ(second.AttributeCount(), 2);
    EXPECT_EQ(second.Attribute("href"), "h2");
    // A lookup without a namespace does not find xml:lang; the namespace is part of the key.
    EXPECT_EQ(second.Attribute("lang"), "");
    EXPECT_EQ(second.Attribute("lang", Namespaces::Xml), "en");
    EXPECT_TRUE(second.RemoveAttribute("href"));
    EXPECT_FALSE(second.HasAttribute("href"));

    EXPECT_TRUE(list.Remove(second));
    TExtensionElements other;
    // Remove goes by the element itself. This one has the same URI and name as the first element
    // of list but belongs to another list, so nothing is removed.
    EXPECT_FALSE(list.Remove(other.Add("urn:a", "x")));
    EXPECT_EQ(list.RemoveAll("urn:b", "x"), 1);
    EXPECT_EQ(list.Count(), 1);
}

// A list of one element holds it in itself: every operation sees the same
// list as one with room for many, on the way from one to many and back.
TEST(Extensions, ListsOfOneAndOfManyBehaveAlike)
{
    TExtensionElements list;
    TExtensionElement& parent = list.Add("urn:a", "p");
    TExtensionElements& children = parent.Children();
    children.Reserve(1);
    TExtensionElement& first = children.Add("urn:a", "c1");
    parent.AppendText("after");
    EXPECT_EQ(children.Count(), 1);
    EXPECT_EQ(&*children.begin(), &first);
    EXPECT_EQ(children.end() - children.begin(), 1);
    EXPECT_EQ(children.IndexOf(first), 0);
    EXPECT_THROW(children.Items(1), EListError);

    TExtensionElement& second = children.Add("urn:a", "c2");
    EXPECT_EQ(&children.Items(0), &first);
    EXPECT_EQ(&children.Items(1), &second);
    EXPECT_TRUE(children.Remove(first));
    EXPECT_EQ(parent.Texts(0).Before, 0u);
    EXPECT_EQ(&children.Items(0), &second);
    EXPECT_TRUE(children.Remove(second));
    EXPECT_TRUE(children.empty());
    EXPECT_FALSE(children.Remove(second));

    // One element again, then room made for more around it.
    TExtensionElement& only = children.Add("urn:a", "c3");
    EXPECT_EQ(parent.Texts(0).Before, 0u);
    children.Reserve(10);
    TExtensionElement& next = children.Add("urn:a", "c4");
    std::vector<std::string_view> names;
    for (const TExtensionElement& e : std::as_const(children)) names.push_back(e.LocalName());
    EXPECT_EQ(names, (std::vector<std::string_view>{"c3", "c4"}));
    EXPECT_EQ(children.IndexOf(next), 1);
    EXPECT_EQ(children.RemoveAll("urn:a", "c3"), 1);
    EXPECT_EQ(&children.Items(0), &next);
    (void)only;

    // SetText and Clear leave an element with one child empty of children.
    children.Clear();
    EXPECT_EQ(parent.TextCount(), 0);
    children.Add("urn:a", "c5");
    parent.SetText("t");
    EXPECT_EQ(children.Count(), 0);
    EXPECT_EQ(parent.Texts(0).Before, 0u);
    EXPECT_EQ(parent.Text(), "t");
}

// The elements and attributes of one name share what they are named with: a
// change of one element's prefix is its own, and names that are alike but
// for their namespace or prefix stay apart, however many a list holds.
TEST(Extensions, NamesAreSharedButNeverMixedUp)
{
    std::string text = "<rss version='2.0' xmlns:a='urn:a' xmlns:b='urn:b' xmlns:a2='urn:a'><channel><title>t</title>"
                       "<link>l</link><description>d</description>";
    const char* const prefixes[] = {"a", "b", "a2"};
    for (int i = 0; i < 600; ++i) {
        const std::string name = std::string(prefixes[i % 3]) + ":n" + std::to_string(i % 100);
        text += "<" + name + " n" + std::to_string(i % 7) + "='" + std::to_string(i) + "' " + prefixes[(i + 1) % 3] +
                ":n" + std::to_string(i % 100) + "='v'/>";
    }
    text += "</channel></rss>";
    TCorvane feed;
    feed.SetKeepExtensions(true);
    feed.LoadFromString(text);
    TExtensionElements& kept = feed.Channel().Extensions();
    ASSERT_EQ(kept.Count(), 600);
    const auto uri = [](int p) { return p == 1 ? "urn:b" : "urn:a"; };
    for (int i = 0; i < 600; ++i) {
        SCOPED_TRACE(i);
        const TExtensionElement& e = kept.Items(i);
        const std::string local = "n" + std::to_string(i % 100);
        EXPECT_EQ(e.Prefix(), prefixes[i % 3]);
        EXPECT_EQ(e.NamespaceURI(), uri(i % 3));
        EXPECT_EQ(e.LocalName(), local);
        ASSERT_EQ(e.AttributeCount(), 2);
        const TExtensionAttribute plain = e.Attributes(0), prefixed = e.Attributes(1);
        EXPECT_EQ(plain.LocalName, "n" + std::to_string(i % 7));
        EXPECT_EQ(plain.NamespaceURI, "");
        EXPECT_EQ(plain.Value, std::to_string(i));
        EXPECT_EQ(prefixed.Prefix, prefixes[(i + 1) % 3]);
        EXPECT_EQ(prefixed.NamespaceURI, uri((i + 1) % 3));
        EXPECT_EQ(prefixed.LocalName, local);
    }

    kept.Items(0).SetPrefix("z");
    kept.Items(0).SetPrefix("zz");
    EXPECT_EQ(kept.Items(0).Prefix(), "zz");
    EXPECT_EQ(kept.Items(300).Prefix(), "a") << "the same name further on";
    EXPECT_EQ(kept.Items(0).NamespaceURI(), "urn:a");
    EXPECT_EQ(kept.Items(0).LocalName(), "n0");
    EXPECT_EQ(kept.Items(0).Attributes(1).Prefix, "b");

    // A list a program fills remembers few names: many pass through it.
    TExtensionElements made;
    for (int i = 0; i < 100; ++i) made.Add(i % 2 ? "urn:x" : "urn:y", "e" + std::to_string(i % 10), i % 3 ? "p" : "");
    for (int i = 0; i < 100; ++i) {
        const TExtensionElement& e = made.Items(i);
        EXPECT_EQ(e.NamespaceURI(), i % 2 ? "urn:x" : "urn:y");
        EXPECT_EQ(e.LocalName(), "e" + std::to_string(i % 10));
        EXPECT_EQ(e.Prefix(), i % 3 ? "p" : "");
    }
}

// The lists of one load share their arena: emptying one, or filling it anew
// from an arena of its own, leaves the others as they were, and the arena
// goes with the last of them.
TEST(Extensions, ListsOfOneLoadOutliveEachOther)
{
    const std::string text = "<rss version='2.0' xmlns:a='urn:a'><channel><title>t</title><link>l</link><description>d</description>"
                             "<a:c k='v'>chan</a:c><item><title>i</title><a:i>one</a:i></item><item><title>j</title><a:i>two</a:i>"
                             "</item></channel></rss>";
    auto feed = std::make_unique<TCorvane>();
    feed->SetKeepExtensions(true);
    feed->LoadFromString(text);
    feed->Channel().Extensions().Clear();
    feed->Channel().Extensions().Add("urn:a", "new", "a").SetText("fresh");
    feed->Items().Items(0).Extensions().Clear();
    EXPECT_EQ(feed->Items().Items(1).Extensions().Items(0).Text(), "two");
    const std::string saved = feed->SaveToString();
    EXPECT_NE(saved.find("<a:new>fresh</a:new>"), std::string::npos) << saved;
    EXPECT_NE(saved.find("<a:i>two</a:i>"), std::string::npos) << saved;
    EXPECT_EQ(saved.find("<a:c"), std::string::npos) << saved;
    feed.reset();
}

// Lines count in the text as read, also where the load decoded it first.
TEST(Extensions, KeptElementsRememberTheirLines)
{
    const std::string text = "<rss version='2.0' xmlns:a='urn:a'>\r\n<channel><title>t</title><link>l</link>\n"
                             "<description>d\n\n</description><a:x>\n<a:y/></a:x>\n<item><title>i</title>\n\n<a:z/></item>"
                             "</channel></rss>";
    std::string utf16 = "\xFF\xFE";
    // A zero byte after each character gives little-endian UTF-16, matching the byte order mark
    // above. This works only while the text is plain ASCII.
    for (const char c : text) utf16 += {c, '\0'};
    for (const std::string& bytes : {text, "\xEF\xBB\xBF" + text, utf16}) {
        SCOPED_TRACE(bytes.size());
        TCorvane feed;
        feed.SetKeepExtensions(true);
        feed.LoadFromString(bytes);
        const TExtensionElement& x = feed.Channel().Extensions().Items(0);
        EXPECT_EQ(x.Line(), 5);
        EXPECT_EQ(x.Children().Items(0).Line(), 6);
        EXPECT_EQ(feed.Items().Items(0).Extensions().Items(0).Line(), 9);
    }
}

// The writer's own rules: text XML cannot carry fails naming the element,
// CDATA survives a "]]>", no two attributes of one name.
TEST(Extensions, WriterRefusesWhatXmlCannotCarry)
{
    TCorvane feed;
    // Added in code with KeepExtensions still off. The save reports the element all the same, so
    // the flag is not what decides whether extensions are written.
    TExtensionElement& bad = feed.Channel().Extensions().Add("urn:a", "note", "a");
    bad.SetText(std::string("bell \x07"));
    EXPECT_NE(test::MessageOf<EXMLDocError>([&] { feed.SaveToString(); }).find("\"a:note\""), std::string::npos);

    bad.SetText("a]]>b <c>", true);
    feed.SetKeepExtensions(true);
    const std::string saved = feed.SaveToString();
    // CDATA cannot hold "]]>", so the section is closed after "a]]" and a new one starts with the
    // ">". A reader joins the two again, as the load below shows.
    EXPECT_NE(saved.find("<a:note><![CDATA[a]]]]><![CDATA[>b <c>]]></a:note>"), std::string::npos) << saved;
    TCorvane back;
    back.SetKeepExtensions(true);
    back.LoadFromString(saved);
    EXPECT_EQ(back.Channel().Extensions().Items(0).Text(), "a]]>b <c>");

    // A prefix set in code that is no name is replaced.
    TExtensionElement& odd = feed.Channel().Extensions().Add("urn:odd", "x", "1a");
    odd.SetPrefix("x:y");
    EXPECT_NE(feed.SaveToString().find("<ns1:x/>"), std::string::npos);
    // Taken out again so that the failure at the end can come only from the attributes.
    feed.Channel().Extensions().Remove(odd);

    // AppendAttribute takes a second attribute of the same name, where SetAttribute would replace
    // the first. The save is what refuses the pair.
    bad.AppendAttribute({"", "", "k", "1"});
    bad.AppendAttribute({"", "", "k", "2"});
    EXPECT_THROW(feed.SaveToString(), EXMLDocError);
}

// XML Namespaces 1.0: no two attributes of an element with one namespace
// and local name, whatever their prefixes. Such a document fails in every
// mode, at the element's line, as one that does not parse.
TEST(Extensions, AttributesOfOneNamespaceAndLocalNameAreNotWellFormed)
{
    const std::string bad[] = {
        "<rss version='2.0' xmlns:a='urn:x' xmlns:b='urn:x'><channel><title>t</title><link>l</link><description>d</description>\n"
        "<a:e a:k='1' b:k='2'/></channel></rss>",
        // One of the prefixes declared on the element itself, below an item.
        "<rss version='2.0' xmlns:a='urn:x'><channel><title>t</title><link>l</link><description>d</description>\n"
        "<item><title>i</title><a:e><a:f xmlns:b='urn:x' a:k='1' z='0' b:k='2'/></a:e></item></channel></rss>",
    };
    for (const std::string& text : bad)
        for (const TReadMode mode : {rmStrict, rmLenient}) {
            SCOPED_TRACE(text + (mode == rmLenient ? " lenient" : " strict"));
            TCorvane feed;
            feed.SetKeepExtensions(true);
            feed.SetReadMode(mode);
            try {
                feed.LoadFromString(text);
                ADD_FAILURE() << "loaded";
            } catch (const EDOMParseError& e) {
                EXPECT_EQ(e.Message().substr(0, e.Message().find('\r')),
                          "Attributes \"a:k\" and \"b:k\" are one attribute: their prefixes are bound to one namespace");
                EXPECT_EQ(e.Line(), 2);
            }
            ASSERT_EQ(feed.Findings().size(), 1u);
            EXPECT_EQ(feed.Findings()[0].Code, "NotWellFormed");
            EXPECT_EQ(feed.Findings()[0].Line, 2);
        }
    // Two namespaces, or a plain attribute beside a prefixed one, are apart.
    const std::string apart = "<rss version='2.0' xmlns:a='urn:x' xmlns:b='urn:y'><channel><title>t</title><link>l</link>"
                              "<description>d</description><a:e a:k='1' b:k='2' k='3'/></channel></rss>";
    const std::string saved = RoundTrip(apart);
    EXPECT_EQ(RoundTrip(saved), saved);
}

// What a save would write but a load would not read back as written is
// refused, naming the element; near misses that do read back are written.
TEST(Extensions, WriterRefusesNamesThatWouldNotReadBack)
{
    using TBuild = void (*)(TCorvane&);
    const std::pair<TBuild, const char*> refused[] = {
        {[](TCorvane& f) { f.Channel().Extensions().Add("", "title").SetText("x"); },
         "Extension element \"title\" is in no namespace and would read as the channel's own element of that name"},
        {[](TCorvane& f) { f.Channel().Extensions().Add("", "item"); },
         "Extension element \"item\" is in no namespace and would read as the channel's own element of that name"},
        {[](TCorvane& f) {
             TRSSItem& item = f.Items().Add();
             item.SetTitle("i");
             item.Extensions().Add("", "guid");
         },
         "Extension element \"guid\" is in no namespace and would read as the item's own element of that name"},
        {[](TCorvane& f) { f.Channel().Extensions().Add("urn:a", ""); },
         "Extension element \"{urn:a}\" has an empty local name"},
        {[](TCorvane& f) { f.Channel().Extensions().Add("", "a:b"); },
         "Extension element \"a:b\" is in no namespace, but a colon in its name would read as a prefix"},
        {[](TCorvane& f) { f.Channel().Extensions().Add("urn:a", "x").Children().Add("", "p:q"); },
         "Extension element \"p:q\" is in no namespace, but a colon in its name would read as a prefix"},
        {[](TCorvane& f) { f.Channel().Extensions().Add("urn:a", "x").SetAttribute("xmlns", "urn:b"); },
         "Attribute \"xmlns\" of extension element \"{urn:a}x\" would read as a namespace declaration"},
        {[](TCorvane& f) { f.Channel().Extensions().Add("urn:a", "x").SetAttribute("xmlns:p", "urn:b"); },
         "Attribute \"xmlns:p\" of extension element \"{urn:a}x\" is in no namespace, but a colon in its name would "
         "read as a prefix"},
        {[](TCorvane& f) { f.Channel().Extensions().Add("urn:a", "x").SetAttribute("p", "urn:b", Namespaces::Xmlns); },
         "Attribute \"{http://www.w3.org/2000/xmlns/}p\" of extension element \"{urn:a}x\" would read as a namespace "
         "declaration"},
        {[](TCorvane& f) { f.Channel().Extensions().Add("urn:a", "x").SetAttribute("", "v", "urn:b"); },
         "Attribute of extension element \"{urn:a}x\" has an empty local name"},
        {[](TCorvane& f) { f.Channel().Extensions().Add(Namespaces::Xmlns, "x"); },
         "Extension element \"{http://www.w3.org/2000/xmlns/}x\" is in the namespace reserved for declarations"},
    };
    for (const auto& [build, message] : refused) {
        SCOPED_TRACE(message);
        TCorvane feed;
        build(feed);
        EXPECT_EQ(test::MessageOf<EXMLDocError>([&] { feed.SaveToString(); }), message);
    }

    TCorvane feed;
    TExtensionElement& x = feed.Channel().Extensions().Add("urn:a", "x", "a");
    x.SetAttribute("lang", "en", Namespaces::Xml);
    x.SetAttribute(":k", "1");
    x.Children().Add("", "title").SetText("nested");
    feed.Channel().Extensions().Add("", ":x");
    feed.Channel().Extensions().Add("", "enclosure");
    TRSSItem& item = feed.Items().Add();
    item.SetTitle("i");
    item.Extensions().Add("", "item");
    const std::string saved = feed.SaveToString();
    TCorvane back;
    back.SetKeepExtensions(true);
    back.LoadFromString(saved);
    EXPECT_EQ(back.Channel().Extensions().Count(), 3);
    EXPECT_EQ(back.Channel().Extensions().Items(0).Attribute("lang", Namespaces::Xml), "en");
    EXPECT_EQ(back.Channel().Extensions().Items(0).Children().Items(0).Text(), "nested");
    EXPECT_EQ(back.Items().Items(0).Extensions().Items(0).LocalName(), "item");
    EXPECT_EQ(back.SaveToString(), saved);
}

// RSS 2.0's elements are in no namespace: one of their names in no
// namespace is the feed's own, also under a channel in a default namespace,
// so that a convert cannot make a kept element of the title the title.
TEST(Extensions, CoreNamesInNoNamespaceAreTheFeedsOwn)
{
    const std::string text = "<rss version='2.0'><channel xmlns='urn:d'><title>T</title><link>l</link><description>d</description>"
                             "<title xmlns=''>E</title><note xmlns=''>kept</note>"
                             "<item><title>i</title><guid xmlns=''>g</guid></item></channel></rss>";
    for (const bool keep : {false, true}) {
        SCOPED_TRACE(keep);
        TCorvane feed;
        feed.SetKeepExtensions(keep);
        feed.LoadFromString(text);
        EXPECT_EQ(feed.Channel().Required().Title(), "E");
        EXPECT_EQ(feed.Channel().Extensions().Count(), keep ? 1 : 0);
        if (keep) {
            EXPECT_EQ(feed.Items().Items(0).GUID().GUID(), "g");
            EXPECT_EQ(feed.Items().Items(0).Extensions().Count(), 0);
        }
        const std::string saved = feed.SaveToString();
        TCorvane back;
        back.SetKeepExtensions(true);
        back.LoadFromString(saved);
        EXPECT_EQ(back.Channel().Required().Title(), "E");
        EXPECT_EQ(back.SaveToString(), saved);
    }
    TCorvane lenient;
    lenient.SetKeepExtensions(true);
    lenient.SetReadMode(rmLenient);
    lenient.LoadFromString(text);
    ASSERT_EQ(lenient.Findings().size(), 1u);
    EXPECT_EQ(lenient.Findings()[0].Code, "DuplicateElement");
}

// XML 1.0 names may begin with their colon; such a name is kept whole, so
// that what loads also saves, and as it was read.
TEST(Extensions, NamesBeginningWithAColonAreKeptWhole)
{
    // Split at its colon, ":x" would have an empty prefix. The whole name is kept as the local
    // name instead, with no prefix, for elements and attributes alike.
    const std::string text = Feed("<: k='1'/><:x :a='1' a='2'>t</:x>");
    TCorvane feed;
    const std::string saved = RoundTrip(text, &feed);
    const TExtensionElements& kept = feed.Channel().Extensions();
    ASSERT_EQ(kept.Count(), 2);
    EXPECT_EQ(kept.Items(0).LocalName(), ":");
    EXPECT_EQ(kept.Items(1).LocalName(), ":x");
    EXPECT_EQ(kept.Items(1).Prefix(), "");
    EXPECT_NE(saved.find("<: k=\"1\"/><:x :a=\"1\" a=\"2\">t</:x>"), std::string::npos) << saved;
    EXPECT_EQ(RoundTrip(saved), saved);
}

TEST(Extensions, AMillionNestedElementsLoadSaveAndFree)
{
    // At this depth one stack frame per level would be likely to exhaust the stack, so loading,
    // saving and freeing all have to work without recursion.
    constexpr int Depth = 1000000;
    std::string text = "<rss version='2.0' xmlns:d='urn:deep'><channel><title>t</title><link>l</link><description>d</description>";
    // A level takes 11 bytes, 5 to open and 6 to close, so 13 for each leaves room and the text is
    // not moved while it grows.
    text.reserve(text.size() + Depth * 13 + 64);
    for (int i = 0; i < Depth; ++i) text += "<d:e>";
    text += "x";
    for (int i = 0; i < Depth; ++i) text += "</d:e>";
    text += "</channel></rss>";
    std::string saved;
    {
        // The inner block destroys the first tree before the second is loaded, which tests the
        // freeing and keeps only one tree in memory.
        TCorvane feed;
        feed.SetKeepExtensions(true);
        feed.LoadFromString(text);
        saved = feed.SaveToString();
    }
    TCorvane again;
    again.SetKeepExtensions(true);
    again.LoadFromString(saved);
    // Walks down in a loop, for the same reason. The outermost element is already counted, so
    // depth starts at 1.
    const TExtensionElement* e = &again.Channel().Extensions().Items(0);
    int depth = 1;
    while (e->Children().Count() > 0) {
        e = &e->Children().Items(0);
        ++depth;
    }
    EXPECT_EQ(depth, Depth);
    EXPECT_EQ(e->Text(), "x");
}

TEST(Extensions, KeepExtensionsIsStoredOnlyWhenOn)
{
    TCorvane feed;
    const std::string plain = WriteObjectText({"Corvane1", "TCorvane", &feed, {}});
    EXPECT_EQ(plain.find("KeepExtensions"), std::string::npos);
    feed.SetKeepExtensions(true);
    const std::string kept = WriteObjectText({"Corvane1", "TCorvane", &feed, {}});
    EXPECT_NE(kept.find("KeepExtensions = True"), std::string::npos) << kept;
    // A new feed has the setting off, so it can only be on afterwards because it was read from the
    // text.
    TCorvane restored;
    ReadObjectText(kept, restored);
    EXPECT_TRUE(restored.KeepExtensions());
}

} // namespace
} // namespace corvane

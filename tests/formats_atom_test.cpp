// Atom 1.0 and 0.3 read into the RSS 2.0 model, and the format of a document
// told from the document.
#include <corvane/corvane.h>

#include <gtest/gtest.h>

#include "support/AllFormats.h"

namespace corvane {
namespace {

using test::FormatFixture;
using test::MessageOf;
using test::TAllFormats;

// Finds an extension element by namespace URI and local name and returns its text. Find gives null
// when there is no match, and "(none)" stands in for it, so a missing element shows up as a failed
// comparison instead of a null dereference. An element that is there but empty returns "", so the
// two cases stay apart.
std::string ExtensionText(const TExtensionElements& list, std::string_view uri, std::string_view name)
{
    const TExtensionElement* found = list.Find(uri, name);
    return found ? found->Text() : "(none)";
}

TEST(FormatDetection, TheRootAndItsNamespaceTellTheFormatAndVersion)
{
    struct TCase {
        const char* Document;
        TFeedFormat Format;
        const char* Version;
    };
    // The third case has a root called wrapper and still counts as RSS 2.0, so for RSS the root's
    // name does not decide. Atom 1.0 and the two RDF documents carry no version attribute: their
    // "1.0", "1.0" and "0.90" can come from nothing but the namespace URI. The Atom 0.3 case puts
    // a prefix on every element, so matching must go by namespace and not by the written tag.
    const TCase cases[] = {
        {R"(<rss version="2.0"><channel><title>t</title><link>l</link><description>d</description></channel></rss>)", ffRSS, "2.0"},
        {R"(<rss version="0.91"><channel><title>t</title><link>l</link><description>d</description></channel></rss>)", ffRSS, "0.91"},
        {R"(<wrapper version="2.0"><channel><title>t</title><link>l</link><description>d</description></channel></wrapper>)", ffRSS, "2.0"},
        {R"(<feed xmlns="http://www.w3.org/2005/Atom"><id>i</id><title>t</title><updated>2026-01-01T00:00:00Z</updated></feed>)", ffAtom, "1.0"},
        {R"(<a:feed xmlns:a="http://purl.org/atom/ns#" version="0.3"><a:title>t</a:title><a:modified>2005-01-01T00:00:00Z</a:modified></a:feed>)",
         ffAtom, "0.3"},
        {R"(<rdf:RDF xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#" xmlns="http://purl.org/rss/1.0/">)"
         R"(<channel rdf:about="x"><title>t</title><link>l</link><description>d</description></channel></rdf:RDF>)",
         ffRDF, "1.0"},
        {R"(<rdf:RDF xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#" xmlns="http://my.netscape.com/rdf/simple/0.9/">)"
         R"(<channel><title>t</title><link>l</link><description>d</description></channel></rdf:RDF>)",
         ffRDF, "0.90"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Document);
        // A new reader for each case, so a format or version left over from the case before cannot
        // make this one pass.
        TAllFormats all;
        all.Feed.LoadFromString(c.Document);
        EXPECT_EQ(all.Feed.SourceFormat(), c.Format);
        EXPECT_EQ(all.Feed.SourceVersion(), c.Version);
    }
}

TEST(FormatDetection, ADocumentThatIsNoFeedFailsInEveryModeAndSaysWhatItIs)
{
    struct TCase {
        const char* Document;
        const char* Message;
    };
    // The first document is not well-formed XML, with tags left open, and must still be named by
    // its root instead of ending in a parse error. The last one has the root name of Atom but no
    // namespace, which is not enough to be taken for a feed.
    const TCase cases[] = {
        {"<!DOCTYPE html>\n<html><head><title>Home<body><p>not XML at all", "The document is not a feed: its root element is <html>"},
        {"<html xmlns=\"http://www.w3.org/1999/xhtml\"><body/></html>", "The document is not a feed: its root element is <html>"},
        {"<?xml version=\"1.0\"?><opml version=\"2.0\"><body><outline text=\"x\"/></body></opml>",
         "The document is not a feed: its root element is <opml>, an OPML outline list"},
        {"<catalog version=\"1\"><book/></catalog>", "The document is not a feed: its root element is <catalog>"},
        {"<feed><title>no namespace</title></feed>", "The document is not a feed: its root element is <feed>"},
    };
    // Five documents, two accepted sets and two read modes make 20 loads. The message has to be
    // the same in all of them: lenient reading does not turn a foreign document into an empty
    // feed.
    for (const TCase& c : cases)
        for (TAcceptedFormats accepted : {afRSS, afAll})
            for (TReadMode mode : {rmStrict, rmLenient}) {
                SCOPED_TRACE(std::string(c.Document) + (accepted == afAll ? " all" : " rss") + (mode == rmLenient ? " lenient" : ""));
                TCorvane feed;
                feed.SetAcceptedFormats(accepted);
                feed.SetReadMode(mode);
                // Set before the load so that the check after it can tell that a refused document
                // leaves the model as it was: the title must still read "Kept".
                feed.Channel().Required().SetTitle("Kept");
                EXPECT_EQ(MessageOf<TCorvaneException>([&] { feed.LoadFromString(c.Document); }), c.Message);
                EXPECT_EQ(feed.Channel().Required().Title(), "Kept");
                // ASSERT and not EXPECT, because the next line indexes the list and would read
                // past its end if it were empty.
                ASSERT_EQ(feed.Findings().size(), 1u);
                EXPECT_EQ(feed.Findings()[0].Code, "NotAFeed");
            }
}

TEST(FormatDetection, TheDefaultNamesAnotherFormatAndHowToAcceptIt)
{
    for (TReadMode mode : {rmStrict, rmLenient}) {
        // A plain TCorvane with no call to SetAcceptedFormats, since the defaults are what is
        // tested here. TAllFormats would not do: the other tests load Atom through it.
        TCorvane feed;
        feed.SetReadMode(mode);
        EXPECT_EQ(MessageOf<TCorvaneException>([&] { feed.LoadFromString(FormatFixture("atom10-blog.xml")); }),
                  "The document is an Atom 1.0 feed, which this load does not accept: SetAcceptedFormats(afAll) reads it");
        EXPECT_EQ(feed.Items().Count(), 0);
        ASSERT_EQ(feed.Findings().size(), 1u);
        EXPECT_EQ(feed.Findings()[0].Code, "UnacceptedFormat");
    }
}

TEST(AtomReader, EveryLineOfTheMappingPlacesItsValue)
{
    TAllFormats all(true);
    all.Feed.LoadFromString(FormatFixture("atom10-blog.xml"));
    const TRSSChannel& channel = all.Feed.Channel();
    // Version() is that of the RSS model the feed was read into. The version of the document
    // itself is told by SourceVersion().
    EXPECT_EQ(all.Feed.Version(), "2.0");
    EXPECT_EQ(channel.Required().Title(), "Field Notes");
    EXPECT_EQ(channel.Required().Link(), "http://blog.example.org/");
    EXPECT_EQ(channel.Required().Desc(), "Notes <em>from</em> the field");
    // The offset of the source stays as +0100 and is not converted to GMT. The weekday has to be
    // worked out from the date, as an RFC 3339 timestamp has none.
    EXPECT_EQ(channel.Optional().LastBuildDate().RFC822Text(), "Sun, 01 Mar 2026 12:30:00 +0100");
    EXPECT_EQ(channel.Optional().Copyright(), "© 2026 Ana Field");
    EXPECT_EQ(channel.Optional().Generator(), "Gen");
    const TRSSImage& image = channel.Optional().Image();
    EXPECT_TRUE(image.Include());
    EXPECT_EQ(image.Required().URL(), "http://blog.example.org/2026/images/logo.png");
    // An Atom logo is just a URI, while an RSS image also needs a title and a link, so both are
    // taken from the channel: the same values as checked above.
    EXPECT_EQ(image.Required().Title(), "Field Notes");
    EXPECT_EQ(image.Required().Link(), "http://blog.example.org/");
    // The RSS field has the form "address (name)", so a person with an e-mail fits here. The
    // person checked on the next line goes to dc:creator, which takes a bare name.
    EXPECT_EQ(channel.Optional().ManagingEditor(), "ana@example.org (Ana Field)");
    EXPECT_EQ(ExtensionText(channel.Extensions(), Namespaces::DublinCore, "creator"), "Ben Ode");
    ASSERT_EQ(channel.Optional().Categories().Count(), 1);
    EXPECT_EQ(channel.Optional().Categories().Items(0).Category(), "science");
    EXPECT_EQ(channel.Optional().Categories().Items(0).Domain(), "http://blog.example.org/tags/");

    ASSERT_EQ(all.Feed.Items().Count(), 3);
    const TRSSItem& first = all.Feed.Items().Items(0);
    EXPECT_EQ(first.Title(), "First light");
    EXPECT_EQ(first.Link(), "http://blog.example.org/2026/first-light");
    EXPECT_EQ(first.GUID().GUID(), "http://blog.example.org/2026/first-light");
    // The id is the same URL as the entry's link and counts as a permalink. The second entry's
    // urn:uuid id does not.
    EXPECT_TRUE(first.GUID().IsPermaLink());
    // The publication date wins over the update time: this entry was updated at 09:15:00Z, which
    // the next test finds among the kept elements, yet PubDate says 08:00:00.
    EXPECT_EQ(first.PubDate().RFC822Text(), "Sat, 28 Feb 2026 08:00:00 GMT");
    EXPECT_EQ(first.Description(), "The first clear night.");
    EXPECT_EQ(ExtensionText(first.Extensions(), Namespaces::Content, "encoded"), "<p>The <b>first</b> clear night.</p>");
    EXPECT_EQ(ExtensionText(first.Extensions(), Namespaces::DublinCore, "creator"), "Ben Ode");
    EXPECT_TRUE(first.Enclosure().Include());
    EXPECT_EQ(first.Enclosure().URL(), "http://blog.example.org/2026/audio/first.mp3");
    EXPECT_EQ(first.Enclosure().Length(), 12345);
    EXPECT_EQ(first.Enclosure().EnclosureType(), "audio/mpeg");
    ASSERT_EQ(first.Categories().Count(), 1);
    EXPECT_EQ(first.Categories().Items(0).Title(), "sky");
    EXPECT_TRUE(first.Source().Include());
    EXPECT_EQ(first.Source().Title(), "Sky Log");
    EXPECT_EQ(first.Source().URL(), "http://sky.example/feed.atom");

    // The entry's own xml:base; a link without rel is the alternate one; only updated.
    const TRSSItem& second = all.Feed.Items().Items(1);
    // The ampersand comes back still written as an entity, while the third entry's description
    // comes back with bare angle brackets. Both are compared exactly, so one round of escaping too
    // many or too few fails here.
    EXPECT_EQ(second.Title(), "Second &amp; last");
    EXPECT_EQ(second.Link(), "http://mirror.example/posts/second");
    EXPECT_EQ(second.GUID().GUID(), "urn:uuid:1225c695-cfb8-4ebb-aaaa-80da344efa6a");
    EXPECT_FALSE(second.GUID().IsPermaLink());
    EXPECT_EQ(second.PubDate().RFC822Text(), "Fri, 27 Feb 2026 07:00:00 -0530");
    // HTML content with no summary goes to content:encoded alone. The changed flag shows that the
    // description was left unset, not filled with a copy of the markup.
    EXPECT_FALSE(second.DescriptionChanged());
    EXPECT_EQ(ExtensionText(second.Extensions(), Namespaces::Content, "encoded"), "<p>Gone <i>dark</i>.</p>");

    // Text content without a summary is the description; an e-mail makes the author.
    const TRSSItem& third = all.Feed.Items().Items(2);
    EXPECT_EQ(third.Description(), "Just text <here>.");
    EXPECT_EQ(third.Author(), "cy@example.org (Cy)");
    // Text content that became the description must not turn up a second time as content:encoded.
    EXPECT_EQ(third.Extensions().Find(Namespaces::Content, "encoded"), nullptr);
}

TEST(AtomReader, WhatHasNoPlaceIsKeptInTheAtomNamespaceWithExtensions)
{
    TAllFormats all(true);
    all.Feed.LoadFromString(FormatFixture("atom10-blog.xml"));
    const TExtensionElements& channel = all.Feed.Channel().Extensions();
    // An RSS channel has no id, so the feed's own is kept under its Atom name.
    EXPECT_EQ(ExtensionText(channel, Namespaces::Atom, "id"), "tag:blog.example.org,2026:feed");
    const TExtensionElement* self = channel.Find(Namespaces::Atom, "link");
    ASSERT_NE(self, nullptr);
    EXPECT_EQ(self->Attribute("rel"), "self");
    // A kept element holds the text as it was written: the icon's path stays relative, whereas the
    // logo that became the image has a full URL.
    EXPECT_EQ(ExtensionText(channel, Namespaces::Atom, "icon"), "/favicon.ico");
    EXPECT_NE(channel.Find(Namespaces::Atom, "generator"), nullptr); // its uri and version have no home
    EXPECT_EQ(channel.Find(Namespaces::Atom, "author"), nullptr);    // placed whole
    EXPECT_EQ(channel.Find(Namespaces::Atom, "entry"), nullptr);

    const TExtensionElements& first = all.Feed.Items().Items(0).Extensions();
    EXPECT_EQ(ExtensionText(first, Namespaces::Atom, "updated"), "2026-02-28T09:15:00Z");
    // FindAll, because the number matters: the entry's page link and its enclosure have found
    // their places in Link() and Enclosure(), and a second hit here would mean that one of them
    // was also kept.
    const std::vector<const TExtensionElement*> links = first.FindAll(Namespaces::Atom, "link");
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links[0]->Attribute("rel"), "related");
    EXPECT_NE(first.Find(Namespaces::MediaRSS, "thumbnail"), nullptr);
    EXPECT_EQ(first.Find(Namespaces::Atom, "summary"), nullptr);
    EXPECT_EQ(all.Feed.Items().Items(1).Extensions().FindAll(Namespaces::Atom, "link").size(), 2u);
    // Text content beside a summary would be lost as a description: kept.
    EXPECT_NE(all.Feed.Items().Items(2).Extensions().Find(Namespaces::Atom, "author"), nullptr); // its uri
}

TEST(AtomReader, Atom03NamesMapAsTheirAtom10Counterparts)
{
    TAllFormats all(true);
    all.Feed.LoadFromString(FormatFixture("atom03-journal.xml"));
    EXPECT_EQ(all.Feed.SourceVersion(), "0.3");
    const TRSSChannel& channel = all.Feed.Channel();
    EXPECT_EQ(channel.Required().Title(), "Old &lt;Journal&gt;");
    EXPECT_EQ(channel.Required().Link(), "http://journal.example.com/");
    EXPECT_EQ(channel.Required().Desc(), "Written since 2004");
    EXPECT_EQ(channel.Optional().LastBuildDate().RFC822Text(), "Wed, 09 Nov 2005 11:56:34 GMT");
    EXPECT_EQ(channel.Optional().Copyright(), "Copyright 2005");
    ASSERT_EQ(all.Feed.Items().Count(), 1);
    const TRSSItem& item = all.Feed.Items().Items(0);
    EXPECT_EQ(item.PubDate().RFC822Text(), "Wed, 09 Nov 2005 10:00:00 +0200");
    EXPECT_EQ(ExtensionText(item.Extensions(), Namespaces::Content, "encoded"), "<p>Hi</p>");
    // Looked up under the Atom 0.3 namespace, as kept elements stay in the namespace of their
    // source. PubDate above took 10:00:00 +0200, so the differing modified time has no place in
    // the item and is kept.
    EXPECT_EQ(ExtensionText(item.Extensions(), Namespaces::Atom03, "modified"), "2005-11-09T11:56:34Z");
}

TEST(AtomReader, AMissingRequiredElementFailsStrictlyAndIsAFindingLeniently)
{
    TAllFormats strict;
    // A try block instead of EXPECT_THROW, since the path and line carried by the exception are
    // checked too. FAIL runs when the load returns without throwing.
    try {
        strict.Feed.LoadFromString(FormatFixture("atom10-missing-id.xml"));
        FAIL() << "loaded";
    } catch (const TCorvaneException& e) {
        EXPECT_EQ(e.Message(), "Required Field Missing. Field: entry -> id");
        // Indexes in paths count from one: the fixture has three entries, and entry[3] is the last
        // of them.
        EXPECT_EQ(e.Path(), "feed/entry[3]");
        EXPECT_EQ(e.Line(), 8);
    }

    TAllFormats lenient(false, rmLenient);
    lenient.Feed.LoadFromString(FormatFixture("atom10-missing-id.xml"));
    // The entry without an id is reported but not dropped, so all three are there.
    EXPECT_EQ(lenient.Feed.Items().Count(), 3);
    // The checks inside the loop run just for a matching finding and would pass silently if there
    // were none. The flag makes its absence a failure.
    bool missing = false;
    for (const TFinding& f : lenient.Feed.Findings()) {
        if (f.Code != "MissingElement") continue;
        missing = true;
        EXPECT_EQ(f.Path, "feed/entry[3]");
        EXPECT_EQ(f.Line, 8);
    }
    EXPECT_TRUE(missing);
    // No subtitle and no link: placeholders, told as info, never a failure.
    EXPECT_EQ(lenient.Feed.Channel().Required().Desc(), "Description Required");
    int infos = 0;
    for (const TFinding& f : lenient.Feed.Findings())
        if (f.Code == "NoRSSCounterpart") {
            EXPECT_EQ(f.Severity, TFindingSeverity::Info);
            ++infos;
        }
    EXPECT_EQ(infos, 2);
}

TEST(AtomReader, DatesThatAreNotRFC3339FailStrictlyAndAreReadLeniently)
{
    // The feed is complete except that its date is in the RFC 822 form of RSS, so the date alone
    // decides the outcome.
    const std::string atom = R"(<feed xmlns="http://www.w3.org/2005/Atom"><id>i</id><title>t</title>)"
                             R"(<updated>Tue, 03 Jun 2003 09:39:21 GMT</updated></feed>)";
    TAllFormats strict;
    EXPECT_THROW(strict.Feed.LoadFromString(atom), EConvertError);
    // The findings stay readable after the load has thrown. The assertion guards the calls to
    // back(), which are undefined on an empty list.
    ASSERT_FALSE(strict.Feed.Findings().empty());
    EXPECT_EQ(strict.Feed.Findings().back().Code, "InvalidRFC3339Date");
    EXPECT_EQ(strict.Feed.Findings().back().Path, "feed/updated");

    TAllFormats lenient(false, rmLenient);
    lenient.Feed.LoadFromString(atom);
    EXPECT_EQ(lenient.Feed.Channel().Optional().LastBuildDate().RFC822Text(), "Tue, 03 Jun 2003 09:39:21 GMT");
}

TEST(AtomReader, RelativeURLsResolveAgainstTheBaseURLOfTheFetch)
{
    // Both levels of resolution are covered. Against /feeds/main/atom.xml, "../home" drops the
    // file name and climbs out of main, giving /feeds/home. The entry's xml:base "posts/" is
    // itself relative and becomes /feeds/main/posts/, and "one?a=b#c" is added to that with its
    // query and fragment intact.
    const std::string atom = R"(<feed xmlns="http://www.w3.org/2005/Atom"><id>i</id><title>t</title>)"
                             R"(<updated>2026-01-01T00:00:00Z</updated><link href="../home"/>)"
                             R"(<entry xml:base="posts/"><id>e</id><title>e</title><updated>2026-01-01T00:00:00Z</updated>)"
                             R"(<link href="one?a=b#c"/></entry></feed>)";
    TAllFormats all;
    all.Feed.SetBaseURL("https://host.example/feeds/main/atom.xml");
    all.Feed.LoadFromString(atom);
    EXPECT_EQ(all.Feed.Channel().Required().Link(), "https://host.example/feeds/home");
    EXPECT_EQ(all.Feed.Items().Items(0).Link(), "https://host.example/feeds/main/posts/one?a=b#c");
}

} // namespace
} // namespace corvane

namespace corvane {
namespace {

TEST(AtomReader, ValidationSpeaksOfTheAtomElementsAndTheirLines)
{
    const std::string atom = "<feed xmlns=\"http://www.w3.org/2005/Atom\">\n<id>i</id><title>t</title>\n"
                             "<updated>2026-01-01T00:00:00Z</updated><link href=\"http://x.example/\"/>\n"
                             "<entry><id>e</id><title>e</title><updated>2026-01-01T00:00:00Z</updated>\n"
                             "<link href=\"no-base\"/></entry>\n</feed>";
    test::TAllFormats all(false, rmLenient);
    all.Feed.LoadFromString(atom);
    bool found = false;
    for (const TFinding& f : all.Feed.Validate()) {
        // Validation works on the RSS model, but its messages must not show the reader RSS paths
        // for a document that has none.
        EXPECT_EQ(f.Message.find("rss/channel"), std::string::npos) << f.Message;
        EXPECT_NE(f.Code, "MissingDescription"); // no subtitle: a placeholder, told by the load
    }
    for (const TFinding& f : all.Feed.Validate())
        if (f.Code == "InvalidLink" && f.Path.starts_with("feed/entry[1]")) {
            found = true;
            EXPECT_EQ(f.Path, "feed/entry[1]/link");
            // The path leads to the link, but the line is the one where the entry starts: 4, not
            // 5.
            EXPECT_EQ(f.Line, 4);
        }
    EXPECT_TRUE(found);
}

} // namespace
} // namespace corvane

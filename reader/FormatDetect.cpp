/*
 * Works out which feed format a document has, in two stages. SniffBytes looks only at the leading
 * bytes, to tell JSON and HTML from markup without a parse; DetectDocument then judges a parsed
 * document by its root's name and namespace and, where those don't settle it, by the root's
 * children. Results are built through Feed and NotAFeed, so each carries either a format or a
 * failure message. Nothing is kept between calls.
 */
#include <corvane/reader/FormatDetect.h>

#include <corvane/model/CorvaneConst.h>
#include <corvane/model/ExtensionNamespaces.h>
#include <corvane/platform/Format.h>
#include <corvane/reader/FormatNames.h>
#include <corvane/reader/ReaderMessages.h>
#include <corvane/xml/XMLSources.h>
#include <corvane/xml/XMLText.h>

namespace corvane {

namespace {

using xml::IsSpace;

char Lower(char c) noexcept { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Whether `text` begins with `word`, letter case aside, followed by no name character.
bool StartsWithWord(std::string_view text, std::string_view word) noexcept
{
    // Only the text is lowered, so `word` must be given in small letters or it can never match.
    if (text.size() < word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i)
        if (Lower(text[i]) != word[i]) return false;
    if (text.size() == word.size()) return true;
    // The character after the word must end the name: "<html>" and "<HTML lang" match "<html",
    // while "<htmlx" does not.
    const char next = text[word.size()];
    return IsSpace(next) || next == '>' || next == '/';
}

// Skips whitespace, and comments, processing instructions and the XML
// declaration before the first element or declaration of a document type.
std::string_view SkipProlog(std::string_view text) noexcept
{
    // Each pass removes one run of whitespace and one comment or instruction, so any number of
    // them in any order is skipped. The loop ends because every pass that doesn't return shortens
    // the text.
    for (;;) {
        std::size_t i = 0;
        while (i < text.size() && IsSpace(text[i])) ++i;
        text.remove_prefix(i);
        std::string_view end;
        // substr(0, n) clamps to the text's length, so text shorter than the marker just compares
        // unequal and is returned as it is.
        if (text.substr(0, 4) == "<!--") end = "-->";
        else if (text.substr(0, 2) == "<?") end = "?>";
        else return text;
        const std::size_t close = text.find(end);
        // An unclosed comment or instruction leaves nothing to judge; the empty result makes
        // SniffBytes answer Markup.
        if (close == std::string_view::npos) return {};
        text.remove_prefix(close + end.size());
    }
}

TDetectedFormat Feed(TFeedFormat format, std::string version)
{
    TDetectedFormat found;
    found.IsFeed = true;
    found.Format = format;
    found.Version = std::move(version);
    return found;
}

TDetectedFormat NotAFeed(std::string message)
{
    TDetectedFormat found;
    found.NotAFeed = std::move(message);
    return found;
}

// The version of an rdf:RDF root: that of the first child in the namespace
// of RSS 0.90 or 1.0; empty for none.
template <class TNode> std::string RDFVersion(const TNode& root)
{
    // Children in other namespaces are passed over, so the first child in either RSS namespace
    // decides, even when a later one is in the other.
    for (TNode child = root.FirstChild(); child; child = child.NextSibling()) {
        if (child.NodeType() != ntElement) continue;
        const std::string_view uri = child.NamespaceView();
        if (uri == Namespaces::RSS10) return "1.0";
        if (uri == Namespaces::RSS090) return "0.90";
    }
    return {};
}

} // namespace

TByteKind SniffBytes(std::string_view bytes) noexcept
{
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    std::size_t i = 0;
    while (i < bytes.size() && IsSpace(bytes[i])) ++i;
    // Tested before the prolog is skipped, so a '{' that follows a comment or an XML declaration
    // doesn't count as JSON.
    if (i < bytes.size() && bytes[i] == '{') return TByteKind::JSON;
    const std::string_view start = SkipProlog(bytes);
    if (StartsWithWord(start, "<!doctype html") || StartsWithWord(start, "<html")) return TByteKind::HTML;
    return TByteKind::Markup;
}

template <class TDocument> TDetectedFormat DetectDocument(TDocument& document)
{
    const TNodeOf<TDocument> root = document.DocumentElement();
    if (!root) return NotAFeed(ReaderMsg::NotAFeedEmpty);
    const std::string_view name = root.NodeName();
    const std::string_view local = root.LocalName();
    // Compares the full node name, prefix included, whereas the feed and RDF tests below use the
    // local name with the namespace and so accept any prefix.
    if (name == Const::ElRss) return Feed(ffRSS, {});
    const std::string_view uri = root.NamespaceView();
    if (local == FormatName::AtomFeed) {
        if (uri == Namespaces::Atom) return Feed(ffAtom, "1.0");
        if (uri == Namespaces::Atom03) return Feed(ffAtom, "0.3");
    }
    if (local == FormatName::RDFRoot && uri == Namespaces::RDF) {
        std::string version = RDFVersion(root);
        // Without a version the root isn't refused yet: it falls through to the channel test below
        // and may still be read as RSS.
        if (!version.empty()) return Feed(ffRDF, std::move(version));
    }
    // A root of another name that holds a channel has always been read as RSS.
    if (root.ChildNodes().FindNode(Const::ElChannel)) return Feed(ffRSS, {});
    // Comes after the channel test, so an opml root that has a channel child is read as RSS.
    if (local == "opml") return NotAFeed(ReaderMsg::NotAFeedOPML);
    return NotAFeed(Format(ReaderMsg::NotAFeedRoot, std::string(name)));
}

TDetectedFormat NotAJSONFeed() { return NotAFeed(ReaderMsg::NotAFeedJSON); }

std::string UnacceptedFormatMessage(TFeedFormat format, std::string_view version)
{
    const char* pattern = FormatName::RSSFormat;
    switch (format) {
    case ffAtom: pattern = FormatName::AtomFormat; break;
    case ffRDF: pattern = FormatName::RDFFormat; break;
    case ffJSONFeed: pattern = FormatName::JSONFeedFormat; break;
    case ffRSS: break;
    }
    // The inner call puts the version into the format's name, and the outer one puts that name
    // into the message.
    return Format(ReaderMsg::FormatNotAccepted, Format(pattern, std::string(version)));
}

// The template's body is visible only here, so each document type that other sources use must be
// instantiated through this list, or the program won't link.
#define CORVANE_FORMAT_DETECT(TDocument) template TDetectedFormat DetectDocument(TDocument&);
CORVANE_XML_SOURCES(CORVANE_FORMAT_DETECT)

} // namespace corvane

// Arbitrary bytes as a feed document of any format (RSS, RDF, Atom, JSON
// Feed), all in memory. A load may fail, but only
// with one of the library's own exceptions. A load that succeeds must survive
// the round trip: save, load that save (from a stream, the other way in),
// save again, and the two saves hold the same bytes; the same feed saved
// indented reads back to the same bytes too; each save (written straight from
// the model) holds the bytes the document ExportFeed builds saves as. All of it twice: skipping
// extensions, and keeping them. The same bytes loaded leniently may fail only
// as XML that is not well-formed, with that one finding; what they load must
// validate, save, and load strictly; and where the strict load succeeded the
// lenient one saves the same bytes, unless it read RSS elements that a strict
// load passes over (items beside the channel, names in another letter case). Loaded in every-format mode, the feed
// saves in every format, and each save loads again. A load through the records of one
// pass ends as one through the tree does, in every mode: the same failure or the
// same save, the same findings and source format. Anything else aborts, so that libFuzzer
// keeps the input.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <sstream>
#include <string>
#include <string_view>

#include <corvane/component/Corvane.h>
#include <corvane/component/LoadRoute.h>
#include <corvane/writer/FeedWriter.h>
#include <corvane/xml/XMLDocument.h>

namespace {

// libFuzzer keeps the input of an abort.
[[noreturn]] void Fail(const char* what, std::string_view detail = {})
{
    std::fprintf(stderr, "\n*** %s\n%.*s\n", what, static_cast<int>(detail.size()), detail.data());
    std::abort();
}

// Runs step; true when it succeeded, false when it raised one of the library's
// exceptions and mayFail allows that.
template <class Step> bool Attempt(const char* what, bool mayFail, Step step)
{
    try {
        step();
        return true;
    } catch (const corvane::Exception& e) {
        if (mayFail) return false;
        Fail(what, std::string(e.ClassName()) + ": " + e.Message());
    } catch (const std::exception& e) {
        Fail("an exception that is not the library's escaped", e.what());
    } catch (...) {
        Fail("an exception that is not the library's escaped");
    }
}

std::string FirstDifference(const std::string& a, const std::string& b)
{
    std::size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
    const std::size_t from = at > 40 ? at - 40 : 0;
    return "at byte " + std::to_string(at) + "\nfirst:  " + a.substr(from, 120) + "\nsecond: " + b.substr(from, 120);
}

// Whether a lenient load took elements that a strict one passes over.
bool ReadWhatStrictSkips(const corvane::TFindings& findings)
{
    for (const corvane::TFinding& f : findings)
        if (f.Code == "MisplacedItem" || f.Code == "ElementNameCase" || f.Code == "UserlandNamespace") return true;
    return false;
}

// The lenient load of the bytes; returns its save, "" when it failed (as it may
// only for XML that is not well-formed); `more` tells ReadWhatStrictSkips.
std::string CheckLenientLoad(const std::uint8_t* data, std::size_t size, bool keepExtensions, bool& more)
{
    corvane::TCorvane feed;
    feed.SetAcceptedFormats(corvane::afAll);
    feed.SetReadMode(corvane::rmLenient);
    feed.SetKeepExtensions(keepExtensions);
    try {
        feed.LoadFromBuffer(data, size);
    } catch (const corvane::EDOMParseError&) {
        if (feed.Findings().size() != 1 || feed.Findings()[0].Code != "NotWellFormed") Fail("a lenient load failed without its one finding");
        return {};
    } catch (const corvane::TCorvaneException& e) {
        if (feed.Findings().size() != 1 || feed.Findings()[0].Code != "NotAFeed") Fail("a lenient load of a feed failed", e.Message());
        return {};
    } catch (const corvane::Exception& e) {
        Fail("a lenient load failed on XML that is well-formed", std::string(e.ClassName()) + ": " + e.Message());
    }
    for (const corvane::TFinding& f : feed.Findings())
        if (corvane::FindingExplanation(f.Code).empty()) Fail("a finding has a code without an explanation", f.Code);
    for (const auto profile : {corvane::vpCore, corvane::vpBestPractice, corvane::vpPodcast})
        Attempt("a validation failed", false, [&] { feed.Validate(profile); });
    more = ReadWhatStrictSkips(feed.Findings());
    std::string saved;
    Attempt("a feed that loaded leniently cannot be saved", false, [&] { saved = feed.SaveToString(); });
    corvane::TCorvane strict;
    strict.SetKeepExtensions(keepExtensions);
    Attempt("the save of a lenient load does not load strictly", false, [&] { strict.LoadFromString(saved); });
    return saved;
}

// The save of the feed's document, built as ExportToDocument builds it.
std::string DocumentSave(const corvane::TCorvane& feed)
{
    std::string saved;
    Attempt("the document of a feed that saved cannot be built or saved", false, [&] {
        corvane::TXMLDocument document;
        document.SetOptions(feed.XMLFileOptions().Options());
        document.SetActive(true);
        corvane::ExportFeed(document, {feed.Channel(), feed.Items(), feed.Version()});
        saved = document.SaveToString();
    });
    return saved;
}

void CheckAgainstDocument(const corvane::TCorvane& feed, const std::string& saved)
{
    const std::string expected = DocumentSave(feed);
    if (saved != expected) Fail("a save differs from its document's save", FirstDifference(expected, saved));
}

void RoundTrip(const std::uint8_t* data, std::size_t size, bool keepExtensions)
{
    bool readMore = false;
    const std::string lenient = CheckLenientLoad(data, size, keepExtensions, readMore);
    std::string first;
    std::string indented;
    {
        corvane::TCorvane feed;
        feed.SetAcceptedFormats(corvane::afAll);
        feed.SetKeepExtensions(keepExtensions);
        if (!Attempt("load", true, [&] { feed.LoadFromBuffer(data, size); })) return;
        Attempt("a feed that loaded cannot be saved", false, [&] { first = feed.SaveToString(); });
        CheckAgainstDocument(feed, first);
        // The same feed written indented must carry the same tree.
        feed.XMLFileOptions().SetOptions(feed.XMLFileOptions().Options().Include(corvane::doNodeAutoIndent));
        Attempt("a feed that loaded cannot be saved indented", false, [&] { indented = feed.SaveToString(); });
        CheckAgainstDocument(feed, indented);
    }
    if (lenient != first && !readMore) Fail("a lenient load of a feed that loads strictly saves other bytes", FirstDifference(first, lenient));
    const auto loadAndSave = [keepExtensions](const std::string& from, bool stream) {
        corvane::TCorvane feed;
        feed.SetKeepExtensions(keepExtensions);
        std::istringstream in(from);
        Attempt("a saved feed does not load again", false, [&] {
            if (stream) feed.LoadFromStream(in);
            else feed.LoadFromString(from);
        });
        std::string saved;
        Attempt("a feed loaded from its own save cannot be saved", false, [&] { saved = feed.SaveToString(); });
        return saved;
    };
    const std::string second = loadAndSave(first, true);
    if (first != second) Fail("the second save differs from the first", FirstDifference(first, second));
    const std::string fromIndented = loadAndSave(indented, false);
    if (first != fromIndented)
        Fail("the feed read from the indented save differs", FirstDifference(first, fromIndented));
}

// Whether this build reads JSON Feed: until it does, a JSON Feed save is
// checked only for what its writer promises alone.
bool ReadsJSONFeed()
{
    static const bool reads = [] {
        corvane::TCorvane feed;
        feed.SetAcceptedFormats(corvane::afAll);
        try {
            feed.LoadFromString(R"({"version":"https://jsonfeed.org/version/1.1","title":"t","items":[]})");
            return true;
        } catch (const corvane::Exception&) {
            return false;
        }
    }();
    return reads;
}

// Whatever loads in every-format mode saves as RSS 2.0, Atom 1.0 and JSON
// Feed 1.1, or fails with one of the library's exceptions and writes
// nothing; a save that succeeds loads again in every-format mode.
void SaveInEveryFormat(const std::uint8_t* data, std::size_t size, bool keepExtensions)
{
    corvane::TCorvane feed;
    feed.SetAcceptedFormats(corvane::afAll);
    feed.SetKeepExtensions(keepExtensions);
    if (!Attempt("load", true, [&] { feed.LoadFromBuffer(data, size); })) return;
    for (const corvane::TFeedFormat format : {corvane::ffRSS, corvane::ffAtom, corvane::ffJSONFeed}) {
        feed.SetSaveFormat(format);
        std::string saved;
        if (!Attempt("save", true, [&] { saved = feed.SaveToString(); })) {
            std::ostringstream out;
            Attempt("save", true, [&] { feed.SaveToStream(out); });
            if (!out.str().empty()) Fail("a save that failed wrote to the stream");
            continue;
        }
        if (format == corvane::ffJSONFeed && !ReadsJSONFeed()) {
            if (saved.empty() || saved.front() != '{' || saved.back() != '}') Fail("a JSON Feed save is no JSON object", saved);
            continue;
        }
        corvane::TCorvane again;
        again.SetAcceptedFormats(corvane::afAll);
        again.SetKeepExtensions(keepExtensions);
        Attempt("a save in another format does not load", false, [&] { again.LoadFromString(saved); });
        if (again.SourceFormat() != format) Fail("a save loads as another format", saved);
    }
}

// What a caller sees of a load of the bytes: its failure, findings, format and save.
std::string LoadOutcome(const std::uint8_t* data, std::size_t size, corvane::TReadMode mode, bool keepExtensions)
{
    corvane::TCorvane feed;
    feed.SetAcceptedFormats(corvane::afAll);
    feed.SetReadMode(mode);
    feed.SetKeepExtensions(keepExtensions);
    std::string out;
    try {
        feed.LoadFromBuffer(data, size);
    } catch (const corvane::Exception& e) {
        out = std::string(e.ClassName()) + ": " + e.Message() + " at " + e.Path() + " line " + std::to_string(e.Line()) + "\n";
    }
    for (const corvane::TFinding& f : feed.Findings())
        out += std::to_string(static_cast<int>(f.Severity)) + " " + f.Code + " " + f.Message + " " + f.Path + " " +
               std::to_string(f.Line) + ":" + std::to_string(f.Column) + "\n";
    out += std::to_string(static_cast<int>(feed.SourceFormat())) + " " + feed.SourceVersion() + "\n";
    try {
        out += feed.SaveToString();
    } catch (const corvane::Exception& e) {
        out += e.Message();
    }
    return out;
}

void CompareLoadRoutes(const std::uint8_t* data, std::size_t size)
{
    for (const corvane::TReadMode mode : {corvane::rmStrict, corvane::rmLenient})
        for (const bool keepExtensions : {false, true}) {
            std::string records, tree;
            {
                const corvane::detail::TLoadRoute route(corvane::detail::TLoadWay::Records);
                records = LoadOutcome(data, size, mode, keepExtensions);
            }
            {
                const corvane::detail::TLoadRoute route(corvane::detail::TLoadWay::Tree);
                tree = LoadOutcome(data, size, mode, keepExtensions);
            }
            if (records != tree) Fail("a load through the records ends otherwise than through the tree", FirstDifference(tree, records));
        }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    RoundTrip(data, size, false);
    RoundTrip(data, size, true);
    SaveInEveryFormat(data, size, false);
    SaveInEveryFormat(data, size, true);
    CompareLoadRoutes(data, size);
    return 0;
}

#include <corvane/component/Corvane.h>
#include <corvane/component/LoadRoute.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>
#include <stdexcept>
#include <system_error>
#include <unordered_set>

#include <corvane/component/WithinMemory.h>
#include <corvane/model/ExtensionNamespaces.h>
#include <corvane/model/FindingCodes.h>
#include <corvane/platform/DateTime.h>
#include <corvane/platform/Exceptions.h>
#include <corvane/platform/Format.h>
#include <corvane/platform/PlatformConst.h>
#include <corvane/platform/Published.h>
#include <corvane/reader/AtomReader.h>
#include <corvane/reader/FeedReader.h>
#include <corvane/reader/FormatDetect.h>
#include <corvane/reader/JSONFeedReader.h>
#include <corvane/reader/MisplacedElements.h>
#include <corvane/reader/RDFReader.h>
#include <corvane/reader/ReaderMessages.h>
#include <corvane/reader/SourcePaths.h>
#include <corvane/writer/AtomLayout.h>
#include <corvane/writer/FeedWriter.h>
#include <corvane/writer/JSONFeedWriter.h>
#include <corvane/xml/XMLConst.h>
#include <corvane/xml/XMLDocument.h>
#include <corvane/xml/XMLMarkupWriter.h>
#include <corvane/xml/XMLRecords.h>
#include <corvane/xml/XMLStream.h>

namespace corvane {

using detail::WithinMemory;

namespace {

constexpr const char* MsgNothingToImport =
    "No feed in the document to import: a load releases the document once it has read it";

TPublishedProperty SetProperty(std::string_view name, std::span<const std::string_view> names,
                               std::uint32_t (*get)(const TXMLFileOptions&), void (*set)(TXMLFileOptions&, std::uint32_t))
{
    TPublishedProperty p = Publish::detail::Make(name, TPropertyKind::Set, false, names);
    p.GetOrdinal = [get](const TPersistent& o) { return static_cast<std::int64_t>(get(static_cast<const TXMLFileOptions&>(o))); };
    p.SetOrdinal = [set](TPersistent& o, std::int64_t v) { set(static_cast<TXMLFileOptions&>(o), static_cast<std::uint32_t>(v)); };
    return p;
}

// The parse error's reason (the message's first line) with its line.
TFinding NotWellFormedFinding(const EDOMParseError& e)
{
    const std::string& message = e.Message();
    return {TFindingSeverity::Error, FindingCode::NotWellFormed, message.substr(0, message.find('\r')), {}, e.Line(), e.Column()};
}

// Runs the parse of a load; its failure is the load's one finding.
template <class Parse> void ParseRecording(TFindings& findings, Parse parse)
{
    try {
        WithinMemory(parse);
    } catch (const EDOMParseError& e) {
        findings.push_back(NotWellFormedFinding(e));
        throw;
    } catch (const Exception& e) {
        findings.push_back({TFindingSeverity::Error, FindingCode::LoadFailed, e.Message(), {}, 0});
        throw;
    }
}

// The whole file when its first bytes are those of a JSON document or of
// an HTML page; empty otherwise, or when it cannot be read.
std::string SniffedFile(const std::string& fileName)
{
    constexpr std::size_t HeadBytes = 1024;
    try {
        // A pipe or a device would not give its bytes a second time.
        if (!std::filesystem::is_regular_file(fileName)) return {};
        std::ifstream file(fileName, std::ios::binary);
        std::string head(HeadBytes, '\0');
        if (!file.read(head.data(), static_cast<std::streamsize>(head.size())) && !file.eof()) return {};
        head.resize(static_cast<std::size_t>(file.gcount()));
        if (SniffBytes(head) == TByteKind::Markup) return {};
        file.clear();
        return head + std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    } catch (const std::exception&) {
        return {};
    }
}

// What a load through the records gets that a load through the tree gets
// from its document's setup (ResetDocumentForLoad).
xml::TRecordLoadSettings RecordSettings(const TXMLFileOptions& options, TReadMode mode, bool keepExtensions) noexcept
{
    xml::TRecordLoadSettings settings;
    settings.KeepWhitespace = options.ParseOptions().Contains(poPreserveWhiteSpace);
    settings.TrackLines = keepExtensions || mode == rmLenient;
    if (mode == rmLenient) settings.Repair = {true, &Namespaces::ConventionalNamespace};
    settings.Options = options.Options();
    return settings;
}

bool Indented(const TXMLFileOptions& options) noexcept { return options.Options().Contains(doNodeAutoIndent); }

constexpr const char* MsgCannotSaveFormat = "Cannot save the feed as %s: a save writes RSS 2.0, Atom 1.0 or JSON Feed 1.1";
constexpr const char* RDFFormatName = "RSS 1.0";

// The markup of a save in a format written as XML.
xml::TMarkupProducer FeedProducer(const TSavedFeed& feed, const TXMLFileOptions& options, TFeedFormat format)
{
    if (format == ffRDF) throw EXMLDocError(Format(MsgCannotSaveFormat, std::string(RDFFormatName)));
    if (format == ffAtom) return [feed](xml::TMarkupWriter& out) { WriteAtomFeed(out, feed); };
    const bool autoCreate = options.Options().Contains(doNodeAutoCreate);
    const bool lineFeed = options.FinalLineFeed() && !Indented(options);
    return [feed, autoCreate, lineFeed](xml::TMarkupWriter& out) {
        WriteFeed(out, feed, autoCreate);
        if (lineFeed) out.LineFeed();
    };
}

} // namespace

std::span<const TPublishedProperty> TXMLFileOptions::PublishedProperties() const
{
    static const std::vector<TPublishedProperty> properties = {
        SetProperty(
            "Options", XMLDocOptionNames,
            [](const TXMLFileOptions& o) { return o.Options().Mask(); },
            [](TXMLFileOptions& o, std::uint32_t m) { o.SetOptions(TXMLDocOptions::FromMask(m)); }),
        SetProperty(
            "ParseOptions", ParseOptionNames,
            [](const TXMLFileOptions& o) { return o.ParseOptions().Mask(); },
            [](TXMLFileOptions& o, std::uint32_t m) { o.SetParseOptions(TParseOptions::FromMask(m)); }),
        Publish::Boolean<&TXMLFileOptions::SkipSync, &TXMLFileOptions::SetSkipSync>("SkipSync", true),
        Publish::Boolean<&TXMLFileOptions::FinalLineFeed, &TXMLFileOptions::SetFinalLineFeed>("FinalLineFeed", true),
    };
    return properties;
}

std::span<const TPublishedProperty> TCorvane::PublishedProperties() const
{
    static const std::vector<TPublishedProperty> properties = {
        Publish::Object<TCorvane>("XMLFileOptions", [](TCorvane& c) -> TPersistent& { return c.XMLFileOptions(); }),
        Publish::Object<TCorvane>("Channel", [](TCorvane& c) -> TPersistent& { return c.Channel(); }),
        Publish::Collection<TCorvane>("Items", [](TCorvane& c) -> TCollection& { return c.Items(); }),
        Publish::Text<&TCorvane::Version, &TCorvane::SetVersion>("Version"),
        Publish::Boolean<&TCorvane::KeepExtensions, &TCorvane::SetKeepExtensions>("KeepExtensions", true),
        Publish::Enumeration<&TCorvane::ReadMode, &TCorvane::SetReadMode>("ReadMode", ReadModeNames, true),
        Publish::Enumeration<&TCorvane::AcceptedFormats, &TCorvane::SetAcceptedFormats>("AcceptedFormats", AcceptedFormatNames, true),
        Publish::Enumeration<&TCorvane::SaveFormat, &TCorvane::SetSaveFormat>("SaveFormat", FeedFormatNames, true),
    };
    return properties;
}

TCorvane::TCorvane(TComponent* owner)
    : TComponent(owner),
      Channel_(std::make_unique<TRSSChannel>()),
      Items_(std::make_unique<TRSSItems>(this)),
      Options_(std::make_unique<TXMLFileOptions>())
{
    Options_->SetDOMVendor(DefaultDOMVendor());
    Options_->SetOptions(DefaultXMLDocOptions);
    Options_->SetParseOptions({});
    Document_ = std::make_unique<TXMLDocument>();
    Document_->SetDOMVendor(Options_->DOMVendor());
    Document_->SetOptions(Options_->Options());
    Document_->SetParseOptions(Options_->ParseOptions());
    Document_->SetSyncOnSave(!Options_->SkipSync());
    Document_->SetActive(true);
    Version_ = Const::DefaultVersion;
}

TCorvane::~TCorvane()
{
    Channel_.reset();
    Items_.reset();
    Document_.reset();
    Options_.reset();
}

void TCorvane::SetXMLFileOptions(std::unique_ptr<TXMLFileOptions> options)
{
    if (options) Options_ = std::move(options);
}

void TCorvane::SetChannel(std::unique_ptr<TRSSChannel> channel)
{
    if (channel) Channel_ = std::move(channel);
}

void TCorvane::SetItems(std::unique_ptr<TRSSItems> items)
{
    if (items) Items_ = std::move(items);
}

void TCorvane::ResetDocument()
{
    // The old document goes first: under doAutoSave it writes itself back.
    if (Document_) {
        Document_->SetActive(false);
        Document_.reset();
    }
    Document_ = std::make_unique<TXMLDocument>();
    Document_->SetDOMVendor(Options_->DOMVendor());
    Document_->SetOptions(Options_->Options());
    Document_->SetParseOptions(Options_->ParseOptions());
    Document_->SetSyncOnSave(!Options_->SkipSync());
    // Kept extensions remember their lines, for reports about them.
    Document_->SetTrackLines(KeepExtensions_);
    Document_->SetActive(true);
}

void TCorvane::ExportToDocument()
{
    ResetDocument();
    ExportFeed(*Document_, {*Channel_, *Items_, Version_});
}

// A save writes the bytes straight from the model: the document it would
// otherwise build would take more memory than the model itself. The fresh
// document it starts with keeps the rest of what a save did: the write-back
// of the old one under doAutoSave, and the vendor check.
void TCorvane::SaveToFile(const std::string& fileName)
{
    ResetDocument();
    const TSavedFeed feed{*Channel_, *Items_, Version_};
    if (SaveFormat_ == ffJSONFeed) {
        const std::string text = WriteJSONFeed(feed, Indented(*Options_));
        xml::SaveBytesToFile(fileName, !Options_->SkipSync(), text);
        return;
    }
    xml::SaveMarkupToFile(fileName, Indented(*Options_), !Options_->SkipSync(), FeedProducer(feed, *Options_, SaveFormat_));
}

void TCorvane::RefuseDocument(const char* code, std::string message, int line)
{
    Findings_.push_back({TFindingSeverity::Error, code, message, {}, line});
    TCorvaneException refused(std::move(message));
    refused.SetLine(line);
    throw refused;
}

template <class TDocument> TFeedFormat TCorvane::DetectSourceFormat(TDocument& document)
{
    TDetectedFormat detected = DetectDocument(document);
    // A lenient load also reads RSS that has lost its shape: a channel as the root, names in another case.
    if (!detected.IsFeed && ReadMode_ == rmLenient && reader::IsRSSInOtherShape(document.DocumentElement()))
        detected = TDetectedFormat{true, ffRSS, {}, {}};
    // The line is found by reading the text again: only for a refusal.
    if (!detected.IsFeed) RefuseDocument(FindingCode::NotAFeed, detected.NotAFeed, document.DocumentElement().Line());
    if (detected.Format != ffRSS && AcceptedFormats_ == afRSS)
        RefuseDocument(FindingCode::UnacceptedFormat, UnacceptedFormatMessage(detected.Format, detected.Version),
                       document.DocumentElement().Line());
    SourceFormat_ = detected.Format;
    SourceVersion_ = detected.Version;
    return detected.Format;
}

void TCorvane::ReadIntoNewModel(TFeedFormat format, const std::function<void(const TFeedParts&)>& read)
{
    SetChannel(std::make_unique<TRSSChannel>());
    SetItems(std::make_unique<TRSSItems>(this));
    try {
        Lines_ = ReadMode_ == rmLenient ? std::make_unique<TSourceLines>() : nullptr;
        // The model is RSS 2.0 whatever it was read from.
        if (format != ffRSS) Version_ = Const::DefaultVersion;
        WithinMemory([&] { read({*Channel_, *Items_, Version_, {KeepExtensions_, ReadMode_, &Findings_, Lines_.get()}}); });
        if (format == ffRSS) SourceVersion_ = Version_;
    } catch (const EOutOfMemory& e) {
        // No fault of the feed that a lenient load could read past.
        Findings_.push_back({TFindingSeverity::Error, FindingCode::LoadFailed, e.Message(), {}, 0});
        throw;
    } catch (const EDOMParseError& e) {
        // Markup found not namespace-well-formed only as the tree is read
        // fails every mode, as a parse does, and leaves its one finding.
        Findings_.clear();
        Findings_.push_back(NotWellFormedFinding(e));
        throw;
    } catch (const Exception& e) {
        if (format == ffRSS) SourceVersion_ = Version_;
        // The reader records each fault it knows before it raises; a failure
        // it does not know is recorded here. A lenient load keeps what it read.
        if (ReadMode_ == rmLenient || Findings_.empty())
            Findings_.push_back({TFindingSeverity::Error, FindingCode::LoadFailed, e.Message(), {}, 0});
        if (ReadMode_ == rmLenient) return;
        // A strict load notes no lines; the exception found its own.
        if (Findings_.back().Path.empty()) Findings_.back().Path = e.Path();
        if (Findings_.back().Line == 0) Findings_.back().Line = e.Line();
        throw;
    }
}

template <class TDocument> void TCorvane::ImportDocument(TDocument& document)
{
    // Every date the import creates (the channel's, each item's) has the
    // same moment as its default.
    const TClockReading clock;
    Findings_.clear();
    if (!document.DocumentElement()) throw EXMLDocError(MsgNothingToImport);
    const TFeedFormat format = DetectSourceFormat(document);
    ReadIntoNewModel(format, [&](const TFeedParts& parts) {
        switch (format) {
        case ffRSS: ImportFeed(document, parts); break;
        case ffAtom: ImportAtom(document, parts, SourceVersion_, BaseURL_); break;
        case ffRDF: ImportRDF(document, parts, SourceVersion_); break;
        case ffJSONFeed: break;
        }
    });
}

void TCorvane::ImportFromDocument() { ImportDocument(*Document_); }

template <class Load> bool TCorvane::LoadThroughRecords(std::size_t textSize, Load load)
{
    // The write-back of doAutoSave needs the tree after the import.
    if (Options_->Options().Contains(doAutoSave) || detail::CurrentLoadWay(textSize) != detail::TLoadWay::Records) return false;
    std::optional<xml::TRecordDocument> records;
    ParseRecording(Findings_, [&] { records = load(RecordSettings(*Options_, ReadMode_, KeepExtensions_)); });
    if (!records) return false;
    const std::string version = Version_, sourceVersion = SourceVersion_;
    const TFeedFormat sourceFormat = SourceFormat_;
    try {
        ImportDocument(*records);
        return true;
    } catch (const xml::ENeedsTree&) {
        Version_ = version;
        SourceVersion_ = sourceVersion;
        SourceFormat_ = sourceFormat;
        // The findings of the import start again with the tree's load.
        ResetDocumentForLoad();
        return false;
    }
}

void TCorvane::LoadJSONFeed(std::string_view bytes)
{
    const TClockReading clock;
    std::unique_ptr<TJSONFeedSource> source;
    ParseRecording(Findings_, [&] { source = std::make_unique<TJSONFeedSource>(bytes); });
    if (!source->IsJSONFeed()) RefuseDocument(FindingCode::NotAFeed, NotAJSONFeed().NotAFeed, 1);
    if (AcceptedFormats_ == afRSS)
        RefuseDocument(FindingCode::UnacceptedFormat, UnacceptedFormatMessage(ffJSONFeed, source->Version()), 1);
    SourceFormat_ = ffJSONFeed;
    SourceVersion_ = source->Version();
    ReadIntoNewModel(ffJSONFeed, [&](const TFeedParts& parts) { source->Import(parts, BaseURL_); });
}

TFindings TCorvane::Validate(TValidationProfile profile) const
{
    TFindings findings = ValidateFeed(*Channel_, *Items_, profile, Findings_);
    if (Lines_)
        for (TFinding& finding : findings)
            if (finding.Line == 0) finding.Line = LineOfPath(*Lines_, finding.Path);
    if (SourceFormat_ == ffRSS) return findings;
    // What the model was read from is what the findings speak of. The
    // channel texts RSS 2.0 requires were checked by the load in the
    // source's own terms: one the source had nothing for is a placeholder,
    // no fault.
    // A title the source wrote as markup (Atom's type="html") holds it by right.
    std::unordered_set<std::string_view> markupTitles;
    if (Lines_ && std::any_of(findings.begin(), findings.end(), [](const TFinding& f) { return f.Code == FindingCode::ContainsHTML; }))
        markupTitles.insert(Lines_->MarkupTitles.begin(), Lines_->MarkupTitles.end());
    TFindings spoken;
    for (TFinding& finding : findings) {
        const std::string_view code = finding.Code;
        if (code == FindingCode::MissingTitle || code == FindingCode::MissingLink || code == FindingCode::MissingDescription) continue;
        finding.Path = SourcePathOf(SourceFormat_, finding.Path);
        if (code == FindingCode::ContainsHTML && markupTitles.count(finding.Path)) continue;
        finding.Message = SourcePathsIn(SourceFormat_, finding.Message);
        spoken.push_back(std::move(finding));
    }
    return spoken;
}

void TCorvane::ResetDocumentForLoad()
{
    Findings_.clear();
    ResetDocument();
    // A lenient load mends what it can of the text and says where it found faults.
    if (ReadMode_ == rmLenient) {
        Document_->SetRepairSource(true);
        Document_->SetPrefixNamespaces(&Namespaces::ConventionalNamespace);
        Document_->SetTrackLines(true);
    }
}

void TCorvane::LoadFromFile(const std::string& fileName)
{
    ResetDocumentForLoad();
    // A file that cannot be measured goes to the tree's load, which says why.
    std::error_code unmeasured;
    const std::uintmax_t size = std::filesystem::file_size(fileName, unmeasured);
    if (!unmeasured && LoadThroughRecords(static_cast<std::size_t>(size), [&](const xml::TRecordLoadSettings& settings) {
            return xml::LoadRecords(fileName, settings);
        }))
        return;
    try {
        ParseRecording(Findings_, [&] { Document_->LoadFromFile(fileName); });
    } catch (const EDOMParseError&) {
        // What no XML parser reads may still be a JSON document or an HTML
        // page, told from its first bytes.
        const std::string bytes = SniffedFile(fileName);
        if (bytes.empty()) throw;
        LoadFromString(bytes);
        return;
    }
    ImportFromDocument();
}

void TCorvane::LoadFromString(std::string_view bytes) { LoadFromString(bytes, {}); }

void TCorvane::LoadFromString(std::string_view bytes, std::string_view externalEncoding)
{
    ResetDocumentForLoad();
    const TByteKind kind = SniffBytes(bytes);
    if (kind == TByteKind::HTML) RefuseDocument(FindingCode::NotAFeed, Format(ReaderMsg::NotAFeedRoot, "html"), 1);
    if (kind == TByteKind::JSON) {
        LoadJSONFeed(bytes);
        return;
    }
    if (LoadThroughRecords(bytes.size(), [&](const xml::TRecordLoadSettings& settings) {
            return xml::LoadRecordsFromBytes(bytes, externalEncoding, settings);
        }))
        return;
    ParseRecording(Findings_, [&] { Document_->LoadFromBytes(bytes, externalEncoding); });
    // The lines of a failed import are found in the caller's bytes, which
    // live only as long as this call.
    struct TForget {
        TXMLDocument& Document;
        ~TForget() { Document.ForgetOrigin(); }
    } forget{*Document_};
    ImportFromDocument();
}

void TCorvane::LoadFromBuffer(const void* data, std::size_t size)
{
    Findings_.clear();
    ParseRecording(Findings_, [&] {
        if (!data && size > 0) throw EXMLDocError(XmlMsg::MsgNullBuffer);
    });
    LoadFromString(size == 0 ? std::string_view() : std::string_view(static_cast<const char*>(data), size));
}

void TCorvane::LoadFromStream(std::istream& in)
{
    // Read apart from the text that the parser changes, so that a failure
    // can still show the lines as they were.
    Findings_.clear();
    xml::TTextBuffer bytes;
    ParseRecording(Findings_, [&] { bytes = xml::ReadWholeStream(in); });
    LoadFromString(bytes.View());
}

std::string TCorvane::SaveToString()
{
    ResetDocument();
    const TSavedFeed feed{*Channel_, *Items_, Version_};
    if (SaveFormat_ == ffJSONFeed) return WriteJSONFeed(feed, Indented(*Options_));
    return xml::SaveMarkupToString(Indented(*Options_), FeedProducer(feed, *Options_, SaveFormat_));
}

void TCorvane::SaveToStream(std::ostream& out)
{
    ResetDocument();
    const TSavedFeed feed{*Channel_, *Items_, Version_};
    if (SaveFormat_ == ffJSONFeed) {
        const std::string text = WriteJSONFeed(feed, Indented(*Options_));
        xml::SaveBytesToStream(out, text);
        return;
    }
    xml::SaveMarkupToStream(out, Indented(*Options_), FeedProducer(feed, *Options_, SaveFormat_));
}

} // namespace corvane

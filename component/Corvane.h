// TCorvane: one RSS 2.0 feed held as a tree of objects, written to and read
// from RSS 2.0 files, strings and streams.
//
//   corvane::TCorvane feed;
//   feed.Channel().Required().SetTitle("Example");
//   auto& item = feed.Items().Add();
//   item.SetTitle("Hello");
//   feed.SaveToFile("feed.xml");
//   feed.LoadFromFile("feed.xml");   // replaces Channel() and Items()
//   std::string rss = feed.SaveToString();
//   feed.LoadFromString(rss);        // the same, in memory
#pragma once

#include <cstddef>
#include <functional>
#include <istream>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

#include <corvane/model/CorvaneTypes.h>
#include <corvane/model/FeedFormat.h>
#include <corvane/model/Findings.h>
#include <corvane/platform/Component.h>
#include <corvane/platform/CorvaneExport.h>
#include <corvane/validator/FeedValidator.h>
#include <corvane/xml/XMLDocOptions.h>
#include <corvane/xml/XMLVendor.h>

namespace corvane {

class TXMLDocument;
struct TSourceLines;
struct TFeedParts;

/// Options of the XML documents the component makes, owned by the component.
/// New values take effect at the next save or load, which each start with a new
/// document. A bare instance has no vendor and two empty sets; the component's
/// constructor fills in the defaults. Options and ParseOptions are always stored
/// with a form, SkipSync only while true; the setters only store.
class CORVANE_EXPORT TXMLFileOptions : public TPersistent {
public:
    ///@{
    /// Default: the first registered vendor (DefaultDOMVendor()); not owned and
    /// not stored with a form.
    const TDOMVendor* DOMVendor() const noexcept { return DOMVendor_; }
    void SetDOMVendor(const TDOMVendor* vendor) noexcept { DOMVendor_ = vendor; }
    ///@}
    ///@{
    /// Default [doNodeAutoCreate, doAttrNull, doAutoPrefix, doNamespaceDecl].
    TXMLDocOptions Options() const noexcept { return Options_; }
    void SetOptions(TXMLDocOptions options) noexcept { Options_ = options; }
    ///@}
    ///@{
    /// Default [], which drops whitespace-only text.
    TParseOptions ParseOptions() const noexcept { return ParseOptions_; }
    void SetParseOptions(TParseOptions options) noexcept { ParseOptions_ = options; }
    ///@}
    ///@{
    /// Default false. True: SaveToFile does not wait for the file and its
    /// folder to reach the disk (the two fsyncs take most of a small save).
    /// The replacement stays atomic: a reader sees the old file or the new one,
    /// whole, never a mix; but after a power loss or a crash of the system the
    /// previous content, or an empty file, may be what is found. For caches and
    /// files that can be made again, never for the only copy.
    bool SkipSync() const noexcept { return SkipSync_; }
    void SetSkipSync(bool skip) noexcept { SkipSync_ = skip; }
    ///@}
    ///@{
    /// Default false, which writes the document's last byte as the `>` of
    /// `</rss>`. True: a save that is not indented ends with a line feed, as
    /// text files do (an indented save always ends with one). Stored with a
    /// form only while true.
    bool FinalLineFeed() const noexcept { return FinalLineFeed_; }
    void SetFinalLineFeed(bool on) noexcept { FinalLineFeed_ = on; }
    ///@}

    std::span<const TPublishedProperty> PublishedProperties() const override;

private:
    const TDOMVendor* DOMVendor_ = nullptr;
    TXMLDocOptions Options_;
    TParseOptions ParseOptions_;
    bool SkipSync_ = false;
    bool FinalLineFeed_ = false;
};

/// The feed component: one RSS 2.0 document (`<rss version>` with one `<channel>`
/// and its `<item>`s) held as a model it owns, the channel and the items, with the
/// XML options and one working document that is never exposed. Not copyable;
/// one component must not be used from two threads at once.
class CORVANE_EXPORT TCorvane : public TComponent {
public:
    /// Fresh model, version "2.0", default options and an active, empty document.
    /// Raises EDOMException "No matching DOM Vendor" when none is registered.
    explicit TCorvane(TComponent* owner = nullptr);
    ~TCorvane() override;

    ///@{
    /// The setters of these three take ownership and free the object they
    /// replace (references into it die); a null pointer is ignored.
    TXMLFileOptions& XMLFileOptions() noexcept { return *Options_; }
    const TXMLFileOptions& XMLFileOptions() const noexcept { return *Options_; }
    void SetXMLFileOptions(std::unique_ptr<TXMLFileOptions> options);
    ///@}

    ///@{
    /// The `<channel>` and its `<item>`s, in order of addition. A load replaces both:
    /// references taken before LoadFromFile do not survive it (unless the file
    /// does not parse). Saving never replaces them.
    TRSSChannel& Channel() noexcept { return *Channel_; }
    const TRSSChannel& Channel() const noexcept { return *Channel_; }
    void SetChannel(std::unique_ptr<TRSSChannel> channel);
    TRSSItems& Items() noexcept { return *Items_; }
    const TRSSItems& Items() const noexcept { return *Items_; }
    void SetItems(std::unique_ptr<TRSSItems> items);
    ///@}

    ///@{
    /// The rss element's version attribute, written as held (even empty); default
    /// "2.0". A load sets it from the attribute; a root without one fails the
    /// load (EVariantTypeCastError, under doAttrNull) and leaves it as it was.
    const std::string& Version() const noexcept { return Version_; }
    void SetVersion(std::string version) { Version_ = std::move(version); }
    ///@}

    ///@{
    /// Whether a load keeps the extensions of the channel and the items: every
    /// child in a namespace, or of a name RSS 2.0 does not have, goes with its
    /// whole subtree into the Extensions() of its channel or item (in order,
    /// with the line it starts on), and an element in a namespace is never
    /// taken for one of RSS 2.0 (media:category is no category). Off by
    /// default: such children are skipped as they always were. Saving writes
    /// whatever extensions the model holds either way. Stored with a form only
    /// while true.
    bool KeepExtensions() const noexcept { return KeepExtensions_; }
    void SetKeepExtensions(bool keep) noexcept { KeepExtensions_ = keep; }
    ///@}

    ///@{
    /// How a load treats a document that breaks the rules of RSS 2.0; default
    /// rmStrict, stored with a form only when rmLenient. A lenient load fails
    /// only on XML that is not well-formed (EDOMParseError) and otherwise reads
    /// what it can: a missing required element or attribute reads as empty, a
    /// number that is none and a date that is in no known form are left unset,
    /// markup where text belongs is read as its text, a document declared as
    /// UTF-8 whose bytes are not is read as windows-1252, and whitespace before
    /// the XML declaration is skipped. Each such fault is a finding.
    TReadMode ReadMode() const noexcept { return ReadMode_; }
    void SetReadMode(TReadMode mode) noexcept { ReadMode_ = mode; }
    ///@}

    ///@{
    /// The format every save writes (file, string and stream): ffRSS (the
    /// default, RSS 2.0 as always, to the byte), ffAtom (Atom 1.0) or
    /// ffJSONFeed (JSON Feed 1.1), each from the same model, with what the
    /// format requires and RSS 2.0 lacks derived as the README says. A save
    /// as ffRDF raises EXMLDocError, as RSS 1.0 is read but not written. The
    /// setter only stores. Stored with a form only when not ffRSS.
    TFeedFormat SaveFormat() const noexcept { return SaveFormat_; }
    void SetSaveFormat(TFeedFormat format) noexcept { SaveFormat_ = format; }
    ///@}

    ///@{
    /// The formats a load reads: afRSS (the default) reads RSS 2.0 and its
    /// earlier versions alone, and fails on an Atom, RSS 1.0 or JSON Feed
    /// document with a message that names its format; afAll reads each of
    /// them into the same model (see the README for how each maps onto it).
    /// The format is told from the document itself, never from a file name
    /// or a media type. Stored with a form only when afAll.
    TAcceptedFormats AcceptedFormats() const noexcept { return AcceptedFormats_; }
    void SetAcceptedFormats(TAcceptedFormats formats) noexcept { AcceptedFormats_ = formats; }
    ///@}

    /// The format of the document the last load read (ffRSS before any).
    TFeedFormat SourceFormat() const noexcept { return SourceFormat_; }
    /// Its version: "2.0", "0.91", "0.92", ... as the rss element says ("" for
    /// none), "0.90" or "1.0" for RDF, "1.0" or "0.3" for Atom, "1" or "1.1"
    /// for JSON Feed.
    const std::string& SourceVersion() const noexcept { return SourceVersion_; }

    ///@{
    /// The URL the next documents loaded were fetched from, against which
    /// (after xml:base) the relative URLs of an Atom or a JSON Feed document
    /// are resolved; empty (the default) for none. LoadFromURL sets it to the
    /// final URL of its fetch. Not stored with a form.
    const std::string& BaseURL() const noexcept { return BaseURL_; }
    void SetBaseURL(std::string url) { BaseURL_ = std::move(url); }
    ///@}

    /// What the last load found, in document order: after a lenient load each
    /// fault it read past, with the line of the element; after a strict load
    /// nothing, or the fault it failed on (whose line is known only for a
    /// document that is not well-formed).
    const TFindings& Findings() const noexcept { return Findings_; }

    /// Checks the model as it stands (built in code or loaded) against RSS 2.0
    /// and the profile, and returns what it found (ValidateFeed, given the
    /// last load's Findings() for what only its document showed). After a
    /// lenient load each finding gets the line of the element it concerns, or
    /// of its item or channel child, in the document read; a model changed
    /// since may point at lines of elements that were there. After a load of
    /// another format than RSS the paths name the source's elements
    /// ("feed/entry[3]/id" for the guid of the third item of an Atom feed).
    TFindings Validate(TValidationProfile profile = vpCore) const;

    /// Writes the feed as an RSS 2.0 file, built afresh from the model, which is
    /// not changed. The file is replaced only when it was written whole; on any
    /// failure the previous file stays. Raises EXMLDocError (a text XML cannot
    /// carry, a file that cannot be written, "Node \"title\" not found" without
    /// doNodeAutoCreate), EConvertError (a date outside years 1..9999) and
    /// EDOMException (no vendor). A symbolic link is followed only where the
    /// kernel's rule for sticky shared folders would (see the README). Under a
    /// file size limit the system ends the process with SIGXFSZ; a program that
    /// wants the failure "File too large" instead must ignore that signal.
    void SaveToFile(const std::string& fileName);
    /// Reads an RSS 2.0 file into a new channel and new items, through the
    /// setters: a present element raises its change flag even when empty or equal
    /// to the default, so a save writes back what was read. An empty name
    /// (EXMLDocError "FileName cannot be blank") or a file that does not parse
    /// (EDOMParseError) leaves the model as it was. A later failure leaves the
    /// new, partly filled model: TCorvaneException "Required Field Missing.
    /// Field: `<path>`", EVariantTypeCastError (a number that is empty or not a
    /// number, a missing version, a cloud lacking some attributes), EConvertError
    /// (a date), EXMLDocError (an element holding elements where text belongs).
    void LoadFromFile(const std::string& fileName);

    ///@{
    /// The same load from the bytes of a document in memory: the bytes are the
    /// document itself, never a file name or an address, and their encoding is
    /// found as in a file (byte order mark, XML declaration). The same checks,
    /// messages and change flags; a document that does not parse leaves the
    /// model as it was. The bytes are copied once (the parser works in place on
    /// text of its own), so the caller may free them as soon as this returns.
    /// LoadFromBuffer raises EXMLDocError "Buffer cannot be null" for a null
    /// `data` with a size.
    void LoadFromString(std::string_view bytes);
    void LoadFromBuffer(const void* data, std::size_t size);
    ///@}
    /// The same load for bytes whose encoding is known from outside them, as
    /// the charset of an HTTP answer is (RFC 7303): `externalEncoding` decides
    /// when the bytes have no byte order mark and their XML declaration names
    /// no encoding; "", or a text that is no encoding name, is none. The bytes
    /// are read as they are: nothing is written into them.
    void LoadFromString(std::string_view bytes, std::string_view externalEncoding);
    /// Reads the stream to its end (leaving eofbit and failbit set) and loads
    /// what it held. A stream that is already failed or fails while being read
    /// raises EXMLDocError "Cannot read the document from the stream: `<why>`",
    /// leaving the model as it was.
    void LoadFromStream(std::istream& in);

    /// The bytes SaveToFile writes, as a string.
    std::string SaveToString();
    /// The same bytes written into the stream, which is flushed at the end. A
    /// stream cannot be replaced atomically as a file is: a failure part way
    /// leaves what was written so far. A stream that is already failed or fails
    /// raises EXMLDocError "Cannot write the document to the stream: `<why>`";
    /// the other failures are those of SaveToFile.
    void SaveToStream(std::ostream& out);

    /// Frees the document and makes a new, empty one with the current options;
    /// EDOMException when the vendor is not registered.
    void ResetDocument();

    /// XMLFileOptions, Channel, Items, Version, KeepExtensions, ReadMode,
    /// AcceptedFormats and SaveFormat, in this order.
    std::span<const TPublishedProperty> PublishedProperties() const override;

    ///@{
    /// The two halves of the component's own document: model to document
    /// (after ResetDocument), and document to model, the second step of every
    /// load. The saves do not go through the document: they write the bytes
    /// it would save as straight from the model, and leave the component with
    /// a fresh, empty document, so that an ImportFromDocument after a save
    /// fails as it does after a load. A load
    /// frees the document's nodes as it reads them (the model grows into that
    /// memory) and leaves the document empty, unless doAutoSave keeps the tree
    /// for its write-back. So a further ImportFromDocument after a load fails,
    /// before the model is touched, with EXMLDocError "No feed in the document
    /// to import: a load releases the document once it has read it" (as it
    /// does on a fresh component); under doAutoSave it reads the tree again.
    void ExportToDocument();
    void ImportFromDocument();
    ///@}

private:
    std::unique_ptr<TRSSChannel> Channel_;
    std::unique_ptr<TRSSItems> Items_;
    std::string Version_;
    bool KeepExtensions_ = false;
    std::unique_ptr<TXMLFileOptions> Options_;
    std::unique_ptr<TXMLDocument> Document_;
    TFindings Findings_;
    TReadMode ReadMode_ = rmStrict;
    TFeedFormat SaveFormat_ = ffRSS;
    std::unique_ptr<TSourceLines> Lines_; ///< of the last lenient load
    TAcceptedFormats AcceptedFormats_ = afRSS;
    TFeedFormat SourceFormat_ = ffRSS;
    std::string SourceVersion_;
    std::string BaseURL_;

    /// Tells the format of a loaded document (the tree or the records of one
    /// pass); fails, before the model is touched, on a document that is no
    /// feed or of a format not accepted.
    template <class TDocument> CORVANE_NO_EXPORT TFeedFormat DetectSourceFormat(TDocument& document);
    /// Reads a loaded document into a new model: the second step of a load.
    template <class TDocument> CORVANE_NO_EXPORT void ImportDocument(TDocument& document);
    /// A load through the records that `load` makes with the load's settings,
    /// where the way of a text of `textSize` bytes is through records; false when the load goes
    /// through the tree instead (its way, doAutoSave, no records, or an import
    /// that only the tree answers), with nothing changed that the tree's load
    /// does not set again.
    template <class Load> CORVANE_NO_EXPORT bool LoadThroughRecords(std::size_t textSize, Load load);
    /// Replaces the model and runs `read` on its parts, recording its
    /// failures as findings.
    void ReadIntoNewModel(TFeedFormat format, const std::function<void(const TFeedParts&)>& read);
    /// The load of a document that starts as JSON does.
    void LoadJSONFeed(std::string_view bytes);
    /// Fails the load with `message`, recorded as its one finding.
    [[noreturn]] void RefuseDocument(const char* code, std::string message, int line);

    /// The new document of a load, set up for the read mode.
    void ResetDocumentForLoad();
};

} // namespace corvane

// TCorvane: one RSS 2.0 feed held as a tree of objects, written to and read
// from RSS 2.0 files.
//
//   corvane::TCorvane feed;
//   feed.Channel().Required().SetTitle("Example");
//   auto& item = feed.Items().Add();
//   item.SetTitle("Hello");
//   feed.SaveToFile("feed.xml");
//   feed.LoadFromFile("feed.xml");   // replaces Channel() and Items()
#pragma once

#include <memory>
#include <string>

#include "component/DOMVendor.h"
#include "component/XMLOptions.h"
#include "model/CorvaneTypes.h"
#include "platform/Component.h"

namespace corvane {

class TXMLDocument;

// Options of the XML documents the component makes. New values take effect at
// the next save or load, which each start with a new document.
class TXMLFileOptions : public TPersistent {
public:
    // Not stored with a form.
    const TDOMVendor* DOMVendor() const noexcept { return DOMVendor_; }
    void SetDOMVendor(const TDOMVendor* vendor) noexcept { DOMVendor_ = vendor; }
    // Default [doNodeAutoCreate, doAttrNull, doAutoPrefix, doNamespaceDecl].
    TXMLDocOptions Options() const noexcept { return Options_; }
    void SetOptions(TXMLDocOptions options) noexcept { Options_ = options; }
    // Default [].
    TParseOptions ParseOptions() const noexcept { return ParseOptions_; }
    void SetParseOptions(TParseOptions options) noexcept { ParseOptions_ = options; }

    std::span<const TPublishedProperty> PublishedProperties() const override;

private:
    const TDOMVendor* DOMVendor_ = nullptr;
    TXMLDocOptions Options_;
    TParseOptions ParseOptions_;
};

class TCorvane : public TComponent {
public:
    // Fresh model, version "2.0", default options and an active, empty document.
    // Raises EDOMException when no DOM vendor is registered.
    explicit TCorvane(TComponent* owner = nullptr);
    ~TCorvane() override;

    TXMLFileOptions& XMLFileOptions() noexcept { return *Options_; }
    const TXMLFileOptions& XMLFileOptions() const noexcept { return *Options_; }
    void SetXMLFileOptions(std::unique_ptr<TXMLFileOptions> options);

    // The channel and the items. A load replaces both: references taken before
    // LoadFromFile do not survive it (unless the file does not parse).
    TRSSChannel& Channel() noexcept { return *Channel_; }
    const TRSSChannel& Channel() const noexcept { return *Channel_; }
    void SetChannel(std::unique_ptr<TRSSChannel> channel);
    TRSSItems& Items() noexcept { return *Items_; }
    const TRSSItems& Items() const noexcept { return *Items_; }
    void SetItems(std::unique_ptr<TRSSItems> items);

    // The rss element's version attribute; default "2.0".
    const std::string& Version() const noexcept { return Version_; }
    void SetVersion(std::string version) { Version_ = std::move(version); }

    // Writes the feed as an RSS 2.0 file, built afresh from the model. The file
    // is replaced only when it was written whole. Raises EXMLDocError (a text
    // XML cannot carry, a file that cannot be written, no doNodeAutoCreate).
    void SaveToFile(const std::string& fileName);
    // Reads an RSS 2.0 file into a new channel and new items. A file that does
    // not parse (EDOMParseError) leaves the model as it was; a later failure
    // (TCorvaneException for a missing required element, EVariantTypeCastError,
    // EConvertError) leaves the new, partly filled model.
    void LoadFromFile(const std::string& fileName);

    // Frees the document and makes a new, empty one with the current options.
    void ResetDocument();

    std::span<const TPublishedProperty> PublishedProperties() const override;

    // The steps of SaveToFile and LoadFromFile on the component's own document.
    void ExportToDocument();
    void ImportFromDocument();

private:
    std::unique_ptr<TRSSChannel> Channel_;
    std::unique_ptr<TRSSItems> Items_;
    std::string Version_;
    std::unique_ptr<TXMLFileOptions> Options_;
    std::unique_ptr<TXMLDocument> Document_;
};

} // namespace corvane

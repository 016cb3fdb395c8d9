// What a read knows besides the document: the mode, where findings go, and
// which element it is in, so that a finding can say where it is.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include <corvane/model/Findings.h>
#include <corvane/platform/Exceptions.h>
#include <corvane/xml/XMLDocument.h>
#include <corvane/xml/XMLLines.h>
#include <corvane/xml/XMLSources.h>

namespace corvane::reader {

// Over either kind of document (XMLSources.h).
template <class TDocument> class TReadContext {
public:
    using TNode = typename TDocument::TNode;

    TReadContext(const TDocument& document, TReadMode mode, TFindings* findings) noexcept
        : Document_(document),
          Lines_(document),
          Lenient_(mode == rmLenient),
          Findings_(findings)
    {
    }

    bool Lenient() const noexcept { return Lenient_; }

    // Where the channel and its items are in a document of another format:
    // "feed" and "entry" for Atom, "rdf:RDF/channel" and "rdf:RDF/item".
    void SetPlaces(std::string channelPath, std::string itemPath)
    {
        ChannelPath_ = std::move(channelPath);
        ItemPath_ = std::move(itemPath);
    }

    // The item being read, counted from 1; 0 while in the channel itself.
    void EnterItem(int number) noexcept { Item_ = number; }
    void LeaveItem() noexcept { Item_ = 0; }

    // "rss/channel", "rss/channel/item[3]" (or the places set), followed by "/" and `relative` unless
    // empty; a `relative` that starts with "/" is the whole path after it.
    std::string PathOf(std::string_view relative) const;
    // The line of the element (of an attribute's element) in the document.
    int LineOf(const TNode& node) const;

    // Records a finding about `node` (or where it would be) at `relative` and
    // returns it; without a place for findings, a scratch one.
    TFinding& Add(TFindingSeverity severity, const char* code, std::string message, const TNode& node,
                  std::string_view relative) const;
    void Report(TFindingSeverity severity, const char* code, std::string message, const TNode& node,
                std::string_view relative) const;
    void ReportError(const char* code, std::string message, const TNode& node, std::string_view relative) const
    {
        Report(TFindingSeverity::Error, code, std::move(message), node, relative);
    }

    // A fault that fails a strict read: recorded, then, unless lenient, raised
    // as `raise` does.
    template <class Raise>
    void Fault(const char* code, std::string message, const TNode& node, std::string_view relative, Raise raise) const
    {
        ReportError(code, std::move(message), node, relative);
        if (!Lenient_) raise();
    }

    // Runs `read`; a failure of the library's own classes is recorded under
    // `code` with `message` (the failure's own message when empty) and, unless
    // lenient, raised on. True when `read` ran through.
    template <class Read>
    bool Tolerate(const char* code, const TNode& node, std::string_view relative, Read read, std::string message = {}) const
    {
        try {
            read();
            return true;
        } catch (const Exception& e) {
            ReportError(code, Lenient_ && !message.empty() ? std::move(message) : e.Message(), node, relative);
            if (!Lenient_) throw;
            return false;
        }
    }

private:
    const TDocument& Document_;
    // Asked in document order, mostly: each answer moves on from the last.
    mutable TXMLLineCounter<TDocument> Lines_;
    bool Lenient_;
    TFindings* Findings_;
    mutable TFinding Scratch_;
    int Item_ = 0;
    std::string ChannelPath_ = "rss/channel";
    std::string ItemPath_ = "rss/channel/item";
};

} // namespace corvane::reader

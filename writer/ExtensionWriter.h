// Writes the extension trees of the channel and the items into a document,
// with the namespaces and prefixes TExtensionPrefixes chooses.
#pragma once

#include <corvane/writer/ExtensionPrefixes.h>
#include <corvane/xml/XMLDocument.h>
#include <corvane/model/CorvaneTypes.h>

namespace corvane {

class TExtensionWriter {
public:
    explicit TExtensionWriter(const TFeedView& feed) : Prefixes_(feed) {}

    bool Empty() const noexcept { return Prefixes_.Empty(); }
    // xmlns:prefix="uri" for each namespace, on the rss element.
    void Declare(IXMLNode& rss) const;
    // Appends the elements, with their subtrees, to `parent`.
    void Write(IXMLNode& parent, const TExtensionElements& extensions) const;

private:
    IXMLNode Append(IXMLNode& parent, const TExtensionElement& element) const;

    TExtensionPrefixes Prefixes_;
};

} // namespace corvane

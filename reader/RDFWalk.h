// The walk of an RSS 0.90 or 1.0 (RDF) document: the channel, image,
// textinput and items beside each other under rdf:RDF, in document order,
// and the children of each sorted by name, for the mapping of RDFReader.cpp.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

#include <corvane/reader/GatheredChildren.h>
#include <corvane/reader/NamespacedWalk.h>

namespace corvane::reader {

// The children a channel, image, textinput or item holds one of: in the
// format's namespace, and Dublin Core's date, language and rights.
enum TRDFPart { rpTitle,
                rpLink,
                rpDescription,
                rpUrl,
                rpName,
                rpDate,
                rpLanguage,
                rpRights,
                RDFPartCount };

template <class TDocument> struct TRDFChildren : TGatheredChildren<TDocument, RDFPartCount> {
    std::vector<std::size_t> Creators; // dc:creator, each placed
    void Clear();
};

// What an element under rdf:RDF is.
enum class TRDFElement { Channel,
                         Image,
                         TextInput,
                         Item,
                         Other };

template <class TDocument> class TRDFWalk {
public:
    using TNode = TNodeOf<TDocument>;

    TRDFWalk(TDocument& document, const TNode& root, std::string_view namespaceURI);

    // Each child of the root as visit(element, kind, qualifiedName).
    template <class Visit> void ForEachTopElement(const TNode& root, Visit&& visit)
    {
        Names_.ForEachChild(root, [&](const TNode& child, std::string_view uri, std::string_view local, std::string_view name) {
            visit(child, KindOf(uri, local), name);
        });
    }
    // Sorts the children of `element`, a child of the root.
    void Gather(const TNode& element, TRDFChildren<TDocument>& children);

private:
    TRDFElement KindOf(std::string_view uri, std::string_view local) const noexcept;

    TNamespacedWalk<TDocument> Names_;
    std::string_view Namespace_;
};

} // namespace corvane::reader

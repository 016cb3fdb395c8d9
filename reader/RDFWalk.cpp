/*
 * Sorts the elements of an RDF feed by namespace and local name, so that the prefixes a document
 * chose do not matter. KindOf classifies what stands under the root, and Gather files the children
 * of one such element under their parts. Both rely on the namespace walk in Names_, which Gather
 * moves into the element and back out again, so the walk stands at the root between calls.
 */
#include <corvane/reader/RDFWalk.h>

#include <corvane/model/ExtensionNamespaces.h>
#include <corvane/reader/FormatNames.h>

namespace corvane::reader {

namespace {

using namespace FormatName;

// The position of a name is its TRDFPart value: url stands at 3, which is rpUrl. Reordering either
// list alone would file children under the wrong part.
constexpr std::array<std::string_view, 5> OwnNames = {"title", "link", "description", RDFUrl, RDFName};
// These follow the enum from rpDate on: language is at 1, and rpDate + 1 is rpLanguage.
constexpr std::array<std::string_view, 3> DublinCoreNames = {DCDate, DCLanguage, DCRights};

} // namespace

template <class TDocument> void TRDFChildren<TDocument>::Clear()
{
    this->ClearParts();
    Creators.clear();
}

template <class TDocument>
TRDFWalk<TDocument>::TRDFWalk(TDocument& document, const TNode& root, std::string_view namespaceURI)
    : Names_(document, root, {}),
      Namespace_(namespaceURI)
{
}

template <class TDocument> TRDFElement TRDFWalk<TDocument>::KindOf(std::string_view uri, std::string_view local) const noexcept
{
    // An element named item in a foreign namespace is Other.
    if (uri != Namespace_) return TRDFElement::Other;
    if (local == RDFChannel) return TRDFElement::Channel;
    if (local == RDFItem) return TRDFElement::Item;
    if (local == RDFImage) return TRDFElement::Image;
    if (local == RDFTextInput) return TRDFElement::TextInput;
    return TRDFElement::Other;
}

template <class TDocument> void TRDFWalk<TDocument>::Gather(const TNode& element, TRDFChildren<TDocument>& children)
{
    children.Clear();
    Names_.Enter(element);
    Names_.ForEachChild(element, [&](const TNode& child, std::string_view uri, std::string_view local, std::string_view name) {
        // A repeat of a part is kept.
        std::size_t part = TRDFChildren<TDocument>::None;
        if (uri == Namespace_) {
            for (std::size_t i = 0; i < OwnNames.size(); ++i)
                if (OwnNames[i] == local) part = i;
        } else if (uri == Namespaces::DublinCore) {
            if (local == DCCreator) {
                // Creators may repeat, so they are kept as a list of indexes into All and not as a
                // part. Marking them placed sets them apart from the leftovers.
                const std::size_t index = children.Add(child, name);
                children.Creators.push_back(index);
                children.All[index].Placed = true;
                return;
            }
            for (std::size_t i = 0; i < DublinCoreNames.size(); ++i)
                if (DublinCoreNames[i] == local) part = rpDate + i;
        }
        children.Add(child, name, part);
    });
    Names_.Leave();
}

#define CORVANE_RDF_WALK(TDocument)          \
    template struct TRDFChildren<TDocument>; \
    template class TRDFWalk<TDocument>;
CORVANE_XML_SOURCES(CORVANE_RDF_WALK)

} // namespace corvane::reader

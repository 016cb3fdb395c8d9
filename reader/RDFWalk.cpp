#include <corvane/reader/RDFWalk.h>

#include <corvane/model/ExtensionNamespaces.h>
#include <corvane/reader/FormatNames.h>

namespace corvane::reader {

namespace {

using namespace FormatName;

constexpr std::array<std::string_view, 5> OwnNames = {"title", "link", "description", RDFUrl, RDFName};
constexpr std::array<std::string_view, 3> DublinCoreNames = {DCDate, DCLanguage, DCRights};

} // namespace

void TRDFChildren::Clear()
{
    ClearParts();
    Creators.clear();
}

TRDFWalk::TRDFWalk(TXMLDocument& document, const IXMLNode& root, std::string_view namespaceURI)
    : Names_(document, root, {}),
      Namespace_(namespaceURI)
{
}

TRDFElement TRDFWalk::KindOf(std::string_view uri, std::string_view local) const noexcept
{
    if (uri != Namespace_) return TRDFElement::Other;
    if (local == RDFChannel) return TRDFElement::Channel;
    if (local == RDFItem) return TRDFElement::Item;
    if (local == RDFImage) return TRDFElement::Image;
    if (local == RDFTextInput) return TRDFElement::TextInput;
    return TRDFElement::Other;
}

void TRDFWalk::Gather(const IXMLNode& element, TRDFChildren& children)
{
    children.Clear();
    Names_.Enter(element);
    Names_.ForEachChild(element, [&](const IXMLNode& child, std::string_view uri, std::string_view local, std::string_view name) {
        // A repeat of a part is kept.
        std::size_t part = TRDFChildren::None;
        if (uri == Namespace_) {
            for (std::size_t i = 0; i < OwnNames.size(); ++i)
                if (OwnNames[i] == local) part = i;
        } else if (uri == Namespaces::DublinCore) {
            if (local == DCCreator) {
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

} // namespace corvane::reader

#include <corvane/reader/NamespacedWalk.h>

#include <corvane/reader/FormatNames.h>
#include <corvane/reader/URLResolve.h>

namespace corvane::reader {

namespace {

// The base that an element's xml:base makes of the base around it.
std::string BaseWithin(const IXMLNode& element, const std::string& outer)
{
    const IXMLNode base = element.AttributeNodes().FindNode(FormatName::XmlBase);
    if (!base) return outer;
    std::optional<std::string> resolved = ResolveURL(outer, base.RawValue());
    return resolved ? std::move(*resolved) : std::string(base.RawValue());
}

} // namespace

TNamespacedWalk::TNamespacedWalk(TXMLDocument& document, const IXMLNode& root, std::string_view base)
    : Namespaces_(document.HasNamespaces()), DeepestDeclaration_(document.DeepestDeclaration())
{
    if (Namespaces_) Scope_.EnterWithAncestors(root);
    Bases_.push_back(BaseWithin(root, std::string(base)));
}

void TNamespacedWalk::Enter(const IXMLNode& element)
{
    if (Namespaces_) Scope_.Enter(element);
    Bases_.push_back(BaseWithin(element, Bases_.back()));
}

void TNamespacedWalk::Leave()
{
    if (Namespaces_) Scope_.Leave();
    Bases_.pop_back();
}

std::string_view TNamespacedWalk::NamespaceOf(const IXMLNode& child, std::string_view name)
{
    if (!Namespaces_) return {};
    // No element deeper than the deepest declaration declares anything.
    if (static_cast<long long>(Scope_.Depth()) < DeepestDeclaration_ && TXMLNamespaceScope::Declares(child)) {
        Scope_.Enter(child);
        const std::string_view uri = Scope_.ElementNamespace(name);
        Scope_.Leave();
        return uri;
    }
    return Scope_.ElementNamespace(name);
}

std::string TNamespacedWalk::BaseOf(const IXMLNode& element) const { return BaseWithin(element, Bases_.back()); }

std::string TNamespacedWalk::Resolve(const IXMLNode& element, std::string_view reference) const
{
    if (HasScheme(reference)) return std::string(reference);
    const std::string base = BaseOf(element);
    std::optional<std::string> resolved = ResolveURL(base, reference);
    return resolved ? std::move(*resolved) : std::string(reference);
}

} // namespace corvane::reader

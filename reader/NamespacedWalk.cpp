/*
 * Keeps the namespace declarations and the base URL in force while a reader descends through an
 * XML document and comes back up. The constructor sets up the root's state, Enter adds what an
 * element brings, and Leave takes back just that, so the two must be called in nested pairs.
 * Lookups for a child start from the state of the element entered last.
 */
#include <corvane/reader/NamespacedWalk.h>

#include <corvane/reader/FormatNames.h>
#include <corvane/reader/URLResolve.h>

namespace corvane::reader {

namespace {

// The base that an element's xml:base makes of the base around it.
template <class TNode> std::string BaseWithin(const TNode& element, const std::string& outer)
{
    const TNode base = element.AttributeNodes().FindNode(FormatName::XmlBase);
    // Without an xml:base the outer base carries on. One that does not resolve against it replaces
    // it as written.
    if (!base) return outer;
    std::optional<std::string> resolved = ResolveURL(outer, base.RawValue());
    return resolved ? std::move(*resolved) : std::string(base.RawValue());
}

} // namespace

template <class TDocument>
TNamespacedWalk<TDocument>::TNamespacedWalk(TDocument& document, const TNode& root, std::string_view base)
    : Namespaces_(document.HasNamespaces()),
      DeepestDeclaration_(document.DeepestDeclaration())
{
    if (Namespaces_) Scope_.EnterWithAncestors(root);
    Depth_ = 1; // a walk begins at the document's root
    // The root's base has no record in Entered_, so Leave never pops it and Bases_.back() is valid
    // throughout.
    Bases_.push_back({BaseWithin(root, std::string(base))});
}

template <class TDocument> void TNamespacedWalk<TDocument>::Enter(const TNode& element)
{
    ++Depth_;
    // Most elements declare nothing and set no base: told in one look at
    // the attributes, without a lookup of either.
    bool declares = false, based = false;
    for (TNode a = element.FirstAttribute(); a; a = a.NextSibling()) {
        const std::string_view name = a.RawName();
        declares = declares || name.starts_with("xmlns");
        based = based || name == FormatName::XmlBase;
    }
    // With the deepest declaration at depth 3, an element entered at depth 3 can still extend the
    // scope, and one at depth 4 cannot.
    const bool declared = Namespaces_ && declares && Depth_ <= DeepestDeclaration_;
    if (declared) Scope_.Enter(element);
    if (based) Bases_.push_back({BaseWithin(element, Bases_.back().Base)});
    Entered_.push_back({declared, based});
}

template <class TDocument> void TNamespacedWalk<TDocument>::Leave()
{
    if (Entered_.empty()) return;
    const TEntered entered = Entered_.back();
    Entered_.pop_back();
    --Depth_;
    if (entered.Declared) Scope_.Leave();
    if (entered.Based) Bases_.pop_back();
}

template <class TDocument>
std::string_view TNamespacedWalk<TDocument>::NamespaceOfDeclaring(const TNode& child, std::string_view prefix)
{
    // No element deeper than the deepest declaration declares anything.
    if (TXMLNamespaceScope::Declares(child)) {
        // The child has not been entered, so its declarations join the scope for this one lookup
        // and its siblings do not see them.
        Scope_.Enter(child);
        const std::string_view uri = Scope_.Resolve(prefix);
        Scope_.Leave();
        return uri;
    }
    return Scope_.Resolve(prefix);
}

template <class TDocument> std::string TNamespacedWalk<TDocument>::BaseOf(const TNode& element) const
{
    // Meant for a child of the element entered last. Given that element itself, a relative
    // xml:base would be applied twice.
    return BaseWithin(element, Bases_.back().Base);
}

template <class TDocument>
std::string TNamespacedWalk<TDocument>::Resolve(const TNode& element, std::string_view reference) const
{
    // A reference with a scheme is already absolute, so no base is worked out for it.
    if (HasScheme(reference)) return std::string(reference);
    const std::string base = BaseOf(element);
    std::optional<std::string> resolved = ResolveURL(base, reference);
    return resolved ? std::move(*resolved) : std::string(reference);
}

#define CORVANE_NAMESPACED_WALK(TDocument) template class TNamespacedWalk<TDocument>;
CORVANE_XML_SOURCES(CORVANE_NAMESPACED_WALK)

} // namespace corvane::reader

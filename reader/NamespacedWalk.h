// The element children of the elements a reader of a namespaced format
// descends into, each with its namespace URI and local name resolved with
// the declarations in scope, and the base URL that xml:base sets there.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <corvane/xml/XMLNamespaceScope.h>
#include <corvane/xml/XMLSources.h>

namespace corvane::reader {

// Over either kind of document (XMLSources.h).
template <class TDocument> class TNamespacedWalk {
public:
    using TNode = TNodeOf<TDocument>;

    // Starts at the document's root with its declarations;
    // `base` is the URL the document was fetched from, or empty.
    TNamespacedWalk(TDocument& document, const TNode& root, std::string_view base);

    // Descends into an element whose children are walked next, and back.
    void Enter(const TNode& element);
    void Leave();

    // Each element child of `parent` (the element entered last) as
    // visit(child, namespaceURI, localName, qualifiedName).
    template <class Visit> void ForEachChild(const TNode& parent, Visit&& visit)
    {
        ForEachChildElement(parent, [&](const TNode& child, std::string_view name) {
            const std::size_t colon = xml::ColonIn(name);
            const bool prefixed = colon != std::string_view::npos;
            visit(child, NamespaceOf(child, prefixed ? name.substr(0, colon) : std::string_view()),
                  prefixed ? name.substr(colon + 1) : name, name);
        });
    }
    // The same for a reader that knows most names it meets: known(name),
    // given the name as the document holds it (the tree: NUL-terminated;
    // records: a view), returns the unprefixed name it is or an empty view;
    // a name known is not measured.
    template <class Known, class Visit> void ForEachChild(const TNode& parent, Known&& known, Visit&& visit)
    {
        ForEachChildElementRaw(parent, [&](const TNode& child, const auto written) {
            if (const std::string_view name = known(written); !name.empty()) {
                visit(child, NamespaceOf(child, std::string_view()), name, name);
                return;
            }
            const std::string_view name(written);
            const std::size_t colon = xml::ColonIn(name);
            const bool prefixed = colon != std::string_view::npos;
            visit(child, NamespaceOf(child, prefixed ? name.substr(0, colon) : std::string_view()),
                  prefixed ? name.substr(colon + 1) : name, name);
        });
    }

    // The base URL in scope at the element entered last, and at its child
    // `element`, which may carry an xml:base of its own; empty for none.
    const std::string& Base() const noexcept { return Bases_.back().Base; }
    std::string BaseOf(const TNode& element) const;
    // `reference` made absolute against the base at `element`; as it is
    // when there is no base or it does not resolve.
    std::string Resolve(const TNode& element, std::string_view reference) const;

private:
    // The namespace of a child of the element entered last, by its prefix:
    // inline for the elements deeper than every declaration, most of them.
    std::string_view NamespaceOf(const TNode& child, std::string_view prefix)
    {
        if (!Namespaces_) return {};
        if (Depth_ < DeepestDeclaration_) return NamespaceOfDeclaring(child, prefix);
        return Scope_.Resolve(prefix);
    }
    // The same for a child that may declare namespaces of its own.
    std::string_view NamespaceOfDeclaring(const TNode& child, std::string_view prefix);

    // What an element entered brought: declarations taken into the scope,
    // a base of its own (the bases stack only grows with xml:base).
    struct TEntered {
        bool Declared;
        bool Based;
    };
    struct TBase {
        std::string Base;
    };
    TXMLNamespaceScope Scope_;
    bool Namespaces_;
    long long DeepestDeclaration_;
    long long Depth_ = 0; // of the element entered last, 1: the root
    std::vector<TEntered> Entered_;
    std::vector<TBase> Bases_;
};

} // namespace corvane::reader

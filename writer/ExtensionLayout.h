// The kept extension trees of the channel and the items, over any emitter
// (FeedEmitter.h), with the namespaces and prefixes TExtensionPrefixes chose.
#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <corvane/writer/ExtensionContent.h>
#include <corvane/writer/ExtensionPrefixes.h>
#include <corvane/writer/FeedEmitter.h>

namespace corvane {

// xmlns:prefix="uri" for each namespace, on the element just opened.
template <FeedEmitter Emitter> void DeclareNamespaces(Emitter& out, const TExtensionPrefixes& prefixes)
{
    for (const TExtensionPrefixes::TNamespace& ns : prefixes.Namespaces()) out.Namespace(ns.Prefix, ns.URI);
}

// Where the elements are written.
struct TExtensionPlacement {
    // Each top element declares every namespace of the prefixes: elements
    // that stand alone, outside a document that declares them (the `_xml`
    // member of a JSON Feed).
    bool DeclareOnTop = false;
    // The document has a default namespace (Atom's): an element in no
    // namespace whose parent is in one says xmlns="", so that it stays in none.
    bool UndeclareDefault = false;
};

template <FeedEmitter Emitter> class TExtensionLayout {
public:
    TExtensionLayout(Emitter& out, const TExtensionPrefixes& prefixes, TExtensionPlacement placement = {})
        : Out_(out),
          Prefixes_(prefixes),
          Placement_(placement)
    {
    }

    void Write(const TExtensionElements& extensions) { Walk_.Walk(extensions, *this); }
    // The elements of the list but those in `skip`, which the format's own
    // elements carry already.
    void Write(const TExtensionElements& extensions, const std::vector<const TExtensionElement*>& skip)
    {
        for (const TExtensionElement& element : extensions)
            if (std::find(skip.begin(), skip.end(), &element) == skip.end()) Walk_.WalkTree(element, *this);
    }
    // One element with its subtree.
    void WriteTree(const TExtensionElement& element) { Walk_.WalkTree(element, *this); }

    // The start tag, with the element's attributes.
    void Open(const TExtensionElement& element, bool top)
    {
        std::string name = Prefixes_.QualifiedName(element.NamespaceURI(), element.LocalName());
        CheckName(name);
        CheckUniqueAttributes(element, name);
        Out_.Open(name);
        if (top && Placement_.DeclareOnTop) DeclareNamespaces(Out_, Prefixes_);
        const bool inNamespace = !element.NamespaceURI().empty();
        if (Placement_.UndeclareDefault && !inNamespace && (top || Open_.back().InNamespace)) Out_.Attribute("xmlns", {});
        for (int i = 0; i < element.AttributeCount(); ++i) {
            const TExtensionAttribute a = element.Attributes(i);
            const std::string attributeName = Prefixes_.QualifiedName(a.NamespaceURI, a.LocalName);
            CheckName(attributeName);
            Out_.Attribute(attributeName, a.Value);
        }
        const TElementContent content = ContentOf(element);
        // Whitespace inside an extension is its content, which a load keeps:
        // an indented save adds none there. An element of elements alone is
        // given an empty text, which writes nothing, so that it holds text.
        if (content == TElementContent::Elements && top) {
            Out_.Content(TElementContent::Text);
            Out_.Text(name, {});
        } else {
            Out_.Content(content);
        }
        // A name that is its parent's is not kept twice: nested elements of
        // one name, however deep, keep it once.
        const bool own = Open_.empty() || OpenName() != name;
        if (own) Names_ += name;
        Open_.push_back({name.size(), content != TElementContent::Empty, inNamespace, own});
    }
    void Text(const TExtensionText& run)
    {
        if (run.CData) Out_.CData(OpenName(), run.Text);
        else Out_.Text(OpenName(), run.Text);
    }
    // The end tag of an element with content; an empty one has closed itself.
    void Close()
    {
        const TOpen open = Open_.back();
        if (open.HasContent) Out_.Close(OpenName());
        if (open.OwnName) Names_.resize(Names_.size() - open.NameSize);
        Open_.pop_back();
    }

private:
    // Every run of an element is written (a run is always placed among the
    // children there are), so any run makes it an element that holds text.
    static TElementContent ContentOf(const TExtensionElement& element)
    {
        if (element.TextCount() > 0) return TElementContent::Text;
        return element.Children().Count() > 0 ? TElementContent::Elements : TElementContent::Empty;
    }

    // An element not yet closed, in a word: a save of a million nested
    // elements holds a million of these.
    struct TOpen {
        std::uint64_t NameSize : 61; // its name is the last NameSize bytes of Names_
        std::uint64_t HasContent : 1;
        std::uint64_t InNamespace : 1;
        std::uint64_t OwnName : 1; // added to Names_, not its parent's
    };
    // The qualified name of the element opened last.
    std::string_view OpenName() const noexcept
    {
        return std::string_view(Names_).substr(Names_.size() - Open_.back().NameSize);
    }

    Emitter& Out_;
    const TExtensionPrefixes& Prefixes_;
    TExtensionPlacement Placement_;
    TExtensionContentWalk Walk_;
    std::deque<TOpen> Open_; // the elements not yet closed, in blocks that never move
    std::string Names_;       // their names, one after the other
};

} // namespace corvane

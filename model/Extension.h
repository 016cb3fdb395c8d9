// Namespaced extensions of the channel and of an item (dc:, content:, atom:,
// itunes:, media:, podcast: and any other namespace), kept as a generic tree:
// elements with their namespace, attributes and mixed content in document
// order. Elements are keyed by namespace URI and local name; the prefix is
// only the one to write with, if it is free.
//
// A tree can be a million elements deep: nothing here recurses. Children are
// owned through flat vectors and freed from an explicit work list.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

class TExtensionElement;

// One attribute of an extension element. NamespaceURI is empty for a plain
// attribute (the default namespace never reaches attributes).
struct TExtensionAttribute {
    std::string NamespaceURI;
    std::string Prefix;
    std::string LocalName;
    std::string Value;
};

// A run of character data inside an element. Before is the number of child
// elements that precede it, which places it among them in document order.
struct TExtensionText {
    std::size_t Before = 0;
    std::string Text;
    bool CData = false;
};

// An ordered, owned list of extension elements: the Extensions() of the
// channel and of an item, and the child elements of an extension element.
// Items(i) raises EListError outside 0 .. Count-1; references stay valid
// until the element is removed or its list freed.
class TExtensionElements {
public:
    TExtensionElements() = default;
    ~TExtensionElements();
    TExtensionElements(const TExtensionElements&) = delete;
    TExtensionElements& operator=(const TExtensionElements&) = delete;

    // Appends an element; the prefix is a hint for writing ("" for none).
    TExtensionElement& Add(std::string namespaceURI, std::string localName, std::string prefix = {});
    int Count() const noexcept { return static_cast<int>(Items_.size()); }
    TExtensionElement& Items(int index);
    const TExtensionElement& Items(int index) const;

    // The first element of that namespace and local name, or null.
    TExtensionElement* Find(std::string_view namespaceURI, std::string_view localName) noexcept;
    const TExtensionElement* Find(std::string_view namespaceURI, std::string_view localName) const noexcept;
    // Every such element, in order.
    std::vector<TExtensionElement*> FindAll(std::string_view namespaceURI, std::string_view localName);
    std::vector<const TExtensionElement*> FindAll(std::string_view namespaceURI, std::string_view localName) const;

    // Frees the element with everything below it; false when it is not in this list.
    bool Remove(const TExtensionElement& element);
    // Frees every element of that name; returns how many.
    int RemoveAll(std::string_view namespaceURI, std::string_view localName);
    void Clear() noexcept;
    // The position of the element in the list, or -1.
    int IndexOf(const TExtensionElement& element) const noexcept;

    // Storage for a million appends without reallocating each time.
    void Reserve(std::size_t count) { Items_.reserve(count); }

private:
    friend class TExtensionElement;
    // The element whose children these are (its text runs count them), or null.
    TExtensionElement* Owner_ = nullptr;
    std::vector<std::unique_ptr<TExtensionElement>> Items_;
};

// One extension element.
class TExtensionElement {
public:
    TExtensionElement(std::string namespaceURI, std::string localName, std::string prefix = {});
    TExtensionElement(const TExtensionElement&) = delete;
    TExtensionElement& operator=(const TExtensionElement&) = delete;

    const std::string& NamespaceURI() const noexcept { return NamespaceURI_; }
    const std::string& LocalName() const noexcept { return LocalName_; }
    // The prefix it was read or made with; the writer takes another when two
    // namespaces want the same one.
    const std::string& Prefix() const noexcept { return Prefix_; }
    void SetPrefix(std::string prefix) { Prefix_ = std::move(prefix); }
    // The line of a loaded element's start tag (1-based); 0 for one made in code.
    int Line() const noexcept { return Line_; }
    void SetLine(int line) noexcept { Line_ = line; }

    // Attributes in order, each keyed by namespace URI and local name.
    int AttributeCount() const noexcept { return static_cast<int>(Attributes_.size()); }
    const TExtensionAttribute& Attributes(int index) const;
    // The value, or null when the attribute is missing.
    const std::string* FindAttribute(std::string_view localName, std::string_view namespaceURI = {}) const noexcept;
    // The value, "" when missing.
    std::string Attribute(std::string_view localName, std::string_view namespaceURI = {}) const;
    bool HasAttribute(std::string_view localName, std::string_view namespaceURI = {}) const noexcept
    {
        return FindAttribute(localName, namespaceURI) != nullptr;
    }
    // Replaces the value of the attribute, or appends it.
    void SetAttribute(std::string_view localName, std::string value, std::string_view namespaceURI = {},
                      std::string_view prefix = {});
    bool RemoveAttribute(std::string_view localName, std::string_view namespaceURI = {});
    // Appends without looking for an attribute of the same name, as a load does.
    void AppendAttribute(TExtensionAttribute attribute) { Attributes_.push_back(std::move(attribute)); }

    // The child elements, in order.
    TExtensionElements& Children() noexcept { return Children_; }
    const TExtensionElements& Children() const noexcept { return Children_; }

    // The text runs, in order; each knows its place among the children.
    int TextCount() const noexcept { return static_cast<int>(Texts_.size()); }
    const TExtensionText& Texts(int index) const;
    // Appends a run behind the children there are now.
    void AppendText(std::string text, bool cdata = false);
    // All text runs of the element itself, joined (not those of its children).
    std::string Text() const;
    // Replaces the whole content, children included, by one run.
    void SetText(std::string text, bool cdata = false);

private:
    friend class TExtensionElements;
    std::string NamespaceURI_;
    std::string LocalName_;
    std::string Prefix_;
    int Line_ = 0;
    std::vector<TExtensionAttribute> Attributes_;
    std::vector<TExtensionText> Texts_;
    TExtensionElements Children_;
};

} // namespace corvane

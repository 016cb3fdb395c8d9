// Namespaced extensions of the channel and of an item (dc:, content:, atom:,
// itunes:, media:, podcast: and any other namespace), kept as a generic tree:
// elements with their namespace, attributes and mixed content in document
// order. Elements are keyed by namespace URI and local name; the prefix is
// only the one to write with, if it is free.
//
// A tree can be a million elements deep and a feed a million items wide:
// nothing here recurses, and nothing is freed one element at a time. The
// elements and their texts live in an arena that the list of the channel or
// item owns (a load shares one arena among all the lists it fills); the arena
// is given back whole when the last list using it goes. Until then the room
// of a removed element, or of a text replaced by a longer one, is not reused.
#pragma once

#include <corvane/model/ExtensionArena.h>
#include <corvane/platform/CorvaneExport.h>
#include <corvane/platform/IndirectIterator.h>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

class TExtensionElement;

/// An attribute to append: NamespaceURI is empty for a plain attribute (the
/// default namespace never reaches attributes).
struct CORVANE_EXPORT TExtensionAttribute {
    std::string_view NamespaceURI; ///< "" for a plain attribute
    std::string_view Prefix;       ///< as read or made; a hint for writing
    std::string_view LocalName;    ///< the name without its prefix
    std::string_view Value;        ///< the text, references resolved
};

/// A run of character data inside an element. Before is the number of child
/// elements that precede it, which places it among them in document order.
struct CORVANE_EXPORT TExtensionText {
    std::size_t Before = 0; ///< child elements before the run
    std::string_view Text;  ///< the characters, references resolved
    bool CData = false;     ///< read from (and written as) a CDATA section
};

/// An ordered list of extension elements: the Extensions() of the channel and
/// of an item, and the child elements of an extension element. Items(i)
/// raises EListError outside 0 .. Count-1; references stay valid until the
/// element is removed or its list freed.
class CORVANE_EXPORT TExtensionElements {
public:
    TExtensionElements() = default;
    ~TExtensionElements();
    TExtensionElements(const TExtensionElements&) = delete;
    TExtensionElements& operator=(const TExtensionElements&) = delete;

    /// Appends an element; the prefix is a hint for writing ("" for none).
    TExtensionElement& Add(std::string_view namespaceURI, std::string_view localName, std::string_view prefix = {});
    /// The number of elements.
    int Count() const noexcept { return static_cast<int>(Size()); }
    ///@{
    /// The element at the zero-based index; EListError outside 0 .. Count-1.
    TExtensionElement& Items(int index);
    const TExtensionElement& Items(int index) const;
    ///@}

    /// Iterates over the elements as TExtensionElement&.
    using iterator = TIndirectIterator<TExtensionElement, TExtensionElement*>;
    /// Iterates over the elements as const TExtensionElement&.
    using const_iterator = TIndirectIterator<const TExtensionElement, TExtensionElement*>;
    ///@{
    /// The elements in order, as the list's constness gives them.
    iterator begin() noexcept { return iterator(Slots()); }
    iterator end() noexcept { return iterator(Slots() + Size()); }
    const_iterator begin() const noexcept { return const_iterator(Slots()); }
    const_iterator end() const noexcept { return const_iterator(Slots() + Size()); }
    ///@}
    /// Count(), as the standard library names it.
    std::size_t size() const noexcept { return Size(); }
    /// True when the list holds no element.
    bool empty() const noexcept { return Size() == 0; }

    ///@{
    /// The first element of that namespace and local name, or null.
    TExtensionElement* Find(std::string_view namespaceURI, std::string_view localName) noexcept;
    const TExtensionElement* Find(std::string_view namespaceURI, std::string_view localName) const noexcept;
    ///@}
    ///@{
    /// Every such element, in order.
    std::vector<TExtensionElement*> FindAll(std::string_view namespaceURI, std::string_view localName);
    std::vector<const TExtensionElement*> FindAll(std::string_view namespaceURI, std::string_view localName) const;
    ///@}

    /// Takes the element, with everything below it, out of the list; false
    /// when it is not in this list.
    bool Remove(const TExtensionElement& element);
    /// Removes every element of that name; returns how many.
    int RemoveAll(std::string_view namespaceURI, std::string_view localName);
    /// Takes every element out of the list; the children of an element go
    /// with its text runs, so that it is left empty.
    void Clear() noexcept;
    /// The position of the element in the list, or -1.
    int IndexOf(const TExtensionElement& element) const noexcept;

    /// Room for that many elements without growing step by step.
    void Reserve(std::size_t count)
    {
        // An only child is held in the list itself.
        if (count > 1) ReserveSlots(count);
    }
    /// Makes this (empty, top-level) list take its elements from `arena`.
    void ShareArena(const TExtensionArena& arena)
    {
        // A load asks again for each element it keeps in the list.
        if (OwnArena() != arena.get()) TakeArena(arena);
    }

private:
    friend class TExtensionElement;
    // Word_ holds in its low bits whether the list is the children of the
    // element it lies in, and whether One_ is its only element rather than
    // Many_ its slots. A top-level list keeps the address of its arena
    // beside them; the children's list, whose element finds the arena by
    // its name, keeps that element's line and whether its name is its own.
    static constexpr std::uint64_t ChildrenBit = 1;
    static constexpr std::uint64_t OneBit = 2;
    static constexpr std::uint64_t OwnNameBit = 4;
    static constexpr std::uint64_t Bits = ChildrenBit | OneBit | OwnNameBit;
    static constexpr int LineShift = 32;

    /// The children of an element.
    struct TOfElement {};
    explicit TExtensionElements(TOfElement) noexcept : Word_(ChildrenBit) {}
    // The arena of a top-level list, null for none yet and for children.
    TExtensionArenaResource* OwnArena() const noexcept
    {
        return Word_ & ChildrenBit ? nullptr : reinterpret_cast<TExtensionArenaResource*>(static_cast<std::uintptr_t>(Word_ & ~Bits));
    }
    TExtensionArenaResource& Arena();
    TExtensionArenaResource& MakeArena();
    void TakeArena(const TExtensionArena& arena);
    void ReserveSlots(std::size_t count);
    void Push(TExtensionElement* element, TExtensionArenaResource& arena)
    {
        if (Word_ & OneBit || Many_.Size() == 0) PushSlow(element, arena);
        else Many_.Push(element, arena);
    }
    void PushSlow(TExtensionElement* element, TExtensionArenaResource& arena);
    // The element these are the children of, or null for a top-level list.
    TExtensionElement* Owner() noexcept;
    // Leaves the list empty, the room of its slots kept.
    void Empty() noexcept;

    std::uint32_t Size() const noexcept { return Word_ & OneBit ? 1 : Many_.Size(); }
    TExtensionElement* const* Slots() const noexcept { return Word_ & OneBit ? &One_ : Many_.Data(); }

    std::uint64_t Word_ = 0; // the bits, and the arena or the element's line
    union {
        TArenaArray<TExtensionElement*> Many_{};
        TExtensionElement* One_;
    };
};

/// One extension element, made by TExtensionElements::Add. Everything it
/// holds is in the arena of its list: it is never destroyed on its own.
class CORVANE_EXPORT TExtensionElement {
public:
    TExtensionElement(const TExtensionElement&) = delete;
    TExtensionElement& operator=(const TExtensionElement&) = delete;

    /// The namespace URI: with the local name, what the element is.
    std::string_view NamespaceURI() const noexcept { return Name_->NamespaceURI.View(); }
    /// The name without its prefix.
    std::string_view LocalName() const noexcept { return Name_->LocalName.View(); }
    ///@{
    /// The prefix it was read or made with; the writer takes another when two
    /// namespaces want the same one.
    std::string_view Prefix() const noexcept { return Name_->Prefix.View(); }
    void SetPrefix(std::string_view prefix);
    ///@}
    ///@{
    /// The line of a loaded element's start tag (1-based); 0 for one made in code.
    int Line() const noexcept { return static_cast<int>(static_cast<std::uint32_t>(Children_.Word_ >> TExtensionElements::LineShift)); }
    void SetLine(int line) noexcept
    {
        Children_.Word_ = (Children_.Word_ & 0xFFFFFFFFu) | std::uint64_t(static_cast<std::uint32_t>(line)) << TExtensionElements::LineShift;
    }
    ///@}

    ///@{
    /// Attributes in order, each keyed by namespace URI and local name.
    int AttributeCount() const noexcept { return static_cast<int>(Attributes_.Size()); }
    TExtensionAttribute Attributes(int index) const;
    ///@}
    /// The value, or nothing when the attribute is missing.
    std::optional<std::string_view> FindAttribute(std::string_view localName, std::string_view namespaceURI = {}) const noexcept;
    /// The value, "" when missing.
    std::string Attribute(std::string_view localName, std::string_view namespaceURI = {}) const;
    /// True when the attribute is there.
    bool HasAttribute(std::string_view localName, std::string_view namespaceURI = {}) const noexcept
    {
        return FindAttribute(localName, namespaceURI).has_value();
    }
    /// Replaces the value of the attribute, or appends it.
    void SetAttribute(std::string_view localName, std::string_view value, std::string_view namespaceURI = {},
                      std::string_view prefix = {});
    /// Removes the attribute; false when it was not there.
    bool RemoveAttribute(std::string_view localName, std::string_view namespaceURI = {});
    /// Appends without looking for an attribute of the same name, as a load does.
    void AppendAttribute(const TExtensionAttribute& attribute)
    {
        // Inline: a load appends every attribute it keeps through here.
        TExtensionArenaResource& arena = Arena();
        Attributes_.Push({&arena.Name(attribute.NamespaceURI, attribute.LocalName, attribute.Prefix), TArenaText::Of(attribute.Value, arena)},
                         arena);
    }
    /// Room for that many attributes without growing step by step.
    void ReserveAttributes(std::size_t count) { Attributes_.Reserve(count, Arena()); }

    ///@{
    /// The child elements, in order.
    TExtensionElements& Children() noexcept { return Children_; }
    const TExtensionElements& Children() const noexcept { return Children_; }
    ///@}

    ///@{
    /// The text runs, in order; each knows its place among the children.
    int TextCount() const noexcept { return static_cast<int>(Texts_.Size()); }
    TExtensionText Texts(int index) const;
    ///@}
    /// Appends a run behind the children there are now.
    void AppendText(std::string_view text, bool cdata = false)
    {
        // Inline: a load appends every text it keeps through here. Most
        // elements hold one run.
        TExtensionArenaResource& arena = Arena();
        if (Texts_.Capacity() == 0) Texts_.Reserve(1, arena);
        Texts_.Push({TArenaText::Of(text, arena), Children_.Size(), cdata}, arena);
    }
    /// All text runs of the element itself, joined (not those of its children).
    std::string Text() const;
    /// Replaces the whole content, children included, by one run.
    void SetText(std::string_view text, bool cdata = false);

private:
    friend class TExtensionElements;
    explicit TExtensionElement(TExtensionName& name) noexcept : Children_(TExtensionElements::TOfElement{}), Name_(&name) {}
    struct TAttribute {
        const TExtensionName* Name;
        TArenaText Value;
    };
    struct TRun {
        TArenaText Text;
        std::uint32_t Before;
        bool CData;
    };
    TAttribute* FindOwn(std::string_view localName, std::string_view namespaceURI) const noexcept;
    TExtensionArenaResource& Arena() const noexcept { return *Name_->Arena; }

    // First: the list of the children finds the element it lies in by its
    // own address, and keeps the line.
    TExtensionElements Children_;
    TExtensionName* Name_; // shared with the others of the name, unless the children's list says otherwise
    TArenaArray<TAttribute> Attributes_;
    TArenaArray<TRun> Texts_;
};

inline TExtensionArenaResource& TExtensionElements::Arena()
{
    if (Word_ & ChildrenBit) return reinterpret_cast<TExtensionElement*>(this)->Arena();
    TExtensionArenaResource* own = OwnArena();
    return own ? *own : MakeArena();
}

// Inline: a load adds every element it keeps through here.
inline TExtensionElement& TExtensionElements::Add(std::string_view namespaceURI, std::string_view localName,
                                                  std::string_view prefix)
{
    TExtensionArenaResource& arena = Arena();
    TExtensionName& name = arena.Name(namespaceURI, localName, prefix);
    void* room = arena.Allocate(sizeof(TExtensionElement), alignof(TExtensionElement));
    TExtensionElement* element = new (room) TExtensionElement(name);
    Push(element, arena);
    return *element;
}

} // namespace corvane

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

#include <corvane/platform/CorvaneExport.h>
#include <corvane/platform/IndirectIterator.h>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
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

/// Memory handed out in blocks and given back all at once: the arena of a
/// tree, shared by the lists that a load fills. Blocks stay small enough for
/// the allocator to keep reusing them from load to load.
class CORVANE_EXPORT TExtensionArenaResource {
public:
    /// An empty arena whose first block will hold firstBlock bytes.
    explicit TExtensionArenaResource(std::size_t firstBlock) noexcept : NextBlock_(firstBlock) {}
    ~TExtensionArenaResource();
    TExtensionArenaResource(const TExtensionArenaResource&) = delete;
    TExtensionArenaResource& operator=(const TExtensionArenaResource&) = delete;

    /// Room for bytes at the alignment, valid until the arena is freed.
    void* Allocate(std::size_t bytes, std::size_t alignment)
    {
        // Inline while the block has room: a load asks for every element,
        // attribute list and text list of its extensions here.
        const std::size_t pad = PadFor(Next_, alignment);
        if (Next_ && pad + bytes <= Left_) {
            char* at = Next_ + pad;
            Next_ = at + bytes;
            Left_ -= pad + bytes;
            return at;
        }
        return AllocateInNewBlock(bytes, alignment);
    }
    /// One copy of a namespace URI for all the elements in it.
    std::string_view Intern(std::string_view uri) { return Holds(uri) ? uri : InternCopy(uri); }
    /// Texts that lie in `text` are taken as they are, not copied, while the
    /// arena keeps `owner` alive: the decoded file of a load, which nothing
    /// changes any more.
    void Retain(std::shared_ptr<const void> owner, std::string_view text);
    /// True when text lies in what Retain keeps, so it need not be copied.
    bool Holds(std::string_view text) const noexcept
    {
        // One unsigned comparison per bound, asked for every loaded text:
        // a text before the range wraps round to a large offset. Nothing
        // retained leaves the range empty: only an empty text lies in it.
        const auto offset = reinterpret_cast<std::uintptr_t>(text.data()) - reinterpret_cast<std::uintptr_t>(Held_.data());
        return offset <= Held_.size() && text.size() <= Held_.size() - offset;
    }

private:
    // Alignments are powers of two.
    static std::size_t PadFor(const void* at, std::size_t alignment) noexcept
    {
        return static_cast<std::size_t>(-reinterpret_cast<std::uintptr_t>(at)) & (alignment - 1);
    }
    std::string_view InternCopy(std::string_view uri);
    void* AllocateInNewBlock(std::size_t bytes, std::size_t alignment);

    std::vector<std::shared_ptr<const void>> Retained_;
    std::string_view Held_;
    std::vector<void*> Blocks_;
    char* Next_ = nullptr;
    std::size_t Left_ = 0;
    std::size_t NextBlock_;
    std::vector<std::string_view> Interned_;
};

/// The arena of one load, shared by every list that holds its elements.
using TExtensionArena = std::shared_ptr<TExtensionArenaResource>;

/// A text in an arena: a view of its bytes and the room it may grow into in place.
struct CORVANE_EXPORT TArenaText {
    const char* Data = nullptr; ///< the first byte
    std::uint32_t Size = 0;     ///< in bytes
    std::uint32_t Capacity = 0; ///< 0: not its own (shared or none), never written to

    /// The text.
    std::string_view View() const noexcept { return {Data, Size}; }
    /// The text of a slot that holds none yet. A loaded text stays where it
    /// is: the common case, taken without a call and without reading the
    /// slot first.
    static TArenaText Of(std::string_view text, TExtensionArenaResource& arena)
    {
        if (text.empty() || (text.size() <= UINT32_MAX && arena.Holds(text)))
            return {text.data(), static_cast<std::uint32_t>(text.size()), 0};
        TArenaText copy;
        copy.Copy(text, arena);
        return copy;
    }
    /// Replaces the text, in place where it has the room.
    void Assign(std::string_view text, TExtensionArenaResource& arena)
    {
        if (Capacity == 0) *this = Of(text, arena);
        else Copy(text, arena);
    }
    /// Copies `text` into the arena (into this text's own room when it fits).
    void Copy(std::string_view text, TExtensionArenaResource& arena);
};

/// EOutOfMemory for a list longer than a TArenaArray holds.
[[noreturn]] CORVANE_EXPORT void ThrowListTooLong(std::size_t count);

/// An array of plain values in an arena; growing leaves the old room behind.
template <class T> struct TArenaArray {
    T* Data = nullptr;          ///< the first value
    std::uint32_t Size = 0;     ///< values held
    std::uint32_t Capacity = 0; ///< values there is room for

    T* begin() const noexcept { return Data; }      ///< the first value
    T* end() const noexcept { return Data + Size; } ///< past the last value
    /// Room for `count` values, in a new place if it has less.
    void Reserve(std::size_t count, TExtensionArenaResource& arena);
    /// Appends a value, growing the room twofold when it is full.
    void Push(const T& value, TExtensionArenaResource& arena)
    {
        if (Size == Capacity) Reserve(Capacity ? std::size_t(Capacity) * 2 : 4, arena);
        Data[Size++] = value;
    }
    /// Removes the value at `index`, moving the later ones down.
    void Erase(std::size_t index) noexcept
    {
        for (std::size_t i = index + 1; i < Size; ++i) Data[i - 1] = Data[i];
        --Size;
    }
};

template <class T> void TArenaArray<T>::Reserve(std::size_t count, TExtensionArenaResource& arena)
{
    static_assert(std::is_trivially_copyable_v<T>);
    if (count <= Capacity) return;
    if (count > UINT32_MAX) ThrowListTooLong(count);
    T* grown = static_cast<T*>(arena.Allocate(sizeof(T) * count, alignof(T)));
    if (Size > 0) std::memcpy(static_cast<void*>(grown), Data, sizeof(T) * Size);
    Data = grown;
    Capacity = static_cast<std::uint32_t>(count);
}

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
    int Count() const noexcept { return static_cast<int>(Items_.Size); }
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
    iterator begin() noexcept { return iterator(Items_.begin()); }
    iterator end() noexcept { return iterator(Items_.end()); }
    const_iterator begin() const noexcept { return const_iterator(Items_.begin()); }
    const_iterator end() const noexcept { return const_iterator(Items_.end()); }
    ///@}
    /// Count(), as the standard library names it.
    std::size_t size() const noexcept { return Items_.Size; }
    /// True when the list holds no element.
    bool empty() const noexcept { return Items_.Size == 0; }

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
    void Reserve(std::size_t count) { Items_.Reserve(count, Arena()); }
    /// Makes this (empty, top-level) list take its elements from `arena`.
    void ShareArena(const TExtensionArena& arena)
    {
        // A load asks again for each element it keeps in the list.
        if (Resource_ != arena.get()) TakeArena(arena);
    }

private:
    friend class TExtensionElement;
    /// The children of an element, from its arena.
    explicit TExtensionElements(TExtensionArenaResource* arena, TExtensionElement* owner) noexcept
        : Resource_(arena),
          Owner_(owner)
    {
    }
    TExtensionArenaResource& Arena() { return Resource_ ? *Resource_ : MakeArena(); }
    TExtensionArenaResource& MakeArena();
    void TakeArena(const TExtensionArena& arena);

    TExtensionArena Arena_;                       ///< a top-level list's, made on first use
    TExtensionArenaResource* Resource_ = nullptr; ///< where elements come from
    TExtensionElement* Owner_ = nullptr;          ///< the element whose children these are, or null
    TArenaArray<TExtensionElement*> Items_;
};

/// One extension element, made by TExtensionElements::Add. Everything it
/// holds is in the arena of its list: it is never destroyed on its own.
class CORVANE_EXPORT TExtensionElement {
public:
    TExtensionElement(const TExtensionElement&) = delete;
    TExtensionElement& operator=(const TExtensionElement&) = delete;

    /// The namespace URI: with the local name, what the element is.
    std::string_view NamespaceURI() const noexcept { return NamespaceURI_.View(); }
    /// The name without its prefix.
    std::string_view LocalName() const noexcept { return LocalName_.View(); }
    ///@{
    /// The prefix it was read or made with; the writer takes another when two
    /// namespaces want the same one.
    std::string_view Prefix() const noexcept { return Prefix_.View(); }
    void SetPrefix(std::string_view prefix) { Prefix_.Assign(prefix, *Arena_); }
    ///@}
    ///@{
    /// The line of a loaded element's start tag (1-based); 0 for one made in code.
    int Line() const noexcept { return Line_; }
    void SetLine(int line) noexcept { Line_ = line; }
    ///@}

    ///@{
    /// Attributes in order, each keyed by namespace URI and local name.
    int AttributeCount() const noexcept { return static_cast<int>(Attributes_.Size); }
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
        TExtensionArenaResource& arena = *Arena_;
        const std::string_view uri = attribute.NamespaceURI.empty() ? std::string_view() : arena.Intern(attribute.NamespaceURI);
        Attributes_.Push({{uri.data(), static_cast<std::uint32_t>(uri.size()), 0}, TArenaText::Of(attribute.Prefix, arena), TArenaText::Of(attribute.LocalName, arena), TArenaText::Of(attribute.Value, arena)},
                         arena);
    }
    /// Room for that many attributes without growing step by step.
    void ReserveAttributes(std::size_t count) { Attributes_.Reserve(count, *Arena_); }

    ///@{
    /// The child elements, in order.
    TExtensionElements& Children() noexcept { return Children_; }
    const TExtensionElements& Children() const noexcept { return Children_; }
    ///@}

    ///@{
    /// The text runs, in order; each knows its place among the children.
    int TextCount() const noexcept { return static_cast<int>(Texts_.Size); }
    TExtensionText Texts(int index) const;
    ///@}
    /// Appends a run behind the children there are now.
    void AppendText(std::string_view text, bool cdata = false)
    {
        // Inline: a load appends every text it keeps through here. Most
        // elements hold one run.
        if (Texts_.Capacity == 0) Texts_.Reserve(1, *Arena_);
        Texts_.Push({TArenaText::Of(text, *Arena_), static_cast<std::uint32_t>(Children_.Count()), cdata}, *Arena_);
    }
    /// All text runs of the element itself, joined (not those of its children).
    std::string Text() const;
    /// Replaces the whole content, children included, by one run.
    void SetText(std::string_view text, bool cdata = false);

private:
    friend class TExtensionElements;
    TExtensionElement(TExtensionArenaResource& arena, std::string_view namespaceURI, std::string_view localName,
                      std::string_view prefix)
        : Arena_(&arena),
          LocalName_(TArenaText::Of(localName, arena)),
          Prefix_(TArenaText::Of(prefix, arena)),
          Children_(&arena, this)
    {
        const std::string_view uri = arena.Intern(namespaceURI);
        NamespaceURI_ = {uri.data(), static_cast<std::uint32_t>(uri.size()), 0};
    }
    struct TAttribute {
        TArenaText NamespaceURI, Prefix, LocalName, Value;
    };
    struct TRun {
        TArenaText Text;
        std::uint32_t Before;
        bool CData;
    };
    TAttribute* FindOwn(std::string_view localName, std::string_view namespaceURI) const noexcept;

    TExtensionArenaResource* Arena_;
    TArenaText NamespaceURI_;
    TArenaText LocalName_;
    TArenaText Prefix_;
    int Line_ = 0;
    TArenaArray<TAttribute> Attributes_;
    TArenaArray<TRun> Texts_;
    TExtensionElements Children_;
};

// Inline: a load adds every element it keeps through here.
inline TExtensionElement& TExtensionElements::Add(std::string_view namespaceURI, std::string_view localName,
                                                  std::string_view prefix)
{
    TExtensionArenaResource& arena = Arena();
    void* room = arena.Allocate(sizeof(TExtensionElement), alignof(TExtensionElement));
    TExtensionElement* element = new (room) TExtensionElement(arena, namespaceURI, localName, prefix);
    Items_.Push(element, arena);
    return *element;
}

} // namespace corvane

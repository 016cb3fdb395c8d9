// Where kept extension elements live: one arena per load (or per list a
// program fills), with texts as views into the loaded file's decoded text
// wherever they can be, and the compact pieces the elements are made of.
// A kept element costs memory in proportion to a few pointers, so that a
// tree of a million elements stays within a few times its file.
#pragma once

#include <corvane/platform/CorvaneExport.h>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <string_view>
#include <type_traits>
#include <vector>

namespace corvane {

class TExtensionArenaResource;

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
    static TArenaText Of(std::string_view text, TExtensionArenaResource& arena);
    /// Replaces the text, in place where it has the room.
    void Assign(std::string_view text, TExtensionArenaResource& arena)
    {
        if (Capacity == 0) *this = Of(text, arena);
        else Copy(text, arena);
    }
    /// Copies `text` into the arena (into this text's own room when it fits).
    void Copy(std::string_view text, TExtensionArenaResource& arena);
};

/// The expanded and qualified name of an element or attribute. The elements
/// and attributes of one arena that share a name share one of these, which
/// is never changed while shared.
struct CORVANE_EXPORT TExtensionName {
    TArenaText NamespaceURI;         ///< "" for none
    TArenaText Prefix;               ///< as read or made; a hint for writing
    TArenaText LocalName;            ///< the name without its prefix
    TExtensionArenaResource* Arena;  ///< where it lives, with the elements named by it
};

/// Memory handed out in blocks and given back all at once: the arena of a
/// tree, shared by the lists that a load fills. Blocks stay small enough for
/// the allocator to keep reusing them from load to load.
class CORVANE_EXPORT TExtensionArenaResource {
public:
    /// An empty arena whose first block will hold firstBlock bytes.
    explicit TExtensionArenaResource(std::size_t firstBlock) noexcept;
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
    /// The name record of that namespace, local name and prefix: the one
    /// made last for the same name where it is still known, else a new one.
    TExtensionName& Name(std::string_view namespaceURI, std::string_view localName, std::string_view prefix);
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

    /// A list begins to use the arena (`self` is this arena): the arena
    /// lives on while a list uses it, whoever else lets it go.
    void Hold(const std::shared_ptr<TExtensionArenaResource>& self);
    /// A list stops using it; the last to stop may free it.
    void Release() noexcept;

private:
    // Alignments are powers of two.
    static std::size_t PadFor(const void* at, std::size_t alignment) noexcept
    {
        return static_cast<std::size_t>(-reinterpret_cast<std::uintptr_t>(at)) & (alignment - 1);
    }
    std::string_view InternCopy(std::string_view uri);
    void* AllocateInNewBlock(std::size_t bytes, std::size_t alignment);
    TExtensionName& MakeName(std::string_view namespaceURI, std::string_view localName, std::string_view prefix,
                             TExtensionName*& slot);

    std::vector<std::shared_ptr<const void>> Retained_;
    std::string_view Held_;
    std::vector<void*> Blocks_;
    char* Next_ = nullptr;
    std::size_t Left_ = 0;
    std::size_t NextBlock_;
    std::vector<std::string_view> Interned_;
    // The names made last, by a hash of the name: a load meets the same few
    // names again and again.
    TExtensionName** Names_ = nullptr;
    std::size_t NameSlots_;
    // The lists that use the arena, and the reference that keeps it alive for them.
    std::size_t Lists_ = 0;
    std::shared_ptr<TExtensionArenaResource> Self_;
};

/// The arena of one load, shared by every list that holds its elements.
using TExtensionArena = std::shared_ptr<TExtensionArenaResource>;

inline TArenaText TArenaText::Of(std::string_view text, TExtensionArenaResource& arena)
{
    if (text.empty() || (text.size() <= UINT32_MAX && arena.Holds(text)))
        return {text.data(), static_cast<std::uint32_t>(text.size()), 0};
    TArenaText copy;
    copy.Copy(text, arena);
    return copy;
}

/// EOutOfMemory for a list longer than a TArenaArray holds.
[[noreturn]] CORVANE_EXPORT void ThrowListTooLong(std::size_t count);

/// An array of plain values in an arena, one pointer wide: its size and room
/// are kept in front of the values. Growing leaves the old room behind.
template <class T> class TArenaArray {
public:
    T* begin() const noexcept { return Data_; }          ///< the first value
    T* end() const noexcept { return Data_ + Size(); }   ///< past the last value
    T* Data() const noexcept { return Data_; }           ///< the first value, null for no room
    /// Values held.
    std::uint32_t Size() const noexcept { return Data_ ? Head()->Size : 0; }
    /// Values there is room for.
    std::uint32_t Capacity() const noexcept { return Data_ ? Head()->Capacity : 0; }
    /// Room for `count` values, in a new place if it has less.
    void Reserve(std::size_t count, TExtensionArenaResource& arena);
    /// Appends a value, growing the room twofold when it is full.
    void Push(const T& value, TExtensionArenaResource& arena)
    {
        if (!Data_ || Head()->Size == Head()->Capacity) Reserve(Data_ ? std::size_t(Head()->Capacity) * 2 : 4, arena);
        Data_[Head()->Size++] = value;
    }
    /// Removes the value at `index`, moving the later ones down.
    void Erase(std::size_t index) noexcept
    {
        const std::uint32_t size = Size();
        for (std::size_t i = index + 1; i < size; ++i) Data_[i - 1] = Data_[i];
        --Head()->Size;
    }
    /// Holds no value any more; the room stays.
    void Truncate(std::uint32_t size) noexcept
    {
        if (Data_ && size < Head()->Size) Head()->Size = size;
    }
    /// Forgets the values and the room.
    void Reset() noexcept { Data_ = nullptr; }

private:
    static_assert(std::is_trivially_copyable_v<T>);
    struct THead {
        std::uint32_t Size;
        std::uint32_t Capacity;
    };
    static constexpr std::size_t Align = alignof(T) > alignof(THead) ? alignof(T) : alignof(THead);
    static constexpr std::size_t HeadBytes = (sizeof(THead) + Align - 1) / Align * Align;
    // The head lies right in front of the values.
    THead* Head() const noexcept { return std::launder(reinterpret_cast<THead*>(reinterpret_cast<char*>(Data_) - sizeof(THead))); }

    T* Data_ = nullptr;
};

template <class T> void TArenaArray<T>::Reserve(std::size_t count, TExtensionArenaResource& arena)
{
    const std::uint32_t size = Size();
    if (count <= Capacity()) return;
    if (count > UINT32_MAX) ThrowListTooLong(count);
    char* room = static_cast<char*>(arena.Allocate(HeadBytes + sizeof(T) * count, Align));
    new (room + HeadBytes - sizeof(THead)) THead{size, static_cast<std::uint32_t>(count)};
    T* grown = reinterpret_cast<T*>(room + HeadBytes);
    if (size > 0) std::memcpy(static_cast<void*>(grown), Data_, sizeof(T) * size);
    Data_ = grown;
}

} // namespace corvane

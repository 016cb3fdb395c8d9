#include <corvane/model/ExtensionArena.h>

#include <algorithm>
#include <cstdlib>

#include <corvane/model/CorvaneConst.h>
#include <corvane/platform/Exceptions.h>
#include <corvane/platform/Format.h>
#include <corvane/platform/PlatformConst.h>

namespace corvane {

namespace {

// Later blocks grow to the largest, which the allocator keeps in its heap
// rather than mapping each anew.
constexpr std::size_t LargestBlockBytes = 64 * 1024;
// Namespaces a tree has are few; past this many, each element copies its own.
constexpr std::size_t InternedLimit = 16;
// Names remembered: enough for the modules of a podcast feed in the arena of
// a load, a few in that of a list a program fills.
constexpr std::size_t LoadNameSlots = 256;
constexpr std::size_t ListNameSlots = 8;
constexpr std::size_t LoadArenaBytes = 16 * 1024;

// A name's slot, from a few of its bytes and its size: cheaper than a hash
// of every byte, and names that meet in a slot only make a record more.
std::uint64_t Key(std::string_view text) noexcept
{
    if (text.empty()) return 0;
    const auto at = [&](std::size_t i) { return std::uint64_t(static_cast<unsigned char>(text[i])); };
    return text.size() ^ at(0) << 8 ^ at(text.size() / 2) << 16 ^ at(text.size() - 1) << 24;
}

// Names are short: compared in place, as a call to memcmp for each would
// cost more than the comparison (a third more on the load of a podcast feed).
bool SameText(std::string_view a, std::string_view b) noexcept
{
    if (a.size() != b.size()) return false;
    if (a.data() == b.data()) return true;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) return false;
    return true;
}

} // namespace

TExtensionArenaResource::TExtensionArenaResource(std::size_t firstBlock) noexcept
    : NextBlock_(firstBlock),
      NameSlots_(firstBlock >= LoadArenaBytes ? LoadNameSlots : ListNameSlots)
{
}

TExtensionArenaResource::~TExtensionArenaResource()
{
    for (void* block : Blocks_) std::free(block);
}

void* TExtensionArenaResource::AllocateInNewBlock(std::size_t bytes, std::size_t alignment)
{
    // Something large gets a block of its own, and the current one stays open.
    const bool own = bytes + alignment > NextBlock_ / 2;
    const std::size_t size = own ? bytes + alignment : NextBlock_;
    Blocks_.reserve(Blocks_.size() + 1);
    char* block = static_cast<char*>(std::malloc(size));
    if (!block) throw EOutOfMemory(PlatformConst::MsgOutOfMemory);
    Blocks_.push_back(block);
    char* at = block + PadFor(block, alignment);
    if (own) return at;
    NextBlock_ = std::min(NextBlock_ * 2, LargestBlockBytes);
    Next_ = at + bytes;
    Left_ = static_cast<std::size_t>(block + size - Next_);
    return at;
}

void TExtensionArenaResource::Retain(std::shared_ptr<const void> owner, std::string_view text)
{
    if (!owner) return;
    // One range is looked at: the last file's, as a load fills one arena.
    Retained_.push_back(std::move(owner));
    Held_ = text;
}

std::string_view TExtensionArenaResource::InternCopy(std::string_view uri)
{
    for (const std::string_view known : Interned_)
        if (known == uri) return known;
    char* copy = static_cast<char*>(Allocate(uri.size(), 1));
    if (!uri.empty()) std::memcpy(copy, uri.data(), uri.size());
    const std::string_view made(copy, uri.size());
    if (Interned_.size() < InternedLimit) Interned_.push_back(made);
    return made;
}

TExtensionName& TExtensionArenaResource::Name(std::string_view namespaceURI, std::string_view localName, std::string_view prefix)
{
    if (!Names_) {
        Names_ = static_cast<TExtensionName**>(Allocate(sizeof(TExtensionName*) * NameSlots_, alignof(TExtensionName*)));
        std::fill_n(Names_, NameSlots_, nullptr);
    }
    const std::uint64_t hash = (Key(localName) ^ Key(prefix) << 32 ^ namespaceURI.size() << 56) * 0x9E3779B97F4A7C15ULL;
    TExtensionName*& slot = Names_[(hash >> 40) & (NameSlots_ - 1)];
    if (slot && SameText(slot->LocalName.View(), localName) && SameText(slot->Prefix.View(), prefix) &&
        SameText(slot->NamespaceURI.View(), namespaceURI))
        return *slot;
    return MakeName(namespaceURI, localName, prefix, slot);
}

TExtensionName& TExtensionArenaResource::MakeName(std::string_view namespaceURI, std::string_view localName,
                                                  std::string_view prefix, TExtensionName*& slot)
{
    // The texts first: the record is not handed out until it is whole.
    const std::string_view uri = Intern(namespaceURI);
    const TArenaText local = TArenaText::Of(localName, *this);
    const TArenaText ownPrefix = TArenaText::Of(prefix, *this);
    void* room = Allocate(sizeof(TExtensionName), alignof(TExtensionName));
    slot = new (room) TExtensionName{{uri.data(), static_cast<std::uint32_t>(uri.size()), 0}, ownPrefix, local, this};
    return *slot;
}

void TExtensionArenaResource::Hold(const std::shared_ptr<TExtensionArenaResource>& self)
{
    if (Lists_++ == 0) Self_ = self;
}

void TExtensionArenaResource::Release() noexcept
{
    if (--Lists_ > 0) return;
    // The last reference may be this one: nothing of the arena is touched
    // once it goes.
    const std::shared_ptr<TExtensionArenaResource> last = std::move(Self_);
}

void ThrowListTooLong(std::size_t count) { throw EOutOfMemory(Format(Const::MsgExtensionListTooLong, count)); }

void TArenaText::Copy(std::string_view text, TExtensionArenaResource& arena)
{
    if (text.size() > UINT32_MAX) throw EOutOfMemory(Format(Const::MsgExtensionTextTooLong, text.size()));
    const auto size = static_cast<std::uint32_t>(text.size());
    if (size > Capacity) {
        // A text that grows gets room to grow again, as a string would.
        const std::uint32_t room = Capacity > 0 && size < UINT32_MAX / 2 ? std::max(size, Capacity * 2) : size;
        Data = static_cast<const char*>(arena.Allocate(room, 1));
        Capacity = room;
    }
    if (size > 0) std::memmove(const_cast<char*>(Data), text.data(), size);
    Size = size;
}

} // namespace corvane

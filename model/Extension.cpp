#include <corvane/model/Extension.h>

#include <algorithm>
#include <cstdlib>
#include <new>

#include <corvane/model/CorvaneConst.h>
#include <corvane/platform/Exceptions.h>
#include <corvane/platform/Format.h>
#include <corvane/platform/PlatformConst.h>

namespace corvane {

namespace {

// The first block of an arena made for a list that a program fills: room for
// a few elements; later blocks grow to the largest, which the allocator
// keeps in its heap rather than mapping each anew.
constexpr std::size_t FirstBlockBytes = 1024;
constexpr std::size_t LargestBlockBytes = 64 * 1024;
// Namespaces a tree has are few; past this many, each element copies its own.
constexpr std::size_t InternedLimit = 16;

[[noreturn]] void ThrowIndex(int index) { throw EListError(Format(PlatformConst::MsgListIndex, index)); }

bool Named(const TExtensionElement& e, std::string_view namespaceURI, std::string_view localName) noexcept
{
    return e.LocalName() == localName && e.NamespaceURI() == namespaceURI;
}

} // namespace

// ---- TExtensionArenaResource -----------------------------------------------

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

// ---- TExtensionElements ----------------------------------------------------

// The elements are never destroyed one by one: everything they hold is in
// the arena, which goes as a whole with the last list that uses it.
TExtensionElements::~TExtensionElements() = default;

TExtensionArenaResource& TExtensionElements::MakeArena()
{
    Arena_ = std::make_shared<TExtensionArenaResource>(FirstBlockBytes);
    Resource_ = Arena_.get();
    return *Resource_;
}

void TExtensionElements::TakeArena(const TExtensionArena& arena)
{
    if (Owner_ || !arena || Items_.Size > 0) return;
    Items_ = {};
    Arena_ = arena;
    Resource_ = Arena_.get();
}

void TExtensionElements::Clear() noexcept
{
    if (Owner_) {
        Items_.Size = 0;
        Owner_->Texts_.Size = 0;
        return;
    }
    Items_ = {};
    Arena_.reset();
    Resource_ = nullptr;
}

TExtensionElement& TExtensionElements::Items(int index)
{
    if (index < 0 || index >= Count()) ThrowIndex(index);
    return *Items_.Data[index];
}

const TExtensionElement& TExtensionElements::Items(int index) const
{
    if (index < 0 || index >= Count()) ThrowIndex(index);
    return *Items_.Data[index];
}

TExtensionElement* TExtensionElements::Find(std::string_view namespaceURI, std::string_view localName) noexcept
{
    for (TExtensionElement* e : Items_)
        if (Named(*e, namespaceURI, localName)) return e;
    return nullptr;
}

const TExtensionElement* TExtensionElements::Find(std::string_view namespaceURI, std::string_view localName) const noexcept
{
    return const_cast<TExtensionElements*>(this)->Find(namespaceURI, localName);
}

std::vector<TExtensionElement*> TExtensionElements::FindAll(std::string_view namespaceURI, std::string_view localName)
{
    std::vector<TExtensionElement*> found;
    for (TExtensionElement* e : Items_)
        if (Named(*e, namespaceURI, localName)) found.push_back(e);
    return found;
}

std::vector<const TExtensionElement*> TExtensionElements::FindAll(std::string_view namespaceURI, std::string_view localName) const
{
    std::vector<const TExtensionElement*> found;
    for (const TExtensionElement* e : Items_)
        if (Named(*e, namespaceURI, localName)) found.push_back(e);
    return found;
}

int TExtensionElements::IndexOf(const TExtensionElement& element) const noexcept
{
    for (std::uint32_t i = 0; i < Items_.Size; ++i)
        if (Items_.Data[i] == &element) return static_cast<int>(i);
    return -1;
}

bool TExtensionElements::Remove(const TExtensionElement& element)
{
    const int index = IndexOf(element);
    if (index < 0) return false;
    Items_.Erase(static_cast<std::size_t>(index));
    if (Owner_)
        for (TExtensionElement::TRun& run : Owner_->Texts_)
            if (run.Before > static_cast<std::uint32_t>(index)) --run.Before;
    return true;
}

int TExtensionElements::RemoveAll(std::string_view namespaceURI, std::string_view localName)
{
    int removed = 0;
    for (int i = Count() - 1; i >= 0; --i)
        if (Named(*Items_.Data[i], namespaceURI, localName)) {
            Remove(*Items_.Data[i]);
            ++removed;
        }
    return removed;
}

// ---- TExtensionElement -----------------------------------------------------

TExtensionAttribute TExtensionElement::Attributes(int index) const
{
    if (index < 0 || index >= AttributeCount()) ThrowIndex(index);
    const TAttribute& a = Attributes_.Data[index];
    return {a.NamespaceURI.View(), a.Prefix.View(), a.LocalName.View(), a.Value.View()};
}

TExtensionElement::TAttribute* TExtensionElement::FindOwn(std::string_view localName, std::string_view namespaceURI) const noexcept
{
    for (TAttribute& a : Attributes_)
        if (a.LocalName.View() == localName && a.NamespaceURI.View() == namespaceURI) return &a;
    return nullptr;
}

std::optional<std::string_view> TExtensionElement::FindAttribute(std::string_view localName, std::string_view namespaceURI) const noexcept
{
    if (const TAttribute* found = FindOwn(localName, namespaceURI)) return found->Value.View();
    return std::nullopt;
}

std::string TExtensionElement::Attribute(std::string_view localName, std::string_view namespaceURI) const
{
    return std::string(FindAttribute(localName, namespaceURI).value_or(std::string_view()));
}

void TExtensionElement::SetAttribute(std::string_view localName, std::string_view value, std::string_view namespaceURI,
                                     std::string_view prefix)
{
    if (TAttribute* found = FindOwn(localName, namespaceURI)) found->Value.Assign(value, *Arena_);
    else AppendAttribute({namespaceURI, prefix, localName, value});
}

bool TExtensionElement::RemoveAttribute(std::string_view localName, std::string_view namespaceURI)
{
    TAttribute* found = FindOwn(localName, namespaceURI);
    if (!found) return false;
    Attributes_.Erase(static_cast<std::size_t>(found - Attributes_.Data));
    return true;
}

TExtensionText TExtensionElement::Texts(int index) const
{
    if (index < 0 || index >= TextCount()) ThrowIndex(index);
    const TRun& run = Texts_.Data[index];
    return {run.Before, run.Text.View(), run.CData};
}

std::string TExtensionElement::Text() const
{
    std::string joined;
    for (const TRun& run : Texts_) joined += run.Text.View();
    return joined;
}

void TExtensionElement::SetText(std::string_view text, bool cdata)
{
    Children_.Items_.Size = 0;
    // The first run's room is taken again when the new text fits.
    if (Texts_.Size > 0) {
        Texts_.Size = 1;
        TRun& run = Texts_.Data[0];
        run.Text.Assign(text, *Arena_);
        run.Before = 0;
        run.CData = cdata;
        return;
    }
    AppendText(text, cdata);
}

} // namespace corvane

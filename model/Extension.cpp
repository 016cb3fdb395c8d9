/*
 * Edits and searches a tree of extension elements whose storage all lies in arenas, so removing
 * something only unlinks it. A list packs its state into one word: flag bits beside either the
 * arena's address (top-level list) or the element's line (children's list). A single element is
 * held in the list itself, and an array of slots is made when a second arrives or room is
 * reserved. A children's list finds its element by its own address, and the element finds the
 * arena through its name record. The flag for the single element must always agree with the union
 * member in use.
 */
#include <corvane/model/Extension.h>

#include <algorithm>
#include <new>
#include <type_traits>

#include <corvane/model/CorvaneConst.h>
#include <corvane/platform/Exceptions.h>
#include <corvane/platform/Format.h>
#include <corvane/platform/PlatformConst.h>

namespace corvane {

namespace {

// The first block of an arena made for a list that a program fills: room for
// a few elements.
constexpr std::size_t FirstBlockBytes = 1024;
// Room for the elements of a list that outgrows its only one.
constexpr std::size_t FirstSlots = 4;

// Owner() and Arena() cast a children's list to its element, which works only while Children_
// stays the first member of a standard-layout class.
static_assert(std::is_standard_layout_v<TExtensionElement>, "the children's list finds its element by its address");

[[noreturn]] void ThrowIndex(int index) { throw EListError(Format(PlatformConst::MsgListIndex, index)); }

// The prefix takes no part, so elements that differ only in prefix match alike.
bool Named(const TExtensionElement& e, std::string_view namespaceURI, std::string_view localName) noexcept
{
    return e.LocalName() == localName && e.NamespaceURI() == namespaceURI;
}

} // namespace

// ---- TExtensionElements ----------------------------------------------------

// The elements are never destroyed one by one: everything they hold is in
// the arena, which goes as a whole with the last list that uses it.
TExtensionElements::~TExtensionElements()
{
    // Null for a children's list, and for a top-level list that never needed an arena.
    if (TExtensionArenaResource* arena = OwnArena()) arena->Release();
}

// The list keeps only a raw address and the local shared pointer ends here, so Hold must keep the
// arena alive. Each Hold by a list is matched by one Release: in the destructor, Clear or
// TakeArena.
TExtensionArenaResource& TExtensionElements::MakeArena()
{
    // An alignment above 7 leaves the low three bits of the address zero, free for the flags.
    static_assert(alignof(TExtensionArenaResource) > Bits, "the bits beside an arena's address");
    const TExtensionArena arena = std::make_shared<TExtensionArenaResource>(FirstBlockBytes);
    arena->Hold(arena);
    Word_ = reinterpret_cast<std::uintptr_t>(arena.get());
    return *arena;
}

void TExtensionElements::TakeArena(const TExtensionArena& arena)
{
    // A list with elements keeps its arena, since those elements live in it.
    if (Word_ & ChildrenBit || !arena || Size() > 0) return;
    arena->Hold(arena);
    if (TExtensionArenaResource* old = OwnArena()) old->Release();
    Word_ = reinterpret_cast<std::uintptr_t>(arena.get());
    // An empty list may still have slots reserved in the arena just released, so the array starts
    // afresh.
    new (&Many_) TArenaArray<TExtensionElement*>();
}

TExtensionElement* TExtensionElements::Owner() noexcept
{
    return Word_ & ChildrenBit ? reinterpret_cast<TExtensionElement*>(this) : nullptr;
}

// Clears only OneBit in Word_: the arena's address, or the line and the name flag, stay.
void TExtensionElements::Empty() noexcept
{
    if (Word_ & OneBit) {
        Word_ &= ~OneBit;
        new (&Many_) TArenaArray<TExtensionElement*>();
    } else Many_.Truncate(0);
}

void TExtensionElements::ReserveSlots(std::size_t count)
{
    TExtensionArenaResource& arena = Arena();
    if (!(Word_ & OneBit)) {
        Many_.Reserve(count, arena);
        return;
    }
    // One_ and Many_ share storage, so the pointer is saved and the new array built aside. Until
    // that array is put in place and the bit cleared, the list still reads as one element.
    TExtensionElement* const only = One_;
    TArenaArray<TExtensionElement*> slots;
    slots.Reserve(std::max<std::size_t>(count, FirstSlots), arena);
    slots.Push(only, arena);
    new (&Many_) TArenaArray<TExtensionElement*>(slots);
    Word_ &= ~OneBit;
}

// The first push into a list without slots sets One_. The second finds OneBit, moves the first
// element into four slots and goes in behind it. A list emptied with its slots kept pushes
// straight into them.
void TExtensionElements::PushSlow(TExtensionElement* element, TExtensionArenaResource& arena)
{
    if (Word_ & OneBit) ReserveSlots(FirstSlots);
    else if (Many_.Capacity() == 0) {
        // An only element needs no slots: the nested shape, one in another.
        One_ = element;
        Word_ |= OneBit;
        return;
    }
    Many_.Push(element, arena);
}

void TExtensionElements::Clear() noexcept
{
    if (TExtensionElement* owner = Owner()) {
        Empty();
        owner->Texts_.Truncate(0);
        return;
    }
    // After this a top-level list has no arena, not even one it shared; the next Add makes a new
    // one unless ShareArena is called first.
    if (TExtensionArenaResource* arena = OwnArena()) arena->Release();
    Word_ = 0;
    new (&Many_) TArenaArray<TExtensionElement*>();
}

TExtensionElement& TExtensionElements::Items(int index)
{
    if (index < 0 || index >= Count()) ThrowIndex(index);
    return *Slots()[index];
}

const TExtensionElement& TExtensionElements::Items(int index) const
{
    if (index < 0 || index >= Count()) ThrowIndex(index);
    return *Slots()[index];
}

TExtensionElement* TExtensionElements::Find(std::string_view namespaceURI, std::string_view localName) noexcept
{
    for (TExtensionElement& e : *this)
        if (Named(e, namespaceURI, localName)) return &e;
    return nullptr;
}

const TExtensionElement* TExtensionElements::Find(std::string_view namespaceURI, std::string_view localName) const noexcept
{
    return const_cast<TExtensionElements*>(this)->Find(namespaceURI, localName);
}

// The result is separate from the list, so elements can be removed while walking it.
std::vector<TExtensionElement*> TExtensionElements::FindAll(std::string_view namespaceURI, std::string_view localName)
{
    std::vector<TExtensionElement*> found;
    for (TExtensionElement& e : *this)
        if (Named(e, namespaceURI, localName)) found.push_back(&e);
    return found;
}

std::vector<const TExtensionElement*> TExtensionElements::FindAll(std::string_view namespaceURI, std::string_view localName) const
{
    std::vector<const TExtensionElement*> found;
    for (const TExtensionElement& e : *this)
        if (Named(e, namespaceURI, localName)) found.push_back(&e);
    return found;
}

// Compares addresses, so another element with the same name is not a match.
int TExtensionElements::IndexOf(const TExtensionElement& element) const noexcept
{
    const TExtensionElement* const* slots = Slots();
    for (std::uint32_t i = 0, size = Size(); i < size; ++i)
        if (slots[i] == &element) return static_cast<int>(i);
    return -1;
}

bool TExtensionElements::Remove(const TExtensionElement& element)
{
    const int index = IndexOf(element);
    if (index < 0) return false;
    if (Word_ & OneBit) Empty();
    else Many_.Erase(static_cast<std::size_t>(index));
    // Text runs count the children before them, so later runs move down by one. With children a,
    // b, c, removing b (index 1) turns a Before of 2 into 1, while a Before of 1 stays.
    if (TExtensionElement* owner = Owner())
        for (TExtensionElement::TRun& run : owner->Texts_)
            if (run.Before > static_cast<std::uint32_t>(index)) --run.Before;
    return true;
}

int TExtensionElements::RemoveAll(std::string_view namespaceURI, std::string_view localName)
{
    int removed = 0;
    // Goes backwards so that a removal shifts only positions already tested.
    for (int i = Count() - 1; i >= 0; --i)
        if (Named(*Slots()[i], namespaceURI, localName)) {
            Remove(*Slots()[i]);
            ++removed;
        }
    return removed;
}

// ---- TExtensionElement -----------------------------------------------------

void TExtensionElement::SetPrefix(std::string_view prefix)
{
    // The record is shared with the other elements of the name until one
    // gets a prefix of its own.
    TExtensionArenaResource& arena = Arena();
    if (!(Children_.Word_ & TExtensionElements::OwnNameBit)) {
        void* room = arena.Allocate(sizeof(TExtensionName), alignof(TExtensionName));
        Name_ = new (room) TExtensionName(*Name_);
        // The copied record still points at the shared prefix characters. With no capacity, Assign
        // takes new room instead of overwriting them for the other elements.
        Name_->Prefix.Capacity = 0;
        Children_.Word_ |= TExtensionElements::OwnNameBit;
    }
    Name_->Prefix.Assign(prefix, arena);
}

TExtensionAttribute TExtensionElement::Attributes(int index) const
{
    if (index < 0 || index >= AttributeCount()) ThrowIndex(index);
    const TAttribute& a = Attributes_.Data()[index];
    return {a.Name->NamespaceURI.View(), a.Name->Prefix.View(), a.Name->LocalName.View(), a.Value.View()};
}

// Returns the first match. AppendAttribute does not check for duplicates, so with two of a name,
// setting or removing affects only the first.
TExtensionElement::TAttribute* TExtensionElement::FindOwn(std::string_view localName, std::string_view namespaceURI) const noexcept
{
    for (TAttribute& a : Attributes_)
        if (a.Name->LocalName.View() == localName && a.Name->NamespaceURI.View() == namespaceURI) return &a;
    return nullptr;
}

std::optional<std::string_view> TExtensionElement::FindAttribute(std::string_view localName, std::string_view namespaceURI) const noexcept
{
    if (const TAttribute* found = FindOwn(localName, namespaceURI)) return found->Value.View();
    return std::nullopt;
}

// An attribute that is missing and one that is empty both give ""; FindAttribute tells them apart.
std::string TExtensionElement::Attribute(std::string_view localName, std::string_view namespaceURI) const
{
    return std::string(FindAttribute(localName, namespaceURI).value_or(std::string_view()));
}

void TExtensionElement::SetAttribute(std::string_view localName, std::string_view value, std::string_view namespaceURI,
                                     std::string_view prefix)
{
    // An attribute already there keeps its prefix; the argument counts only when one is appended.
    if (TAttribute* found = FindOwn(localName, namespaceURI)) found->Value.Assign(value, Arena());
    else AppendAttribute({namespaceURI, prefix, localName, value});
}

bool TExtensionElement::RemoveAttribute(std::string_view localName, std::string_view namespaceURI)
{
    TAttribute* found = FindOwn(localName, namespaceURI);
    if (!found) return false;
    Attributes_.Erase(static_cast<std::size_t>(found - Attributes_.Data()));
    return true;
}

TExtensionText TExtensionElement::Texts(int index) const
{
    if (index < 0 || index >= TextCount()) ThrowIndex(index);
    const TRun& run = Texts_.Data()[index];
    return {run.Before, run.Text.View(), run.CData};
}

// Runs are joined with nothing between them, CDATA or not: "a", a child, then "c" gives "ac".
std::string TExtensionElement::Text() const
{
    std::string joined;
    for (const TRun& run : Texts_) joined += run.Text.View();
    return joined;
}

void TExtensionElement::SetText(std::string_view text, bool cdata)
{
    // The children go first, so that AppendText below records a Before of 0.
    Children_.Empty();
    // The first run's room is taken again when the new text fits.
    if (Texts_.Size() > 0) {
        Texts_.Truncate(1);
        TRun& run = Texts_.Data()[0];
        run.Text.Assign(text, Arena());
        // The kept run may have stood behind children that are now gone.
        run.Before = 0;
        run.CData = cdata;
        return;
    }
    AppendText(text, cdata);
}

} // namespace corvane

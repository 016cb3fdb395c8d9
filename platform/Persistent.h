// Persistent objects, collection items and owned collections of the class
// library layer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include <corvane/platform/CorvaneExport.h>
#include <corvane/platform/Exceptions.h>
#include <corvane/platform/Format.h>
#include <corvane/platform/IndirectIterator.h>
#include <corvane/platform/PlatformConst.h>

namespace corvane {

struct TPublishedProperty;
class TCollection;

/// An object whose published properties can be enumerated, stored and restored.
/// Model objects are neither copied nor assigned: a holder creates its
/// sub-objects once and callers change their values through references.
class CORVANE_EXPORT TPersistent {
public:
    TPersistent() = default;
    TPersistent(const TPersistent&) = delete;
    TPersistent& operator=(const TPersistent&) = delete;
    virtual ~TPersistent() = default;

    /// The published properties in published order; empty for a class without any.
    virtual std::span<const TPublishedProperty> PublishedProperties() const { return {}; }
};

/// An item of a collection; it knows the collection it joined. Only the
/// collection creates items (Add), and it owns and frees them.
class CORVANE_EXPORT TCollectionItem : public TPersistent {
public:
    /// An item of collection, which creates it and appends it.
    explicit TCollectionItem(TCollection& collection) : Collection_(&collection) {}
    /// The collection that holds this item.
    TCollection& Collection() const noexcept { return *Collection_; }

private:
    TCollection* Collection_;
};

/// A list of items that it owns and frees; an added item is the last one.
///
/// A feed's load adds a million items, so the items are not allocated one by
/// one: they are made in blocks of several (the first of them also holding the
/// list of the items), and a free gives back the blocks whole. An item stays
/// where it was made until the collection frees it. The collection itself is
/// kept small, as every item holds one (its categories): what it knows of its
/// blocks is kept in the first of them.
class CORVANE_EXPORT TCollection : public TPersistent {
public:
    TCollection() = default;
    ~TCollection() override { Clear(); }

    /// The number of items; items are numbered 0 .. Count-1 in order of addition.
    int Count() const noexcept { return static_cast<int>(Count_); }
    /// True when Count() is 0.
    bool Empty() const noexcept { return Count_ == 0; }

    /// Untyped access, used by the stored form. EListError "List index out of
    /// bounds (%d)" for an index outside 0 .. Count-1.
    TCollectionItem& ItemAt(int index) const
    {
        CheckIndex(index);
        return *Items_[static_cast<std::size_t>(index)];
    }
    /// Appends a new item of the collection's item class and returns it.
    virtual TCollectionItem& AddItem() = 0;

    /// Frees every item; references to them become invalid.
    void Clear() noexcept;
    /// Room for n items in all, made with the next blocks (about 64 KiB
    /// of items each), so that a known number of Add calls allocates as
    /// seldom as it can.
    void Reserve(std::size_t n) noexcept;

protected:
    /// Fails with EListError "List index out of bounds (%d)" for an index
    /// outside 0 .. Count-1.
    void CheckIndex(int index) const
    {
        if (index < 0 || index >= Count()) throw EListError(Format(PlatformConst::MsgListIndex, index));
    }
    /// Where the next item, of `size` bytes, is to be made; the room stays
    /// free until Adopt takes it, so an item whose construction fails costs
    /// nothing. EOutOfMemory "Out of memory" once the collection holds as
    /// many items as Count() can tell.
    void* Room(std::size_t size);
    /// Takes the item just made in Room as the last one and returns it.
    TCollectionItem& Adopt(TCollectionItem& item) noexcept;
    /// The item at an index already checked.
    TCollectionItem& Raw(int index) const noexcept { return *Items_[static_cast<std::size_t>(index)]; }
    /// The first of the item pointers, for iteration.
    TCollectionItem* const* First() const noexcept { return Items_; }
    /// Past the last of the item pointers.
    TCollectionItem* const* Last() const noexcept { return Items_ + Count_; }

private:
    // Makes a block when the newest is full, and more room in the list of
    // items when that is full; returns the room for the next item.
    void* Grow(std::size_t size);

    std::unique_ptr<std::byte[]> Blocks_; // the first block: each block starts with the one after it
    TCollectionItem** Items_ = nullptr;   // the items in order
    std::uint32_t Count_ = 0;
    std::uint32_t Reserved_ = 0; // items the caller expects in all
};

/// A collection with an owner object, as the model's collections are.
class CORVANE_EXPORT TOwnedCollection : public TCollection {
public:
    /// An empty collection created by owner (may be null).
    explicit TOwnedCollection(TPersistent* owner) : Owner_(owner) {}
    /// The object that created the collection (not owned by it); may be null.
    TPersistent* Owner() const noexcept { return Owner_; }

private:
    TPersistent* Owner_;
};

/// A typed owned collection: Add() creates an item of class Item through its
/// constructor (which takes the collection), Items(i) returns it with its type.
/// Range-for and the standard algorithms see the items themselves, in order.
template <class Item> class TTypedCollection : public TOwnedCollection {
public:
    using TOwnedCollection::TOwnedCollection;
    /// Iterates over the items as Item&.
    using iterator = TIndirectIterator<Item, TCollectionItem*>;
    /// Iterates over the items as const Item&.
    using const_iterator = TIndirectIterator<const Item, TCollectionItem*>;
    using value_type = Item;             ///< the type of the items
    using size_type = std::size_t;       ///< the type of size()
    using reference = Item&;             ///< what an iterator yields
    using const_reference = const Item&; ///< what a const_iterator yields

    /// A new item in its initial state, appended as the last one.
    Item& Add()
    {
        static_assert(alignof(Item) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__, "a block aligns its items as new does");
        Item* item = std::construct_at(static_cast<Item*>(Room(sizeof(Item))), *this);
        return static_cast<Item&>(Adopt(*item));
    }
    /// The item at the zero-based index; EListError "List index out of bounds
    /// (%d)" outside 0 .. Count-1.
    Item& Items(int index)
    {
        CheckIndex(index);
        return static_cast<Item&>(Raw(index));
    }
    /// The same through a const collection, as a const reference.
    const Item& Items(int index) const
    {
        CheckIndex(index);
        return static_cast<const Item&>(Raw(index));
    }

    /// The first item, for range-for and the standard algorithms.
    iterator begin() noexcept { return iterator(First()); }
    /// Past the last item.
    iterator end() noexcept { return iterator(Last()); }
    /// The first item of a const collection, as const.
    const_iterator begin() const noexcept { return const_iterator(First()); }
    /// Past the last item of a const collection.
    const_iterator end() const noexcept { return const_iterator(Last()); }
    /// begin() of the const collection.
    const_iterator cbegin() const noexcept { return begin(); }
    /// end() of the const collection.
    const_iterator cend() const noexcept { return end(); }
    /// Count(), as the standard library names it.
    size_type size() const noexcept { return static_cast<size_type>(Last() - First()); }
    /// Empty(), as the standard library names it.
    bool empty() const noexcept { return Empty(); }
    /// Add(), for the stored form.
    TCollectionItem& AddItem() override { return Add(); }
};

} // namespace corvane

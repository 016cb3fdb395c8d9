// Persistent objects, collection items and owned collections of the class
// library layer.
#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <vector>

#include "model/CorvaneConst.h"
#include "platform/Exceptions.h"
#include "platform/Format.h"

namespace corvane {

struct TPublishedProperty;
class TCollection;

// An object whose published properties can be enumerated, stored and restored.
class TPersistent {
public:
    TPersistent() = default;
    TPersistent(const TPersistent&) = delete;
    TPersistent& operator=(const TPersistent&) = delete;
    virtual ~TPersistent() = default;

    // The published properties in published order; empty for a class without any.
    virtual std::span<const TPublishedProperty> PublishedProperties() const { return {}; }
};

// An item of a collection; it knows the collection it joined.
class TCollectionItem : public TPersistent {
public:
    explicit TCollectionItem(TCollection& collection) : Collection_(&collection) {}
    TCollection& Collection() const noexcept { return *Collection_; }

private:
    TCollection* Collection_;
};

// A list of items that it owns and frees; an added item is the last one.
class TCollection : public TPersistent {
public:
    int Count() const noexcept { return static_cast<int>(Items_.size()); }
    bool Empty() const noexcept { return Items_.empty(); }

    // Untyped access, used by the stored form.
    TCollectionItem& ItemAt(int index) const
    {
        CheckIndex(index);
        return *Items_[static_cast<std::size_t>(index)];
    }
    virtual TCollectionItem& AddItem() = 0;

    void Clear() noexcept { Items_.clear(); }
    void Reserve(std::size_t n) { Items_.reserve(n); }

protected:
    void CheckIndex(int index) const
    {
        if (index < 0 || index >= Count()) throw EListError(Format(Const::MsgListIndex, index));
    }
    TCollectionItem& Append(std::unique_ptr<TCollectionItem> item)
    {
        Items_.push_back(std::move(item));
        return *Items_.back();
    }
    TCollectionItem& Raw(int index) const noexcept { return *Items_[static_cast<std::size_t>(index)]; }

private:
    std::vector<std::unique_ptr<TCollectionItem>> Items_;
};

// A collection with an owner object, as the model's collections are.
class TOwnedCollection : public TCollection {
public:
    explicit TOwnedCollection(TPersistent* owner) : Owner_(owner) {}
    TPersistent* Owner() const noexcept { return Owner_; }

private:
    TPersistent* Owner_;
};

// A typed owned collection: Add() creates an item of class Item through its
// constructor (which takes the collection), Items(i) returns it with its type.
template <class Item> class TTypedCollection : public TOwnedCollection {
public:
    using TOwnedCollection::TOwnedCollection;

    Item& Add() { return static_cast<Item&>(Append(std::make_unique<Item>(*this))); }
    Item& Items(int index) const
    {
        CheckIndex(index);
        return static_cast<Item&>(Raw(index));
    }
    TCollectionItem& AddItem() override { return Add(); }
};

} // namespace corvane

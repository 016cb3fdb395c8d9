// The <category> elements of the channel and of an item, and their collections.
#pragma once

#include <span>
#include <string>
#include <utility>

#include <corvane/model/ChangedText.h>
#include <corvane/platform/CorvaneExport.h>
#include <corvane/platform/Persistent.h>

namespace corvane {

/// One `<category domain>` of the channel, written between `<lastBuildDate>` and
/// `<docs>`; created by TRSSChannelCategories::Add and owned by it.
class CORVANE_EXPORT TRSSChannelCategory : public TCollectionItem {
public:
    /// A new category of collection; use TRSSChannelCategories::Add.
    explicit TRSSChannelCategory(TCollection& collection) : TCollectionItem(collection) {}

    ///@{
    /// The element's text, always written; default empty, no flag.
    const std::string& Category() const noexcept { return Category_; }
    void SetCategory(std::string value) { Category_ = std::move(value); }
    ///@}
    ///@{
    /// The domain attribute, written only once DomainChanged: raised by a setter
    /// given another text, or by a load that finds the attribute; never lowered.
    const std::string& Domain() const noexcept { return Domain_; }
    void SetDomain(std::string value) { SetFlagged(Domain_, DomainChanged_, value); }
    bool DomainChanged() const noexcept { return DomainChanged_; }
    ///@}

    std::span<const TPublishedProperty> PublishedProperties() const override;

private:
    std::string Category_;
    std::string Domain_;
    bool DomainChanged_ = false;
};

/// The channel's categories in order of addition (document order on a load);
/// owned by TRSSChannelOpt. Add() appends an empty category; Items(i) raises
/// EListError "List index out of bounds (%d)" outside 0 .. Count-1.
class CORVANE_EXPORT TRSSChannelCategories : public TTypedCollection<TRSSChannelCategory> {
public:
    using TTypedCollection::TTypedCollection;
};

/// One `<category domain>` of an item, written after `<author>`; created by
/// TRSSItemCategories::Add and owned by it. A load takes every child whose name
/// without prefix is category.
class CORVANE_EXPORT TRSSItemCategory : public TCollectionItem {
public:
    /// A new category of collection; use TRSSItemCategories::Add.
    explicit TRSSItemCategory(TCollection& collection) : TCollectionItem(collection) {}

    ///@{
    /// The element's text, always written; default empty, no flag.
    const std::string& Title() const noexcept { return Title_; }
    void SetTitle(std::string value) { Title_ = std::move(value); }
    ///@}
    ///@{
    /// The domain attribute, written only once DomainChanged: raised by a setter
    /// given another text, or by a load that finds the attribute; never lowered.
    const std::string& Domain() const noexcept { return Domain_; }
    void SetDomain(std::string value) { SetFlagged(Domain_, DomainChanged_, value); }
    bool DomainChanged() const noexcept { return DomainChanged_; }
    ///@}

    std::span<const TPublishedProperty> PublishedProperties() const override;

private:
    std::string Title_;
    std::string Domain_;
    bool DomainChanged_ = false;
};

/// One item's categories in order of addition; owned by the TRSSItem. Add()
/// appends an empty category; Items(i) raises EListError "List index out of
/// bounds (%d)" outside 0 .. Count-1.
class CORVANE_EXPORT TRSSItemCategories : public TTypedCollection<TRSSItemCategory> {
public:
    using TTypedCollection::TTypedCollection;
};

} // namespace corvane

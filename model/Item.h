// A feed item and the feed's collection of items.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <utility>

#include <corvane/model/Category.h>
#include <corvane/model/ChangedText.h>
#include <corvane/model/Enclosure.h>
#include <corvane/model/Extension.h>
#include <corvane/model/Guid.h>
#include <corvane/model/RFC822DateTime.h>
#include <corvane/model/Source.h>
#include <corvane/platform/CorvaneExport.h>
#include <corvane/platform/Persistent.h>

namespace corvane {

/// One feed item. A load creates a million of these, so the sub-objects are
/// direct members (one allocation per item) and the flags share a few bytes.
///
/// An `<item>` of the channel, written after every channel element and only when
/// TitleChanged or DescriptionChanged; created by TRSSItems::Add and owned by
/// it. No text has a placeholder. A load requires a title or a description
/// ("item -> title") and reads only the first element of each name.
class CORVANE_EXPORT TRSSItem : public TCollectionItem {
public:
    /// A new item of collection; use TRSSItems::Add.
    explicit TRSSItem(TCollection& collection);

    ///@{
    /// `<title>`, `<link>`, `<description>`, `<author>`, `<comments>`; default empty, each
    /// written only once its flag is up.
    const std::string& Title() const noexcept { return Title_; }
    void SetTitle(std::string value) { SetFlagged(Title_, TitleChanged_, value); }
    const std::string& Link() const noexcept { return Link_; }
    void SetLink(std::string value) { SetFlagged(Link_, LinkChanged_, value); }
    const std::string& Description() const noexcept { return Description_; }
    void SetDescription(std::string value) { SetFlagged(Description_, DescriptionChanged_, value); }
    const std::string& Author() const noexcept { return Author_; }
    void SetAuthor(std::string value) { SetFlagged(Author_, AuthorChanged_, value); }
    const std::string& Comments() const noexcept { return Comments_; }
    void SetComments(std::string value) { SetFlagged(Comments_, CommentsChanged_, value); }
    ///@}

    ///@{
    /// The item's `<category>` elements, `<enclosure>`, `<guid>`, `<pubDate>` (written
    /// once Modified; default the time the item was created, zone "GMT") and
    /// `<source>`.
    TRSSItemCategories& Categories() noexcept { return Categories_; }
    const TRSSItemCategories& Categories() const noexcept { return Categories_; }
    TRSSItemEnclosure& Enclosure() noexcept { return Enclosure_; }
    const TRSSItemEnclosure& Enclosure() const noexcept { return Enclosure_; }
    TRSSItemGUID& GUID() noexcept { return GUID_; }
    const TRSSItemGUID& GUID() const noexcept { return GUID_; }
    TRFC822DateTime& PubDate() noexcept { return PubDate_; }
    const TRFC822DateTime& PubDate() const noexcept { return PubDate_; }
    TRSSItemSource& Source() noexcept { return Source_; }
    const TRSSItemSource& Source() const noexcept { return Source_; }
    ///@}
    ///@{
    /// Namespaced and unknown children, written after the item's own elements.
    /// Made on first use: most items of most feeds have none.
    TExtensionElements& Extensions();
    const TExtensionElements& Extensions() const noexcept;
    ///@}

    ///@{
    /// Raised by a setter given another text (byte for byte), or by a load where
    /// the element is present, even empty; never lowered.
    bool TitleChanged() const noexcept { return TitleChanged_; }
    bool LinkChanged() const noexcept { return LinkChanged_; }
    bool DescriptionChanged() const noexcept { return DescriptionChanged_; }
    bool AuthorChanged() const noexcept { return AuthorChanged_; }
    bool CommentsChanged() const noexcept { return CommentsChanged_; }
    ///@}

    std::span<const TPublishedProperty> PublishedProperties() const override;

private:
    // Created in this order: categories, date, enclosure, GUID, source.
    TRSSItemCategories Categories_;
    TRFC822DateTime PubDate_;
    TRSSItemEnclosure Enclosure_;
    TRSSItemGUID GUID_;
    TRSSItemSource Source_;
    std::unique_ptr<TExtensionElements> Extensions_;
    std::string Comments_;
    std::string Author_;
    std::string Link_;
    std::string Description_;
    std::string Title_;
    bool CommentsChanged_ = false;
    bool AuthorChanged_ = false;
    bool TitleChanged_ = false;
    bool LinkChanged_ = false;
    bool DescriptionChanged_ = false;
};

/// The feed's items in order of addition (document order on a load); owned by
/// the component, which replaces the collection at each load. Add() appends an
/// item in its initial state; Items(i) raises EListError "List index out of
/// bounds (%d)" outside 0 .. Count-1.
class CORVANE_EXPORT TRSSItems : public TTypedCollection<TRSSItem> {
public:
    using TTypedCollection::TTypedCollection;
};

} // namespace corvane

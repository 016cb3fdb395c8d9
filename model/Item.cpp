// Construction of a feed item.
#include <memory>

#include <corvane/model/Item.h>

namespace corvane {

// Categories_ receives this before PubDate_ and the members after it are constructed, so its
// constructor must not use them through the pointer.
TRSSItem::TRSSItem(TCollection& collection) : TCollectionItem(collection),
                                              Categories_(this) {}

TExtensionElements& TRSSItem::Extensions()
{
    if (!Extensions_) Extensions_ = std::make_unique<TExtensionElements>();
    return *Extensions_;
}

// Reading allocates nothing: items without extensions share one empty object, so its address does
// not identify an item.
const TExtensionElements& TRSSItem::Extensions() const noexcept
{
    static const TExtensionElements none{};
    return Extensions_ ? *Extensions_ : none;
}

} // namespace corvane

// The published properties of an item and its parts, in published order.
// The stored form writes and restores them through these descriptors.
#include <span>
#include <vector>

#include <corvane/model/Category.h>
#include <corvane/model/Enclosure.h>
#include <corvane/model/Guid.h>
#include <corvane/model/Item.h>
#include <corvane/model/Source.h>
#include <corvane/platform/Published.h>

namespace corvane {

using Props = std::vector<TPublishedProperty>;

// The table is built on the first call and shared by all categories: the accessors are template
// arguments, so a descriptor is tied to no particular object. Being static, the table outlives the
// call, which keeps the returned span valid.
std::span<const TPublishedProperty> TRSSItemCategory::PublishedProperties() const
{
    using C = TRSSItemCategory;
    static const Props props{
        Publish::Text<&C::Title, &C::SetTitle>("Title"),
        Publish::Text<&C::Domain, &C::SetDomain>("Domain"),
    };
    return props;
}

std::span<const TPublishedProperty> TRSSItemEnclosure::PublishedProperties() const
{
    using C = TRSSItemEnclosure;
    // Each entry pairs a getter with its setter. The sequence of the entries is the published
    // order, so moving a line changes it.
    static const Props props{
        Publish::Text<&C::URL, &C::SetURL>("URL"),
        Publish::Integer<&C::Length, &C::SetLength>("Length"),
        Publish::Text<&C::EnclosureType, &C::SetEnclosureType>("EnclosureType"),
        Publish::Boolean<&C::Include, &C::SetInclude>("Include", true),
    };
    return props;
}

std::span<const TPublishedProperty> TRSSItemGUID::PublishedProperties() const
{
    using C = TRSSItemGUID;
    // The quoted names stand apart from the accessors: renaming a C++ method leaves the published
    // name alone, while editing the string changes it.
    static const Props props{
        Publish::Text<&C::GUID, &C::SetGUID>("GUID"),
        Publish::Boolean<&C::IsPermaLink, &C::SetIsPermaLink>("IsPermaLink", true),
        Publish::Boolean<&C::Include, &C::SetInclude>("Include", true),
    };
    return props;
}

std::span<const TPublishedProperty> TRSSItemSource::PublishedProperties() const
{
    using C = TRSSItemSource;
    static const Props props{
        Publish::Text<&C::Title, &C::SetTitle>("Title"),
        Publish::Text<&C::URL, &C::SetURL>("URL"),
        Publish::Boolean<&C::Include, &C::SetInclude>("Include", true),
    };
    return props;
}

// Plain values go through a getter and a setter, but the categories and the nested objects are
// handed out by reference with no setter, so restoring can only fill the object the item already
// has, not replace it.
std::span<const TPublishedProperty> TRSSItem::PublishedProperties() const
{
    using C = TRSSItem;
    // The lambdas take a non-const item because their references can be written through; they
    // capture nothing, so one table serves all items.
    static const Props props{
        Publish::Text<&C::Title, &C::SetTitle>("Title"),
        Publish::Text<&C::Link, &C::SetLink>("Link"),
        Publish::Text<&C::Description, &C::SetDescription>("Description"),
        Publish::Text<&C::Author, &C::SetAuthor>("Author"),
        Publish::Collection<C>("Categories", [](C& o) -> TCollection& { return o.Categories(); }),
        Publish::Text<&C::Comments, &C::SetComments>("Comments"),
        Publish::Object<C>("Enclosure", [](C& o) -> TPersistent& { return o.Enclosure(); }),
        Publish::Object<C>("GUID", [](C& o) -> TPersistent& { return o.GUID(); }),
        Publish::Object<C>("PubDate", [](C& o) -> TPersistent& { return o.PubDate(); }),
        Publish::Object<C>("Source", [](C& o) -> TPersistent& { return o.Source(); }),
    };
    return props;
}

} // namespace corvane

/*
 * Checks the item model from a fresh item up to the storage underneath its collections. Items are
 * obtained from Add, which returns a reference to an object the collection keeps, so many checks
 * compare addresses rather than contents. The text setters raise change flags that are read back
 * separately. The last test swaps in an item type with a static live count to follow construction,
 * failure and destruction.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include <corvane/model/CorvaneConst.h>
#include <corvane/model/CorvaneTypes.h>
#include <corvane/platform/Exceptions.h>

using namespace corvane;

namespace {

// Builds the collection with a null argument, so a test can create items without a surrounding
// feed.
struct TItems {
    TRSSItems Items{nullptr};
};

} // namespace

TEST(Item, FreshItem)
{
    TItems owner;
    // The two clock readings bracket Add, so the publication date must be the moment of creation.
    // The comparisons allow equality because the clock may not advance between the readings.
    const double before = Now();
    const TRSSItem& item = owner.Items.Add();
    const double after = Now();
    EXPECT_EQ(&item.Collection(), &owner.Items);
    for (const auto* text : {&item.Title(), &item.Link(), &item.Description(), &item.Author(), &item.Comments()})
        EXPECT_EQ(*text, "");
    EXPECT_FALSE(item.TitleChanged() || item.LinkChanged() || item.DescriptionChanged() || item.AuthorChanged() ||
                 item.CommentsChanged());
    EXPECT_EQ(item.Categories().Count(), 0);
    EXPECT_EQ(item.Categories().Owner(), &item);
    EXPECT_EQ(item.PubDate().TimeZone(), "GMT");
    EXPECT_FALSE(item.PubDate().Modified());
    EXPECT_GE(item.PubDate().DateTime(), before);
    EXPECT_LE(item.PubDate().DateTime(), after);
    EXPECT_EQ(item.Enclosure().Length(), 0);
    EXPECT_FALSE(item.Enclosure().Include());
    EXPECT_EQ(item.Enclosure().URL(), "");
    EXPECT_EQ(item.Enclosure().EnclosureType(), "");
    EXPECT_FALSE(item.GUID().IsPermaLink());
    EXPECT_FALSE(item.GUID().Include());
    EXPECT_EQ(item.GUID().GUID(), "");
    EXPECT_FALSE(item.Source().Include());
    EXPECT_EQ(item.Source().Title(), "");
    EXPECT_EQ(item.Source().URL(), "");
}

// Each flagged text: equal texts change nothing (the empty text on a fresh
// item included), blanks are stored as they are, case counts.
TEST(Item, FlaggedTexts)
{
    // Wraps the member functions of one text, so that the same steps run over all five and a
    // failure is traced by name.
    struct Accessor {
        const char* name;
        std::function<void(TRSSItem&, std::string)> set;
        std::function<const std::string&(const TRSSItem&)> get;
        std::function<bool(const TRSSItem&)> changed;
    };
    const Accessor accessors[] = {
        {"Title", &TRSSItem::SetTitle, &TRSSItem::Title, &TRSSItem::TitleChanged},
        {"Link", &TRSSItem::SetLink, &TRSSItem::Link, &TRSSItem::LinkChanged},
        {"Description", &TRSSItem::SetDescription, &TRSSItem::Description, &TRSSItem::DescriptionChanged},
        {"Author", &TRSSItem::SetAuthor, &TRSSItem::Author, &TRSSItem::AuthorChanged},
        {"Comments", &TRSSItem::SetComments, &TRSSItem::Comments, &TRSSItem::CommentsChanged},
    };
    for (const auto& a : accessors) {
        SCOPED_TRACE(a.name);
        TItems owner;
        TRSSItem& item = owner.Items.Add();
        // The item already holds the empty text, so this is an equal assignment and must leave the
        // flag down.
        a.set(item, "");
        EXPECT_FALSE(a.changed(item));
        a.set(item, "   ");
        EXPECT_EQ(a.get(item), "   ") << "no placeholder and no trimming";
        EXPECT_TRUE(a.changed(item));

        TRSSItem& other = owner.Items.Add();
        a.set(other, "text");
        // The repeated assignment changes nothing, but it must not take back the flag raised by
        // the first one.
        a.set(other, "text");
        EXPECT_TRUE(a.changed(other));
        a.set(other, "");
        EXPECT_EQ(a.get(other), "");
        EXPECT_TRUE(a.changed(other)) << "nothing lowers the flag";
        // The other flags of the item are untouched.
        int raised = 0;
        // Each flag adds 0 or 1. The flag under test is known to be up, so a sum of 1 proves the
        // other four are down.
        for (const auto& b : accessors) raised += b.changed(other);
        EXPECT_EQ(raised, 1);
    }
}

TEST(Item, SubObjectValuesAreStoredUnchanged)
{
    TItems owner;
    TRSSItem& item = owner.Items.Add();
    // Negative and extreme lengths must come back as given, with no clamping or rejection.
    for (const int length : {-1, 0, INT_MAX, INT_MIN}) {
        item.Enclosure().SetLength(length);
        EXPECT_EQ(item.Enclosure().Length(), length);
    }
    item.Enclosure().SetURL(" http://example.org/a.mp3 ");
    item.Enclosure().SetEnclosureType("audio/mpeg");
    item.Enclosure().SetInclude(true);
    item.GUID().SetGUID("{0F6C9A1E-0000-4000-8000-000000000001}");
    item.GUID().SetIsPermaLink(true);
    item.GUID().SetInclude(true);
    item.Source().SetTitle("Elsewhere");
    item.Source().SetURL("http://example.org/rss");
    item.Source().SetInclude(true);
    EXPECT_EQ(item.Enclosure().URL(), " http://example.org/a.mp3 ");
    EXPECT_EQ(item.Enclosure().EnclosureType(), "audio/mpeg");
    EXPECT_TRUE(item.Enclosure().Include());
    EXPECT_EQ(item.GUID().GUID(), "{0F6C9A1E-0000-4000-8000-000000000001}");
    EXPECT_TRUE(item.GUID().IsPermaLink());
    EXPECT_TRUE(item.GUID().Include());
    EXPECT_EQ(item.Source().Title(), "Elsewhere");
    EXPECT_EQ(item.Source().URL(), "http://example.org/rss");
    EXPECT_TRUE(item.Source().Include());
}

TEST(Item, CollectionsAddInOrderAndCheckTheIndex)
{
    TItems owner;
    TRSSItems& items = owner.Items;
    TRSSItem& first = items.Add();
    first.SetTitle("first");
    items.Add().SetTitle("second");
    items.Add().SetTitle("third");
    ASSERT_EQ(items.Count(), 3);
    // The reference from the first Add must still name the item at index 0 after two more were
    // added.
    EXPECT_EQ(&items.Items(0), &first);
    EXPECT_EQ(items.Items(1).Title(), "second");
    EXPECT_EQ(items.Items(2).Title(), "third");

    TRSSItemCategory& category = first.Categories().Add();
    EXPECT_EQ(&category.Collection(), &first.Categories());
    EXPECT_EQ(category.Title(), "");
    // A fresh domain is empty, so this equal assignment leaves the flag down; the next one differs
    // and raises it.
    category.SetDomain("");
    EXPECT_FALSE(category.DomainChanged());
    category.SetDomain("thisorthat");
    EXPECT_TRUE(category.DomainChanged());
    category.SetTitle("InsideIDETest");
    EXPECT_EQ(first.Categories().Items(0).Title(), "InsideIDETest");
    EXPECT_EQ(items.Items(1).Categories().Count(), 0) << "categories belong to one item";

    // With three items the valid indexes are 0 to 2, so 3 is the first one past the end and -1
    // checks the lower bound. The message must quote the index as it was passed.
    for (const int bad : {3, 5, -1}) {
        try {
            items.Items(bad);
            ADD_FAILURE() << "index " << bad << " accepted";
        } catch (const EListError& e) {
            EXPECT_EQ(e.Message(), "List index out of bounds (" + std::to_string(bad) + ")");
        }
    }
    EXPECT_THROW(first.Categories().Items(1), EListError);
}

namespace {

// An item that counts the live ones, and that fails to construct on request.
struct TCountedItem : TCollectionItem {
    // Shared by all instances, so a test has to bring it back to 0 before it ends.
    static inline int Live = 0;
    // Works once: the constructor lowers it before throwing, so the Add after a failed one
    // succeeds.
    static inline bool FailNext = false;
    explicit TCountedItem(TCollection& collection) : TCollectionItem(collection)
    {
        // The throw comes before the count goes up. A destructor does not run for an object whose
        // constructor threw, so counting first would leave Live one too high.
        if (FailNext) {
            FailNext = false;
            throw EOutOfMemory("no room");
        }
        ++Live;
    }
    ~TCountedItem() override { --Live; }
    std::string Text = std::string(40, 'x'); // on the heap, so that a leak or a double free shows
};

} // namespace

TEST(Item, ItemsStayWhereTheyWereMadeAsTheCollectionGrows)
{
    // Items are made in blocks: whatever the reserve, every item keeps its
    // address, its index and its place in the walk.
    struct TCase {
        std::size_t Reserved;
        int Added;
    };
    // The pairs cover no reserve, a reserve filled exactly, one outgrown by a few or by many
    // items, and one left partly unused (300 reserved, 200 added).
    for (const TCase c : {TCase{0, 1}, TCase{0, 1000}, TCase{2, 2}, TCase{2, 7}, TCase{300, 200}, TCase{300, 1000}}) {
        SCOPED_TRACE("reserved " + std::to_string(c.Reserved) + ", added " + std::to_string(c.Added));
        TItems owner;
        TRSSItems& items = owner.Items;
        items.Reserve(c.Reserved);
        std::vector<TRSSItem*> made;
        for (int i = 0; i < c.Added; ++i) {
            TRSSItem& item = items.Add();
            item.SetTitle("item " + std::to_string(i));
            // Reserving in the nested collection too puts its growth through the same cases.
            item.Categories().Reserve(c.Reserved);
            // Item i gets i % 4 categories titled from "0" up: item 7 gets "0", "1" and "2", item
            // 8 gets none.
            for (int k = 0; k < i % 4; ++k) item.Categories().Add().SetTitle(std::to_string(k));
            made.push_back(&item);
        }
        ASSERT_EQ(items.Count(), c.Added);
        // Matching sizes keep the walk below from indexing past the end of the recorded addresses.
        ASSERT_EQ(items.size(), made.size());
        int i = 0;
        // The walk, the index and the address recorded at creation must all agree on the same
        // object.
        for (TRSSItem& item : items) {
            ASSERT_EQ(&item, made[static_cast<std::size_t>(i)]);
            ASSERT_EQ(&items.Items(i), &item);
            ASSERT_EQ(item.Title(), "item " + std::to_string(i));
            ASSERT_EQ(item.Categories().Count(), i % 4);
            // Only items with three categories have one at index 2.
            if (i % 4 == 3) ASSERT_EQ(item.Categories().Items(2).Title(), "2");
            ++i;
        }
        // The recorded addresses are not used after this point. The cleared collection must be
        // empty to both count and walk, and must number new items from 0 again.
        items.Clear();
        EXPECT_EQ(items.Count(), 0);
        EXPECT_EQ(items.begin(), items.end());
        items.Add().SetTitle("again");
        EXPECT_EQ(items.Items(0).Title(), "again");
    }
}

TEST(Item, ACollectionFreesEachItemOnceAndKeepsNoneThatFailed)
{
    {
        // The inner block ends the life of the list before the last check, so its destructor has
        // to free the 50 items still in it.
        TTypedCollection<TCountedItem> list(nullptr);
        for (int i = 0; i < 100; ++i) list.Add();
        TCountedItem& kept = list.Items(99);
        TCountedItem::FailNext = true;
        // The failed Add must leave no trace: the count and the live items both stay at 100.
        EXPECT_THROW(list.Add(), EOutOfMemory);
        EXPECT_EQ(list.Count(), 100);
        EXPECT_EQ(TCountedItem::Live, 100);
        TCountedItem& next = list.Add();
        // The next item takes index 100, the place the failed one would have had, and its
        // neighbour at 99 has not moved.
        EXPECT_EQ(&list.Items(100), &next);
        EXPECT_EQ(&list.Items(99), &kept);
        list.Clear();
        EXPECT_EQ(TCountedItem::Live, 0);
        // Filling the list again after Clear shows that it can be reused, and leaves items for the
        // destructor to free.
        for (int i = 0; i < 50; ++i) list.Add();
        EXPECT_EQ(TCountedItem::Live, 50);
    }
    EXPECT_EQ(TCountedItem::Live, 0);
}

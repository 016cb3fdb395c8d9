// The blocks a collection makes its items in.
#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>

#include <corvane/platform/Exceptions.h>
#include <corvane/platform/Persistent.h>
#include <corvane/platform/PlatformConst.h>

namespace corvane {

namespace {

// The items of one block take at least this much (unless the collection is
// small): few blocks for a million items, each small enough to come from the
// allocator's heap rather than a mapping of its own, and large enough that
// glibc, when one is freed, puts together the chunks of the strings freed
// just before it while they are still in the cache, instead of all of a
// model's at the end.
constexpr std::size_t BlockBytes = 64 * 1024;
constexpr std::size_t ItemAlignment = __STDCPP_DEFAULT_NEW_ALIGNMENT__;
constexpr std::size_t MostItems = INT_MAX; // what Count() can tell

// What every block starts with. The first block also keeps the book of the
// whole collection, so that the collection itself stays small.
struct TBlockHeader {
    std::unique_ptr<std::byte[]> Next; // the block made after this one
    std::uint32_t Items = 0;           // how many items this block has room for
    // The book, in the first block:
    std::uint32_t ItemBytes = 0;                    // the size of one item
    std::uint32_t ItemRoom = 0;                     // pointers the list of items has room for
    std::uint32_t Left = 0;                         // items that still fit in the newest block
    std::unique_ptr<TCollectionItem*[]> GrownItems; // the list once it outgrew the first block
    std::byte* Last = nullptr;                      // the newest block
    std::byte* Free = nullptr;                      // where the next item goes in it
};

std::size_t AlignedUp(std::size_t bytes) noexcept { return (bytes + ItemAlignment - 1) & ~(ItemAlignment - 1); }

TBlockHeader& HeaderOf(std::byte* block) noexcept { return *std::launder(reinterpret_cast<TBlockHeader*>(block)); }

} // namespace

void* TCollection::Room(std::size_t size)
{
    if (Blocks_) {
        const TBlockHeader& book = HeaderOf(Blocks_.get());
        if (book.Left > 0 && Count_ < book.ItemRoom) return book.Free;
    }
    return Grow(size);
}

TCollectionItem& TCollection::Adopt(TCollectionItem& item) noexcept
{
    TBlockHeader& book = HeaderOf(Blocks_.get());
    Items_[Count_++] = &item;
    book.Free += book.ItemBytes;
    --book.Left;
    return item;
}

void* TCollection::Grow(std::size_t size)
{
    if (Count_ >= MostItems) throw EOutOfMemory(PlatformConst::MsgOutOfMemory);
    TBlockHeader* book = Blocks_ ? &HeaderOf(Blocks_.get()) : nullptr;
    if (!book || book->Left == 0) {
        // Each block holds as many as there are already (the collection
        // doubles), or what the caller said is coming, up to a block's bytes.
        std::size_t items = std::max<std::size_t>(Count_, 1);
        if (Reserved_ > Count_) items = std::max<std::size_t>(items, Reserved_ - Count_);
        items = std::min(items, (BlockBytes + size - 1) / size);
        // The first block also holds the list of items, so that a small
        // collection (an item's categories) is one allocation.
        const std::size_t pointers = book ? 0 : items;
        const std::size_t itemsAt = AlignedUp(sizeof(TBlockHeader) + pointers * sizeof(TCollectionItem*));
        auto block = std::make_unique_for_overwrite<std::byte[]>(itemsAt + items * size);
        std::byte* const at = block.get();
        TBlockHeader& header = *std::construct_at(reinterpret_cast<TBlockHeader*>(at));
        header.Items = static_cast<std::uint32_t>(items);
        if (book) {
            HeaderOf(book->Last).Next = std::move(block);
        } else {
            Blocks_ = std::move(block);
            book = &header;
            book->ItemBytes = static_cast<std::uint32_t>(size);
            book->ItemRoom = static_cast<std::uint32_t>(pointers);
            Items_ = reinterpret_cast<TCollectionItem**>(at + sizeof(TBlockHeader));
        }
        book->Last = at;
        book->Free = at + itemsAt;
        book->Left = static_cast<std::uint32_t>(items);
    }
    if (Count_ == book->ItemRoom) {
        const std::size_t room = std::min(std::max<std::size_t>({std::size_t{book->ItemRoom} * 2, Reserved_, Count_ + book->Left}), MostItems);
        auto grown = std::make_unique_for_overwrite<TCollectionItem*[]>(room);
        std::copy_n(Items_, Count_, grown.get());
        Items_ = grown.get();
        book->GrownItems = std::move(grown);
        book->ItemRoom = static_cast<std::uint32_t>(room);
    }
    return book->Free;
}

void TCollection::Reserve(std::size_t n) noexcept { Reserved_ = static_cast<std::uint32_t>(std::min(n, MostItems)); }

void TCollection::Clear() noexcept
{
    if (!Blocks_) return;
    // Block by block, each freed once its items are: one after another (a
    // chain of thousands must not free itself recursively), and while what
    // its items freed is still in the cache. Freeing a model is bound by
    // reading its items from memory, so the reads of the items to come are
    // started early. The list goes last: the book that holds it is in the
    // first block, and a list in the first block itself holds no more than
    // that block's items.
    constexpr std::size_t PrefetchAhead = 4;
    constexpr std::size_t CacheLine = 64;
    TBlockHeader& book = HeaderOf(Blocks_.get());
    const std::size_t itemBytes = book.ItemBytes;
    const std::unique_ptr<TCollectionItem*[]> list = std::move(book.GrownItems);
    std::size_t i = 0;
    std::unique_ptr<std::byte[]> block = std::move(Blocks_);
    while (block) {
        TBlockHeader& header = HeaderOf(block.get());
        for (const std::size_t end = std::min<std::size_t>(Count_, i + header.Items); i < end; ++i) {
            if (i + PrefetchAhead < Count_) {
                const auto* ahead = reinterpret_cast<const std::byte*>(Items_[i + PrefetchAhead]);
                for (std::size_t line = 0; line < itemBytes; line += CacheLine) __builtin_prefetch(ahead + line, 1);
            }
            std::destroy_at(Items_[i]);
        }
        std::unique_ptr<std::byte[]> next = std::move(header.Next);
        std::destroy_at(&header);
        block = std::move(next);
    }
    Count_ = 0;
    Items_ = nullptr;
}

} // namespace corvane

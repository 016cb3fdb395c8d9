// The blocks a collection makes its items in.
#include <algorithm>
#include <cstddef>
#include <memory>

#include <corvane/platform/Persistent.h>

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

// What a block starts with.
struct TBlockHeader {
    std::unique_ptr<std::byte[]> Next; // the block made after it
    std::size_t Items;                 // how many items it has room for
};

std::size_t AlignedUp(std::size_t bytes) noexcept { return (bytes + ItemAlignment - 1) & ~(ItemAlignment - 1); }

TBlockHeader& HeaderOf(std::byte* block) noexcept { return *std::launder(reinterpret_cast<TBlockHeader*>(block)); }

} // namespace

void TCollection::Grow(std::size_t size)
{
    if (LeftInBlock_ == 0) {
        // Each block holds as many as there are already (the collection
        // doubles), or what the caller said is coming, up to a block's bytes.
        std::size_t items = std::max<std::size_t>(Count_, 1);
        if (Reserved_ > Count_) items = std::max(items, Reserved_ - Count_);
        items = std::min(items, (BlockBytes + size - 1) / size);
        // The first block also holds the list of items, so that a small
        // collection (an item's categories) is one allocation.
        const bool first = !Blocks_;
        const std::size_t pointers = first ? items : 0;
        const std::size_t itemsAt = AlignedUp(sizeof(TBlockHeader) + pointers * sizeof(TCollectionItem*));
        auto block = std::make_unique_for_overwrite<std::byte[]>(itemsAt + items * size);
        std::byte* const at = block.get();
        std::construct_at(reinterpret_cast<TBlockHeader*>(at), TBlockHeader{nullptr, items});
        if (first) {
            Blocks_ = std::move(block);
            Items_ = reinterpret_cast<TCollectionItem**>(at + sizeof(TBlockHeader));
            ItemRoom_ = pointers;
        } else {
            HeaderOf(LastBlock_).Next = std::move(block);
        }
        LastBlock_ = at;
        Next_ = at + itemsAt;
        LeftInBlock_ = items;
        ItemBytes_ = size;
    }
    if (Count_ == ItemRoom_) {
        const std::size_t room = std::max({ItemRoom_ * 2, Reserved_, Count_ + LeftInBlock_});
        auto grown = std::make_unique_for_overwrite<TCollectionItem*[]>(room);
        std::copy_n(Items_, Count_, grown.get());
        GrownItems_ = std::move(grown);
        Items_ = GrownItems_.get();
        ItemRoom_ = room;
    }
}

void TCollection::Clear() noexcept
{
    // Block by block, each freed once its items are: one after another (a
    // chain of thousands must not free itself recursively), and while what
    // its items freed is still in the cache. Freeing a model is bound by
    // reading its items from memory, so the reads of the items to come are
    // started early. A list in the first block holds no more than the
    // first block's items, so it goes only after them.
    constexpr std::size_t PrefetchAhead = 4;
    constexpr std::size_t CacheLine = 64;
    std::size_t i = 0;
    std::unique_ptr<std::byte[]> block = std::move(Blocks_);
    while (block) {
        TBlockHeader& header = HeaderOf(block.get());
        for (const std::size_t end = std::min(Count_, i + header.Items); i < end; ++i) {
            if (i + PrefetchAhead < Count_) {
                const auto* ahead = reinterpret_cast<const std::byte*>(Items_[i + PrefetchAhead]);
                for (std::size_t line = 0; line < ItemBytes_; line += CacheLine) __builtin_prefetch(ahead + line, 1);
            }
            std::destroy_at(Items_[i]);
        }
        std::unique_ptr<std::byte[]> next = std::move(header.Next);
        std::destroy_at(&header);
        block = std::move(next);
    }
    Count_ = 0;
    Items_ = nullptr;
    ItemRoom_ = 0;
    GrownItems_.reset();
    LastBlock_ = nullptr;
    Next_ = nullptr;
    LeftInBlock_ = 0;
}

} // namespace corvane

// Telling the new items of a feed from those seen before, by a hash of each
// item's identity: its guid, else its link, else its title and date.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include <corvane/model/CorvaneTypes.h>

namespace corvane::poll {

// XXH3, 64 bits: the same from build to build and machine to machine, as
// stored hashes must be (std::hash is neither), at a small part of the cost
// of the load it spares.
std::uint64_t Hash64(std::string_view bytes) noexcept;

std::uint64_t ItemKey(const TRSSItem& item);

// The positions in `items` of those whose key `seen` lacks (an item repeated
// within the feed counts once). `seen` becomes the keys of `items`, in their
// order, followed by the older keys the feed no longer carries, as many as
// keep an item that drops out and comes back from counting as new.
std::vector<std::size_t> MarkNewItems(const TRSSItems& items, std::vector<std::uint64_t>& seen);

} // namespace corvane::poll

// The children of one element as the walk of a format sorted them: each
// with whether the mapping placed it (the rest are kept as extensions), and
// the first of each name the format allows once.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include <corvane/reader/ExtensionReader.h>

namespace corvane::reader {

template <class TDocument, std::size_t PartCount> struct TGatheredChildren {
    using TNode = TNodeOf<TDocument>;
    struct TChild {
        typename TExtensionReader<TDocument>::TChild Node;
        bool Placed;
    };
    static constexpr std::size_t None = static_cast<std::size_t>(-1);

    std::vector<TChild> All;
    std::array<std::size_t, PartCount> Part{};

    const TNode& Node(std::size_t index) const noexcept { return All[index].Node.Node; }
    TNode PartNode(std::size_t part) const { return Part[part] == None ? TNode() : Node(Part[part]); }
    // The mapping found no place for the child after all: it is kept.
    void Decline(std::size_t index) noexcept { All[index].Placed = false; }
    void DeclinePart(std::size_t part) noexcept
    {
        if (Part[part] != None) Decline(Part[part]);
    }
    // Appends a child; the first of `part` (when given) is placed.
    std::size_t Add(const TNode& node, std::string_view name, std::size_t part = None)
    {
        const std::size_t index = All.size();
        All.push_back({{node, name}, false});
        if (part != None && Part[part] == None) {
            Part[part] = index;
            All[index].Placed = true;
        }
        return index;
    }
    void ClearParts()
    {
        All.clear();
        Part.fill(None);
    }
};

} // namespace corvane::reader

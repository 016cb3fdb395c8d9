// Which way a load of XML goes: through the tree, or, where nothing reads
// the tree afterwards (no doAutoSave), through the records of one checking
// pass, with the same outcome to the byte; a text the pass does not take,
// or an import that asks what only a tree answers, goes through the tree
// after all. By default a text of up to RecordsTextLimit bytes goes through
// the records, which read it faster, and a larger one through the tree: a
// load that fails near the end of a large text would hold the records of
// all that came before, where the tree's load fails in its check before it
// builds anything, and the tree gives back each item's nodes as it reads
// them, so that a large load peaks lower. Internal to the library (not
// installed): the tests and the fuzz targets compare the two ways.
#pragma once

#include <cstddef>

namespace corvane::detail {

inline constexpr std::size_t RecordsTextLimit = std::size_t{8} << 20;

enum class TLoadWay : signed char { Tree,
                                    Records };

// While one lives on a thread, the loads on that thread go its way.
class TLoadRoute {
public:
    explicit TLoadRoute(TLoadWay way) noexcept;
    ~TLoadRoute();
    TLoadRoute(const TLoadRoute&) = delete;
    TLoadRoute& operator=(const TLoadRoute&) = delete;

private:
    signed char Outer_; // the way of the route around it, -1 for none
};

// The way of the loads on the threads that have no TLoadRoute (a benchmark
// of a whole process); by the text's size until set.
void SetDefaultLoadWay(TLoadWay way) noexcept;

// The way of a load of `textSize` bytes: that of the innermost TLoadRoute on
// this thread, else the default set, else by its size.
TLoadWay CurrentLoadWay(std::size_t textSize) noexcept;

} // namespace corvane::detail

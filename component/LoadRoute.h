// Which way a load of XML goes: through the tree (the default), or, where
// nothing reads the tree afterwards (no doAutoSave), through the records of
// one checking pass, with the same outcome to the byte; a text the pass
// does not take, or an import that asks what only a tree answers, goes
// through the tree after all. The records are not the default yet: a load
// that fails near the end of a large text holds the records of all that
// came before, where the tree's load fails in its check before it builds
// anything. Internal to the library (not installed): the tests and the fuzz
// targets compare the two ways.
#pragma once

namespace corvane::detail {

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
// of a whole process); Tree until set.
void SetDefaultLoadWay(TLoadWay way) noexcept;

// The way of the innermost TLoadRoute on this thread, else the default.
TLoadWay CurrentLoadWay() noexcept;

} // namespace corvane::detail

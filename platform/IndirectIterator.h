// Iteration over the model's lists, which own their objects through
// pointers: range-for and the standard algorithms see the objects, never the
// pointers.
#pragma once

#include <compare>
#include <cstddef>
#include <iterator>
#include <memory>

namespace corvane {

/// A random-access iterator over an array of pointers (raw or owning) that
/// yields the objects they point to as T& (T const for a const list, so that
/// const access hands out const references).
template <class T, class Pointer> class TIndirectIterator {
public:
    using iterator_concept = std::random_access_iterator_tag;
    using iterator_category = std::random_access_iterator_tag;
    using value_type = std::remove_cv_t<T>;
    using difference_type = std::ptrdiff_t;
    using reference = T&;
    using pointer = T*;

    TIndirectIterator() = default;
    /// An iterator at `at`, an element of the pointer array.
    explicit TIndirectIterator(const Pointer* at) noexcept : At_(at) {}

    reference operator*() const noexcept { return static_cast<reference>(**At_); }
    pointer operator->() const noexcept { return &**this; }
    reference operator[](difference_type n) const noexcept { return *(*this + n); }

    TIndirectIterator& operator++() noexcept { ++At_; return *this; }
    TIndirectIterator operator++(int) noexcept { TIndirectIterator old = *this; ++At_; return old; }
    TIndirectIterator& operator--() noexcept { --At_; return *this; }
    TIndirectIterator operator--(int) noexcept { TIndirectIterator old = *this; --At_; return old; }
    TIndirectIterator& operator+=(difference_type n) noexcept { At_ += n; return *this; }
    TIndirectIterator& operator-=(difference_type n) noexcept { At_ -= n; return *this; }
    friend TIndirectIterator operator+(TIndirectIterator i, difference_type n) noexcept { return i += n; }
    friend TIndirectIterator operator+(difference_type n, TIndirectIterator i) noexcept { return i += n; }
    friend TIndirectIterator operator-(TIndirectIterator i, difference_type n) noexcept { return i -= n; }
    friend difference_type operator-(TIndirectIterator a, TIndirectIterator b) noexcept { return a.At_ - b.At_; }

    friend bool operator==(TIndirectIterator a, TIndirectIterator b) noexcept { return a.At_ == b.At_; }
    friend std::strong_ordering operator<=>(TIndirectIterator a, TIndirectIterator b) noexcept
    {
        return std::compare_three_way()(a.At_, b.At_);
    }

private:
    const Pointer* At_ = nullptr;
};

} // namespace corvane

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
    using iterator_concept = std::random_access_iterator_tag;  ///< for the ranges library
    using iterator_category = std::random_access_iterator_tag; ///< for the older algorithms
    using value_type = std::remove_cv_t<T>;                    ///< the object type
    using difference_type = std::ptrdiff_t;                    ///< a distance between two iterators
    using reference = T&;                                      ///< what dereferencing gives
    using pointer = T*;                                        ///< what operator-> gives

    /// An iterator that points nowhere.
    TIndirectIterator() = default;
    /// An iterator at `at`, an element of the pointer array.
    explicit TIndirectIterator(const Pointer* at) noexcept : At_(at) {}

    /// The object pointed to.
    reference operator*() const noexcept { return static_cast<reference>(**At_); }
    /// Its address.
    pointer operator->() const noexcept { return &**this; }
    /// The object n places on.
    reference operator[](difference_type n) const noexcept { return *(*this + n); }

    /// One place on.
    TIndirectIterator& operator++() noexcept
    {
        ++At_;
        return *this;
    }
    /// One place on, returning the old place.
    TIndirectIterator operator++(int) noexcept
    {
        TIndirectIterator old = *this;
        ++At_;
        return old;
    }
    /// One place back.
    TIndirectIterator& operator--() noexcept
    {
        --At_;
        return *this;
    }
    /// One place back, returning the old place.
    TIndirectIterator operator--(int) noexcept
    {
        TIndirectIterator old = *this;
        --At_;
        return old;
    }
    /// n places on.
    TIndirectIterator& operator+=(difference_type n) noexcept
    {
        At_ += n;
        return *this;
    }
    /// n places back.
    TIndirectIterator& operator-=(difference_type n) noexcept
    {
        At_ -= n;
        return *this;
    }
    /// i moved n places on.
    friend TIndirectIterator operator+(TIndirectIterator i, difference_type n) noexcept { return i += n; }
    /// i moved n places on.
    friend TIndirectIterator operator+(difference_type n, TIndirectIterator i) noexcept { return i += n; }
    /// i moved n places back.
    friend TIndirectIterator operator-(TIndirectIterator i, difference_type n) noexcept { return i -= n; }
    /// How many places b lies before a.
    friend difference_type operator-(TIndirectIterator a, TIndirectIterator b) noexcept { return a.At_ - b.At_; }

    /// True when both point at the same place.
    friend bool operator==(TIndirectIterator a, TIndirectIterator b) noexcept { return a.At_ == b.At_; }
    /// Orders by place.
    friend std::strong_ordering operator<=>(TIndirectIterator a, TIndirectIterator b) noexcept
    {
        return std::compare_three_way()(a.At_, b.At_);
    }

private:
    const Pointer* At_ = nullptr;
};

} // namespace corvane

// A set of enumeration values, kept as one bit per value.
#pragma once

#include <cstdint>
#include <initializer_list>

namespace corvane {

/// A small set over an enumeration with at most 32 values, held as a bit mask
/// (bit i = the value of ordinal i).
template <class E> class TSet {
public:
    constexpr TSet() = default; ///< empty
    /// The set of the values listed.
    constexpr TSet(std::initializer_list<E> values)
    {
        for (E v : values) Mask_ |= Bit(v);
    }
    /// The set whose bits are mask, as the stored form restores it.
    static constexpr TSet FromMask(std::uint32_t mask)
    {
        TSet s;
        s.Mask_ = mask;
        return s;
    }

    /// True when v is in the set.
    constexpr bool Contains(E v) const noexcept { return (Mask_ & Bit(v)) != 0; }
    ///@{
    /// Add or remove one value; both return the set for chaining.
    constexpr TSet& Include(E v) noexcept
    {
        Mask_ |= Bit(v);
        return *this;
    }
    constexpr TSet& Exclude(E v) noexcept
    {
        Mask_ &= ~Bit(v);
        return *this;
    }
    ///@}
    /// The bit mask, as the stored form writes it.
    constexpr std::uint32_t Mask() const noexcept { return Mask_; }
    /// True when no value is in the set.
    constexpr bool Empty() const noexcept { return Mask_ == 0; }
    friend constexpr bool operator==(TSet, TSet) = default;

private:
    static constexpr std::uint32_t Bit(E v) { return std::uint32_t{1} << static_cast<unsigned>(v); }
    std::uint32_t Mask_ = 0;
};

// Behaviour of the component's XML documents (TXMLFileOptions::Options).
// Without doNodeAutoCreate every save fails with "Node \"title\" not found";
// under doAttrNull a root without a version attribute fails the load, without
// it Version becomes empty.

} // namespace corvane

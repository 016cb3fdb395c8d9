// The channel's <skipHours> and <skipDays>.
#pragma once

#include <cstdint>
#include <span>

#include <corvane/platform/CorvaneExport.h>
#include <corvane/platform/Persistent.h>

namespace corvane {

/// The hours of the day (0..23) that aggregators may skip: `<skipHours>` with one
/// `<hour>` per hour set, 1..23 first and 0 last, written only when Any(). A load
/// sets each hour whose text ("0".."23", exactly) it finds among the children,
/// whatever their names, and never clears one. Owned by TRSSChannelOpt.
class CORVANE_EXPORT TRSSChannelSkipHours : public TPersistent {
public:
    static constexpr int HourCount = 24; ///< hours 0..23

    ///@{
    /// EListError for an hour outside 0..23.
    bool Hour(int hour) const;
    void SetHour(int hour, bool value);
    ///@}
    /// True when at least one hour is set.
    bool Any() const noexcept { return Mask_ != 0; }

#define CORVANE_SKIP_HOUR(NN, N)                              \
    bool h##NN() const noexcept { return (Mask_ >> N) & 1U; } \
    void Seth##NN(bool value) noexcept { Assign(N, value); }
    ///@{
    /// h00 .. h23, one property per hour; default false, not stored while false
    /// (published in the order h01 .. h23, h00).
    CORVANE_SKIP_HOUR(00, 0)
    CORVANE_SKIP_HOUR(01, 1) CORVANE_SKIP_HOUR(02, 2) CORVANE_SKIP_HOUR(03, 3)
        CORVANE_SKIP_HOUR(04, 4) CORVANE_SKIP_HOUR(05, 5) CORVANE_SKIP_HOUR(06, 6) CORVANE_SKIP_HOUR(07, 7)
            CORVANE_SKIP_HOUR(08, 8) CORVANE_SKIP_HOUR(09, 9) CORVANE_SKIP_HOUR(10, 10) CORVANE_SKIP_HOUR(11, 11)
                CORVANE_SKIP_HOUR(12, 12) CORVANE_SKIP_HOUR(13, 13) CORVANE_SKIP_HOUR(14, 14) CORVANE_SKIP_HOUR(15, 15)
                    CORVANE_SKIP_HOUR(16, 16) CORVANE_SKIP_HOUR(17, 17) CORVANE_SKIP_HOUR(18, 18) CORVANE_SKIP_HOUR(19, 19)
                        CORVANE_SKIP_HOUR(20, 20) CORVANE_SKIP_HOUR(21, 21) CORVANE_SKIP_HOUR(22, 22) CORVANE_SKIP_HOUR(23, 23)
    ///@}
#undef CORVANE_SKIP_HOUR

                            std::span<const TPublishedProperty> PublishedProperties() const override;

private:
    void Assign(int hour, bool value) noexcept
    {
        if (value) Mask_ |= 1U << hour;
        else Mask_ &= ~(1U << hour);
    }

    std::uint32_t Mask_ = 0; ///< bit h = hour h
};

/// The days of the week that aggregators may skip; index 0 is Monday:
/// `<skipDays>` with one `<day>` per day set, Monday first, written only when
/// Any(). A load sets each day whose English name (case-sensitive) a child
/// holds, and never clears one. Owned by TRSSChannelOpt.
class CORVANE_EXPORT TRSSChannelSkipDays : public TPersistent {
public:
    static constexpr int DayCount = 7; ///< days 0 (Monday) .. 6 (Sunday)

    ///@{
    /// EListError for an index outside 0..6.
    bool Day(int index) const;
    void SetDay(int index, bool value);
    ///@}
    /// True when at least one day is set.
    bool Any() const noexcept { return Mask_ != 0; }

    ///@{
    /// One property per day; default false, always stored with a form.
    bool Monday() const noexcept { return Bit(0); }
    void SetMonday(bool value) noexcept { Assign(0, value); }
    bool Tuesday() const noexcept { return Bit(1); }
    void SetTuesday(bool value) noexcept { Assign(1, value); }
    bool Wednesday() const noexcept { return Bit(2); }
    void SetWednesday(bool value) noexcept { Assign(2, value); }
    bool Thursday() const noexcept { return Bit(3); }
    void SetThursday(bool value) noexcept { Assign(3, value); }
    bool Friday() const noexcept { return Bit(4); }
    void SetFriday(bool value) noexcept { Assign(4, value); }
    bool Saturday() const noexcept { return Bit(5); }
    void SetSaturday(bool value) noexcept { Assign(5, value); }
    bool Sunday() const noexcept { return Bit(6); }
    void SetSunday(bool value) noexcept { Assign(6, value); }
    ///@}

    std::span<const TPublishedProperty> PublishedProperties() const override;

private:
    bool Bit(int index) const noexcept { return (Mask_ >> index) & 1U; }
    void Assign(int index, bool value) noexcept
    {
        if (value) Mask_ = static_cast<std::uint8_t>(Mask_ | (1U << index));
        else Mask_ = static_cast<std::uint8_t>(Mask_ & ~(1U << index));
    }

    std::uint8_t Mask_ = 0; ///< bit i = day i, Monday first
};

} // namespace corvane

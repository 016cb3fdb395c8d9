// The indexed access to the hours and days to skip.
#include <corvane/model/SkipLists.h>
#include <corvane/platform/Exceptions.h>
#include <corvane/platform/Format.h>
#include <corvane/platform/PlatformConst.h>

namespace corvane {

namespace {

// The shifts on Mask_ check no range, so the four indexed accessors call this first.
void CheckIndex(int index, int count)
{
    if (index < 0 || index >= count) throw EListError(Format(PlatformConst::MsgListIndex, index));
}

} // namespace

bool TRSSChannelSkipHours::Hour(int hour) const
{
    CheckIndex(hour, HourCount);
    return (Mask_ >> hour) & 1U;
}

void TRSSChannelSkipHours::SetHour(int hour, bool value)
{
    // Checked before Assign, so a refused hour such as 24 leaves the mask as it was.
    CheckIndex(hour, HourCount);
    Assign(hour, value);
}

bool TRSSChannelSkipDays::Day(int index) const
{
    CheckIndex(index, DayCount);
    return Bit(index);
}

void TRSSChannelSkipDays::SetDay(int index, bool value)
{
    // Index 7 would still fit the 8-bit mask and make Any() true with no day set.
    CheckIndex(index, DayCount);
    Assign(index, value);
}

} // namespace corvane

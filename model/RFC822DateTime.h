// The RFC 822 date-time of the channel and the items.
#pragma once

#include <chrono>
#include <span>
#include <string>
#include <string_view>

#include <corvane/model/ChangedText.h>
#include <corvane/platform/CorvaneExport.h>
#include <corvane/platform/DateTime.h>
#include <corvane/platform/Persistent.h>

namespace corvane {

/// A date-time of the feed with its zone text: the channel's `<pubDate>` and
/// `<lastBuildDate>` and an item's `<pubDate>`, each written only once Modified.
/// Owned by the channel's optional part or by the item. DateTime() is the
/// clock time as written, in whatever zone the text names; UTCTime() is the
/// instant it names, the zone's offset applied (TimeZoneOffset), so that dates
/// in different zones compare.
class CORVANE_EXPORT TRFC822DateTime : public TPersistent {
public:
    /// The current time in UTC to the millisecond, as the zone "GMT" says;
    /// Modified false.
    TRFC822DateTime();

    ///@{
    /// Days since 30 December 1899. Setting it raises Modified even to the
    /// value held: a fresh date holds its creation instant, and setting it to
    /// "now" must still be written.
    TDateTime DateTime() const noexcept { return DateTime_; }
    void SetDateTime(TDateTime value) noexcept
    {
        if (value != DateTime_) DayOfWeekMissing_ = false;
        DateTime_ = value;
        Modified_ = true;
    }
    ///@}
    ///@{
    /// The zone text, kept and written exactly as set ("GMT", "SAST", "+0200").
    const std::string& TimeZone() const noexcept { return TimeZone_; }
    void SetTimeZone(std::string value) { SetFlagged(TimeZone_, Modified_, value); }
    ///@}
    ///@{
    /// The instant as UTC: the clock time less the zone's offset, a zone whose
    /// offset is not known (TimeZoneOffset) taken as UTC. The setter keeps the
    /// zone and stores the clock time that names the instant in it; outside
    /// years 1..9999 both fail with EConvertError "Invalid argument to date
    /// encode".
    std::chrono::sys_time<std::chrono::milliseconds> UTCTime() const;
    void SetUTCTime(std::chrono::sys_time<std::chrono::milliseconds> instant);
    ///@}
    /// True once a setter stored a different date-time or zone, or a parse a
    /// different date-time; never lowered.
    bool Modified() const noexcept { return Modified_; }
    /// True when the text the date-time was last parsed from gave no day of
    /// the week ("22 Dec 2026 10:00:00 GMT"), which RFC 822 allows and some
    /// directories require. Only SetRFC822Text raises it, and a setter that
    /// stores another date-time lowers it; it changes neither what RFC822Text
    /// writes, which always has the day, nor Modified.
    bool DayOfWeekMissing() const noexcept { return DayOfWeekMissing_; }

    /// "ddd, dd mmm yyyy hh:nn:ss zone" in fixed English names. A date-time that
    /// is not finite or lies outside years 1..9999 fails with EConvertError, since
    /// its text could not be read back.
    std::string RFC822Text() const;
    /// Parses such a text. A text that cannot be read as it stands is read
    /// again as RFC 822 reads it: runs of spaces, tabs and line breaks as one
    /// space, parenthesised comments (nested, with "\" quoting) as white
    /// space, and white space around the text as none; when that fails too,
    /// the text fails as it stands. The
    /// zone (after the last space) is taken first and does not raise the flag;
    /// a date-time equal to the one held leaves the flag as it was; the
    /// day-of-week word is optional (a text whose
    /// first word is a number has none: DayOfWeekMissing) and skipped unread; a time without
    /// seconds has zero seconds; month
    /// names are short or long English in any case; two-digit years fall in
    /// 1950..2049 and three-digit ones gain 1900; a one-digit year is taken as
    /// written (so "0" fails). A text that cannot be read fails with EConvertError
    /// ("'%s' is not a valid time", "... integer value" for the year or day,
    /// "... month name", "Invalid argument to date encode"), leaving the new
    /// zone and the old date-time and flag.
    void SetRFC822Text(std::string_view text);

    std::span<const TPublishedProperty> PublishedProperties() const override;

private:
    // The general reading, of a text in its plain form (single spaces, no comments).
    void ParsePlain(std::string_view text);
    void AssignDateTime(TDateTime value) noexcept
    {
        if (value != DateTime_) {
            DateTime_ = value;
            Modified_ = true;
        }
    }

    std::string TimeZone_;
    TDateTime DateTime_;
    bool Modified_ = false;
    bool DayOfWeekMissing_ = false;
};

} // namespace corvane

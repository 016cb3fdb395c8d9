// The forms dates take in real feeds besides the RFC 822 text the model
// writes: how far a text keeps to RFC 822, and a reading of the forms that
// feed generators use instead (W3C-DTF, ISO 8601, RFC 3339 and others).
#pragma once

#include <string>
#include <string_view>

#include <corvane/model/CorvaneTypes.h>

namespace corvane {

// True for the zones RFC 822 allows: UT, GMT, the North American zones (EST
// ... PDT), a single military letter other than J, and +hhmm or -hhmm.
bool IsRFC822Zone(std::string_view zone) noexcept;
// The same in any letter case ("pdt", "z"), which RFC 822 ignores.
bool IsRFC822ZoneInAnyCase(std::string_view zone);

enum class TRFC822Conformance {
    Valid,
    // Allowed but read differently by different readers: a two-digit year,
    // a month name not written as Jan ... Dec.
    Problematical,
    // Read by the model, but not an RFC 822 date: a day name that is not
    // Mon ... Sun, a long month name, a time with AM/PM or a fraction, a zone
    // RFC 822 does not have.
    Invalid
};

// Single spaces between the words, none before them, and no comment; a single
// space at the end is the text form of an empty zone.
bool IsPlainRFC822(std::string_view text) noexcept;

// The text with RFC 822's linear white space (runs of spaces, tabs and line
// breaks) and comments (parenthesised, nested, with "\" quoting) as single
// spaces between the words, and none around them. A comment left open runs
// to the end of the text.
std::string PlainRFC822(std::string_view text);

// How far a text that SetRFC822Text accepted keeps to RFC 822 (with RFC 1123
// four-digit years), in its plain form.
TRFC822Conformance RFC822ConformanceOf(std::string_view text) noexcept;

// The text as RFC 822 reads it, or "" when it is that already: its plain
// form (PlainRFC822), with a day name and a named or military zone in any
// letter case written as RFC 822 does ("tHu" as "Thu", "pDt" as "PDT", "z"
// as "Z"). A month name keeps its case, which readers differ on.
std::string CanonicalRFC822(std::string_view text);

// The English name of the day of the week of `date` ("Mon"), when `text`
// opens with a day name that is another day; "" otherwise.
std::string_view IncorrectDayOfWeek(std::string_view text, const TRFC822DateTime& date);

// Reads a date that is not RFC 822 into `date` (its date-time and a zone
// that RFC 822 allows where the text names one it can map: "Z" becomes
// "GMT", "+05:30" becomes "+0530"). Returns the name of the form read
// ("W3C-DTF", ...), or an empty view, leaving `date` unchanged, when no form
// fits.
std::string_view ReadOtherDateForm(std::string_view text, TRFC822DateTime& date);

} // namespace corvane

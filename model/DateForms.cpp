/*
 * Judges, tidies and reads the date texts found in feeds. One group of functions checks a text
 * against the RFC 822 form, spells it canonically or compares its day name with the date; the
 * other, entered through ReadOtherDateForm, tries the ISO, loose RFC 822 and asctime forms in
 * turn. Most parsing runs on TScanner, a cursor that is copied wherever a failed attempt must be
 * undone. The readers change the caller's date only through Store, which does so after date and
 * time have both been encoded, so a failed reader leaves it untouched for the next.
 */
#include <corvane/model/DateForms.h>

#include <array>
#include <new>
#include <string>

#include <corvane/platform/DateTime.h>
#include <corvane/platform/Exceptions.h>
#include <corvane/platform/TextConv.h>

namespace corvane {

namespace {

// IsRFC822Zone compares with these spellings exactly, while ZoneText ignores case and returns the
// spelling given here.
constexpr std::array<std::string_view, 10> NamedZones = {"UT", "GMT", "EST", "EDT", "CST", "CDT", "MST", "MDT", "PST", "PDT"};
constexpr std::array<std::string_view, 7> DayWords = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
// The order matters: MonthOf returns the index plus one, and RFC822ConformanceOf indexes back with
// the month minus one.
constexpr std::array<std::string_view, 12> MonthWords = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

bool IsDigit(char c) noexcept { return c >= '0' && c <= '9'; }
bool IsAsciiLetter(char c) noexcept { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool AllDigits(std::string_view s) noexcept
{
    if (s.empty()) return false;
    for (char c : s)
        if (!IsDigit(c)) return false;
    return true;
}

// A small cursor over a text, for the forms below.
class TScanner {
public:
    explicit TScanner(std::string_view text) noexcept : T_(text) {}
    bool AtEnd() const noexcept { return P_ >= T_.size(); }
    // The '\0' given at the end matches no digit, letter, blank or mark the readers ask for, so
    // their loops stop there without a bounds check of their own.
    char Peek() const noexcept { return AtEnd() ? '\0' : T_[P_]; }
    bool Take(char c) noexcept
    {
        if (Peek() != c) return false;
        ++P_;
        return true;
    }
    void SkipSpaces() noexcept
    {
        while (Peek() == ' ' || Peek() == '\t') ++P_;
    }
    // Exactly `count` digits.
    bool Digits(int count, int& value) noexcept
    {
        // A failure does not rewind: asked for four digits at "03 19", this returns false with the
        // cursor two places on and value 3. Callers with an alternative to try must work on a
        // copy.
        value = 0;
        for (int i = 0; i < count; ++i) {
            if (!IsDigit(Peek())) return false;
            value = value * 10 + (T_[P_++] - '0');
        }
        return true;
    }
    // One to `most` digits.
    bool Number(int most, int& value) noexcept
    {
        // Stops after `most` digits even if more follow, so Number(2) on "2003" gives 20 and
        // leaves "03". The largest limit used is 9, which still fits an int.
        int n = 0;
        value = 0;
        while (n < most && IsDigit(Peek())) {
            value = value * 10 + (T_[P_++] - '0');
            ++n;
        }
        return n > 0;
    }
    std::string_view Word() noexcept
    {
        const std::size_t from = P_;
        while (IsAsciiLetter(Peek())) ++P_;
        return T_.substr(from, P_ - from);
    }
    std::string_view Rest() const noexcept { return T_.substr(P_ < T_.size() ? P_ : T_.size()); }

private:
    // Only a view: the scanned text must outlive the scanner and the words taken from it.
    std::string_view T_;
    std::size_t P_ = 0;
};

int MonthOf(std::string_view word) noexcept
{
    // Only the first three letters count, so "April" and "Sept" give 4 and 9. Callers that need
    // the exact abbreviation check the length themselves.
    for (std::size_t i = 0; i < MonthWords.size(); ++i)
        if (word.size() >= 3 && EqualsIgnoringAsciiCase(word.substr(0, 3), MonthWords[i])) return static_cast<int>(i) + 1;
    return 0;
}

// The RFC 822 form of a zone written in another form, or "" when there is none.
std::string ZoneText(std::string_view zone)
{
    // An empty result stands both for no zone and for an unknown one, so callers test the zone
    // itself to tell them apart.
    if (zone.empty()) return {};
    // RFC 3339's +hh:mm first: the zone of most dates that come this way.
    if ((zone[0] == '+' || zone[0] == '-') && zone.size() == 6 && zone[3] == ':' && AllDigits(zone.substr(1, 2)) &&
        AllDigits(zone.substr(4, 2)))
        return std::string{zone[0], zone[1], zone[2], zone[4], zone[5]};
    if (zone == "Z" || zone == "z" || EqualsIgnoringAsciiCase(zone, "UTC")) return "GMT";
    for (std::string_view named : NamedZones)
        if (EqualsIgnoringAsciiCase(zone, named)) return std::string(named);
    if ((zone[0] == '+' || zone[0] == '-') && zone.size() == 5 && AllDigits(zone.substr(1))) return std::string(zone);
    // Hours alone get their minutes: "+02" becomes "+0200".
    if ((zone[0] == '+' || zone[0] == '-') && zone.size() == 3 && AllDigits(zone.substr(1)))
        return std::string(zone) + "00";
    return {};
}

// hh:mm[:ss[.fff]]; false when it is not there.
bool ReadClock(TScanner& s, int& hour, int& minute, int& second) noexcept
{
    // The fraction is read only to move past it; dates are stored in whole seconds. On failure the
    // cursor has moved and the outputs may be partly filled.
    int fraction = 0;
    second = 0;
    if (!s.Number(2, hour) || !s.Take(':') || !s.Digits(2, minute)) return false;
    if (s.Take(':') && !s.Digits(2, second)) return false;
    if (s.Take('.') || s.Take(',')) s.Number(9, fraction);
    return true;
}

bool Store(TRFC822DateTime& date, int year, int month, int day, int hour, int minute, int second, std::string zone)
{
    // Both parts are encoded before the date is touched, so 31 February returns false and changes
    // nothing. A leap second such as 23:59:60 is stored as 23:59:59, and a missing zone becomes
    // GMT.
    TDateTime d = 0, t = 0;
    if (second == 60) second = 59; // a leap second
    if (!TryEncodeDate(year, month, day, d) || !TryEncodeTime(hour, minute, second, 0, t)) return false;
    date.SetDateTime(ComposeDateTime(d, t));
    date.SetTimeZone(zone.empty() ? "GMT" : std::move(zone));
    return true;
}

// W3C-DTF and the ISO 8601 / RFC 3339 forms around it: YYYY, YYYY-MM,
// YYYY-MM-DD, then "T" or a space and hh:mm[:ss[.f]], then Z, +hh:mm, +hhmm,
// +hh or a named zone; YYYYMMDD and YYYYMMDDThhmmss as well.
// The layout Atom feeds write nearly always, yyyy-mm-ddThh:mm:ss then Z or
// +hh:mm, read straight from its fixed places; false for any other text,
// which the scanner below reads as it always did.
bool ReadRFC3339Layout(std::string_view text, TRFC822DateTime& date)
{
    // The layout takes 19 characters: "Z" makes 20, "+hh:mm" makes 25.
    if (text.size() != 20 && text.size() != 25) return false;
    static constexpr std::string_view Layout = "dddd-dd-ddTdd:dd:dd";
    // A 'd' stands for any digit; every other character must match itself, so a lower-case "t" is
    // left to the scanner.
    for (std::size_t i = 0; i < Layout.size(); ++i)
        if (Layout[i] == 'd' ? !IsDigit(text[i]) : text[i] != Layout[i]) return false;
    const auto number = [&](std::size_t at, std::size_t count) {
        int value = 0;
        for (std::size_t i = at; i < at + count; ++i) value = value * 10 + (text[i] - '0');
        return value;
    };
    const std::string_view zone = text.substr(Layout.size());
    std::string zoneText;
    if (zone == "Z") zoneText = "GMT";
    else if (zone.size() == 6 && (zone[0] == '+' || zone[0] == '-')) zoneText = ZoneText(zone);
    if (zoneText.empty()) return false;
    // "2003-04-07T19:46:03+02:00" arrives here as 2003, 4, 7, 19, 46, 3 and "+0200".
    return Store(date, number(0, 4), number(5, 2), number(8, 2), number(11, 2), number(14, 2), number(17, 2), std::move(zoneText));
}

bool ReadIsoForm(std::string_view text, TRFC822DateTime& date)
{
    if (ReadRFC3339Layout(text, date)) return true;
    TScanner s(text);
    // Month and day start at 1 and the clock at 0, so "2003" alone is read as midnight on 1
    // January 2003, GMT.
    int year = 0, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    if (!s.Digits(4, year)) return false;
    if (s.Take('-')) {
        if (!s.Digits(2, month)) return false;
        if (s.Take('-') && !s.Digits(2, day)) return false;
    } else if (!s.AtEnd()) {
        if (!s.Digits(2, month) || !s.Digits(2, day)) return false;
    }
    if (s.Take('T') || s.Take('t') || s.Take(' ')) {
        // The clock is tried on a copy because a failure uses up digits. In "T194603" it takes 19
        // and finds no colon; s still stands before the 19, and the compact form starts from
        // there.
        if (TScanner clock = s; ReadClock(clock, hour, minute, second)) {
            s = clock;
        } else {
            // The compact form hhmmss.
            if (!s.Digits(2, hour) || !s.Digits(2, minute)) return false;
            s.Digits(2, second);
        }
    }
    s.SkipSpaces();
    const std::string_view zone = s.Rest();
    const std::string zoneText = ZoneText(zone);
    // Whatever is left must be a zone in full, so trailing text rejects this form.
    if (!zone.empty() && zoneText.empty()) return false;
    return Store(date, year, month, day, hour, minute, second, zoneText);
}

// RFC 822 with the slips generators make: no comma or a period after the day
// name, the month first ("Apr 07 2003"), hyphens between day, month and year,
// the year after the time (asctime), a zone RFC 822 lacks or none.
bool ReadLooseRFC822(std::string_view text, TRFC822DateTime& date)
{
    TScanner s(text);
    int day = 0, month = 0, year = 0, hour = 0, minute = 0, second = 0;
    if (IsAsciiLetter(s.Peek())) {
        // No day name is also a month name: a first word that is a month
        // puts the month first.
        month = MonthOf(s.Word());
        s.Take(',');
        s.Take('.');
        s.SkipSpaces();
    }
    if (month != 0) {
        if (!s.Number(2, day)) return false;
        s.Take(',');
    } else {
        if (!s.Number(2, day)) return false;
        s.Take('-');
        s.SkipSpaces();
        month = MonthOf(s.Word());
    }
    if (month == 0) return false;
    s.Take('-');
    s.SkipSpaces();
    if (!s.Number(4, year)) return false;
    // Short years pivot at 50: 03 becomes 2003, 49 becomes 2049, 50 becomes 1950 and 99 becomes
    // 1999.
    if (year < 100) year += year < 50 ? 2000 : 1900;
    s.SkipSpaces();
    // A date without a time is accepted as midnight, but anything after the year must begin with a
    // clock.
    if (!s.AtEnd() && !ReadClock(s, hour, minute, second)) return false;
    s.SkipSpaces();
    const std::string_view zone = s.Rest();
    std::string zoneText = ZoneText(zone);
    if (!zone.empty() && zoneText.empty()) {
        // A zone name RFC 822 lacks ("CEST", "SAST") is kept as written.
        for (char c : zone)
            if (!IsAsciiLetter(c)) return false;
        zoneText = std::string(zone);
    }
    return Store(date, year, month, day, hour, minute, second, zoneText);
}

// "Mon Apr  7 19:46:03 2003", the form of C's asctime, with a zone perhaps.
bool ReadAsctime(std::string_view text, TRFC822DateTime& date)
{
    TScanner s(text);
    // The first word is passed over without being compared with the day names.
    s.Word();
    s.SkipSpaces();
    const int month = MonthOf(s.Word());
    int day = 0, year = 0, hour = 0, minute = 0, second = 0;
    s.SkipSpaces();
    if (month == 0 || !s.Number(2, day)) return false;
    s.SkipSpaces();
    if (!ReadClock(s, hour, minute, second)) return false;
    s.SkipSpaces();
    std::string zoneText;
    // A digit here is the year, so there is no zone. Otherwise a zone made of letters must come
    // first, as in "19:46:03 EST 2003"; an offset such as "+0200" gives an empty word and fails.
    if (!IsDigit(s.Peek())) {
        zoneText = ZoneText(s.Word());
        if (zoneText.empty()) return false;
        s.SkipSpaces();
    }
    if (!s.Digits(4, year) || !s.AtEnd()) return false;
    return Store(date, year, month, day, hour, minute, second, zoneText);
}

constexpr bool IsWhiteSpace(char c) noexcept { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

} // namespace

// Tells whether PlainRFC822 has work to do: a comment, a tab or line break, a leading space or a
// doubled space. One trailing space still counts as plain.
bool IsPlainRFC822(std::string_view text) noexcept
{
    if (!text.empty() && text.front() == ' ') return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '(' || (IsWhiteSpace(c) && c != ' ') || (c == ' ' && i + 1 < text.size() && text[i + 1] == ' ')) return false;
    }
    return true;
}

std::string PlainRFC822(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    // Comments nest, so the depth is counted, and a backslash inside one hides the next character
    // from the count. "07  Apr (a (b)) 2003" becomes "07 Apr 2003".
    int depth = 0;
    bool apart = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (depth > 0) {
            if (c == '\\') ++i;
            else if (c == '(') ++depth;
            else if (c == ')') --depth;
            continue;
        }
        if (c == '(' || IsWhiteSpace(c)) {
            depth = c == '(' ? 1 : 0;
            apart = true;
            continue;
        }
        // The space is added only when another character follows, so a gap at either end leaves
        // none.
        if (apart && !out.empty()) out.push_back(' ');
        apart = false;
        out.push_back(c);
    }
    return out;
}

bool IsRFC822Zone(std::string_view zone) noexcept
{
    for (std::string_view named : NamedZones)
        if (zone == named) return true;
    // Single capital letters are the military zones, which leave out J.
    if (zone.size() == 1) return zone[0] >= 'A' && zone[0] <= 'Z' && zone[0] != 'J';
    return zone.size() == 5 && (zone[0] == '+' || zone[0] == '-') && AllDigits(zone.substr(1));
}

// The layout nearly every feed writes, "Mon, 07 Apr 2003 19:46:03 GMT", told
// at fixed places.
static bool IsUsualLayout(std::string_view t) noexcept
{
    // The fixed part fills places 0 to 25 and the zone starts at 26, so 27 is the shortest match.
    // Testing the length first keeps the indexing below in bounds.
    if (t.size() < 27 || t[3] != ',' || t[4] != ' ' || t[7] != ' ' || t[11] != ' ' || t[16] != ' ' || t[19] != ':' ||
        t[22] != ':' || t[25] != ' ')
        return false;
    for (std::size_t i : {5, 6, 12, 13, 14, 15, 17, 18, 20, 21, 23, 24})
        if (!IsDigit(t[i])) return false;
    // Three letters compared as one number each, without a call per name.
    const auto packed = [](std::string_view w) {
        // Each letter has eight bits of its own, so two words match only when all three letters
        // do, case included. The unsigned char cast keeps a negative char from spilling into the
        // other bits.
        return static_cast<unsigned>(static_cast<unsigned char>(w[0])) << 16 | static_cast<unsigned>(static_cast<unsigned char>(w[1])) << 8 |
               static_cast<unsigned char>(w[2]);
    };
    const unsigned dayWord = packed(t.substr(0, 3)), monthWord = packed(t.substr(8, 3));
    bool day = false, month = false;
    for (std::string_view d : DayWords) day = day || packed(d) == dayWord;
    for (std::string_view m : MonthWords) month = month || packed(m) == monthWord;
    return day && month && IsRFC822Zone(t.substr(26));
}

bool IsRFC822ZoneInAnyCase(std::string_view zone)
{
    if (IsRFC822Zone(zone)) return true;
    std::string upper(zone);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return IsRFC822Zone(upper);
}

TRFC822Conformance RFC822ConformanceOf(std::string_view text) noexcept
{
    if (IsUsualLayout(text)) return TRFC822Conformance::Valid;
    if (!IsPlainRFC822(text)) {
        // Stripping allocates, and an exception leaving this noexcept function would end the
        // program. The recursion goes one level deep, since the stripped text is always plain.
        try {
            return RFC822ConformanceOf(PlainRFC822(text));
        } catch (const std::bad_alloc&) {
            return TRFC822Conformance::Invalid;
        }
    }
    TScanner s(text);
    bool problematical = false;
    // The day name may be missing, but a text that does not start with a digit must open with a
    // known one, then a comma and a space. Its case is ignored, while a month in the wrong case
    // makes the date problematical.
    if (!IsDigit(s.Peek())) {
        const std::string_view day = s.Word();
        bool known = false;
        for (std::string_view d : DayWords) known = known || EqualsIgnoringAsciiCase(day, d);
        if (!known || !s.Take(',') || !s.Take(' ')) return TRFC822Conformance::Invalid;
    }
    int day = 0, hour = 0, minute = 0, second = 0, year = 0;
    if (!s.Number(2, day) || !s.Take(' ')) return TRFC822Conformance::Invalid;
    const std::string_view month = s.Word();
    if (month.size() != 3 || !MonthOf(month)) return TRFC822Conformance::Invalid;
    if (month != MonthWords[static_cast<std::size_t>(MonthOf(month) - 1)]) problematical = true;
    if (!s.Take(' ')) return TRFC822Conformance::Invalid;
    // Four digits are tried first, on a copy; trying two first would read "2003" as 20. A
    // two-digit year is accepted but marks the date problematical.
    if (TScanner four = s; four.Digits(4, year)) {
        s = four;
    } else if (s.Digits(2, year)) {
        problematical = true;
    } else {
        return TRFC822Conformance::Invalid;
    }
    if (!s.Take(' ') || !s.Digits(2, hour) || !s.Take(':') || !s.Digits(2, minute)) return TRFC822Conformance::Invalid;
    if (s.Take(':') && !s.Digits(2, second)) return TRFC822Conformance::Invalid;
    if (!s.Take(' ') || !IsRFC822Zone(s.Rest())) return TRFC822Conformance::Invalid;
    return problematical ? TRFC822Conformance::Problematical : TRFC822Conformance::Valid;
}

// Returns the corrected text, or an empty string when nothing needs changing. "mon, 07 Apr 2003
// 19:46:03 gmt" comes back with "Mon" and "GMT"; the month is left as written.
std::string CanonicalRFC822(std::string_view text)
{
    if (IsUsualLayout(text)) return {};
    std::string out = IsPlainRFC822(text) ? std::string(text) : PlainRFC822(text);
    // A day name first, a zone last: the words whose case RFC 822 ignores.
    std::size_t dayEnd = 0;
    while (dayEnd < out.size() && IsAsciiLetter(out[dayEnd])) ++dayEnd;
    for (std::string_view d : DayWords)
        if (dayEnd == 3 && EqualsIgnoringAsciiCase(std::string_view(out).substr(0, 3), d)) out.replace(0, 3, d);
    // Without a space rfind gives npos, and adding one wraps it to 0, which the test below takes
    // as no zone.
    const std::size_t zoneAt = out.rfind(' ') + 1;
    const std::string_view zone = std::string_view(out).substr(zoneAt);
    if (zoneAt > 0 && !IsRFC822Zone(zone) && IsRFC822ZoneInAnyCase(zone))
        for (std::size_t i = zoneAt; i < out.size(); ++i)
            if (out[i] >= 'a' && out[i] <= 'z') out[i] = static_cast<char>(out[i] - 'a' + 'A');
    return out == text ? std::string() : out;
}

// Returns the right day name when the text names a wrong one, and an empty view when it is right,
// absent or unknown. "Tue, 07 Apr 2003" gives "Mon". The result views constant text, so it
// outlives the arguments.
std::string_view IncorrectDayOfWeek(std::string_view text, const TRFC822DateTime& date)
{
    std::size_t end = 0;
    while (end < text.size() && IsAsciiLetter(text[end])) ++end;
    if (end != 3) return {};
    // DayOfWeek counts from Sunday.
    static constexpr std::array<std::string_view, 7> FromSunday = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    const std::string_view named = text.substr(0, 3);
    bool known = false;
    for (std::string_view d : DayWords) known = known || EqualsIgnoringAsciiCase(named, d);
    if (!known) return {};
    try {
        // DayOfWeek gives 1 for Sunday, hence the minus one. If the date raises an Exception, no
        // mismatch is reported.
        const std::string_view actual = FromSunday[static_cast<std::size_t>(DayOfWeek(date.DateTime()) - 1)];
        return EqualsIgnoringAsciiCase(named, actual) ? std::string_view() : actual;
    } catch (const Exception&) {
        return {};
    }
}

std::string_view ReadOtherDateForm(std::string_view text, TRFC822DateTime& date)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    // The first form that fits wins and its name is returned; an empty view means that none did.
    if (ReadIsoForm(text, date)) return "W3C-DTF";
    if (ReadLooseRFC822(text, date)) return "RFC 822 with slips";
    if (ReadAsctime(text, date)) return "asctime";
    return {};
}

} // namespace corvane

// The RFC 822 text of a date-time, both ways, and its published properties.
#include <cstdint>
#include <exception>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <corvane/model/CorvaneConst.h>
#include <corvane/model/DateForms.h>
#include <corvane/model/RFC822DateTime.h>
#include <corvane/platform/Format.h>
#include <corvane/platform/Published.h>
#include <corvane/platform/TextConv.h>

namespace corvane {

namespace {

constexpr char Space = ' ';

void AppendTwoDigits(std::string& out, int value)
{
    out.push_back(static_cast<char>('0' + value / 10 % 10));
    out.push_back(static_cast<char>('0' + value % 10));
}

void AppendFourDigits(std::string& out, int value)
{
    AppendTwoDigits(out, value / 100);
    AppendTwoDigits(out, value % 100);
}

// 1..12 for a short or long English month name in any letter case.
int MonthFromName(std::string_view word)
{
    for (std::size_t i = 0; i < Const::ShortMonthNames.size(); ++i)
        if (EqualsIgnoringAsciiCase(word, Const::ShortMonthNames[i]) ||
            EqualsIgnoringAsciiCase(word, Const::LongMonthNames[i]))
            return static_cast<int>(i) + 1;
    throw EConvertError(Format(Const::MsgInvalidMonth, std::string(word)));
}

// Years written with two digits fall in 1950..2049 and three-digit ones gain
// 1900, as RFC 2822 reads the obsolete years of older mail (which have at
// least two digits); one digit, or four or more, are taken as written.
int ExpandYear(std::string_view word, std::int32_t year) noexcept
{
    if (year < 0) return year;
    std::size_t digits = word.size();
    if (!word.empty() && (word[0] == '+' || word[0] == '-')) --digits;
    if (digits == 2) return year < 50 ? year + 2000 : year + 1900;
    if (digits == 3) return year + 1900;
    return year;
}

// The word after the last space, or all of w.
std::string_view AfterLastSpace(std::string_view w) noexcept
{
    const auto p = w.rfind(Space);
    return p == std::string_view::npos ? w : w.substr(p + 1);
}

// w without its last space and what follows; unchanged when it has no space.
std::string_view CutAtLastSpace(std::string_view w) noexcept
{
    const auto p = w.rfind(Space);
    return p == std::string_view::npos ? w : w.substr(0, p);
}

// The word before the first space, or empty.
std::string_view BeforeFirstSpace(std::string_view w) noexcept
{
    const auto p = w.find(Space);
    return p == std::string_view::npos ? std::string_view() : w.substr(0, p);
}

// w without its first word and the space after it; unchanged when it has no space.
std::string_view DropFirstWord(std::string_view w) noexcept
{
    const auto p = w.find(Space);
    return p == std::string_view::npos ? w : w.substr(p + 1);
}

// "Tue, 22 Dec 2026 10:00:00 GMT": the layout that RFC822Text writes and
// nearly every feed uses, read at its fixed places. It gives what the general
// reading gives for such a text; any other text, and one whose values are out
// of range (which the general reading reports), is left to that reading.
constexpr std::size_t UsualZoneAt = 26;

constexpr bool IsDigit(char c) noexcept { return c >= '0' && c <= '9'; }
constexpr bool IsLetter(char c) noexcept { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
constexpr int Digits(const char* p, int count) noexcept
{
    int value = 0;
    for (int i = 0; i < count; ++i) value = value * 10 + (p[i] - '0');
    return value;
}

// 1..12 for the three letters at `p` that name a month in any letter case,
// else 0. Only for letters: setting the bit of 32 lowers their case.
int ShortMonthAt(const char* p) noexcept
{
    const auto lower = [](char c) { return static_cast<char>(c | 0x20); };
    for (std::size_t i = 0; i < Const::ShortMonthNames.size(); ++i) {
        const char* name = Const::ShortMonthNames[i];
        if (lower(p[0]) == lower(name[0]) && lower(p[1]) == name[1] && lower(p[2]) == name[2]) return static_cast<int>(i) + 1;
    }
    return 0;
}

bool ReadUsualLayout(std::string_view text, TDateTime& value) noexcept
{
    if (text.size() <= UsualZoneAt) return false;
    const char* t = text.data();
    // A: a letter, 0: a digit, anything else: itself.
    constexpr std::string_view Layout = "AAA, 00 AAA 0000 00:00:00 ";
    for (std::size_t i = 0; i < Layout.size(); ++i) {
        const char want = Layout[i];
        const bool fits = want == 'A' ? IsLetter(t[i]) : want == '0' ? IsDigit(t[i])
                                                                     : t[i] == want;
        if (!fits) return false;
    }
    if (text.find(Space, UsualZoneAt) != std::string_view::npos) return false; // the zone is one word
    const int month = ShortMonthAt(t + 8);
    TDateTime date = 0, time = 0;
    if (month == 0 || !TryEncodeDate(Digits(t + 12, 4), month, Digits(t + 5, 2), date) ||
        !TryEncodeTime(Digits(t + 17, 2), Digits(t + 20, 2), Digits(t + 23, 2), 0, time))
        return false;
    value = ComposeDateTime(date, time);
    return true;
}

} // namespace

TRFC822DateTime::TRFC822DateTime() : TimeZone_(Const::DefaultTimeZone),
                                     DateTime_(NowUTC()) {}

std::string TRFC822DateTime::RFC822Text() const
{
    int year = 0, month = 0, day = 0, hour = 0, min = 0, sec = 0, msec = 0;
    DecodeDateTime(DateTime_, year, month, day, hour, min, sec, msec);
    std::string out;
    out.reserve(26 + TimeZone_.size());
    out += Const::ShortDayNames[static_cast<std::size_t>(DayOfWeek(DateTime_) - 1)];
    out += ", ";
    AppendTwoDigits(out, day);
    out.push_back(Space);
    out += Const::ShortMonthNames[static_cast<std::size_t>(month - 1)];
    out.push_back(Space);
    AppendFourDigits(out, year);
    out.push_back(Space);
    AppendTwoDigits(out, hour);
    out.push_back(':');
    AppendTwoDigits(out, min);
    out.push_back(':');
    AppendTwoDigits(out, sec);
    out.push_back(Space);
    out += TimeZone_;
    return out;
}

void TRFC822DateTime::SetRFC822Text(std::string_view text)
{
    // Storing the zone would free a text that views the zone itself.
    const std::less<const char*> before;
    if (!before(text.data(), TimeZone_.data()) && !before(TimeZone_.data() + TimeZone_.size(), text.data())) {
        const std::string copy(text);
        SetRFC822Text(copy);
        return;
    }
    if (TDateTime value = 0; ReadUsualLayout(text, value)) {
        TimeZone_.assign(text.substr(UsualZoneAt));
        AssignDateTime(value);
        DayOfWeekMissing_ = false;
        return;
    }
    if (IsPlainRFC822(text)) {
        ParsePlain(text);
        return;
    }
    // A text that reads as it stands reads as it always did; only one that
    // does not is read again in its plain form, and should that fail too, it
    // fails as it stands, with that zone.
    try {
        ParsePlain(text);
    } catch (const EConvertError&) {
        const std::exception_ptr asItStands = std::current_exception();
        const std::string zone = TimeZone_;
        try {
            ParsePlain(PlainRFC822(text));
        } catch (const EConvertError&) {
            TimeZone_ = zone;
            std::rethrow_exception(asItStands);
        }
    }
}

void TRFC822DateTime::ParsePlain(std::string_view text)
{
    std::string_view w = text;
    // The zone is taken first and stays even when the rest cannot be read.
    TimeZone_ = std::string(AfterLastSpace(w));
    w = CutAtLastSpace(w);
    // The day of the week is optional: a date that starts with a number has
    // none. A word that is there is never examined.
    std::int32_t unused = 0;
    const bool dayMissing = TryStrToInt(BeforeFirstSpace(w), unused);
    if (!dayMissing) w = DropFirstWord(w);
    const TDateTime time = StrToTime(AfterLastSpace(w));
    w = CutAtLastSpace(w);
    const std::string_view yearWord = AfterLastSpace(w);
    const int year = ExpandYear(yearWord, StrToInt(yearWord));
    const std::int32_t day = StrToInt(BeforeFirstSpace(w));
    w = DropFirstWord(w);
    const int month = MonthFromName(BeforeFirstSpace(w));
    AssignDateTime(ComposeDateTime(EncodeDate(year, month, day), time));
    DayOfWeekMissing_ = dayMissing;
}

std::span<const TPublishedProperty> TRFC822DateTime::PublishedProperties() const
{
    using C = TRFC822DateTime;
    static const std::vector<TPublishedProperty> props{
        Publish::Float<&C::DateTime, &C::SetDateTime>("DateTime"),
        Publish::Text<&C::TimeZone, &C::SetTimeZone>("TimeZone"),
    };
    return props;
}

} // namespace corvane

#include <corvane/model/W3CDateTime.h>

#include <cmath>
#include <cstdio>

namespace corvane {

namespace {

// `count` digits at `at`, or -1.
int Digits(std::string_view text, std::size_t at, std::size_t count) noexcept
{
    if (at + count > text.size()) return -1;
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

bool At(std::string_view text, std::size_t at, char c) noexcept { return at < text.size() && text[at] == c; }

} // namespace

std::optional<TDateTime> ParseW3CDateTime(std::string_view text)
{
    const int year = Digits(text, 0, 4);
    if (year < 1) return std::nullopt;
    int month = 1, day = 1, hour = 0, minute = 0, second = 0, msec = 0, offset = 0;
    std::size_t p = 4;
    if (At(text, p, '-')) {
        if ((month = Digits(text, p + 1, 2)) < 0) return std::nullopt;
        p += 3;
        if (At(text, p, '-')) {
            if ((day = Digits(text, p + 1, 2)) < 0) return std::nullopt;
            p += 3;
        }
    }
    if (At(text, p, 'T')) {
        if ((hour = Digits(text, p + 1, 2)) < 0 || !At(text, p + 3, ':') || (minute = Digits(text, p + 4, 2)) < 0)
            return std::nullopt;
        p += 6;
        if (At(text, p, ':')) {
            if ((second = Digits(text, p + 1, 2)) < 0) return std::nullopt;
            p += 3;
            if (At(text, p, '.')) {
                std::size_t q = p + 1;
                double fraction = 0, scale = 0.1;
                while (q < text.size() && text[q] >= '0' && text[q] <= '9') {
                    fraction += (text[q] - '0') * scale;
                    scale /= 10;
                    ++q;
                }
                if (q == p + 1) return std::nullopt;
                msec = static_cast<int>(std::floor(fraction * 1000));
                p = q;
            }
        }
        // A time needs its zone.
        if (At(text, p, 'Z')) {
            ++p;
        } else if (At(text, p, '+') || At(text, p, '-')) {
            const int h = Digits(text, p + 1, 2), m = Digits(text, p + 4, 2);
            if (h < 0 || !At(text, p + 3, ':') || m < 0 || h > 23 || m > 59) return std::nullopt;
            offset = (text[p] == '-' ? -1 : 1) * (h * 60 + m);
            p += 6;
        } else {
            return std::nullopt;
        }
    }
    if (p != text.size()) return std::nullopt;
    TDateTime date = 0, time = 0;
    if (!TryEncodeDate(year, month, day, date) || !TryEncodeTime(hour, minute, second, msec, time)) return std::nullopt;
    // Before 30 December 1899 a date-time counts its days back and its time
    // forward from the day's start: the offset is taken off on one scale
    // that runs forward (days and their fraction), then turned back.
    const double utc = date + time - offset / 1440.0;
    // The zone may carry the moment past the years a date-time holds (and
    // FormatW3CDateTime writes): such a text names no moment of the model.
    static const TDateTime first = EncodeDate(1, 1, 1), afterLast = EncodeDate(9999, 12, 31) + 1;
    if (utc < first || utc >= afterLast) return std::nullopt;
    const double whole = std::floor(utc);
    return ComposeDateTime(whole, utc - whole);
}

std::string FormatW3CDateTime(TDateTime utc)
{
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, msec = 0;
    // Throws for a value outside the calendar before any text is built. The milliseconds are
    // decoded but not written, so the seconds are cut, not rounded.
    DecodeDateTime(utc, year, month, day, hour, minute, second, msec);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02dZ", year, month, day, hour, minute, second);
    return text;
}

} // namespace corvane

// Arbitrary bytes as a W3C-DTF / RFC 3339 date (ParseW3CDateTime) and as a
// date in another form than RFC 822 (ReadOtherDateForm, the lenient load's
// fallback). Neither may raise. A date that reads must write and read back to
// the same instant: W3C-DTF through FormatW3CDateTime, to the second it
// writes; the fallback's reading through the RFC 822 text the model writes,
// whose zone names the same offset. Anything else aborts, so that libFuzzer
// keeps the input.
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>

#include <corvane/model/CorvaneTypes.h>
#include <corvane/model/DateForms.h>
#include <corvane/model/W3CDateTime.h>

namespace {

[[noreturn]] void Fail(const char* what, std::string_view detail = {})
{
    std::fprintf(stderr, "\n*** %s\n%.*s\n", what, static_cast<int>(detail.size()), detail.data());
    std::abort();
}

template <class Step> void MustSucceed(const char* what, std::string_view input, Step step)
{
    try {
        step();
    } catch (const corvane::Exception& e) {
        Fail(what, std::string(input) + "\n" + e.ClassName() + ": " + e.Message());
    } catch (const std::exception& e) {
        Fail("an exception that is not the library's escaped", e.what());
    } catch (...) {
        Fail("an exception that is not the library's escaped");
    }
}

constexpr double MillisecondsPerDay = 86400000;

// Whole seconds since 30 December 1899, as FormatW3CDateTime writes them:
// the date-time read to the millisecond (as it is decoded), then cut. Before
// that day a date-time counts its days back and its time forward: on one
// forward scale the time is added to the (negative) day.
long long WholeSeconds(corvane::TDateTime days)
{
    const double day = std::trunc(days);
    const long long ms = std::llround((day + std::fabs(days - day)) * MillisecondsPerDay);
    return ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
}

void CheckW3C(std::string_view text)
{
    std::optional<corvane::TDateTime> read;
    MustSucceed("ParseW3CDateTime raised", text, [&] { read = corvane::ParseW3CDateTime(text); });
    if (!read) return;
    std::string written;
    MustSucceed("a W3C-DTF date that reads cannot be written", text, [&] { written = corvane::FormatW3CDateTime(*read); });
    std::optional<corvane::TDateTime> again;
    MustSucceed("ParseW3CDateTime raised", written, [&] { again = corvane::ParseW3CDateTime(written); });
    if (!again) Fail("the written W3C-DTF date does not read", std::string(text) + "\n" + written);
    if (WholeSeconds(*again) != WholeSeconds(*read))
        Fail("the written W3C-DTF date names another instant", std::string(text) + "\n" + written);
}

void CheckOtherForm(std::string_view text)
{
    corvane::TRFC822DateTime date;
    std::string_view form;
    MustSucceed("ReadOtherDateForm raised", text, [&] { form = corvane::ReadOtherDateForm(text, date); });
    if (form.empty()) return;
    std::string written;
    MustSucceed("a date the fallback reads cannot be written", text, [&] { written = date.RFC822Text(); });
    corvane::TRFC822DateTime again;
    MustSucceed("the RFC 822 text of a date the fallback reads does not read back", written,
                [&] { again.SetRFC822Text(written); });
    using std::chrono::floor;
    using std::chrono::seconds;
    std::chrono::sys_time<std::chrono::milliseconds> before, after;
    MustSucceed("a date the fallback reads has no instant", written, [&] {
        before = date.UTCTime();
        after = again.UTCTime();
    });
    if (floor<seconds>(before) != floor<seconds>(after))
        Fail("the RFC 822 text of a date the fallback reads names another instant", std::string(text) + "\n" + written);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CheckW3C(text);
    CheckOtherForm(text);
    return 0;
}

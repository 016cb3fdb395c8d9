// Arbitrary bytes assigned to RFC822Text. The parse may fail only with
// EConvertError. A text that parses has a text form, and that form parses
// back to the same form and zone. A text that starts as the usual layout does
// ("Tue, 22 ") reads as the same text without its day word, which only the
// general reading takes. The form a lenient load reads a date in reads the
// same when canonicalised again. Anything else aborts, so that libFuzzer keeps the
// input.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>

#include <corvane/model/CorvaneTypes.h>
#include <corvane/model/DateForms.h>

namespace {

[[noreturn]] void Fail(const char* what, std::string_view detail = {})
{
    std::fprintf(stderr, "\n*** %s\n%.*s\n", what, static_cast<int>(detail.size()), detail.data());
    std::abort();
}

// Runs step; true when it succeeded, false when it raised EConvertError and
// mayFail allows that.
template <class Step> bool Attempt(const char* what, bool mayFail, Step step)
{
    try {
        step();
        return true;
    } catch (const corvane::EConvertError& e) {
        if (mayFail) return false;
        Fail(what, e.Message());
    } catch (const corvane::Exception& e) {
        Fail("a date parse raised something other than EConvertError", std::string(e.ClassName()) + ": " + e.Message());
    } catch (const std::exception& e) {
        Fail("an exception that is not the library's escaped", e.what());
    } catch (...) {
        Fail("an exception that is not the library's escaped");
    }
}

// The value and zone a parse gives, or its failure's message.
std::string ReadingOf(std::string_view text)
{
    corvane::TRFC822DateTime date;
    date.SetDateTime(0);
    std::string reading;
    Attempt("parse", true, [&] {
        try {
            date.SetRFC822Text(text);
            char value[40];
            std::snprintf(value, sizeof value, "%.17g", date.DateTime());
            reading = value;
        } catch (const corvane::EConvertError& e) {
            reading = "failed: " + e.Message();
        }
    });
    return reading + " zone " + date.TimeZone();
}

bool StartsAsUsualLayout(std::string_view t)
{
    const auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    return t.size() > 8 && letter(t[0]) && letter(t[1]) && letter(t[2]) && t[3] == ',' && t[4] == ' ' && digit(t[5]) &&
           digit(t[6]) && t[7] == ' ';
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    corvane::TRFC822DateTime date;
    if (Attempt("parse", true, [&] { date.SetRFC822Text(text); })) {
        std::string form;
        Attempt("a parsed date has no text form", false, [&] { form = date.RFC822Text(); });
        corvane::TRFC822DateTime again;
        Attempt("the text form of a parsed date does not parse", false, [&] { again.SetRFC822Text(form); });
        std::string formAgain;
        Attempt("a parsed date has no text form", false, [&] { formAgain = again.RFC822Text(); });
        if (formAgain != form || again.TimeZone() != date.TimeZone())
            Fail("the text form does not read back to itself", form + "\n" + formAgain);
    }
    if (StartsAsUsualLayout(text)) {
        const std::string usual = ReadingOf(text), general = ReadingOf(text.substr(5));
        if (usual != general) Fail("the usual layout reads differently from the general reading", usual + "\n" + general);
    }
    // A lenient load reads a date in the form RFC 822 reads it: that form is
    // its own form.
    if (const std::string canonical = corvane::CanonicalRFC822(text); !canonical.empty() && !corvane::CanonicalRFC822(canonical).empty())
        Fail("the form RFC 822 reads changes when read again", canonical + "\n" + corvane::CanonicalRFC822(canonical));
    // The zone is a view into the object's own text when it is assigned back.
    Attempt("parse of its own zone", true, [&] { date.SetRFC822Text(date.TimeZone()); });
    return 0;
}

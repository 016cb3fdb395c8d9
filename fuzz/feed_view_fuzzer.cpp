// Arbitrary bytes read as a TFeedView, beside a strict load of the same
// bytes, all in memory. The view must agree with the load: the same values
// where both read the document, the same failure (class, message, path and
// line) where both refuse it, and where only the load fails, on a value the
// view parses when asked, that failure when it is asked for. Anything else,
// or an exception that is not the library's, aborts, so that libFuzzer keeps
// the input.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>

#include "support/FeedViewCompare.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::string difference;
    try {
        difference = corvane::test::CompareViewWithLoad(bytes);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "\n*** an exception that is not the library's escaped: %s\n", e.what());
        std::abort();
    }
    if (!difference.empty()) {
        std::fprintf(stderr, "\n*** the view and the strict load disagree\n%s\n", difference.c_str());
        std::abort();
    }
    return 0;
}

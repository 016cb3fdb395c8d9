// An option byte (bit 0: whitespace-only text kept, bit 1: lines tracked,
// bit 2: a lenient load's repairs), then a document: read through the tree
// and as records, all in memory. Aborts when the records take a text the
// tree refuses, or when any node, list, document answer or content walk of
// the two differs.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "../tests/support/RecordsDiff.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) return 0;
    corvane::recordsdiff::TSettings settings;
    settings.KeepWhitespace = (data[0] & 1) != 0;
    settings.TrackLines = (data[0] & 2) != 0;
    settings.Repair = (data[0] & 4) != 0;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    const corvane::recordsdiff::TResult result = corvane::recordsdiff::Compare(text, settings);
    if (result.Outcome == corvane::recordsdiff::TOutcome::Differs) {
        std::fprintf(stderr, "\n*** the records and the tree differ\n%s\n", result.Detail.c_str());
        std::abort();
    }
    return 0;
}

// A component that reads every feed format, and the fixtures of other formats.
#pragma once

#include <string>

#include <corvane/corvane.h>

#include "TestSupport.h"

namespace corvane::test {

inline std::string FormatFixture(const std::string& name) { return ReadFile(Fixture("formats/" + name)); }

struct TAllFormats {
    TCorvane Feed;
    explicit TAllFormats(bool keep = false, TReadMode mode = rmStrict)
    {
        Feed.SetAcceptedFormats(afAll);
        Feed.SetKeepExtensions(keep);
        Feed.SetReadMode(mode);
    }
};

} // namespace corvane::test

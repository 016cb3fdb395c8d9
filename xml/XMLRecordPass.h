// The pass that makes a record document of a decoded text in one go: it
// checks what the source check and the tree's parse check, reads the
// markup as the tree's parse does (with or without whitespace-only text) and
// decodes references, line ends and attribute white space in place. It
// gives up, and the caller reads through the tree, where it is not sure to
// read as the tree would.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <corvane/xml/XMLLoadText.h>
#include <corvane/xml/XMLRecords.h>

namespace corvane::xml {

// Where the text came from, for a record's Line once the text has changed.
struct TRecordOrigin {
    std::string Path;
    std::string_view Bytes;
    std::string_view Encoding;
};

// `prepared` holds the decoded text, which the pass checks as the source
// check does: none when it finds a fault, or anything it is not sure it
// reads as the tree's load would.
std::optional<TRecordDocument> BuildRecords(TPreparedText prepared, const TRecordLoadSettings& settings, const TRecordOrigin& origin);

} // namespace corvane::xml

// Turns the bytes of a file into UTF-8 text for the parser. The encoding is
// taken from the byte order mark or the first bytes (UTF-16 and UTF-32), else
// from the XML declaration, else from what is known of the bytes from outside
// (the charset of an HTTP answer, RFC 7303); UTF-8 (and ASCII, its subset) passes unchanged,
// every other encoding is converted with iconv. The parser then always reads
// UTF-8, whatever the declaration still says.
#pragma once

#include <optional>
#include <string_view>

#include <corvane/xml/XMLBuffer.h>
#include <corvane/xml/XMLParseError.h>

namespace corvane::xml {

// Converts `bytes` in place to UTF-8 without a byte order mark. On failure
// `bytes` holds the text that the fault's offset refers to (the original
// bytes for an unknown encoding, the text converted so far for bytes that
// are not valid in their encoding).
// `externalEncoding` ("" for none) decides only where the bytes and the
// declaration say nothing; a name that is no EncName is not used.
std::optional<TSourceFault> DecodeToUtf8(TTextBuffer& bytes, std::string_view externalEncoding = {});

// The EncName production of XML 1.0. Nothing else is handed to iconv (which
// would read suffixes such as "//IGNORE" as instructions) or written into a
// declaration.
bool IsEncodingName(std::string_view name) noexcept;

} // namespace corvane::xml

// The charset of an HTTP answer, given to the document it carries. The reader
// takes the encoding from the byte order mark, else from the XML declaration,
// else reads UTF-8; the charset parameter of an XML media type (RFC 7303) sits
// between the two for a document fetched over HTTP. The reader knows nothing
// of HTTP, so the charset is written into the document's own declaration,
// where the reader looks.
#pragma once

#include <string>
#include <string_view>

namespace corvane::http {

// The charset parameter of text/xml, application/xml or any */*+xml type
// (application/rss+xml, ...), unquoted; "" for any other type, a missing
// charset or one that is no XML encoding name.
std::string XmlCharset(std::string_view contentType);

// Names `charset` in the declaration of `body` when the body has neither a
// byte order mark nor an encoding declaration and starts with 8-bit text:
// inserted after the version, or a declaration of its own put in front. No
// line break is added, so the reader's line numbers still match the body as
// sent. A UTF-8, ASCII, UTF-16 or UTF-32 charset changes nothing: UTF-8 is
// read anyway and the others are told by the first bytes.
void DeclareCharset(std::string& body, std::string_view charset);

} // namespace corvane::http

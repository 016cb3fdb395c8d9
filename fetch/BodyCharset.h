// The charset of an HTTP answer, for the document it carries. The reader
// takes the encoding from the byte order mark, else from the XML declaration,
// else from the encoding the load is given; the charset parameter of an XML
// media type (RFC 7303) is that encoding for a document fetched over HTTP.
#pragma once

#include <string>
#include <string_view>

namespace corvane::http {

// The charset parameter of text/xml, application/xml or any */*+xml type
// (application/rss+xml, ...), unquoted; "" for any other type, a missing
// charset or one that is no XML encoding name.
std::string XmlCharset(std::string_view contentType);

} // namespace corvane::http

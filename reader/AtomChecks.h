// What Atom 1.0 asks of a feed beyond its required elements and dates, as a
// lenient read of it finds: text constructs of a type Atom does not have, an
// id that is no absolute IRI, an entry without an author in a feed without one.
#pragma once

#include <string_view>

#include <corvane/reader/ReadContext.h>

namespace corvane::reader {

// InvalidTextType for a title, subtitle, rights or summary whose type is not
// text, html or xhtml.
template <class TDocument>
void CheckAtomTextType(const TReadContext<TDocument>& context, const TNodeOf<TDocument>& node, std::string_view type, std::string_view relative);

// InvalidFullLink for an id that is no absolute IRI.
template <class TDocument>
void CheckAtomId(const TReadContext<TDocument>& context, const TNodeOf<TDocument>& node, std::string_view id, std::string_view relative);

// MissingAuthor for the entry (the context's item) that has none where its
// feed has none either.
template <class TDocument> void ReportMissingAuthor(const TReadContext<TDocument>& context, const TNodeOf<TDocument>& entry);

} // namespace corvane::reader

// The markup inside a loaded element as the document holds it: its child
// elements, texts and the whitespace between elements that the load left
// out of the tree (the space between <b>a</b> <i>b</i> shows in HTML).
#pragma once

#include <string>

#include <corvane/xml/XMLSources.h>

namespace corvane::reader {

// Elements are written with their qualified names and attributes, an element
// without content as an empty-element tag, texts and CDATA sections escaped.
template <class TDocument> std::string InnerMarkup(TDocument& document, const TNodeOf<TDocument>& element);

} // namespace corvane::reader

// The RSS 2.0 form of a feed: built as a document, or written straight out
// as the bytes that document saves as.
#pragma once

#include <string>

#include <corvane/model/CorvaneTypes.h>

namespace corvane {

class TXMLDocument;

namespace xml {
class TMarkupWriter;
}

// The parts of a feed that its document is built from.
struct TSavedFeed {
    const TRSSChannel& Channel;
    const TRSSItems& Items;
    const std::string& Version;
};

// An item without a title and without a description is left out.
inline bool IsWritten(const TRSSItem& item) noexcept { return item.TitleChanged() || item.DescriptionChanged(); }

// Fills the empty, active document with the feed's tree.
void ExportFeed(TXMLDocument& document, const TSavedFeed& feed);

// Writes the bytes that the document of ExportFeed saves as, with the same
// failures in the same order. `autoCreate` is the document's doNodeAutoCreate:
// without it the layout's first element lookup fails, as it does there.
void WriteFeed(xml::TMarkupWriter& out, const TSavedFeed& feed, bool autoCreate);

} // namespace corvane

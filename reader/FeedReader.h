// Fills a feed's model from a parsed RSS 2.0 document.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <corvane/model/CorvaneTypes.h>
#include <corvane/model/Findings.h>

namespace corvane {

// Where a lenient read found the channel, the first of each of its children
// by name, and each item, so that findings about the model can say where
// the element came from.
struct TSourceLines {
    int Channel = 0;
    std::vector<std::pair<std::string, int>> ChannelChildren;
    std::vector<int> Items;
    // The source's paths ("feed/entry[2]/title") of titles the format wrote
    // as markup (Atom's html and xhtml), which the model holds as markup.
    std::vector<std::string> MarkupTitles;
};

// The line of the element at `path` ("rss/channel/item[3]/link"): that of
// its item or of the channel's child of its name, else the channel's; 0 when
// the read noted nothing.
int LineOfPath(const TSourceLines& lines, std::string_view path);

// How a document is read.
struct TReadSettings {
    // Keep every child of the channel and of an item that is no RSS 2.0
    // element of it (in a namespace, or of an unknown name) in its
    // Extensions(); off, they are skipped and a namespaced item child named
    // category still counts as a category.
    bool KeepExtensions = false;
    // rmStrict raises at the first fault, after recording it; rmLenient
    // records each fault and reads on.
    TReadMode Mode = rmStrict;
    // Where faults are recorded; none when null.
    TFindings* Findings = nullptr;
    // Filled by a lenient read; none when null.
    TSourceLines* Lines = nullptr;
};

// The parts of a feed that a document fills: a new, empty channel and item
// collection, and the version text, which is replaced only once it was read.
struct TFeedParts {
    TRSSChannel& Channel;
    TRSSItems& Items;
    std::string& Version;
    TReadSettings Settings = {};
};

// Reads the document (a TXMLDocument or an xml::TRecordDocument) into the feed's parts.
template <class TDocument> void ImportFeed(TDocument& document, const TFeedParts& feed);

} // namespace corvane

// Fills a feed's model from a parsed RSS 2.0 document.
#pragma once

#include <string>

#include "model/CorvaneTypes.h"
#include "model/Findings.h"

namespace corvane {

class TXMLDocument;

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
};

// The parts of a feed that a document fills: a new, empty channel and item
// collection, and the version text, which is replaced only once it was read.
struct TFeedParts {
    TRSSChannel& Channel;
    TRSSItems& Items;
    std::string& Version;
    TReadSettings Settings = {};
};

// Reads the document into the feed's parts.
void ImportFeed(TXMLDocument& document, const TFeedParts& feed);

} // namespace corvane

// A record node written as XML text the way the tree prints its nodes
// (InnerXML): no layout added, texts and values escaped as the tree escapes
// them, CDATA sections, comments and instructions as they were read.
#pragma once

#include <string>

#include <corvane/xml/XMLRecords.h>

namespace corvane::xml {

// Appends `node` and everything below it to `out`.
void PrintRecord(const TRecordNode& node, std::string& out);

} // namespace corvane::xml

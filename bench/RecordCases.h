// The records of one checking pass (xml/XMLRecords.h) read from a file with
// a walk of every node, against the same walk over pugixml's tree.
#pragma once

#include <string>

#include <corvane/xml/XMLRecords.h>

#include "PugiFloor.h"

namespace corvane::bench {

// The walk of WalkEveryNode over records: every element's name and first
// text, every attribute's name and value.
TWalkTotals WalkEveryRecord(const xml::TRecordDocument& document);

// The records of the file, as a reader would ask for them; throws
// std::runtime_error when the pass leaves the file to the tree.
xml::TRecordDocument LoadRecordsOf(const std::string& path);

// Seconds of `batch` record loads of the file, each with its walk, making
// and freeing the records on the clock.
double TimeRecordLoads(const std::string& path, int batch);

} // namespace corvane::bench

/*
 * Loads a file as records, walks them and times the two together, counting the same things as the
 * pugixml walk so that the times compare. The loader turns a refused file into an exception, and
 * the timer does the same for a document without elements.
 */
#include "RecordCases.h"

#include <chrono>
#include <stdexcept>

#include "Timing.h"

namespace corvane::bench {

TWalkTotals WalkEveryRecord(const xml::TRecordDocument& document)
{
    TWalkTotals totals;
    // A document without nodes starts from a default node, which tests false and gives zero
    // totals.
    xml::TRecordNode node = document.ChildNodes().Count() > 0 ? document.ChildNodes().Nodes(0) : xml::TRecordNode();
    while (node) {
        if (node.NodeType() == ntElement) {
            ++totals.Elements;
            totals.Bytes += node.RawName().size();
            // pugixml's child_value: the first text or CDATA child's.
            for (xml::TRecordNode c = node.FirstChild(); c; c = c.NextSibling())
                if (c.NodeType() == ntText || c.NodeType() == ntCData) {
                    totals.Bytes += c.RawValue().size();
                    break;
                }
            node.ForEachAttribute([&](std::string_view name, std::string_view value) {
                ++totals.Attributes;
                totals.Bytes += name.size() + value.size();
                return true;
            });
            if (xml::TRecordNode first = node.FirstChild()) {
                node = first;
                continue;
            }
        }
        // The parent of a top-level node tests false here, so the climb ends on that and not on a
        // comparison with the root as in WalkEveryNode.
        while (!node.NextSibling()) {
            node = node.ParentNode();
            if (!node) return totals;
        }
        node = node.NextSibling();
    }
    return totals;
}

xml::TRecordDocument LoadRecordsOf(const std::string& path)
{
    // An empty result means the pass declined the file; it throws so that no other way of loading
    // is timed as records.
    std::optional<xml::TRecordDocument> records = xml::LoadRecords(path, xml::TRecordLoadSettings{});
    if (!records) throw std::runtime_error(path + ": the records leave the file to the tree");
    return std::move(*records);
}

double TimeRecordLoads(const std::string& path, int batch)
{
    const auto start = std::chrono::steady_clock::now();
    // The records are a temporary that lives until the walk returns, so they are freed within the
    // pass and on the clock.
    for (int i = 0; i < batch; ++i)
        if (WalkEveryRecord(LoadRecordsOf(path)).Elements == 0) throw std::runtime_error("empty document");
    return SecondsSince(start);
}

} // namespace corvane::bench

// The floor of a DOM design: what pugixml alone costs to load a feed and touch
// every node, and to build the same tree and save it. Corvane's load and save
// are measured against these.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

namespace corvane::bench {

struct TWalkTotals {
    std::size_t Elements = 0;
    std::size_t Attributes = 0;
    std::size_t Bytes = 0; // of names, texts and attribute values; keeps the walk from being optimised away
};

// load_file with pugixml's default parse options; throws std::runtime_error
// with pugixml's description when the file does not parse.
void LoadFloorDocument(pugi::xml_document& document, const std::string& path);

// load_buffer (pugixml's copying parse of bytes in memory), as above.
void LoadFloorBuffer(pugi::xml_document& document, std::string_view bytes);

// Reads every element's name and text and every attribute's name and value.
TWalkTotals WalkEveryNode(const pugi::xml_document& document);

// Saves unindented as UTF-8, as Corvane does under its default options; with
// `syncToDisk` as Corvane's default save does: a temporary file, fsync,
// rename over the target.
void SaveFloorDocument(const pugi::xml_document& document, const std::string& path, bool syncToDisk);

// The convert floor: load_file, the walk, and the save of the loaded tree.
void ConvertFloor(const std::string& from, const std::string& to, bool syncToDisk);

// The elements, attributes and texts of a loaded feed in document order, as
// the save floor replays them. Views point into the document it was read
// from, which the recording keeps alive.
class TRecordedTree {
public:
    explicit TRecordedTree(const std::string& path);

    // Builds a new document from the recording, with the XML declaration and
    // the three comments that Corvane writes before the channel, and saves it
    // unindented as UTF-8, as Corvane does under its default options.
    void BuildAndSave(const std::string& path, bool syncToDisk) const;

    std::size_t Items() const noexcept { return Items_; }

private:
    enum class TStep : unsigned char { Open,
                                       Attribute,
                                       Text,
                                       Close };
    struct TEvent {
        TStep Step;
        std::string_view Name;
        std::string_view Value;
    };

    void BuildInto(pugi::xml_document& document) const;

    pugi::xml_document Source_;
    std::vector<TEvent> Events_;
    std::size_t Items_ = 0;
};

} // namespace corvane::bench

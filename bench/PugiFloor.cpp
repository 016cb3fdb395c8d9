/*
 * Loads, walks, rebuilds and saves feeds with pugixml alone, as the reference times for the
 * benchmark. The convert path loads a file, walks it and saves the same tree. The save path
 * instead records a loaded tree as a flat list of events once, then replays that list into a new
 * document for each save. Both end in the same save function, which writes either straight to the
 * target or through a synced temporary file.
 */
#include "PugiFloor.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <stdexcept>

#include <corvane/model/CorvaneConst.h>

namespace corvane::bench {

void LoadFloorDocument(pugi::xml_document& document, const std::string& path)
{
    // The result tests false for a file that cannot be opened as well as for one that does not
    // parse, so both end in the throw.
    const pugi::xml_parse_result result = document.load_file(path.c_str());
    if (!result) throw std::runtime_error(path + ": " + result.description());
}

void LoadFloorBuffer(pugi::xml_document& document, std::string_view bytes)
{
    const pugi::xml_parse_result result = document.load_buffer(bytes.data(), bytes.size());
    if (!result) throw std::runtime_error(std::string("bytes: ") + result.description());
}

void ConvertFloor(const std::string& from, const std::string& to, bool syncToDisk)
{
    pugi::xml_document document;
    LoadFloorDocument(document, from);
    // Testing the totals puts the walk's result to use and stops a document without elements
    // before anything is written.
    if (WalkEveryNode(document).Elements == 0) throw std::runtime_error("empty document");
    SaveFloorDocument(document, to, syncToDisk);
}

TWalkTotals WalkEveryNode(const pugi::xml_document& document)
{
    // Iterative pre-order walk: feeds are shallow, but a walk that cannot
    // overflow the stack costs nothing more.
    TWalkTotals totals;
    // The climb at the end of a branch stops at this handle, which stands for the document itself
    // and is not counted.
    const pugi::xml_node root = document;
    pugi::xml_node node = root.first_child();
    while (node) {
        if (node.type() == pugi::node_element) {
            ++totals.Elements;
            // pugixml returns an empty string, not null, for a missing name or text, so strlen is
            // valid on an element without text.
            totals.Bytes += std::strlen(node.name()) + std::strlen(node.child_value());
            for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
                ++totals.Attributes;
                totals.Bytes += std::strlen(a.name()) + std::strlen(a.value());
            }
            if (node.first_child()) {
                node = node.first_child();
                continue;
            }
        }
        // Climbs until a node has a next sibling. In <a><b/><c/></a>, b moves on to c, c climbs to
        // a, and a climbs to the root, which ends the walk.
        while (!node.next_sibling()) {
            node = node.parent();
            if (node == root) return totals;
        }
        node = node.next_sibling();
    }
    // Reached only when the document has no nodes, since a walk that starts ends in the climb.
    return totals;
}

// Follows the same pre-order walk, but writes a Close for each Open so that the replay can keep
// its stack of open elements. The views point into Source_, which must stay unchanged while the
// events are in use.
TRecordedTree::TRecordedTree(const std::string& path)
{
    LoadFloorDocument(Source_, path);
    const pugi::xml_node root = Source_;
    pugi::xml_node node = root.first_child();
    while (node) {
        switch (node.type()) {
        case pugi::node_element:
            Events_.push_back({TStep::Open, node.name(), {}});
            if (std::strcmp(node.name(), Const::ElItem) == 0) ++Items_;
            for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute())
                Events_.push_back({TStep::Attribute, a.name(), a.value()});
            if (node.first_child()) {
                node = node.first_child();
                continue;
            }
            // An element without children closes here, because the climb below closes only
            // parents.
            Events_.push_back({TStep::Close, {}, {}});
            break;
        case pugi::node_pcdata:
        case pugi::node_cdata:
            Events_.push_back({TStep::Text, {}, node.value()});
            break;
        default: // the declaration and any comments are the builder's own
            break;
        }
        while (!node.next_sibling()) {
            node = node.parent();
            if (node == root) return;
            // Comes after the root test, so the document gets no Close: <a><b/></a> records Open
            // a, Open b, Close, Close.
            Events_.push_back({TStep::Close, {}, {}});
        }
        node = node.next_sibling();
    }
}

void TRecordedTree::BuildInto(pugi::xml_document& document) const
{
    document.append_child(pugi::node_declaration).append_attribute("version").set_value("1.0");
    std::vector<pugi::xml_node> open;
    open.reserve(16);
    // The document is the bottom of the stack and the top is the parent of whatever comes next. A
    // size of 1 therefore means that the next Open is the document element, the only one to
    // receive the comments.
    open.push_back(document);
    std::string name; // pugixml wants terminated names; the views are not
    for (const TEvent& e : Events_) {
        switch (e.Step) {
        case TStep::Open: {
            name.assign(e.Name);
            pugi::xml_node element = open.back().append_child(name.c_str());
            if (open.size() == 1) {
                for (const char* comment : {Const::CommentGenerator, Const::CommentLicence, Const::CommentLicenceUrl})
                    element.append_child(pugi::node_comment).set_value(comment);
            }
            open.push_back(element);
            break;
        }
        case TStep::Attribute:
            name.assign(e.Name);
            open.back().append_attribute(name.c_str()).set_value(e.Value.data(), e.Value.size());
            break;
        // CDATA was recorded as plain text too, so it is saved escaped and not as a CDATA section.
        case TStep::Text:
            open.back().append_child(pugi::node_pcdata).set_value(e.Value.data(), e.Value.size());
            break;
        case TStep::Close:
            open.pop_back();
            break;
        }
    }
}

void TRecordedTree::BuildAndSave(const std::string& path, bool syncToDisk) const
{
    pugi::xml_document document;
    BuildInto(document);
    SaveFloorDocument(document, path, syncToDisk);
}

void SaveFloorDocument(const pugi::xml_document& document, const std::string& path, bool syncToDisk)
{
    if (!syncToDisk) {
        if (!document.save_file(path.c_str(), "", pugi::format_raw, pugi::encoding_utf8))
            throw std::runtime_error("cannot write " + path);
        return;
    }
    // The durable form: temporary file, fsync, rename over the target.
    const std::string partial = path + ".part";
    if (!document.save_file(partial.c_str(), "", pugi::format_raw, pugi::encoding_utf8))
        throw std::runtime_error("cannot write " + partial);
    // pugixml has closed its own handle by now; fsync works on the file, so a new read-only
    // descriptor will do. It must precede the rename, or a crash could leave the target's name on
    // unwritten data.
    const int fd = open(partial.c_str(), O_RDONLY);
    if (fd < 0 || fsync(fd) != 0) throw std::runtime_error("cannot sync " + partial);
    close(fd);
    if (std::rename(partial.c_str(), path.c_str()) != 0) throw std::runtime_error("cannot rename " + partial);
}

} // namespace corvane::bench

/*
 * Writes a record node and its subtree back as XML markup, appending to the caller's string.
 * PrintRecord walks the nodes in document order, with PutStart writing start tags and PutLeaf
 * everything that is not an element. Both pass text through PutEscaped, except where markup takes
 * it raw, as in CDATA sections, comments and instructions. End tags come from the walk itself.
 */
#include <corvane/xml/XMLRecordPrint.h>

#include <vector>

namespace corvane::xml {

namespace {

// Attribute values are written between double quotes, so only there must a quote be escaped. In
// text ">" is escaped, which keeps "]]>" from appearing.
void PutEscaped(std::string_view text, bool attribute, std::string& out)
{
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>':
            if (attribute) out += '>';
            else out += "&gt;";
            break;
        case '"':
            if (attribute) out += "&quot;";
            else out += '"';
            break;
        default:
            // Control characters are written as references; in text the line
            // ends and tabs stand as they are.
            if (static_cast<unsigned char>(c) < 0x20 && (attribute || (c != '\t' && c != '\n' && c != '\r'))) {
                // The value is below 32, so two decimal digits are enough: a tab in an attribute
                // becomes "&#09;", a line feed "&#10;".
                out += "&#";
                out += static_cast<char>('0' + c / 10);
                out += static_cast<char>('0' + c % 10);
                out += ';';
            } else {
                out += c;
            }
        }
    }
}

void PutStart(const TRecordNode& element, std::string& out)
{
    out += '<';
    out += element.RawName();
    element.ForEachAttribute([&](std::string_view name, std::string_view value) {
        out += ' ';
        out += name;
        out += "=\"";
        PutEscaped(value, true, out);
        out += '"';
        return true;
    });
    // An element closed here with "/>" gets no end tag; PrintRecord makes the same FirstChild
    // test, and the two must agree.
    out += element.FirstChild() ? ">" : "/>";
}

void PutLeaf(const TRecordNode& node, std::string& out)
{
    switch (node.NodeType()) {
    case ntText: PutEscaped(node.RawValue(), false, out); break;
    case ntCData: {
        // A "]]>" cannot stand in one section: it is split after its "]]".
        std::string_view text = node.RawValue();
        out += "<![CDATA[";
        // For "a]]>b" the first section gets "a]]" and the next starts at ">b", so the same match
        // is not found again.
        for (std::size_t end; (end = text.find("]]>")) != std::string_view::npos; text.remove_prefix(end + 2)) {
            out += text.substr(0, end + 2);
            out += "]]><![CDATA[";
        }
        out += text;
        out += "]]>";
        break;
    }
    case ntComment:
        out += "<!--";
        out += node.RawValue();
        out += "-->";
        break;
    case ntProcessingInstr:
        out += "<?";
        out += node.RawName();
        if (node.HoldsData()) {
            out += ' ';
            out += node.RawValue();
        }
        out += "?>";
        break;
    // A node of another kind writes nothing.
    default: break;
    }
}

} // namespace

void PrintRecord(const TRecordNode& node, std::string& out)
{
    if (node.NodeType() != ntElement) {
        PutLeaf(node, out);
        return;
    }
    // Without recursion: a deep subtree must not exhaust the stack.
    std::vector<TRecordNode> open;
    TRecordNode at = node;
    for (;;) {
        if (at.NodeType() == ntElement) {
            PutStart(at, out);
            if (TRecordNode child = at.FirstChild()) {
                open.push_back(at);
                at = child;
                continue;
            }
        } else {
            PutLeaf(at, out);
        }
        // Up to the first ancestor with a next sibling, closing each on the way.
        for (;;) {
            // Must be tested before NextSibling: with nothing open, the walk is back at the
            // starting node, whose siblings are not to be printed.
            if (open.empty()) return;
            if (TRecordNode next = at.NextSibling()) {
                at = next;
                break;
            }
            at = open.back();
            open.pop_back();
            out += "</";
            out += at.RawName();
            out += '>';
        }
    }
}

} // namespace corvane::xml

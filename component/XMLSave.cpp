#include "component/XMLSave.h"

#include <array>
#include <string>
#include <string_view>

#include "component/XMLFile.h"
#include "model/CorvaneConst.h"

namespace corvane::xmlsource {

namespace {

constexpr std::string_view Declaration = "<?xml version=\"1.0\"?>";
constexpr std::string_view IndentUnit = "  ";

std::string_view View(const char* s) noexcept { return s ? std::string_view(s) : std::string_view(); }

// A loaded declaration is pugixml's own node type; one made by the facility is
// a processing instruction "xml".
bool IsDeclaration(pugi::xml_node node)
{
    return node.type() == pugi::node_declaration
        || (node.type() == pugi::node_pi && View(node.name()) == Const::XmlTarget);
}

// Which bytes a text or an attribute value cannot hold as they are.
enum TEscape : unsigned char { Keep = 0, InText = 1, InAttribute = 2 };

constexpr std::array<unsigned char, 256> EscapeTable = [] {
    std::array<unsigned char, 256> table{};
    for (int c = 0; c < 0x20; ++c) table[static_cast<std::size_t>(c)] = InAttribute;
    // Every control character but tab and line feed is written as a
    // reference in text: a raw carriage return would come back as a line feed.
    for (int c = 0; c < 0x20; ++c)
        if (c != '\t' && c != '\n') table[static_cast<std::size_t>(c)] |= InText;
    table['&'] = InText | InAttribute;
    table['<'] = InText | InAttribute;
    table['>'] = InText;
    table['"'] = InAttribute;
    return table;
}();

// The tree as XML 1.0 text. pugixml's own printer writes a carriage return
// in text as it is, which a reader turns into a line feed; this one writes
// the reference, and otherwise the same bytes as pugixml's raw form. Iterative,
// so that no depth of nesting can exhaust the stack.
class TSerializer {
public:
    TSerializer(xmlfile::TAtomicFileWriter& out, bool indent) : Out_(out), Indent_(indent)
    {
        Pending_.reserve(FlushSize + 256);
    }

    // Pieces are mostly a few bytes long; they reach the file in large blocks.
    void Put(std::string_view s)
    {
        Pending_.append(s);
        if (Pending_.size() >= FlushSize) Flush();
    }
    void Flush()
    {
        Out_.write(Pending_.data(), Pending_.size());
        Pending_.clear();
    }

    void Tree(pugi::xml_node top)
    {
        pugi::xml_node n = top;
        int depth = 0;
        for (;;) {
            const bool flat = Flat(depth);
            if (!flat) PutIndent(depth);
            if (n.type() == pugi::node_element) {
                PutStartTag(n);
                if (n.first_child()) {
                    Put(">");
                    if (!flat) {
                        // Text decides its own whitespace: inside an element that
                        // holds any, nothing is added.
                        if (HoldsText(n)) InlineAt_ = depth;
                        else Put("\n");
                    }
                    n = n.first_child();
                    ++depth;
                    continue;
                }
                Put("/>");
            } else {
                PutLeaf(n);
            }
            if (!flat) Put("\n");
            // Close the elements whose last child this was, then go on.
            while (n != top && !n.next_sibling()) {
                n = n.parent();
                --depth;
                const bool closedFlat = Flat(depth);
                if (!closedFlat && InlineAt_ != depth) PutIndent(depth);
                Put("</");
                Put(View(n.name()));
                Put(">");
                if (InlineAt_ == depth) InlineAt_ = -1;
                if (!closedFlat) Put("\n");
            }
            if (n == top) return;
            n = n.next_sibling();
        }
    }

private:
    bool Flat(int depth) const noexcept { return !Indent_ || (InlineAt_ >= 0 && depth > InlineAt_); }

    void PutIndent(int depth)
    {
        for (int i = 0; i < depth; ++i) Put(IndentUnit);
    }

    static bool HoldsText(pugi::xml_node element)
    {
        for (pugi::xml_node c = element.first_child(); c; c = c.next_sibling())
            if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) return true;
        return false;
    }

    void PutStartTag(pugi::xml_node element)
    {
        Put("<");
        Put(View(element.name()));
        for (pugi::xml_attribute a = element.first_attribute(); a; a = a.next_attribute()) {
            Put(" ");
            Put(View(a.name()));
            Put("=\"");
            PutEscaped(View(a.value()), InAttribute);
            Put("\"");
        }
    }

    void PutLeaf(pugi::xml_node n)
    {
        const std::string_view value = View(n.value());
        switch (n.type()) {
        case pugi::node_pcdata: PutEscaped(value, InText); break;
        case pugi::node_cdata: PutCData(value); break;
        case pugi::node_comment:
            Put("<!--");
            Put(value);
            Put("-->");
            break;
        case pugi::node_pi:
            Put("<?");
            Put(View(n.name()));
            if (!value.empty()) {
                Put(" ");
                Put(value);
            }
            Put("?>");
            break;
        case pugi::node_doctype:
            Put("<!DOCTYPE ");
            Put(value);
            Put(">");
            break;
        default: break; // declarations are written once, at the start
        }
    }

    void PutCData(std::string_view value)
    {
        // A CDATA section can hold neither "]]>" nor a carriage return that a
        // reader would keep; such a text is written as escaped text instead,
        // which reads back as the same one text.
        if (value.find("]]>") != std::string_view::npos || value.find('\r') != std::string_view::npos) {
            PutEscaped(value, InText);
            return;
        }
        Put("<![CDATA[");
        Put(value);
        Put("]]>");
    }

    void PutEscaped(std::string_view text, TEscape where)
    {
        std::size_t run = 0;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const auto c = static_cast<unsigned char>(text[i]);
            if ((EscapeTable[c] & where) == 0) continue;
            Put(text.substr(run, i - run));
            run = i + 1;
            switch (c) {
            case '&': Put("&amp;"); break;
            case '<': Put("&lt;"); break;
            case '>': Put("&gt;"); break;
            case '"': Put("&quot;"); break;
            default: {
                const char reference[] = {'&', '#', static_cast<char>('0' + c / 10), static_cast<char>('0' + c % 10), ';'};
                Put(std::string_view(reference, sizeof reference));
            }
            }
        }
        Put(text.substr(run));
    }

    static constexpr std::size_t FlushSize = 64 * 1024;

    xmlfile::TAtomicFileWriter& Out_;
    std::string Pending_;
    bool Indent_;
    int InlineAt_ = -1; // depth of the element whose content is written without added whitespace
};

} // namespace

void SaveDocument(const pugi::xml_document& document, pugi::xml_node hidden, const std::string& path, bool indent)
{
    xmlfile::TAtomicFileWriter file(path);
    TSerializer out(file, indent);
    out.Put(Declaration);
    if (indent) out.Put("\n");
    for (pugi::xml_node child = document.first_child(); child; child = child.next_sibling()) {
        if (child == hidden || IsDeclaration(child)) continue;
        out.Tree(child);
    }
    out.Flush();
    file.Commit();
}

} // namespace corvane::xmlsource

#include <corvane/xml/XMLSave.h>

#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include <corvane/xml/XMLConst.h>
#include <corvane/xml/XMLFile.h>
#include <corvane/xml/XMLMarkupWriter.h>
#include <corvane/xml/XMLNodeSupport.h>

namespace corvane::xml {

namespace {

// The tree as XML 1.0 text. pugixml's own printer writes a carriage return
// in text as it is, which a reader turns into a line feed; this one writes
// the reference (TMarkupOutput's escapes), and otherwise the same bytes as pugixml's raw form. Iterative,
// so that no depth of nesting can exhaust the stack.
class TSerializer {
public:
    TSerializer(TByteSink& out, bool indent) : Out_(out),
                                               Indent_(indent) {}

    void Put(std::string_view s) { Out_.Put(s); }
    void Flush() { Out_.Flush(); }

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

    void PutCData(std::string_view value) { Out_.PutCData(value); }
    void PutEscaped(std::string_view text, TEscape where) { Out_.PutEscaped(text, where); }

    TMarkupOutput Out_;
    bool Indent_;
    int InlineAt_ = -1; // depth of the element whose content is written without added whitespace
};

} // namespace

void WriteDocument(const pugi::xml_document& document, pugi::xml_node hidden, TByteSink& sink, bool indent)
{
    TSerializer out(sink, indent);
    out.Put(DeclarationText);
    if (indent) out.Put("\n");
    for (pugi::xml_node child = document.first_child(); child; child = child.next_sibling()) {
        if (child == hidden || IsDeclaration(child)) continue;
        out.Tree(child);
    }
    out.Flush();
}

void SaveDocument(const pugi::xml_document& document, pugi::xml_node hidden, const std::string& path, bool indent,
                  bool syncToDisk)
{
    xml::TAtomicFileWriter file(path, syncToDisk);
    WriteDocument(document, hidden, file, indent);
    file.Commit();
}

} // namespace corvane::xml

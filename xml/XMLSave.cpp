#include "xml/XMLSave.h"

#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "xml/XMLFile.h"
#include "xml/XMLConst.h"
#include "xml/XMLNodeSupport.h"

namespace corvane::xml {

namespace {

constexpr std::string_view Declaration = "<?xml version=\"1.0\"?>";
constexpr std::string_view IndentUnit = "  ";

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

// The first byte at or after `from` that `where` cannot hold as it is, or n;
// sixteen bytes at a time where SSE2 is there, since most text needs none.
std::size_t FindEscape(const unsigned char* p, std::size_t from, std::size_t n, TEscape where) noexcept
{
#if defined(__SSE2__)
    const __m128i lastControl = _mm_set1_epi8(0x1F);
    const __m128i amp = _mm_set1_epi8('&');
    const __m128i lt = _mm_set1_epi8('<');
    // Text also escapes ">"; an attribute value '"'. Text keeps tab and line feed.
    const __m128i third = _mm_set1_epi8(where == InText ? '>' : '"');
    const __m128i keptA = _mm_set1_epi8(where == InText ? '\t' : 0x7F);
    const __m128i keptB = _mm_set1_epi8(where == InText ? '\n' : 0x7F);
    while (n - from >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + from));
        const __m128i control = _mm_andnot_si128(_mm_or_si128(_mm_cmpeq_epi8(v, keptA), _mm_cmpeq_epi8(v, keptB)),
                                                 _mm_cmpeq_epi8(_mm_max_epu8(v, lastControl), lastControl));
        const __m128i special = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, amp), _mm_cmpeq_epi8(v, lt)), _mm_cmpeq_epi8(v, third));
        const int mask = _mm_movemask_epi8(_mm_or_si128(control, special));
        if (mask != 0) return from + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
        from += 16;
    }
#endif
    while (from < n && (EscapeTable[p[from]] & where) == 0) ++from;
    return from;
}

// The tree as XML 1.0 text. pugixml's own printer writes a carriage return
// in text as it is, which a reader turns into a line feed; this one writes
// the reference, and otherwise the same bytes as pugixml's raw form. Iterative,
// so that no depth of nesting can exhaust the stack.
class TSerializer {
public:
    TSerializer(pugi::xml_writer& out, bool indent)
        : Out_(out), Buffer_(std::make_unique_for_overwrite<char[]>(BufferSize)), Indent_(indent)
    {
    }

    // Pieces are mostly a few bytes long; they reach the file in large blocks.
    void Put(std::string_view s)
    {
        if (s.size() > BufferSize - Used_) {
            Flush();
            if (s.size() >= BufferSize) {
                Out_.write(s.data(), s.size());
                return;
            }
        }
        std::memcpy(Buffer_.get() + Used_, s.data(), s.size());
        Used_ += s.size();
    }
    void Flush()
    {
        if (Used_ > 0) Out_.write(Buffer_.get(), Used_);
        Used_ = 0;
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
        const auto* p = reinterpret_cast<const unsigned char*>(text.data());
        const std::size_t n = text.size();
        std::size_t run = 0;
        for (std::size_t i = FindEscape(p, 0, n, where); i < n; i = FindEscape(p, run, n, where)) {
            Put(text.substr(run, i - run));
            run = i + 1;
            switch (p[i]) {
            case '&': Put("&amp;"); break;
            case '<': Put("&lt;"); break;
            case '>': Put("&gt;"); break;
            case '"': Put("&quot;"); break;
            default: {
                const unsigned c = p[i];
                const char reference[] = {'&', '#', static_cast<char>('0' + c / 10), static_cast<char>('0' + c % 10), ';'};
                Put(std::string_view(reference, sizeof reference));
            }
            }
        }
        Put(text.substr(run));
    }

    static constexpr std::size_t BufferSize = 256 * 1024;

    pugi::xml_writer& Out_;
    std::unique_ptr<char[]> Buffer_;
    std::size_t Used_ = 0;
    bool Indent_;
    int InlineAt_ = -1; // depth of the element whose content is written without added whitespace
};

} // namespace

void WriteDocument(const pugi::xml_document& document, pugi::xml_node hidden, pugi::xml_writer& sink, bool indent)
{
    TSerializer out(sink, indent);
    out.Put(Declaration);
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

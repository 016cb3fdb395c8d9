/*
 * Turns a producer's calls into XML bytes: the writer checks values, decides whitespace and hands
 * small pieces to a buffered output, which escapes them and passes them to the sink in large
 * blocks. Calls must come in document order, since nothing written is revisited. Content raises
 * the depth and Close lowers it, and the layout of every later piece follows from that depth and
 * from the outermost element marked as holding text. No destructor flushes, so the last block
 * reaches the sink only through a final Flush.
 */
#include <corvane/xml/XMLMarkupWriter.h>

#include <array>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <corvane/platform/Exceptions.h>
#include <corvane/platform/Format.h>
#include <corvane/xml/XMLConst.h>
#include <corvane/xml/XMLText.h>

namespace corvane::xml {

namespace {

// Bytes from 0x7F up keep a zero entry, so UTF-8 sequences pass through untouched.
constexpr std::array<unsigned char, 256> EscapeTable = [] {
    std::array<unsigned char, 256> table{};
    // Tab and line feed count here too: a parser normalizes raw ones in an attribute value to
    // spaces, while references survive.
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
    // In an attribute no control is kept; 0x7F serves as a filler because it never passes the
    // control test below, so excluding it changes nothing.
    const __m128i keptA = _mm_set1_epi8(where == InText ? '\t' : 0x7F);
    const __m128i keptB = _mm_set1_epi8(where == InText ? '\n' : 0x7F);
    // The subtraction is unsigned, so `from` must never exceed n.
    while (n - from >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + from));
        // The unsigned maximum with 0x1F equals 0x1F just for bytes up to 0x1F. A signed
        // comparison would also catch UTF-8 bytes, which are negative as signed chars.
        const __m128i control = _mm_andnot_si128(_mm_or_si128(_mm_cmpeq_epi8(v, keptA), _mm_cmpeq_epi8(v, keptB)),
                                                 _mm_cmpeq_epi8(_mm_max_epu8(v, lastControl), lastControl));
        const __m128i special = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, amp), _mm_cmpeq_epi8(v, lt)), _mm_cmpeq_epi8(v, third));
        const int mask = _mm_movemask_epi8(_mm_or_si128(control, special));
        // Bit k of the mask stands for byte k, so the lowest set bit is the first hit: mask 0x0008
        // gives from + 3.
        if (mask != 0) return from + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
        from += 16;
    }
#endif
    while (from < n && (EscapeTable[p[from]] & where) == 0) ++from;
    return from;
}

} // namespace

TMarkupOutput::TMarkupOutput(TByteSink& sink) : Sink_(sink),
                                                Buffer_(std::make_unique_for_overwrite<char[]>(BufferSize)) {}

void TMarkupOutput::PutLarge(std::string_view s)
{
    // What is buffered goes out first to keep the order. With 200000 bytes held, a piece of 100000
    // does not fit in 262144: the 200000 are written, then the piece starts the buffer anew.
    Flush();
    if (s.size() >= BufferSize) {
        Sink_.Write(s.data(), s.size());
        return;
    }
    std::memcpy(Buffer_.get(), s.data(), s.size());
    Used_ = s.size();
}

void TMarkupOutput::Flush()
{
    if (Used_ > 0) Sink_.Write(Buffer_.get(), Used_);
    Used_ = 0;
}

void TMarkupOutput::PutCData(std::string_view value)
{
    if (value.find("]]>") != std::string_view::npos || value.find('\r') != std::string_view::npos) {
        PutEscaped(value, InText);
        return;
    }
    Put("<![CDATA[");
    Put(value);
    Put("]]>");
}

// `run` is the start of what is not yet written. For "a<b" the hit is at 1: "a" and "&lt;" go out,
// run becomes 2, the next search returns n, and the tail "b" follows the loop.
void TMarkupOutput::PutEscaped(std::string_view text, TEscape where)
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
            // Just control characters below 0x20 get here, so two digits are enough: 13 gives
            // "&#13;" and 9 gives "&#09;".
            const char reference[] = {'&', '#', static_cast<char>('0' + c / 10), static_cast<char>('0' + c % 10), ';'};
            Put(std::string_view(reference, sizeof reference));
        }
        }
    }
    Put(text.substr(run));
}

// ---- TMarkupWriter ---------------------------------------------------------------

TMarkupWriter::TMarkupWriter(TByteSink& sink, bool indent) : Out_(sink),
                                                             Indent_(indent) {}

// The xml:: qualifier is needed: without it the name would find this member and recurse.
void TMarkupWriter::CheckText(std::string_view owner, std::string_view text) { xml::CheckText(owner, text); }

void TMarkupWriter::CheckName(std::string_view name) { xml::CheckName(name); }

void TMarkupWriter::Declaration()
{
    Out_.Put(DeclarationText);
    if (Indent_) Out_.Put("\n");
}

void TMarkupWriter::PutIndent()
{
    for (int i = 0; i < Depth_; ++i) Out_.Put(IndentUnit);
}

void TMarkupWriter::Open(std::string_view name)
{
    if (!Flat()) PutIndent();
    Out_.Put("<");
    Out_.Put(name);
}

void TMarkupWriter::Attribute(std::string_view name, std::string_view value)
{
    xml::CheckText(name, value);
    Out_.Put(" ");
    Out_.Put(name);
    Out_.Put("=\"");
    Out_.PutEscaped(value, InAttribute);
    Out_.Put("\"");
}

void TMarkupWriter::Namespace(std::string_view prefix, std::string_view uri)
{
    std::string name = "xmlns:";
    name += prefix;
    xml::CheckName(name);
    Attribute(name, uri);
}

void TMarkupWriter::Content(TElementContent content)
{
    // An element inside flat content must not move InlineAt_, which belongs to the outermost
    // element holding text. With indent at depth 1, Text sets InlineAt_ to 1 and the depth becomes
    // 2, so Flat() holds until the matching Close.
    const bool flat = Flat();
    if (content == TElementContent::Empty) {
        Out_.Put("/>");
        if (!flat) Out_.Put("\n");
        return;
    }
    Out_.Put(">");
    if (!flat) {
        // Text decides its own whitespace: inside an element that holds any,
        // nothing is added.
        if (content == TElementContent::Text) InlineAt_ = Depth_;
        else Out_.Put("\n");
    }
    ++Depth_;
}

void TMarkupWriter::LeafStart()
{
    if (!Flat()) PutIndent();
}

void TMarkupWriter::LeafEnd()
{
    if (!Flat()) Out_.Put("\n");
}

void TMarkupWriter::Text(std::string_view owner, std::string_view text)
{
    xml::CheckText(owner, text);
    Text(text);
}

void TMarkupWriter::Text(std::string_view text)
{
    LeafStart();
    Out_.PutEscaped(text, InText);
    LeafEnd();
}

void TMarkupWriter::CData(std::string_view owner, std::string_view text)
{
    xml::CheckText(owner, text);
    // "a]]>b" is cut at 3 into "a]]" and ">b", so no piece holds the terminator. An empty text
    // still writes one empty section.
    for (;;) {
        const std::size_t end = text.find("]]>");
        const std::size_t cut = end == std::string_view::npos ? text.size() : end + 2;
        LeafStart();
        Out_.PutCData(text.substr(0, cut));
        LeafEnd();
        if (end == std::string_view::npos) break;
        text.remove_prefix(cut);
    }
}

void TMarkupWriter::CheckInstruction(std::string_view target, std::string_view data)
{
    CheckText(target, data);
    if (const std::size_t end = data.find("?>"); end != std::string_view::npos)
        throw EXMLDocError(Format(XmlMsg::MsgInvalidXmlText, std::string(target), std::string(XmlMsg::EndInProcessingInstr),
                                  static_cast<int>(end)));
}

void TMarkupWriter::Instruction(std::string_view target, std::string_view data)
{
    CheckInstruction(target, data);
    Out_.Put("<?");
    Out_.Put(target);
    if (!data.empty()) {
        Out_.Put(" ");
        Out_.Put(data);
    }
    Out_.Put("?>");
    // This tests Indent_ alone and adds no indentation, which fits a place before the root
    // element.
    if (Indent_) Out_.Put("\n");
}

void TMarkupWriter::LineFeed() { Out_.Put("\n"); }

void TMarkupWriter::Comment(std::string_view text)
{
    LeafStart();
    Out_.Put("<!--");
    Out_.Put(text);
    Out_.Put("-->");
    LeafEnd();
}

void TMarkupWriter::Close(std::string_view name)
{
    // The depth drops first, so that Flat() answers for the element's own line, not its content.
    // InlineAt_ equal to the depth means this element held the text: its end tag follows directly,
    // and indentation resumes after it.
    --Depth_;
    const bool flat = Flat();
    if (!flat && InlineAt_ != Depth_) PutIndent();
    Out_.Put("</");
    Out_.Put(name);
    Out_.Put(">");
    if (InlineAt_ == Depth_) InlineAt_ = -1;
    if (!flat) Out_.Put("\n");
}

void TMarkupWriter::Element(std::string_view name, std::string_view text)
{
    // Checked before Open, so a bad text leaves no start tag behind; the unchecked Text overload
    // then avoids a second check.
    xml::CheckText(name, text);
    Open(name);
    Content(TElementContent::Text);
    Text(text);
    Close(name);
}

} // namespace corvane::xml

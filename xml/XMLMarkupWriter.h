// XML 1.0 text written as it is produced, element by element, with the
// checks, escapes and layout of a document save: a producer that knows its
// tree (the feed writer) saves without building a document first.
#pragma once

#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

#include <corvane/xml/XMLByteSink.h>

namespace corvane::xml {

// What every saved file starts with, whatever declaration its tree holds.
inline constexpr std::string_view DeclarationText = "<?xml version=\"1.0\"?>";
// One level of an indented save.
inline constexpr std::string_view IndentUnit = "  ";

// Which bytes a text or an attribute value cannot hold as they are.
enum TEscape : unsigned char { Keep = 0,
                               InText = 1,
                               InAttribute = 2 };

// Buffered output with the escapes of XML text, shared by every way of saving.
class TMarkupOutput {
public:
    explicit TMarkupOutput(TByteSink& sink);

    // Pieces are mostly a few bytes long; they reach the sink in large blocks.
    void Put(std::string_view s)
    {
        if (s.size() > BufferSize - Used_) {
            PutLarge(s);
            return;
        }
        // An empty view may have no data at all, which memcpy must not see.
        if (!s.empty()) std::memcpy(Buffer_.get() + Used_, s.data(), s.size());
        Used_ += s.size();
    }
    void Flush();

    // A carriage return and every other control character is written as a
    // reference: a raw one would come back as a line feed, or not at all.
    void PutEscaped(std::string_view text, TEscape where);
    // A CDATA section can hold neither "]]>" nor a carriage return that a
    // reader would keep; such a text is written as escaped text instead,
    // which reads back as the same one text.
    void PutCData(std::string_view value);

private:
    void PutLarge(std::string_view s);

    static constexpr std::size_t BufferSize = 256 * 1024;

    TByteSink& Sink_;
    std::unique_ptr<char[]> Buffer_;
    std::size_t Used_ = 0;
};

// What follows a start tag.
enum class TElementContent { Empty,
                             Elements,
                             Text };

// The bytes of a document save, from calls in document order: the fixed
// declaration, then for each element Open, its Attributes, Content, what it
// holds, and Close (unless it is Empty). With `indent` the layout is that of
// an indented save: an element that holds any text keeps its content as it
// is. Texts and attribute values are checked as the document's setters check
// them, and a fault raises their EXMLDocError naming the owner.
class TMarkupWriter {
public:
    TMarkupWriter(TByteSink& sink, bool indent);

    void Declaration();
    void Open(std::string_view name);
    void Attribute(std::string_view name, std::string_view value);
    // xmlns:prefix="uri", after the name's check.
    void Namespace(std::string_view prefix, std::string_view uri);
    // Ends the start tag; `content` says whether anything, and any text, follows.
    void Content(TElementContent content);
    void Text(std::string_view owner, std::string_view text);
    // A text the caller has checked already (CheckText).
    void Text(std::string_view text);
    // Split after "]]" at each "]]>", as a document's CDATA sections are.
    void CData(std::string_view owner, std::string_view text);
    // Written as given: the caller's comments are fixed, known good texts.
    void Comment(std::string_view text);
    // <?target data?> before the root element, after CheckInstruction.
    void Instruction(std::string_view target, std::string_view data);
    void Close(std::string_view name);
    // Open, Content(Text), Text and Close: an element holding one text.
    void Element(std::string_view name, std::string_view text);
    // A line feed after the document element, which ends the file as a text file ends.
    void LineFeed();
    // All bytes to the sink.
    void Flush() { Out_.Flush(); }

    // The checks alone, for a producer that must fail before it writes.
    static void CheckText(std::string_view owner, std::string_view text);
    static void CheckName(std::string_view name);
    // EXMLDocError for data that holds "?>" or a character XML 1.0 cannot carry.
    static void CheckInstruction(std::string_view target, std::string_view data);

private:
    bool Flat() const noexcept { return !Indent_ || (InlineAt_ >= 0 && Depth_ > InlineAt_); }
    void PutIndent();
    void LeafStart();
    void LeafEnd();

    TMarkupOutput Out_;
    bool Indent_;
    int Depth_ = 0;
    int InlineAt_ = -1; // depth of the element whose content is written without added whitespace
};

// Saves of a whole document that `produce` writes (its declaration
// included), to the places a document saves to and as it saves to them. A
// fault that `produce` raises (a text that cannot be written) comes before
// any failure of the target, and leaves the target untouched: a file is
// replaced only once it is complete (the same atomic replacement as a
// document's save), and a stream is written only after a first pass has
// checked everything. An empty file name raises "FileName cannot be blank".
using TMarkupProducer = std::function<void(TMarkupWriter&)>;
void SaveMarkupToFile(const std::string& path, bool indent, bool syncToDisk, const TMarkupProducer& produce);
std::string SaveMarkupToString(bool indent, const TMarkupProducer& produce);
void SaveMarkupToStream(std::ostream& out, bool indent, const TMarkupProducer& produce);

// The same targets for a document whose bytes are complete already (and so
// checked): the file replaced as above, the stream written and flushed.
void SaveBytesToFile(const std::string& path, bool syncToDisk, std::string_view bytes);
void SaveBytesToStream(std::ostream& out, std::string_view bytes);

} // namespace corvane::xml

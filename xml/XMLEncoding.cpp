#include <corvane/xml/XMLEncoding.h>

#include <cerrno>
#include <iconv.h>
#include <string>
#include <string_view>

#include <corvane/platform/Format.h>
#include <corvane/platform/TextConv.h>
#include <corvane/xml/XMLConst.h>
#include <corvane/xml/XMLText.h>

namespace corvane::xml {

namespace {

enum class TByteForm { Ascii,
                       Utf16LE,
                       Utf16BE,
                       Utf32LE,
                       Utf32BE };

struct TDetected {
    TByteForm Form = TByteForm::Ascii;
    std::size_t MarkLength = 0; // the byte order mark to drop
};

bool StartsWith(std::string_view bytes, std::string_view prefix) { return bytes.substr(0, prefix.size()) == prefix; }

TDetected DetectByteForm(std::string_view b)
{
    using namespace std::string_view_literals;
    if (StartsWith(b, "\xEF\xBB\xBF"sv)) return {TByteForm::Ascii, 3};
    if (StartsWith(b, "\x00\x00\xFE\xFF"sv)) return {TByteForm::Utf32BE, 4};
    if (StartsWith(b, "\xFF\xFE\x00\x00"sv)) return {TByteForm::Utf32LE, 4};
    if (StartsWith(b, "\xFE\xFF"sv)) return {TByteForm::Utf16BE, 2};
    if (StartsWith(b, "\xFF\xFE"sv)) return {TByteForm::Utf16LE, 2};
    // Without a mark, the "<" that every document starts with tells the form.
    if (StartsWith(b, "\x00\x00\x00<"sv)) return {TByteForm::Utf32BE, 0};
    if (StartsWith(b, "<\x00\x00\x00"sv)) return {TByteForm::Utf32LE, 0};
    if (StartsWith(b, "\x00<"sv)) return {TByteForm::Utf16BE, 0};
    if (StartsWith(b, "<\x00"sv)) return {TByteForm::Utf16LE, 0};
    return {};
}

const char* IconvName(TByteForm form)
{
    switch (form) {
    case TByteForm::Utf16LE: return "UTF-16LE";
    case TByteForm::Utf16BE: return "UTF-16BE";
    case TByteForm::Utf32LE: return "UTF-32LE";
    case TByteForm::Utf32BE: return "UTF-32BE";
    case TByteForm::Ascii: break;
    }
    return "UTF-8";
}

// The value of encoding="..." in an XML declaration at the start of `b`, or
// "" when there is no declaration or it names no encoding.
std::string_view DeclaredEncoding(std::string_view b)
{
    if (!StartsWith(b, "<?xml") || b.size() < 6 || !IsSpace(b[5])) return {};
    const std::size_t end = b.find("?>");
    const std::string_view decl = b.substr(0, end);
    std::size_t pos = decl.find("encoding");
    if (pos == std::string_view::npos) return {};
    pos += 8;
    while (pos < decl.size() && IsSpace(decl[pos])) ++pos;
    if (pos >= decl.size() || decl[pos] != '=') return {};
    ++pos;
    while (pos < decl.size() && IsSpace(decl[pos])) ++pos;
    if (pos >= decl.size() || (decl[pos] != '"' && decl[pos] != '\'')) return {};
    const char quote = decl[pos++];
    const std::size_t close = decl.find(quote, pos);
    if (close == std::string_view::npos) return {};
    return decl.substr(pos, close - pos);
}

// Names that mean the bytes are already what the parser reads. A declared
// UTF-16 or UTF-32 in a file whose bytes are 8-bit is a mislabelled UTF-8
// file: the bytes decide, and their UTF-8 is checked before parsing.
bool IsUtf8Compatible(std::string_view name)
{
    for (std::string_view known : {"UTF-8", "UTF8", "US-ASCII", "ASCII", "UTF-16", "UTF-32", "UCS-2", "UCS-4"})
        if (EqualsIgnoringAsciiCase(name, known)) return true;
    return false;
}

// A 16- or 32-bit encoding named from outside for bytes that are 8-bit (their
// first bytes would have told otherwise): the name is wrong, the bytes decide.
bool IsWideEncoding(std::string_view name)
{
    for (std::string_view wide : {"UTF-16LE", "UTF-16BE", "UTF-32LE", "UTF-32BE"})
        if (EqualsIgnoringAsciiCase(name, wide)) return true;
    return false;
}

class TIconv {
public:
    explicit TIconv(const char* from) : Handle_(iconv_open("UTF-8", from)) {}
    ~TIconv()
    {
        if (Valid()) iconv_close(Handle_);
    }
    TIconv(const TIconv&) = delete;
    TIconv& operator=(const TIconv&) = delete;
    bool Valid() const noexcept { return Handle_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t Handle() const noexcept { return Handle_; }

private:
    iconv_t Handle_;
};

std::optional<TSourceFault> Convert(TTextBuffer& bytes, std::size_t skip, const std::string& name)
{
    TIconv cd(name.c_str());
    if (!cd.Valid()) return TSourceFault{0, Format(XmlMsg::MsgUnsupportedEncoding, name)};

    TTextBuffer out(bytes.Size() + bytes.Size() / 2 + 16);
    char* in = bytes.Data() + skip;
    std::size_t inLeft = bytes.Size() - skip;
    std::size_t written = 0;
    while (inLeft > 0) {
        char* dst = out.Data() + written;
        std::size_t outLeft = out.Room() - written;
        const std::size_t rc = iconv(cd.Handle(), &in, &inLeft, &dst, &outLeft);
        written = static_cast<std::size_t>(dst - out.Data());
        if (rc != static_cast<std::size_t>(-1)) break;
        if (errno == E2BIG) {
            out.SetSize(written);
            out.Reserve(out.Room() * 2);
            continue;
        }
        // EILSEQ: a byte sequence the encoding does not have; EINVAL: the file
        // ends inside a sequence.
        out.SetSize(written);
        bytes = std::move(out);
        return TSourceFault{bytes.Size(), Format(XmlMsg::InvalidEncodedText, name)};
    }
    out.SetSize(written);
    bytes = std::move(out);
    return std::nullopt;
}

} // namespace

bool IsEncodingName(std::string_view name) noexcept
{
    if (name.empty()) return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        const bool other = (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
        if (!(letter || (i > 0 && other))) return false;
    }
    return true;
}

std::optional<TSourceFault> DecodeToUtf8(TTextBuffer& bytes, std::string_view externalEncoding)
{
    const TDetected detected = DetectByteForm(bytes.View());
    if (detected.Form != TByteForm::Ascii) return Convert(bytes, detected.MarkLength, IconvName(detected.Form));

    // A UTF-8 byte order mark outweighs whatever the declaration names.
    if (detected.MarkLength > 0) {
        bytes.DropFront(detected.MarkLength);
        return std::nullopt;
    }
    std::string_view declared = DeclaredEncoding(bytes.View());
    if (declared.empty() && IsEncodingName(externalEncoding) && !IsWideEncoding(externalEncoding)) declared = externalEncoding;
    if (declared.empty() || IsUtf8Compatible(declared)) return std::nullopt;
    if (!IsEncodingName(declared)) return TSourceFault{0, Format(XmlMsg::MsgUnsupportedEncoding, std::string(declared))};
    return Convert(bytes, 0, std::string(declared));
}

} // namespace corvane::xml

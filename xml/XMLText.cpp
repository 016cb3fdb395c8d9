/*
 * Finds the first place where a text breaks XML's rules for characters, comments, processing
 * instructions or names, and raises the error that reports it. The Find functions return a byte
 * offset with a description and leave the decision to the caller, while the Check functions turn
 * such a fault into EXMLDocError. Character checking runs in two stages: fast scans accept or
 * refuse, and only a refused character is decoded again to learn what is wrong with it.
 */
#include <corvane/xml/XMLText.h>

#include <array>

#include <corvane/xml/XMLCharScan.h>
#include <corvane/xml/XMLNameBytes.h>

#include <corvane/platform/Exceptions.h>
#include <corvane/platform/Format.h>
#include <corvane/xml/XMLConst.h>

namespace corvane::xml {

namespace {

// Each value but Ok selects one message in Describe, so a new kind of fault needs a case there
// too.
enum class TSequence { Ok,
                       NotUtf8,
                       Truncated,
                       Overlong,
                       Surrogate,
                       AboveUnicode };

// One multi-byte UTF-8 sequence starting at p (p[0] >= 0x80), at most `avail`
// bytes long; on success `length` and `cp` describe it.
TSequence DecodeSequence(const unsigned char* p, std::size_t avail, std::size_t& length, std::uint32_t& cp) noexcept
{
    const unsigned char lead = p[0];
    // The range allowed for the second byte, narrowed below for the four leads where a plain
    // continuation byte is not enough.
    unsigned char low = 0x80, high = 0xBF;
    if (lead < 0xC0) return TSequence::NotUtf8; // a continuation byte without a lead
    // C0 and C1 could only encode values below 0x80, which take one byte.
    if (lead < 0xC2) return TSequence::Overlong;
    if (lead < 0xE0) {
        length = 2;
        cp = lead & 0x1Fu;
    } else if (lead < 0xF0) {
        length = 3;
        cp = lead & 0x0Fu;
        // E0 with a second byte below A0 would encode a value under U+0800, and ED with one above
        // 9F a surrogate: ED A0 80 would be U+D800.
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead < 0xF5) {
        length = 4;
        cp = lead & 0x07u;
        // F0 needs 90 or more to reach U+10000, and F4 at most 8F to stay within U+10FFFF.
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return TSequence::NotUtf8;
    }
    // This test comes before those of low and high, so that a byte that continues nothing counts
    // as a cut-off sequence, not as an overlong one.
    if (avail < 2 || p[1] < 0x80 || p[1] > 0xBF) return TSequence::Truncated;
    if (p[1] < low) return TSequence::Overlong;
    // Only ED and F4 lower the upper bound, so a lead other than ED means F4 here.
    if (p[1] > high) return lead == 0xED ? TSequence::Surrogate : TSequence::AboveUnicode;
    cp = (cp << 6) | (p[1] & 0x3Fu);
    for (std::size_t k = 2; k < length; ++k) {
        if (k >= avail || p[k] < 0x80 || p[k] > 0xBF) return TSequence::Truncated;
        cp = (cp << 6) | (p[k] & 0x3Fu);
    }
    return TSequence::Ok;
}

std::string Describe(TSequence fault, unsigned char lead)
{
    switch (fault) {
    case TSequence::NotUtf8: return Format(XmlMsg::NotUtf8Byte, static_cast<unsigned>(lead));
    case TSequence::Truncated: return XmlMsg::TruncatedUtf8;
    case TSequence::Overlong: return XmlMsg::OverlongUtf8;
    case TSequence::Surrogate: return XmlMsg::EncodedSurrogate;
    case TSequence::AboveUnicode: return XmlMsg::AboveUnicode;
    case TSequence::Ok: break;
    }
    return {};
}

// What is wrong with the character at i, which the fast checks refused.
TTextFault FaultAt(const unsigned char* p, std::size_t i, std::size_t n)
{
    const unsigned char b = p[i];
    if (b < 0x80) return TTextFault{i, Format(XmlMsg::ControlChar, static_cast<unsigned>(b))};
    std::size_t length = 0;
    std::uint32_t cp = 0;
    const TSequence s = DecodeSequence(p + i, n - i, length, cp);
    if (s != TSequence::Ok) return TTextFault{i, Describe(s, b)};
    // The sequence decodes well and was still refused, which leaves the code points that UTF-8 can
    // carry but XML forbids.
    return TTextFault{i, Format(XmlMsg::NonCharacter, static_cast<unsigned>(cp))};
}

} // namespace

std::optional<TTextFault> FindCharFault(std::string_view text)
{
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    // Sound text, the usual case, leaves here; the slower walk below runs only to locate the
    // fault.
    if (!HasCharFault(p, n)) return std::nullopt;
    std::size_t i = 0;
    for (;;) {
        i = SkipPrintableAscii(p, i, n);
        if (i >= n) return std::nullopt;
        const unsigned char b = p[i];
        if (b < 0x80) {
            if (b != '\t' && b != '\n' && b != '\r') return FaultAt(p, i, n);
            ++i;
            continue;
        }
        // Non-ASCII letters come in runs: stay here while they last.
        do {
            const std::size_t length = XmlUtf8Length(p + i, n - i);
            if (length == 0) return FaultAt(p, i, n);
            i += length;
        } while (i < n && p[i] >= 0x80);
    }
}

// Returns 0 both at the end of the text and at a character XML forbids; a caller that must tell
// them apart compares pos with the size.
std::size_t XmlCharLength(std::string_view text, std::size_t pos) noexcept
{
    if (pos >= text.size()) return 0;
    const auto* p = reinterpret_cast<const unsigned char*>(text.data()) + pos;
    if (p[0] < 0x80) return (p[0] >= 0x20 || p[0] == '\t' || p[0] == '\n' || p[0] == '\r') ? 1 : 0;
    return XmlUtf8Length(p, text.size() - pos);
}

std::optional<TTextFault> FindCommentFault(std::string_view text)
{
    // A character fault is reported first, even when a "--" stands earlier in the text.
    if (auto fault = FindCharFault(text)) return fault;
    if (auto pos = text.find("--"); pos != std::string_view::npos) return TTextFault{pos, XmlMsg::DoubleHyphenInComment};
    // A final hyphen would run into the closing "-->". A lone "-" is caught here at offset 0, as
    // it holds no "--".
    if (!text.empty() && text.back() == '-') return TTextFault{text.size() - 1, XmlMsg::CommentEndsInHyphen};
    return std::nullopt;
}

std::optional<TTextFault> FindPIDataFault(std::string_view data)
{
    if (auto fault = FindCharFault(data)) return fault;
    if (auto pos = data.find("?>"); pos != std::string_view::npos) return TTextFault{pos, XmlMsg::EndInProcessingInstr};
    return std::nullopt;
}

bool IsXmlName(std::string_view name)
{
    if (name.empty() || !(NameBytes[static_cast<unsigned char>(name[0])] & NameStartByte)) return false;
    bool nonAscii = false;
    for (const char ch : name) {
        const unsigned char kind = NameBytes[static_cast<unsigned char>(ch)];
        if (!(kind & NameByte)) return false;
        nonAscii |= (kind & NonAsciiNameByte) != 0;
    }
    // The table judges single bytes, so whether the non-ASCII ones form whole characters is still
    // to be checked. Pure ASCII names skip that pass.
    return !nonAscii || !FindCharFault(name);
}

[[noreturn]] void ThrowInvalidText(std::string_view owner, const xml::TTextFault& fault)
{
    throw EXMLDocError(Format(XmlMsg::MsgInvalidXmlText, std::string(owner), fault.What, ClampedOffset(fault.Offset)));
}

void CheckText(std::string_view owner, std::string_view text)
{
    if (auto fault = xml::FindCharFault(text)) ThrowInvalidText(owner, *fault);
}

void CheckName(std::string_view name)
{
    // The offset is 0 wherever in the name the bad character stands.
    if (!xml::IsXmlName(name)) ThrowInvalidText(name, {0, XmlMsg::NotAnXmlName});
}

// Reads name="value" pairs up to the end of the data; blank data passes. For version="1.0" the
// name ends at 7, the quotes stand at 8 and 12, and pos goes on from 13. Which names occur, and in
// what order, is not looked at.
void CheckDeclarationData(std::string_view data)
{
    if (auto fault = xml::FindPIDataFault(data)) ThrowInvalidText(XmlMsg::XmlTarget, *fault);
    std::size_t pos = 0;
    const auto space = [&] {
        while (pos < data.size() && IsSpace(data[pos])) ++pos;
    };
    // Reports pos as it stands at the call, and does not return: the lines after each check rely
    // on that when they read data[pos].
    const auto fail = [&] { ThrowInvalidText(XmlMsg::XmlTarget, {pos, XmlMsg::NotADeclaration}); };
    space();
    while (pos < data.size()) {
        const std::size_t nameStart = pos;
        while (pos < data.size() && data[pos] != '=' && data[pos] != ' ' && data[pos] != '\t') ++pos;
        if (!xml::IsXmlName(data.substr(nameStart, pos - nameStart))) fail();
        space();
        if (pos >= data.size() || data[pos] != '=') fail();
        ++pos;
        space();
        if (pos >= data.size() || (data[pos] != '"' && data[pos] != '\'')) fail();
        // The value ends at the next quote of the kind that opened it, so it may contain the other
        // kind.
        const std::size_t close = data.find(data[pos], pos + 1);
        if (close == std::string_view::npos) fail();
        pos = close + 1;
        space();
    }
}

} // namespace corvane::xml

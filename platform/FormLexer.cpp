/*
 * Cuts stored form text into tokens, holding one current token at a time. Advance skips white
 * space, clears that token, looks at the next byte and hands over to the reader for a name, a
 * number or a string, or takes a one-byte symbol itself. These readers share the position in the
 * text and fill in the same token: Source is a view into the text, while a string's decoded bytes
 * go to Text. Numbers are delimited here but not converted. Failures are thrown as EReadError
 * carrying a line number.
 */
#include <corvane/platform/FormLexer.h>

#include <climits>

#include <corvane/platform/Exceptions.h>
#include <corvane/platform/Format.h>
#include <corvane/platform/PlatformConst.h>
#include <corvane/platform/TextConv.h>

namespace corvane {

namespace {

constexpr std::size_t MaxQuotedLength = 40; // of a token quoted in a message
constexpr unsigned long MaxCodePoint = 0x10FFFF;

bool IsNameStart(char c) noexcept { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsNameChar(char c) noexcept { return IsNameStart(c) || (c >= '0' && c <= '9'); }
bool IsDigit(char c) noexcept { return c >= '0' && c <= '9'; }
// Expects a code of at most 0x10FFFF, which four bytes can hold. 0xE9 takes the two-byte branch
// and gives C3 A9; 0x20AC takes the three-byte branch and gives E2 82 AC.
void AppendUtf8(std::string& out, unsigned long code)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// Cuts a quoted piece of source short without splitting a UTF-8 sequence.
std::string_view Shorten(std::string_view text) noexcept
{
    if (text.size() <= MaxQuotedLength) return text;
    // text[n] is the first byte to be cut off. While it is a continuation byte (10xxxxxx) the cut
    // would fall inside a character, so it moves back to that character's lead byte.
    std::size_t n = MaxQuotedLength;
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    return text.substr(0, n);
}

std::string Quoted(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + 2);
    out += '\'';
    out += text;
    out += '\'';
    return out;
}

} // namespace

// atStart means a name part is still owed. It is true at the beginning and after a dot, so an
// empty text, "a." and "a..b" are all refused.
bool IsFormName(std::string_view text, bool dotted) noexcept
{
    bool atStart = true;
    for (char c : text) {
        if (atStart) {
            if (!IsNameStart(c)) return false;
            atStart = false;
        } else if (c == '.' && dotted) {
            atStart = true;
        } else if (!IsNameChar(c)) {
            return false;
        }
    }
    return !atStart;
}

// The kind is checked too, so a quoted 'end' does not count as the word end.
bool TFormToken::IsWord(std::string_view word) const noexcept
{
    return Kind == TFormTokenKind::Name && EqualsIgnoringAsciiCase(Source, word);
}

// The first token is read at once, so Current() is usable straight away, and a bad first token
// already throws from the constructor.
TFormLexer::TFormLexer(std::string_view text) : Text_(text) { Advance(); }

void TFormLexer::Fail(int line, const std::string& what)
{
    throw EReadError(Format(FormConst::MsgLine, line, what));
}

void TFormLexer::FailExpected(const char* wanted) const
{
    Fail(Current_.Line, Format(FormConst::MsgExpected, wanted, Describe()));
}

// A string is described by a fixed phrase instead of its contents; other tokens are quoted from
// the source, cut short if long.
std::string TFormLexer::Describe() const
{
    switch (Current_.Kind) {
    case TFormTokenKind::EndOfText: return FormConst::FoundEndOfText;
    case TFormTokenKind::String: return FormConst::FoundString;
    default: return Quoted(Shorten(Current_.Source));
    }
}

void TFormLexer::SkipSpace()
{
    while (Pos_ < Text_.size()) {
        char c = Text_[Pos_];
        if (c == '\n' || c == '\r') {
            ++Pos_;
            // CR LF is one line break, as are a lone CR and a lone LF.
            if (c == '\r' && Pos_ < Text_.size() && Text_[Pos_] == '\n') ++Pos_;
            // Stops at INT_MAX because overflowing a signed int is undefined.
            if (Line_ < INT_MAX) ++Line_;
        } else if (c == ' ' || c == '\t' || c == '\v' || c == '\f') {
            ++Pos_;
        } else {
            break;
        }
    }
}

// The line is recorded before a reader runs, so ReadString can report where the string began. At
// the end of the text further calls keep giving EndOfText.
void TFormLexer::Advance()
{
    SkipSpace();
    Current_.Kind = TFormTokenKind::EndOfText;
    Current_.Source = {};
    Current_.Text.clear();
    Current_.Line = Line_;
    if (Pos_ >= Text_.size()) return;

    const char c = Text_[Pos_];
    // A sign belongs to a number only when a digit touches it: "-5" is one Integer, "- 5" is a
    // symbol and an Integer, and "-Inf" is a symbol and a Name.
    const bool signedNumber = (c == '+' || c == '-') && Pos_ + 1 < Text_.size() && IsDigit(Text_[Pos_ + 1]);
    if (IsNameStart(c)) {
        ReadName();
    } else if (IsDigit(c) || signedNumber) {
        ReadNumber();
    } else if (c == '\'' || c == '#') {
        ReadString();
    } else if (std::string_view("=:<>[],+-").find(c) != std::string_view::npos) {
        Current_.Kind = TFormTokenKind::Symbol;
        Current_.Source = Text_.substr(Pos_, 1);
        ++Pos_;
    } else {
        const auto byte = static_cast<unsigned char>(c);
        // Control bytes and bytes from 127 up are shown by number, such as #195, to keep the
        // message printable.
        std::string shown = (byte > 32 && byte < 127) ? Quoted(Text_.substr(Pos_, 1)) : Format("#%d", int{byte});
        Fail(Line_, Format(FormConst::MsgBadCharacter, shown));
    }
}

// A dot is taken only when another name part follows, so "Font.Size" is one token. In "Font." the
// dot is left over, and the next Advance rejects it as a bad character.
void TFormLexer::ReadName()
{
    const std::size_t start = Pos_;
    for (;;) {
        while (Pos_ < Text_.size() && IsNameChar(Text_[Pos_])) ++Pos_;
        if (Pos_ + 1 < Text_.size() && Text_[Pos_] == '.' && IsNameStart(Text_[Pos_ + 1])) ++Pos_;
        else break;
    }
    Current_.Kind = TFormTokenKind::Name;
    Current_.Source = Text_.substr(start, Pos_ - start);
}

// A point needs a digit after it to be part of the number. A fraction or an exponent makes the
// token a Float, even when the value is whole, as in "1e3".
void TFormLexer::ReadNumber()
{
    const std::size_t start = Pos_;
    auto digitAt = [this](std::size_t i) { return i < Text_.size() && IsDigit(Text_[i]); };
    auto skipDigits = [this] { while (Pos_ < Text_.size() && IsDigit(Text_[Pos_])) ++Pos_; };

    bool isFloat = false;
    if (Text_[Pos_] == '+' || Text_[Pos_] == '-') ++Pos_;
    skipDigits();
    if (Pos_ < Text_.size() && Text_[Pos_] == '.' && digitAt(Pos_ + 1)) {
        ++Pos_;
        skipDigits();
        isFloat = true;
    }
    if (Pos_ < Text_.size() && (Text_[Pos_] == 'e' || Text_[Pos_] == 'E')) {
        // Looks ahead without moving Pos_, so that in "12e+" the token stays the Integer 12 and
        // the "e" is left for the next one.
        std::size_t next = Pos_ + 1;
        if (next < Text_.size() && (Text_[next] == '+' || Text_[next] == '-')) ++next;
        if (digitAt(next)) {
            Pos_ = next;
            skipDigits();
            isFloat = true;
        }
    }
    Current_.Kind = isFloat ? TFormTokenKind::Float : TFormTokenKind::Integer;
    Current_.Source = Text_.substr(start, Pos_ - start);
}

// Quoted runs and #NN codes that touch one another form one string.
void TFormLexer::ReadString()
{
    const std::size_t start = Pos_;
    std::string& out = Current_.Text;
    for (;;) {
        // No space is skipped between the pieces, so 'a'#13 is one token but 'a' 'b' are two.
        if (Pos_ >= Text_.size()) break;
        if (Text_[Pos_] == '#') {
            ReadCharacterCode(out);
            continue;
        }
        if (Text_[Pos_] != '\'') break;
        ++Pos_;
        // Inside a run two quotes stand for one and a single quote closes it, so '' is the empty
        // string and '''' is one quote. A run may not cross a line break.
        for (;;) {
            if (Pos_ >= Text_.size() || Text_[Pos_] == '\n' || Text_[Pos_] == '\r')
                Fail(Current_.Line, FormConst::MsgUnterminatedString);
            const char c = Text_[Pos_++];
            if (c != '\'') {
                out += c;
            } else if (Pos_ < Text_.size() && Text_[Pos_] == '\'') {
                out += '\'';
                ++Pos_;
            } else {
                break;
            }
        }
    }
    Current_.Kind = TFormTokenKind::String;
    Current_.Source = Text_.substr(start, Pos_ - start);
}

// #13 or #$0D: a code below 128 is that byte, a higher one a Unicode code
// point added in UTF-8, the model's encoding.
void TFormLexer::ReadCharacterCode(std::string& out)
{
    const std::size_t start = Pos_++;
    const bool hex = Pos_ < Text_.size() && Text_[Pos_] == '$';
    if (hex) ++Pos_;
    const std::size_t digitsStart = Pos_;
    unsigned long code = 0;
    bool tooLarge = false;
    while (Pos_ < Text_.size()) {
        const int digit = hex ? HexValue(Text_[Pos_]) : (IsDigit(Text_[Pos_]) ? Text_[Pos_] - '0' : -1);
        if (digit < 0) break;
        ++Pos_;
        // Once the code is too large the arithmetic stops, which rules out overflow, but the
        // digits are still consumed so that the message can quote the code as written.
        if (!tooLarge) {
            code = code * (hex ? 16 : 10) + static_cast<unsigned long>(digit);
            tooLarge = code > MaxCodePoint;
        }
    }
    // The surrogates D800..DFFF are not characters and have no valid UTF-8 form.
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    if (Pos_ == digitsStart || tooLarge || surrogate)
        Fail(Line_, Format(FormConst::MsgBadCharacterCode, std::string(Shorten(Text_.substr(start, Pos_ - start)))));
    AppendUtf8(out, code);
}

} // namespace corvane

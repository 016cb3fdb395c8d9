// Tokens of the stored form text: names (dotted or not), numbers, strings
// ('it''s'#13#10'next'), and the symbols = : < > [ ] , + -.
#pragma once

#include <string>
#include <string_view>

namespace corvane {

enum class TFormTokenKind { EndOfText,
                            Name,
                            Integer,
                            Float,
                            String,
                            Symbol };

struct TFormToken {
    TFormTokenKind Kind = TFormTokenKind::EndOfText;
    std::string_view Source; // the token as it stands in the text
    std::string Text;        // String only: the decoded bytes
    int Line = 1;            // line on which the token starts

    bool IsSymbol(char c) const noexcept { return Kind == TFormTokenKind::Symbol && Source.size() == 1 && Source[0] == c; }
    // A plain or dotted name equal to word, ignoring ASCII letter case.
    bool IsWord(std::string_view word) const noexcept;
};

// A name [A-Za-z_][A-Za-z0-9_]*; with dotted, also such names joined by '.'.
bool IsFormName(std::string_view text, bool dotted) noexcept;

// Reads tokens one at a time; the text must outlive the lexer. Every failure is
// EReadError "Line N: ...".
class TFormLexer {
public:
    explicit TFormLexer(std::string_view text);

    const TFormToken& Current() const noexcept { return Current_; }
    void Advance();

    // "Line <line>: <what>".
    [[noreturn]] static void Fail(int line, const std::string& what);
    // "Line N: expected <wanted> but found <current token>".
    [[noreturn]] void FailExpected(const char* wanted) const;
    // How a message names the current token: 'x', a string, end of text.
    std::string Describe() const;

private:
    void SkipSpace();
    void ReadName();
    void ReadNumber();
    void ReadString();
    void ReadCharacterCode(std::string& out);

    std::string_view Text_;
    std::size_t Pos_ = 0;
    int Line_ = 1;
    TFormToken Current_;
};

} // namespace corvane

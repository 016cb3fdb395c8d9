#include <corvane/writer/JSONText.h>

#include <array>
#include <charconv>

#include <corvane/xml/XMLMarkupWriter.h>

namespace corvane {

namespace {

// The bytes a JSON string cannot hold as they are.
constexpr std::array<bool, 256> MakeEscaped()
{
    std::array<bool, 256> escaped{};
    for (int c = 0; c < 0x20; ++c) escaped[static_cast<std::size_t>(c)] = true;
    escaped['"'] = escaped['\\'] = true;
    return escaped;
}
constexpr std::array<bool, 256> Escaped = MakeEscaped();

} // namespace

void TJSONText::NewLine()
{
    if (!Indent_) return;
    Out_ += '\n';
    Out_.append(2 * First_.size(), ' ');
}

void TJSONText::BeforeValue()
{
    if (AfterKey_) {
        AfterKey_ = false;
        return;
    }
    if (First_.empty()) return;
    if (!First_.back()) Out_ += ',';
    First_.back() = false;
    NewLine();
}

void TJSONText::Begin(char bracket)
{
    BeforeValue();
    Out_ += bracket;
    First_.push_back(true);
}

void TJSONText::End(char bracket)
{
    const bool empty = First_.back();
    First_.pop_back();
    if (!empty) NewLine();
    Out_ += bracket;
    if (First_.empty() && Indent_) Out_ += '\n';
}

void TJSONText::Key(std::string_view key)
{
    BeforeValue();
    Out_ += '"';
    PutEscaped(key);
    Out_ += Indent_ ? "\": " : "\":";
    AfterKey_ = true;
}

void TJSONText::String(std::string_view owner, std::string_view text)
{
    xml::TMarkupWriter::CheckText(owner, text);
    BeforeValue();
    Out_ += '"';
    PutEscaped(text);
    Out_ += '"';
}

void TJSONText::Number(std::int64_t number)
{
    BeforeValue();
    char digits[24];
    Out_.append(digits, std::to_chars(digits, digits + sizeof digits, number).ptr);
}

void TJSONText::Raw(std::string_view json)
{
    BeforeValue();
    Out_ += json;
}

void TJSONText::PutEscaped(std::string_view text)
{
    static constexpr char Hex[] = "0123456789abcdef";
    std::size_t from = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (!Escaped[c]) continue;
        Out_.append(text.data() + from, i - from);
        from = i + 1;
        switch (c) {
        case '"': Out_ += "\\\""; break;
        case '\\': Out_ += "\\\\"; break;
        case '\n': Out_ += "\\n"; break;
        case '\r': Out_ += "\\r"; break;
        case '\t': Out_ += "\\t"; break;
        default:
            Out_ += "\\u00";
            Out_ += Hex[c >> 4];
            Out_ += Hex[c & 15];
        }
    }
    Out_.append(text.data() + from, text.size() - from);
}

} // namespace corvane

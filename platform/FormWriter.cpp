/*
 * Turns a tree of stored objects into text by walking it depth first and appending to one string.
 * WriteObjectText starts a TFormWriter at the root; WriteObject emits the header, the properties,
 * the children and the closing word, in that order. WriteProperties picks a getter and a text
 * conversion by property kind, and recurses for sub-objects and, through WriteCollection, for
 * items. The free functions above the class convert single values, and those that meet a value
 * without a stored form throw, which abandons the whole text.
 */
#include <charconv>
#include <cmath>
#include <cstdint>

#include <corvane/platform/Exceptions.h>
#include <corvane/platform/FormLexer.h>
#include <corvane/platform/FormText.h>
#include <corvane/platform/Format.h>
#include <corvane/platform/PlatformConst.h>
#include <corvane/platform/Published.h>

namespace corvane {

namespace {

constexpr int IndentStep = 2;
// Below 2^53 every integral double is exact, so its plain digits read back to it.
constexpr double MaxPlainIntegral = 9007199254740992.0;

// The parameter is unsigned so that bytes of 128 and up don't compare as negative and pass for
// control characters.
bool IsControl(unsigned char c) noexcept { return c < 32 || c == 127; }

// 'it''s', 'a'#13#10'b', #13#10; bytes of 128 and up go out as they are.
std::string QuoteString(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + 2);
    // Tells whether a quoted run is open. A tab in x, tab, y closes the run after x and the y
    // opens a new one, giving 'x'#9'y'.
    bool quoted = false;
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (IsControl(byte)) {
            if (quoted) out += '\'';
            quoted = false;
            out += '#';
            out += std::to_string(byte);
            continue;
        }
        if (!quoted) out += '\'';
        quoted = true;
        out += c;
        // A quote inside a run is doubled, so that a reader doesn't take it for the end of the
        // run.
        if (c == '\'') out += '\'';
    }
    if (quoted) out += '\'';
    // Only empty text gets here with no output, since every byte adds something.
    if (out.empty()) out = "''";
    return out;
}

std::string FloatText(double value)
{
    if (std::isnan(value)) return FormConst::WordNaN;
    if (std::isinf(value)) return value < 0 ? std::string("-") + FormConst::WordInf : FormConst::WordInf;
    // Ample for both forms: a plain integral has at most 16 digits and a sign, the shortest form
    // of a double at most 24 characters. The error code is therefore not examined.
    char buffer[64];
    // Without the plain case 100000 would come out as 1e+05, which is shorter than its digits. 0.5
    // and 1e+20 take the general form.
    const bool plain = value == std::trunc(value) && std::fabs(value) < MaxPlainIntegral;
    const auto result = plain ? std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed)
                              : std::to_chars(buffer, buffer + sizeof buffer, value);
    // to_chars writes no terminating null, so the end comes from result.ptr.
    return std::string(buffer, result.ptr);
}

// Names are written without quotes, so they are checked before they reach the output; dotted is
// handed on to IsFormName.
std::string CheckedName(const std::string& text, bool dotted)
{
    if (!IsFormName(text, dotted)) throw EConvertError(Format(FormConst::MsgNotIdentifier, text));
    return text;
}

std::string ValueName(const TPublishedProperty& p, std::int64_t ordinal)
{
    // With three value names, ordinals 0 to 2 pass and 3 throws.
    if (ordinal < 0 || static_cast<std::uint64_t>(ordinal) >= p.ValueNames.size())
        throw EConvertError(Format(FormConst::MsgNoValueName, static_cast<long long>(ordinal), std::string(p.Name)));
    return std::string(p.ValueNames[static_cast<std::size_t>(ordinal)]);
}

std::string SetText(const TPublishedProperty& p, std::int64_t mask)
{
    std::string out = "[";
    // Unsigned, so that the shift brings in zeros and the loop ends even when the top bit is set.
    // Mask 5 yields the names of bits 0 and 2, mask 0 yields [].
    auto bits = static_cast<std::uint64_t>(mask);
    for (std::int64_t bit = 0; bits != 0; ++bit, bits >>= 1) {
        if ((bits & 1) == 0) continue;
        if (out.size() > 1) out += ", ";
        out += ValueName(p, bit);
    }
    out += ']';
    return out;
}

class TFormWriter {
public:
    // Moves the text out, so call it once, after the writing is done.
    std::string Take() { return std::move(Out_); }

    void WriteObject(const TStoredObject& stored, int indent)
    {
        Indent(indent);
        Out_ += FormConst::KwObject;
        Out_ += ' ';
        Out_ += CheckedName(stored.Name, false);
        Out_ += ": ";
        Out_ += CheckedName(stored.ClassName, false);
        Out_ += '\n';
        if (stored.Object != nullptr) WriteProperties(*stored.Object, "", indent + IndentStep);
        for (const TStoredObject& child : stored.Children) WriteObject(child, indent + IndentStep);
        Indent(indent);
        Out_ += FormConst::KwEnd;
        Out_ += '\n';
    }

private:
    void Indent(int indent) { Out_.append(static_cast<std::size_t>(indent), ' '); }

    void Assignment(int indent, const std::string& path, const std::string& value)
    {
        Indent(indent);
        Out_ += path;
        Out_ += " = ";
        Out_ += value;
        Out_ += '\n';
    }

    // The published accessors of sub-objects and collections take a mutable
    // object (they serve the reader too); writing only reads through them.
    void WriteProperties(const TPersistent& object, const std::string& prefix, int indent)
    {
        auto& mutableObject = const_cast<TPersistent&>(object);
        for (const TPublishedProperty& p : object.PublishedProperties()) {
            const std::string path = prefix + std::string(p.Name);
            switch (p.Kind) {
            case TPropertyKind::Text:
                if (auto text = p.GetText(object); !text.empty()) Assignment(indent, path, QuoteString(text));
                break;
            case TPropertyKind::Identifier:
                if (auto text = p.GetText(object); !text.empty()) Assignment(indent, path, CheckedName(text, true));
                break;
            case TPropertyKind::Integer:
                Assignment(indent, path, std::to_string(p.GetOrdinal(object)));
                break;
            case TPropertyKind::Boolean:
                if (const bool value = p.GetOrdinal(object) != 0; value || !p.DefaultFalse)
                    Assignment(indent, path, value ? FormConst::WordTrue : FormConst::WordFalse);
                break;
            case TPropertyKind::Float:
                Assignment(indent, path, FloatText(p.GetFloat(object)));
                break;
            case TPropertyKind::Enumeration:
                if (const std::int64_t value = p.GetOrdinal(object); value != 0 || !p.DefaultFalse)
                    Assignment(indent, path, ValueName(p, value));
                break;
            case TPropertyKind::Set:
                Assignment(indent, path, SetText(p, p.GetOrdinal(object)));
                break;
            case TPropertyKind::Object:
                // A sub-object has no line of its own: its name becomes a prefix and the indent
                // stays. Title under Optional under Channel is written as Channel.Optional.Title.
                WriteProperties(p.Object(mutableObject), path + ".", indent);
                break;
            case TPropertyKind::Collection:
                WriteCollection(p.Items(mutableObject), path, indent);
                break;
            }
        }
    }

    void WriteCollection(const TCollection& items, const std::string& path, int indent)
    {
        if (items.Empty()) {
            Assignment(indent, path, "<>");
            return;
        }
        Assignment(indent, path, "<");
        const int itemIndent = indent + IndentStep;
        for (int i = 0; i < items.Count(); ++i) {
            Indent(itemIndent);
            Out_ += FormConst::KwItem;
            Out_ += '\n';
            // The prefix starts empty again, as property names inside an item are relative to that
            // item. For a collection at indent 4, items stand at 6 and their properties at 8.
            WriteProperties(items.ItemAt(i), "", itemIndent + IndentStep);
            Indent(itemIndent);
            Out_ += FormConst::KwEnd;
            // The closing bracket shares the line of the last item's end word.
            if (i + 1 == items.Count()) Out_ += '>';
            Out_ += '\n';
        }
    }

    std::string Out_;
};

} // namespace

std::string WriteObjectText(const TStoredObject& root)
{
    TFormWriter writer;
    writer.WriteObject(root, 0);
    return writer.Take();
}

} // namespace corvane

/*
 * Reads one stored object, with its nested objects, properties and collections, into live objects
 * by recursive descent over the lexer's tokens. A resolver supplies the target for each object
 * block; dotted property paths are then followed through the published property tables, and the
 * kind of the last property decides how its value is parsed. Each parsing method starts on the
 * current token and leaves the lexer just past what it consumed. Values are assigned as they are
 * read, so when a later part fails the earlier assignments stay in place.
 */
#include <charconv>
#include <cstdint>
#include <limits>

#include <corvane/platform/Exceptions.h>
#include <corvane/platform/FormLexer.h>
#include <corvane/platform/FormText.h>
#include <corvane/platform/Format.h>
#include <corvane/platform/PlatformConst.h>
#include <corvane/platform/Published.h>
#include <corvane/platform/TextConv.h>

namespace corvane {

namespace {

// Objects and collections nest this deep at most; deeper texts fail plainly
// instead of exhausting the stack.
constexpr int MaxNesting = 64;

// The property whose name is name: an exact match first, then one that differs
// only in ASCII letter case.
const TPublishedProperty* FindProperty(const TPersistent& object, std::string_view name)
{
    const auto properties = object.PublishedProperties();
    for (const TPublishedProperty& p : properties)
        if (p.Name == name) return &p;
    for (const TPublishedProperty& p : properties)
        if (EqualsIgnoringAsciiCase(p.Name, name)) return &p;
    return nullptr;
}

// The index returned is what gets stored: the ordinal of an enumeration, or the bit number of a
// set member. An exact match anywhere in the list wins over an earlier one that differs in case;
// -1 means no match.
int FindValueName(std::span<const std::string_view> names, std::string_view name)
{
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<int>(i);
    for (std::size_t i = 0; i < names.size(); ++i)
        if (EqualsIgnoringAsciiCase(names[i], name)) return static_cast<int>(i);
    return -1;
}

// Holds the state of one reading. The resolver is kept by reference and must outlive the reader.
class TFormReader {
public:
    TFormReader(std::string_view text, const TObjectResolver& resolve) : Lexer_(text),
                                                                         Resolve_(resolve) {}

    // One root object is the whole text; anything but white space after its end is an error,
    // raised when the object has already been filled.
    void ReadAll()
    {
        ReadObject();
        if (Lexer_.Current().Kind != TFormTokenKind::EndOfText) Lexer_.FailExpected(FormConst::WantEndOfText);
    }

private:
    // Refers to the lexer's single token, which the next Advance overwrites. Whatever is needed
    // later has to be copied first.
    const TFormToken& Token() const noexcept { return Lexer_.Current(); }

    void Expect(char symbol, const char* wanted)
    {
        if (!Token().IsSymbol(symbol)) Lexer_.FailExpected(wanted);
        Lexer_.Advance();
    }

    // The lexer delivers "A.B" as a Name as well, so IsFormName is asked to refuse the dotted
    // form.
    std::string TakePlainName(const char* wanted)
    {
        if (Token().Kind != TFormTokenKind::Name || !IsFormName(Token().Source, false)) Lexer_.FailExpected(wanted);
        std::string name(Token().Source);
        Lexer_.Advance();
        return name;
    }

    // Objects and collections share one depth count. Each successful Enter is matched by a
    // decrement at the end of ReadObject or ReadCollection; a failure needs none, since the
    // exception ends the reading. Level 64 is accepted, level 65 fails.
    void Enter()
    {
        if (++Depth_ > MaxNesting) TFormLexer::Fail(Token().Line, Format(FormConst::MsgTooDeep, MaxNesting));
    }

    void ReadObject()
    {
        if (!Token().IsWord(FormConst::KwObject)) Lexer_.FailExpected(FormConst::WantObject);
        // Kept because the lexer has moved past the header by the time an unknown object is
        // reported.
        const int line = Token().Line;
        Enter();
        Lexer_.Advance();
        std::string name = TakePlainName(FormConst::WantObjectName);
        Expect(':', FormConst::WantColon);
        const std::string className = TakePlainName(FormConst::WantClassName);

        // Path_ holds the names of the enclosing objects, outermost first, and not yet this one,
        // so it is empty for the root.
        TPersistent* object = Resolve_(Path_, name, className);
        if (object == nullptr) TFormLexer::Fail(line, Format(FormConst::MsgUnknownObject, name, className));

        Path_.push_back(std::move(name));
        for (;;) {
            // The words end and object are Name tokens too, so they must be tested before the
            // property branch.
            if (Token().IsWord(FormConst::KwEnd)) break;
            if (Token().IsWord(FormConst::KwObject)) ReadObject();
            else if (Token().Kind == TFormTokenKind::Name) ReadProperty(*object, className);
            else Lexer_.FailExpected(FormConst::WantPropertyOrEnd);
        }
        Lexer_.Advance();
        Path_.pop_back();
        --Depth_;
    }

    // `Path.To.Property = value`; owner names the object in messages.
    void ReadProperty(TPersistent& root, const std::string& owner)
    {
        const std::string path(Token().Source);
        const int line = Token().Line;
        TPersistent* object = &root;
        const TPublishedProperty* property = nullptr;
        std::string_view rest = path;
        // For "Font.Size" the first round finds Font, which must be of kind Object, and steps into
        // it; the second finds Size, sees no further dot and stops. Afterwards object is the
        // direct owner of property, which the setters need.
        for (;;) {
            const std::size_t dot = rest.find('.');
            property = FindProperty(*object, rest.substr(0, dot));
            if (property == nullptr || (dot != std::string_view::npos && property->Kind != TPropertyKind::Object))
                TFormLexer::Fail(line, Format(FormConst::MsgUnknownProperty, path, owner));
            if (dot == std::string_view::npos) break;
            object = &property->Object(*object);
            rest.remove_prefix(dot + 1);
        }
        // An object property can be a step on a path but not its end. The check comes before the
        // value is read, so the message names the property and its line.
        if (property->Kind == TPropertyKind::Object) TFormLexer::Fail(line, Format(FormConst::MsgNotAValue, path, owner));
        Lexer_.Advance();
        Expect('=', FormConst::WantEquals);
        ReadValue(*object, *property, path, owner);
    }

    // Ordinal kinds all go through SetOrdinal as a number. Wide only picks the range that an
    // integer is checked against. A collection gets owner and path joined as its name for
    // messages.
    void ReadValue(TPersistent& object, const TPublishedProperty& p, const std::string& path, const std::string& owner)
    {
        switch (p.Kind) {
        case TPropertyKind::Text: p.SetText(object, ReadString()); break;
        case TPropertyKind::Identifier: p.SetText(object, ReadIdentifier()); break;
        case TPropertyKind::Integer: p.SetOrdinal(object, p.Wide ? ReadInteger<std::int64_t>() : ReadInteger<std::int32_t>()); break;
        case TPropertyKind::Boolean: p.SetOrdinal(object, ReadBoolean() ? 1 : 0); break;
        case TPropertyKind::Float: p.SetFloat(object, ReadFloat()); break;
        case TPropertyKind::Enumeration: p.SetOrdinal(object, ReadValueName(p, path, FormConst::WantValueName)); break;
        case TPropertyKind::Set: p.SetOrdinal(object, ReadSet(p, path)); break;
        case TPropertyKind::Collection: ReadCollection(p.Items(object), owner + "." + path); break;
        case TPropertyKind::Object: break; // refused by ReadProperty
        }
    }

    // 'one' + 'two' reads as one string.
    std::string ReadString()
    {
        if (Token().Kind != TFormTokenKind::String) Lexer_.FailExpected(FormConst::WantString);
        std::string text = Token().Text;
        Lexer_.Advance();
        while (Token().IsSymbol('+')) {
            Lexer_.Advance();
            if (Token().Kind != TFormTokenKind::String) Lexer_.FailExpected(FormConst::WantString);
            text += Token().Text;
            Lexer_.Advance();
        }
        return text;
    }

    // A dotted name is accepted here and stored as written.
    std::string ReadIdentifier()
    {
        if (Token().Kind != TFormTokenKind::Name) Lexer_.FailExpected(FormConst::WantIdentifier);
        std::string text(Token().Source);
        Lexer_.Advance();
        return text;
    }

    // TValue sets the accepted range: 2147483648 fails as std::int32_t but is read as
    // std::int64_t. Out-of-range input is an error and is not wrapped.
    template <class TValue> std::int64_t ReadInteger()
    {
        if (Token().Kind != TFormTokenKind::Integer) Lexer_.FailExpected(FormConst::WantInteger);
        std::string_view digits = Token().Source;
        // std::from_chars accepts a leading minus but not a plus.
        if (digits.front() == '+') digits.remove_prefix(1);
        TValue value = 0;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        if (error != std::errc() || end != digits.data() + digits.size())
            TFormLexer::Fail(Token().Line, Format(FormConst::MsgIntegerRange, std::string(Token().Source)));
        Lexer_.Advance();
        return value;
    }

    bool ReadBoolean()
    {
        const bool value = Token().IsWord(FormConst::WordTrue);
        if (!value && !Token().IsWord(FormConst::WordFalse)) Lexer_.FailExpected(FormConst::WantBoolean);
        Lexer_.Advance();
        return value;
    }

    // Integer tokens are accepted too, so 5 reads as 5.0. std::from_chars ignores the locale, so
    // the decimal separator is a point on every machine.
    double ReadFloat()
    {
        constexpr double infinity = std::numeric_limits<double>::infinity();
        if (Token().IsWord(FormConst::WordNaN)) {
            Lexer_.Advance();
            return std::numeric_limits<double>::quiet_NaN();
        }
        if (Token().IsWord(FormConst::WordInf)) {
            Lexer_.Advance();
            return infinity;
        }
        // The lexer joins a sign only to a digit, so negative infinity arrives as two tokens,
        // while -1.5 is a single Float handled below.
        if (Token().IsSymbol('-')) {
            Lexer_.Advance();
            if (!Token().IsWord(FormConst::WordInf)) Lexer_.FailExpected(FormConst::WantNumber);
            Lexer_.Advance();
            return -infinity;
        }
        if (Token().Kind != TFormTokenKind::Integer && Token().Kind != TFormTokenKind::Float)
            Lexer_.FailExpected(FormConst::WantNumber);
        std::string_view digits = Token().Source;
        if (digits.front() == '+') digits.remove_prefix(1);
        double value = 0;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        if (error != std::errc() || end != digits.data() + digits.size())
            TFormLexer::Fail(Token().Line, Format(FormConst::MsgNumberRange, std::string(Token().Source)));
        Lexer_.Advance();
        return value;
    }

    // The caller passes the wanted text because enumerations and set members share this lookup but
    // report different expectations.
    int ReadValueName(const TPublishedProperty& p, const std::string& path, const char* wanted)
    {
        if (Token().Kind != TFormTokenKind::Name) Lexer_.FailExpected(wanted);
        const int index = FindValueName(p.ValueNames, Token().Source);
        if (index < 0)
            TFormLexer::Fail(Token().Line, Format(FormConst::MsgUnknownValue, std::string(Token().Source), path));
        Lexer_.Advance();
        return index;
    }

    // Each name sets the bit of its index in ValueNames: with the names a, b, c the text [a, c]
    // gives 1 + 4 = 5. [] gives 0, a repeated name changes nothing, and a comma must be followed
    // by another name.
    std::int64_t ReadSet(const TPublishedProperty& p, const std::string& path)
    {
        Expect('[', FormConst::WantSet);
        std::uint64_t mask = 0;
        if (!Token().IsSymbol(']')) {
            for (;;) {
                const int bit = ReadValueName(p, path, FormConst::WantSetMember);
                if (bit < 64) mask |= std::uint64_t{1} << bit;
                if (Token().IsSymbol(']')) break;
                Expect(',', FormConst::WantCommaOrClose);
            }
        }
        Lexer_.Advance();
        return static_cast<std::int64_t>(mask);
    }

    // `<` then `item` ... `end` per item, then `>`; context names the
    // collection in messages, as TOwner.Path, and each item by its index.
    void ReadCollection(TCollection& items, const std::string& context)
    {
        Enter();
        Expect('<', FormConst::WantCollection);
        for (int index = 0; !Token().IsSymbol('>'); ++index) {
            if (!Token().IsWord(FormConst::KwItem)) Lexer_.FailExpected(FormConst::WantItemOrClose);
            Lexer_.Advance();
            // The item joins the collection before its properties are read. Nothing is cleared
            // first, so items already present stay, and index counts the items of this text from
            // 0.
            TCollectionItem& item = items.AddItem();
            const std::string itemName = Format("%s[%d]", context, index);
            while (!Token().IsWord(FormConst::KwEnd)) {
                if (Token().Kind != TFormTokenKind::Name) Lexer_.FailExpected(FormConst::WantItemPropertyOrEnd);
                // An item's property may itself be a collection, which recurses through ReadValue.
                // The context then grows, as in TOwner.Items[0].Parts[2], so a message still
                // pinpoints the item.
                ReadProperty(item, itemName);
            }
            Lexer_.Advance();
        }
        Lexer_.Advance();
        --Depth_;
    }

    TFormLexer Lexer_;
    const TObjectResolver& Resolve_;
    std::vector<std::string> Path_;
    int Depth_ = 0;
};

} // namespace

void ReadObjectText(std::string_view text, const TObjectResolver& resolve)
{
    TFormReader reader(text, resolve);
    reader.ReadAll();
}

// Only the root, recognised by its empty path, is resolved. Its name and class name are not
// compared with obj, and a nested object block fails as unknown.
void ReadObjectText(std::string_view text, TPersistent& obj)
{
    ReadObjectText(text, [&obj](const std::vector<std::string>& path, std::string_view, std::string_view) {
        return path.empty() ? &obj : nullptr;
    });
}

} // namespace corvane

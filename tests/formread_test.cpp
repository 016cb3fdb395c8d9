// The stored form read back: values applied through the setters, the other
// spellings of the classic form, and broken texts refused with the line.
#include <gtest/gtest.h>

#include <string>

#include "support/FormTestClasses.h"
#include <corvane/platform/Exceptions.h>
#include <corvane/platform/FormText.h>

using namespace corvane;
using namespace corvane::test;

namespace {

// Reads into a fresh root and returns the message of the EReadError. Success yields a marker text
// that matches no expected message, so a text wrongly accepted shows up as a plain mismatch. Other
// exceptions pass through and fail the calling test.
std::string ReadError(const std::string& text)
{
    TTestRoot root;
    try {
        ReadObjectText(text, root);
    } catch (const EReadError& e) {
        return e.what();
    }
    return "(read without error)";
}

// ---- Reading -----------------------------------------------------------------

TEST(StoredForm, ReadAppliesTheValuesThroughTheSettersInStoredOrder)
{
    // The text lists its properties in another order than the writer does and sets Count twice.
    // The log shows one setter call for each assignment, in the order of the text, so the second
    // Count wins with 8. Hidden is applied although it is False, a value the writer would leave
    // out.
    TTestRoot root;
    ReadObjectText(RootText("  Styles = [stItalic]\n  Count = 7\n  Caption = 'x'\n  Count = 8\n  Hidden = False\n"), root);
    EXPECT_EQ(root.Log, (std::vector<std::string>{"Styles", "Count", "Caption", "Count", "Hidden"}));
    EXPECT_EQ(root.Count(), 8);
}

TEST(StoredForm, ReadAcceptsTheOtherSpellingsOfTheClassicForm)
{
    struct Case {
        const char* what;
        std::string text;
        std::string caption;
    };
    // Adjacent quoted parts and character codes form one string, and + continues it, also across a
    // line break: 'two'#33 + #$41 adds "!" (33) and "A" (hexadecimal 41). Codes are code points,
    // not bytes: #233 becomes the two bytes C3 A9 and #$2713 the three bytes E2 9C 93.
    const Case cases[] = {
        {"CR LF line breaks", "object Root: TTestRoot\r\n  Caption = 'crlf'\r\nend\r\n", "crlf"},
        {"names and keywords in any letter case", "OBJECT Root: TTestRoot\n  caption = 'case'\nEND", "case"},
        {"strings joined by +", RootText("  Caption = 'one ' +\n    'two'#33 + #$41\n"), "one two!A"},
        {"codes above 127 as UTF-8", RootText("  Caption = #233'!'#$2713\n"), "\xc3\xa9!\xe2\x9c\x93"},
        {"a tab inside quotes", RootText("  Caption = 'a\tb'\n"), "a\tb"},
        {"everything on one line", "object Root:TTestRoot Caption='flat' Parts=<item Title='t' end> end", "flat"},
    };
    for (const Case& c : cases) {
        // A new root for each case, so a caption left by the previous one cannot hide a failure.
        TTestRoot root;
        ReadObjectText(c.text, root);
        EXPECT_EQ(root.Caption(), c.caption) << c.what;
    }

    TTestRoot root;
    // Property names, Booleans, enumeration values and set members all match in any letter case,
    // and numbers may carry a plus sign.
    ReadObjectText(RootText("  visible = TRUE\n  shade = SHMEDIUM\n  styles = [STBOLD, stBold]\n  ratio = +2\n"
                            "  count = +5\n  leaf.size = -3\n  Parts = < item end >\n"),
                   root);
    EXPECT_TRUE(root.Visible());
    EXPECT_EQ(root.Shade(), shMedium);
    // Both spellings name the same member, so its bit is set once and the value stays 1.
    EXPECT_EQ(root.Styles(), 1U);
    EXPECT_EQ(root.Ratio(), 2.0);
    EXPECT_EQ(root.Count(), 5);
    EXPECT_EQ(root.Leaf().Size(), -3);
    EXPECT_EQ(root.Parts().Count(), 1);
}

// Each text has one fault, and the whole message is compared, so the wording and the line number
// are both part of what callers can rely on.
TEST(StoredForm, MalformedTextFailsNamingTheLineAndWhatWasExpected)
{
    struct Case {
        std::string text;
        const char* message;
    };
    const Case cases[] = {
        {"", "Line 1: expected 'object' but found end of text"},
        {"thing Root: TTestRoot\nend\n", "Line 1: expected 'object' but found 'thing'"},
        {"object Root TTestRoot\nend\n", "Line 1: expected ':' but found 'TTestRoot'"},
        {"object Root.Sub: TTestRoot\nend\n", "Line 1: expected an object name but found 'Root.Sub'"},
        {"object Root: 'TTestRoot'\nend\n", "Line 1: expected a class name but found a string"},
        {RootText("  Caption 'x'\n"), "Line 2: expected '=' but found a string"},
        {RootText("  Count = 1\n  Count x\n"), "Line 3: expected '=' but found 'x'"},
        {RootText("  Leaf.Foo = 1\n"), "Line 2: unknown property 'Leaf.Foo' of TTestRoot"},
        {RootText("  Caption.Size = 1\n"), "Line 2: unknown property 'Caption.Size' of TTestRoot"},
        {RootText("  Leaf = 1\n"), "Line 2: property 'Leaf' of TTestRoot is an object and holds no value"},
        {RootText("  Parts = <\n    item\n    end\n    item\n      Size = 1\n    end>\n"),
         "Line 6: unknown property 'Size' of TTestRoot.Parts[1]"},
        {RootText("  Count = 'x'\n"), "Line 2: expected an integer but found a string"},
        {"object Root: TTestRoot\r\n\r\n  Count = x\r\nend\r\n", "Line 3: expected an integer but found 'x'"},
        {"object Root: TTestRoot\r\r  Count = x\rend\r", "Line 3: expected an integer but found 'x'"},
        {RootText("  Count = 1.5\n"), "Line 2: expected an integer but found '1.5'"},
        {RootText("  Count = 2147483648\n"), "Line 2: integer 2147483648 out of range"},
        {RootText("  Ratio = 1e999\n"), "Line 2: number 1e999 out of range"},
        {RootText("  Ratio = -NaN\n"), "Line 2: expected a number but found 'NaN'"},
        {RootText("  Caption = x\n"), "Line 2: expected a string but found 'x'"},
        {RootText("  Caption = 'a' +\n"), "Line 3: expected a string but found 'end'"},
        {RootText("  Colour = 'clRed'\n"), "Line 2: expected an identifier but found a string"},
        {RootText("  Visible = 1\n"), "Line 2: expected True or False but found '1'"},
        {RootText("  Shade = shPurple\n"), "Line 2: unknown value 'shPurple' for 'Shade'"},
        {RootText("  Styles = [stBold stItalic]\n"), "Line 2: expected ',' or ']' but found 'stItalic'"},
        {RootText("  Styles = [stBold, stWide]\n"), "Line 2: unknown value 'stWide' for 'Styles'"},
        {RootText("  Styles = stBold\n"), "Line 2: expected '[' but found 'stBold'"},
        {RootText("  Caption = 'open\n"), "Line 2: unterminated string"},
        {"object Root: TTestRoot\n  Caption = 'open", "Line 2: unterminated string"},
        {RootText("  Caption = #\n"), "Line 2: invalid character code #"},
        {RootText("  Caption = #55296\n"), "Line 2: invalid character code #55296"},
        {RootText("  Caption = #$110000\n"), "Line 2: invalid character code #$110000"},
        {RootText("  Caption = @\n"), "Line 2: unexpected character '@'"},
        {RootText("  \x01 = 1\n"), "Line 2: unexpected character #1"},
        {"object Root: TTestRoot\n  Count = 1\n", "Line 3: expected a property name, 'object' or 'end' but found end of text"},
        {RootText("  Parts = <\n    item\n"), "Line 5: expected 'item' or '>' but found end of text"},
        {RootText("  Parts = <\n    item\n    end\n"), "Line 5: expected 'item' or '>' but found 'end'"},
        {RootText("  Parts = <\n    item\n      42\n    end>\n"), "Line 4: expected a property name or 'end' but found '42'"},
        {RootText("  Parts = <\n    item\n    end\n  Count = 1\n"), "Line 5: expected 'item' or '>' but found 'Count'"},
        {RootText("  Parts = item\n"), "Line 2: expected '<' but found 'item'"},
        {RootText("") + "end\n", "Line 3: expected end of text but found 'end'"},
        {RootText("  object Child: TTestRoot\n  end\n"), "Line 2: unknown object 'Child: TTestRoot'"},
    };
    for (const Case& c : cases) EXPECT_EQ(ReadError(c.text), c.message) << c.text;
}

// Collections nested n deep inside the root object.
std::string NestedParts(int n)
{
    // Each opening has its own line, so the i-th collection starts on line i + 1. Each "end>"
    // closes one item and its collection, and the final "end" closes the root.
    std::string text = "object Root: TTestRoot\n";
    for (int i = 0; i < n; ++i) text += "Parts = < item\n";
    for (int i = 0; i < n; ++i) text += "end>\n";
    return text + "end\n";
}

// The limit keeps a deeply nested text from exhausting the stack of a recursive reader.
TEST(StoredForm, NestingIsLimitedToSixtyFourLevels)
{
    TTestRoot root;
    // The root is the first level, so 63 collections reach exactly 64.
    EXPECT_NO_THROW(ReadObjectText(NestedParts(63), root));
    EXPECT_EQ(ReadError(NestedParts(64)), "Line 65: nesting deeper than 64 levels");
    EXPECT_EQ(ReadError(NestedParts(100000)), "Line 65: nesting deeper than 64 levels");
}

// Whatever the damage, reading ends in a value or an EReadError: never another
// exception, a crash or a hang.
TEST(StoredForm, DamagedTextsFailOnlyWithReadErrors)
{
    TTestRoot filled;
    FillRoot(filled);
    filled.SetCaption("it's\r\n");
    // The same object serves as root and child, since writing only reads it; this puts a nested
    // object into the text. The caption adds a doubled quote and character codes.
    const std::string text = WriteObjectText({"Form1", "TTestRoot", &filled, {{"Child", "TTestRoot", &filled, {}}}});
    auto read = [](const std::string& damaged) {
        TTestRoot root;
        try {
            // Every object is resolved to the same root, whatever its name or class. A damaged
            // name is therefore not refused at this point, and reading goes on into the properties
            // behind it.
            ReadObjectText(damaged, [&root](const std::vector<std::string>&, std::string_view, std::string_view) {
                return &root;
            });
        } catch (const EReadError&) {
        }
    };
    // Characters with a meaning in the grammar, a line break, a control character, a byte that
    // valid UTF-8 never contains, and NUL. The length is passed explicitly because a NUL would end
    // a C string.
    const std::string bytes = std::string("'#<>=[],+-.:\n\x01\xff", 16) + std::string(1, '\0');
    // At each position the text is cut off, then loses that byte, then has it replaced by each of
    // the bytes above. Position 0 covers the empty text.
    for (std::size_t i = 0; i < text.size(); ++i) {
        read(text.substr(0, i));
        read(text.substr(0, i) + text.substr(i + 1));
        for (char b : bytes) {
            std::string damaged = text;
            damaged[i] = b;
            read(damaged);
        }
    }
}

} // namespace

// The stored form: writing published properties through the getters, and
// reading back exactly what was written.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "support/FormTestClasses.h"
#include <corvane/platform/FormText.h>

using namespace corvane;
using namespace corvane::test;

namespace {

// ---- Writing -----------------------------------------------------------------

TEST(StoredForm, WritesEveryKindThroughTheGettersInPublishedOrder)
{
    // The root holds the values of FillRoot, while the child stays at its defaults but for two
    // Booleans. Together they show both sides of the omission rule: Hidden appears for the child
    // alone, and the child has no Caption or Colour line.
    TTestRoot root;
    FillRoot(root);
    TTestRoot child;
    child.SetHidden(true);
    child.SetVisible(true);

    // The braces give name, class, object and children. The objects are passed by pointer and must
    // outlive the call. Children are written after all properties of their parent, and a
    // sub-object such as Leaf becomes dotted names instead of a block.
    const std::string text = WriteObjectText({"Form1", "TTestRoot", &root, {{"Child", "TTestRoot", &child, {}}}});

    // Empty texts and a DefaultFalse Boolean that is false are left out; every
    // other value is written, an empty collection as <>.
    EXPECT_EQ(text,
              "object Form1: TTestRoot\n"
              "  Caption = 'Form1'\n"
              "  Count = -11\n"
              "  Visible = False\n"
              "  Ratio = 0.5\n"
              "  Shade = shDark\n"
              "  Styles = [stBold, stUnderline]\n"
              "  Colour = clBtnFace\n"
              "  Leaf.Size = 3\n"
              "  Parts = <\n"
              "    item\n"
              "      Title = 'A'\n"
              "      Leaf.Size = 0\n"
              "      Parts = <\n"
              "        item\n"
              "          Leaf.Name = 'deep'\n"
              "          Leaf.Size = 0\n"
              "          Parts = <>\n"
              "        end>\n"
              "    end\n"
              "    item\n"
              "      Leaf.Size = 0\n"
              "      Parts = <>\n"
              "    end>\n"
              "  object Child: TTestRoot\n"
              "    Count = 0\n"
              "    Visible = True\n"
              "    Hidden = True\n"
              "    Ratio = 0\n"
              "    Shade = shLight\n"
              "    Styles = []\n"
              "    Leaf.Size = 0\n"
              "    Parts = <>\n"
              "  end\n"
              "end\n");
}

// Such values must fail while writing; otherwise the text would hold something the reader refuses
// or takes for something else.
TEST(StoredForm, WriteRefusesValuesThatHaveNoStoredForm)
{
    struct Case {
        const char* what;
        std::string name;
        std::string colour;
        TShade shade;
        std::uint32_t styles;
    };
    // Each case has a single bad value. The empty colour is no fault, because empty texts are left
    // out and need not be valid identifiers.
    const Case cases[] = {
        {"identifier with a space", "Root", "cl Red", shLight, 0},
        {"identifier starting with a digit", "Root", "1st", shLight, 0},
        {"object name with a dot", "Form.Root", "", shLight, 0},
        {"enumeration ordinal without a name", "Root", "", static_cast<TShade>(3), 0},
        {"set bit without a name", "Root", "", shLight, 0b1000},
    };
    for (const Case& c : cases) {
        TTestRoot root;
        root.SetColour(c.colour);
        root.SetShade(c.shade);
        root.SetStyles(c.styles);
        EXPECT_THROW(WriteObjectText({c.name, "TTestRoot", &root, {}}), EConvertError) << c.what;
    }
}

// ---- Round trips -------------------------------------------------------------

TEST(StoredForm, ReadRestoresWhatWasWrittenWithItsChildren)
{
    // Reads the text into two empty objects, writes these again and compares the texts, which
    // covers every stored property at once. The single checks at the end guard against an error
    // that writing and reading might share.
    TTestRoot root;
    FillRoot(root);
    TTestRoot child;
    child.SetCaption("child");
    const std::string text = WriteObjectText({"Form1", "TTestRoot", &root, {{"Child", "TTestRoot", &child, {}}}});

    TTestRoot root2;
    TTestRoot child2;
    std::vector<std::string> calls;
    // The reader asks this callback which object to fill, passing the names of the enclosing
    // objects, outermost first. The path is empty for Form1 and holds "Form1" for Child. The calls
    // are recorded to show that each object is asked for once, the parent before its child.
    ReadObjectText(text, [&](const std::vector<std::string>& path, std::string_view name, std::string_view className) {
        std::string call;
        for (const std::string& p : path) call += p + "/";
        calls.push_back(call + std::string(name) + ":" + std::string(className));
        return path.empty() ? &root2 : &child2;
    });

    EXPECT_EQ(calls, (std::vector<std::string>{"Form1:TTestRoot", "Form1/Child:TTestRoot"}));
    EXPECT_EQ(WriteObjectText({"Form1", "TTestRoot", &root2, {{"Child", "TTestRoot", &child2, {}}}}), text);
    EXPECT_EQ(root2.Count(), -11);
    // Bits 0 and 2, which the writer names stBold and stUnderline.
    EXPECT_EQ(root2.Styles(), 0b101U);
    ASSERT_EQ(root2.Parts().Count(), 2);
    ASSERT_EQ(root2.Parts().Items(0).Parts().Count(), 1);
    EXPECT_EQ(root2.Parts().Items(0).Parts().Items(0).Leaf().Name(), "deep");
    EXPECT_EQ(child2.Caption(), "child");
}

TEST(StoredForm, StringsKeepEveryByte)
{
    struct Case {
        std::string value;
        std::string stored;
    };
    // A quote is doubled inside quotes, so two quotes become six with the enclosing pair. Control
    // characters leave the quotes and become decimal codes, 0x7F turning into #127. Bytes from
    // 0x80 up are stored as they are, whether or not they form valid UTF-8. The value with a NUL
    // needs its length, or it would end after "nul". The 300 characters stay on one line.
    const Case cases[] = {
        {"it's", "'it''s'"},
        {"''", "''''''"},
        {"a\r\nb", "'a'#13#10'b'"},
        {"\r\n", "#13#10"},
        {"\tlead and trail\x7f", "#9'lead and trail'#127"},
        {std::string("nul\0in", 6), "'nul'#0'in'"},
        {"Zo\xc3\xab \xe2\x9c\x93", "'Zo\xc3\xab \xe2\x9c\x93'"},
        {"\xff\xfe not UTF-8", "'\xff\xfe not UTF-8'"},
        {std::string(300, 'x'), "'" + std::string(300, 'x') + "'"},
    };
    for (const Case& c : cases) {
        TTestRoot root;
        root.SetCaption(c.value);
        const std::string text = StoreRoot(root);
        // Comparing with a list of one element also proves that the value was not split over
        // several Caption lines.
        EXPECT_EQ(LinesWith(text, "Caption"), std::vector<std::string>{"  Caption = " + c.stored}) << c.stored;
        TTestRoot back;
        ReadObjectText(text, back);
        EXPECT_EQ(back.Caption(), c.value) << c.stored;
    }
}

TEST(StoredForm, FloatsReadBackToTheSameDouble)
{
    struct Case {
        double value;
        const char* stored; // nullptr: only the round trip is checked
    };
    // The stored text has as many digits as the double needs: 37718 has no fraction, while 0.1 +
    // 0.2 takes 17 digits because it differs from 0.3. The cases without a text are the extremes
    // of the range and neighbours that a shorter rounding would merge.
    const Case cases[] = {
        {37718.8236522338, "37718.8236522338"},
        {37718.0, "37718"},
        {-0.25, "-0.25"},
        {1e22, "1e+22"},
        {0.1 + 0.2, "0.30000000000000004"},
        {-1234567.890123e-200, nullptr},
        {std::nextafter(37826.5736458333, 1e9), nullptr},
        {std::numeric_limits<double>::max(), nullptr},
        {std::numeric_limits<double>::denorm_min(), nullptr},
        {std::numeric_limits<double>::infinity(), "Inf"},
        {-std::numeric_limits<double>::infinity(), "-Inf"},
    };
    for (const Case& c : cases) {
        TTestRoot root;
        root.SetRatio(c.value);
        const std::string text = StoreRoot(root);
        if (c.stored != nullptr) {
            EXPECT_EQ(LinesWith(text, "Ratio"), std::vector<std::string>{std::string("  Ratio = ") + c.stored});
        }
        TTestRoot back;
        ReadObjectText(text, back);
        // Exact equality is intended; a tolerance would hide a lost last bit.
        EXPECT_EQ(back.Ratio(), c.value) << text;
        // Needed besides ==, which treats 0.0 and -0.0 as equal.
        EXPECT_EQ(std::signbit(back.Ratio()), std::signbit(c.value));
    }

    TTestRoot root;
    // NaN is kept out of the table because it compares unequal even to itself.
    root.SetRatio(std::numeric_limits<double>::quiet_NaN());
    TTestRoot back;
    ReadObjectText(StoreRoot(root), back);
    EXPECT_TRUE(std::isnan(back.Ratio()));
}

} // namespace

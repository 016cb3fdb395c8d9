// The stored form: writing published properties through the getters, reading
// them back through the setters, and refusing broken texts with the line.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "component/Corvane.h"
#include "model/CorvaneTypes.h"
#include "platform/FormText.h"
#include "platform/Published.h"

using namespace corvane;

namespace {

// ---- Test-only persistent classes: one of every property kind --------------

enum TShade : std::uint8_t { shLight, shMedium, shDark };
constexpr std::array<std::string_view, 3> ShadeNames = {"shLight", "shMedium", "shDark"};
constexpr std::array<std::string_view, 3> StyleNames = {"stBold", "stItalic", "stUnderline"};

class TTestLeaf : public TPersistent {
public:
    const std::string& Name() const { return Name_; }
    void SetName(std::string v) { Name_ = std::move(v); }
    std::int32_t Size() const { return Size_; }
    void SetSize(std::int32_t v) { Size_ = v; }

    std::span<const TPublishedProperty> PublishedProperties() const override
    {
        static const std::vector<TPublishedProperty> properties = {
            Publish::Text<&TTestLeaf::Name, &TTestLeaf::SetName>("Name"),
            Publish::Integer<&TTestLeaf::Size, &TTestLeaf::SetSize>("Size"),
        };
        return properties;
    }

private:
    std::string Name_;
    std::int32_t Size_ = 0;
};

// An item with a sub-object and a collection of its own kind, so that items
// nest as deep as a text asks.
class TTestPart : public TCollectionItem {
public:
    explicit TTestPart(TCollection& collection) : TCollectionItem(collection), Parts_(this) {}

    const std::string& Title() const { return Title_; }
    void SetTitle(std::string v) { Title_ = std::move(v); }
    TTestLeaf& Leaf() { return Leaf_; }
    TTypedCollection<TTestPart>& Parts() { return Parts_; }

    std::span<const TPublishedProperty> PublishedProperties() const override
    {
        static const std::vector<TPublishedProperty> properties = {
            Publish::Text<&TTestPart::Title, &TTestPart::SetTitle>("Title"),
            Publish::Object<TTestPart>("Leaf", [](TTestPart& p) -> TPersistent& { return p.Leaf(); }),
            Publish::Collection<TTestPart>("Parts", [](TTestPart& p) -> TCollection& { return p.Parts(); }),
        };
        return properties;
    }

private:
    std::string Title_;
    TTestLeaf Leaf_;
    TTypedCollection<TTestPart> Parts_;
};

// Every setter also notes the property's name, to show the order of reading.
class TTestRoot : public TPersistent {
public:
    const std::string& Caption() const { return Caption_; }
    void SetCaption(std::string v) { Note("Caption"); Caption_ = std::move(v); }
    std::int32_t Count() const { return Count_; }
    void SetCount(std::int32_t v) { Note("Count"); Count_ = v; }
    bool Visible() const { return Visible_; }
    void SetVisible(bool v) { Note("Visible"); Visible_ = v; }
    bool Hidden() const { return Hidden_; }
    void SetHidden(bool v) { Note("Hidden"); Hidden_ = v; }
    double Ratio() const { return Ratio_; }
    void SetRatio(double v) { Note("Ratio"); Ratio_ = v; }
    TShade Shade() const { return Shade_; }
    void SetShade(TShade v) { Note("Shade"); Shade_ = v; }
    std::uint32_t Styles() const { return Styles_; }
    void SetStyles(std::uint32_t v) { Note("Styles"); Styles_ = v; }
    const std::string& Colour() const { return Colour_; }
    void SetColour(std::string v) { Note("Colour"); Colour_ = std::move(v); }
    TTestLeaf& Leaf() { return Leaf_; }
    TTypedCollection<TTestPart>& Parts() { return Parts_; }

    std::vector<std::string> Log;

    std::span<const TPublishedProperty> PublishedProperties() const override
    {
        static const std::vector<TPublishedProperty> properties = {
            Publish::Text<&TTestRoot::Caption, &TTestRoot::SetCaption>("Caption"),
            Publish::Integer<&TTestRoot::Count, &TTestRoot::SetCount>("Count"),
            Publish::Boolean<&TTestRoot::Visible, &TTestRoot::SetVisible>("Visible", false),
            Publish::Boolean<&TTestRoot::Hidden, &TTestRoot::SetHidden>("Hidden", true),
            Publish::Float<&TTestRoot::Ratio, &TTestRoot::SetRatio>("Ratio"),
            Publish::Enumeration<&TTestRoot::Shade, &TTestRoot::SetShade>("Shade", ShadeNames),
            Publish::Set<&TTestRoot::Styles, &TTestRoot::SetStyles>("Styles", StyleNames),
            Publish::Identifier<&TTestRoot::Colour, &TTestRoot::SetColour>("Colour"),
            Publish::Object<TTestRoot>("Leaf", [](TTestRoot& r) -> TPersistent& { return r.Leaf(); }),
            Publish::Collection<TTestRoot>("Parts", [](TTestRoot& r) -> TCollection& { return r.Parts(); }),
        };
        return properties;
    }

private:
    void Note(const char* name) { Log.emplace_back(name); }

    std::string Caption_;
    std::int32_t Count_ = 0;
    bool Visible_ = false;
    bool Hidden_ = false;
    double Ratio_ = 0;
    TShade Shade_ = shLight;
    std::uint32_t Styles_ = 0;
    std::string Colour_;
    TTestLeaf Leaf_;
    TTypedCollection<TTestPart> Parts_{this};
};

std::string StoreRoot(const TTestRoot& root) { return WriteObjectText({"Root", "TTestRoot", &root, {}}); }

// The stored form of a fresh root, with body inserted after the object line.
std::string RootText(const std::string& body) { return "object Root: TTestRoot\n" + body + "end\n"; }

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

// The lines of text that contain part.
std::vector<std::string> LinesWith(const std::string& text, const std::string& part)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.find(part) != std::string::npos) lines.push_back(line);
    return lines;
}

void FillRoot(TTestRoot& root)
{
    root.SetCaption("Form1");
    root.SetCount(-11);
    root.SetRatio(0.5);
    root.SetShade(shDark);
    root.SetStyles(0b101);
    root.SetColour("clBtnFace");
    root.Leaf().SetSize(3);
    auto& first = root.Parts().Add();
    first.SetTitle("A");
    first.Parts().Add().Leaf().SetName("deep");
    root.Parts().Add();
}

// ---- Writing -----------------------------------------------------------------

TEST(StoredForm, WritesEveryKindThroughTheGettersInPublishedOrder)
{
    TTestRoot root;
    FillRoot(root);
    TTestRoot child;
    child.SetHidden(true);
    child.SetVisible(true);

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

TEST(StoredForm, WriteRefusesValuesThatHaveNoStoredForm)
{
    struct Case {
        const char* what;
        std::string name;
        std::string colour;
        TShade shade;
        std::uint32_t styles;
    };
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
    TTestRoot root;
    FillRoot(root);
    TTestRoot child;
    child.SetCaption("child");
    const std::string text = WriteObjectText({"Form1", "TTestRoot", &root, {{"Child", "TTestRoot", &child, {}}}});

    TTestRoot root2;
    TTestRoot child2;
    std::vector<std::string> calls;
    ReadObjectText(text, [&](const std::vector<std::string>& path, std::string_view name, std::string_view className) {
        std::string call;
        for (const std::string& p : path) call += p + "/";
        calls.push_back(call + std::string(name) + ":" + std::string(className));
        return path.empty() ? &root2 : &child2;
    });

    EXPECT_EQ(calls, (std::vector<std::string>{"Form1:TTestRoot", "Form1/Child:TTestRoot"}));
    EXPECT_EQ(WriteObjectText({"Form1", "TTestRoot", &root2, {{"Child", "TTestRoot", &child2, {}}}}), text);
    EXPECT_EQ(root2.Count(), -11);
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
        EXPECT_EQ(back.Ratio(), c.value) << text;
        EXPECT_EQ(std::signbit(back.Ratio()), std::signbit(c.value));
    }

    TTestRoot root;
    root.SetRatio(std::numeric_limits<double>::quiet_NaN());
    TTestRoot back;
    ReadObjectText(StoreRoot(root), back);
    EXPECT_TRUE(std::isnan(back.Ratio()));
}

// ---- Reading -----------------------------------------------------------------

TEST(StoredForm, ReadAppliesTheValuesThroughTheSettersInStoredOrder)
{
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
    const Case cases[] = {
        {"CR LF line breaks", "object Root: TTestRoot\r\n  Caption = 'crlf'\r\nend\r\n", "crlf"},
        {"names and keywords in any letter case", "OBJECT Root: TTestRoot\n  caption = 'case'\nEND", "case"},
        {"strings joined by +", RootText("  Caption = 'one ' +\n    'two'#33 + #$41\n"), "one two!A"},
        {"codes above 127 as UTF-8", RootText("  Caption = #233'!'#$2713\n"), "\xc3\xa9!\xe2\x9c\x93"},
        {"a tab inside quotes", RootText("  Caption = 'a\tb'\n"), "a\tb"},
        {"everything on one line", "object Root:TTestRoot Caption='flat' Parts=<item Title='t' end> end", "flat"},
    };
    for (const Case& c : cases) {
        TTestRoot root;
        ReadObjectText(c.text, root);
        EXPECT_EQ(root.Caption(), c.caption) << c.what;
    }

    TTestRoot root;
    ReadObjectText(RootText("  visible = TRUE\n  shade = SHMEDIUM\n  styles = [STBOLD, stBold]\n  ratio = +2\n"
                            "  count = +5\n  leaf.size = -3\n  Parts = < item end >\n"),
                   root);
    EXPECT_TRUE(root.Visible());
    EXPECT_EQ(root.Shade(), shMedium);
    EXPECT_EQ(root.Styles(), 1U);
    EXPECT_EQ(root.Ratio(), 2.0);
    EXPECT_EQ(root.Count(), 5);
    EXPECT_EQ(root.Leaf().Size(), -3);
    EXPECT_EQ(root.Parts().Count(), 1);
}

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
    std::string text = "object Root: TTestRoot\n";
    for (int i = 0; i < n; ++i) text += "Parts = < item\n";
    for (int i = 0; i < n; ++i) text += "end>\n";
    return text + "end\n";
}

TEST(StoredForm, NestingIsLimitedToSixtyFourLevels)
{
    TTestRoot root;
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
    const std::string text = WriteObjectText({"Form1", "TTestRoot", &filled, {{"Child", "TTestRoot", &filled, {}}}});
    auto read = [](const std::string& damaged) {
        TTestRoot root;
        try {
            ReadObjectText(damaged, [&root](const std::vector<std::string>&, std::string_view, std::string_view) {
                return &root;
            });
        } catch (const EReadError&) {
        }
    };
    const std::string bytes = std::string("'#<>=[],+-.:\n\x01\xff", 16) + std::string(1, '\0');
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

// ---- The feed model in its stored form ----------------------------------------

std::string StoreChannel(const TRSSChannel& channel)
{
    return WriteObjectText({"Channel", "TRSSChannel", &channel, {}});
}

TEST(StoredModel, SkipHoursStoreOnlyTheTrueHoursWhileEverySkipDayIsStored)
{
    TRSSChannel channel;
    for (int hour : {1, 2, 3, 4, 5, 6, 7, 22, 23, 0}) channel.Optional().SkipHours().SetHour(hour, true);
    channel.Optional().SkipDays().SetSaturday(true);
    channel.Optional().SkipDays().SetSunday(true);

    const std::string text = StoreChannel(channel);

    std::vector<std::string> hours;
    for (const char* h : {"h01", "h02", "h03", "h04", "h05", "h06", "h07", "h22", "h23", "h00"})
        hours.push_back(std::string("  Optional.SkipHours.") + h + " = True");
    EXPECT_EQ(LinesWith(text, "SkipHours."), hours);
    EXPECT_EQ(LinesWith(text, "SkipDays."), (std::vector<std::string>{
                                                "  Optional.SkipDays.Monday = False",
                                                "  Optional.SkipDays.Tuesday = False",
                                                "  Optional.SkipDays.Wednesday = False",
                                                "  Optional.SkipDays.Thursday = False",
                                                "  Optional.SkipDays.Friday = False",
                                                "  Optional.SkipDays.Saturday = True",
                                                "  Optional.SkipDays.Sunday = True",
                                            }));
}

TEST(StoredModel, BlankImageUrlIsStoredAsItsPlaceholder)
{
    TRSSChannel channel;
    channel.Optional().Image().Required().SetURL("   ");
    EXPECT_EQ(LinesWith(StoreChannel(channel), "Image.Required.URL"),
              std::vector<std::string>{"  Optional.Image.Required.URL = 'URL Required'"});
}

void FillChannel(TRSSChannel& channel)
{
    TRSSChannelReq& req = channel.Required();
    req.SetTitle("Tilvox RSS");
    req.SetLink("https://tilvox.example.org/");
    req.SetDesc("RSS For tilvox.example.org");
    TRSSChannelOpt& opt = channel.Optional();
    opt.SetLanguage(langEN_ZA);
    opt.SetXLang("x-test");
    opt.SetCopyright("\xc2\xa9 2003 O'Brien");
    opt.SetManagingEditor("editor@tilvox.example.org");
    opt.SetWebMaster("webmaster@tilvox.example.org");
    opt.PubDate().SetDateTime(37718.8236522338);
    opt.PubDate().SetTimeZone("SAST");
    opt.LastBuildDate().SetDateTime(37826.5736458333);
    opt.LastBuildDate().SetTimeZone("GMT");
    opt.Categories().Add().SetCategory("test");
    auto& second = opt.Categories().Add();
    second.SetCategory("test 2 with domain");
    second.SetDomain("???");
    opt.SetGenerator("Test App");
    opt.SetDocs("https://www.rssboard.org/rss-specification");
    opt.Cloud().SetDomain("rpc.example.org");
    opt.Cloud().SetPort(80);
    opt.Cloud().SetPath("/RPC2");
    opt.Cloud().SetRegisterProcedure("pingMe");
    opt.Cloud().SetProtocol("soap");
    opt.Cloud().SetInclude(true);
    opt.SetTTL(30);
    opt.Image().SetInclude(true);
    opt.Image().Required().SetURL("https://tilvox.example.org/logo.png");
    opt.Image().Required().SetTitle("Logo");
    opt.Image().Required().SetLink("https://tilvox.example.org/");
    opt.Image().Optional().SetWidth(88);
    opt.Image().Optional().SetHeight(31);
    opt.Image().Optional().SetDescription("two\r\nlines");
    opt.SetRating("PICS Rating Here");
    opt.TextInput().SetTitle("Search");
    opt.TextInput().SetDescription("Search the site");
    opt.TextInput().SetTextInputName("q");
    opt.TextInput().SetLink("https://tilvox.example.org/search");
    opt.TextInput().SetInclude(true);
    opt.SkipHours().SetHour(0, true);
    opt.SkipHours().SetHour(13, true);
    opt.SkipDays().SetWednesday(true);
}

TEST(StoredModel, ChannelWithEveryValueSetSurvivesStoreAndRestore)
{
    TRSSChannel channel;
    FillChannel(channel);
    const std::string text = StoreChannel(channel);

    TRSSChannel back;
    ReadObjectText(text, back);

    EXPECT_EQ(StoreChannel(back), text);
    const TRSSChannelOpt& opt = back.Optional();
    EXPECT_EQ(back.Required().Title(), "Tilvox RSS");
    EXPECT_EQ(opt.Language(), langEN_ZA);
    EXPECT_EQ(opt.Copyright(), "\xc2\xa9 2003 O'Brien");
    EXPECT_EQ(opt.PubDate().DateTime(), 37718.8236522338);
    EXPECT_EQ(opt.PubDate().TimeZone(), "SAST");
    EXPECT_EQ(opt.TTL(), 30);
    EXPECT_EQ(opt.Image().Optional().Description(), "two\r\nlines");
    ASSERT_EQ(opt.Categories().Count(), 2);
    EXPECT_EQ(opt.Categories().Items(1).Domain(), "???");
    // Restored through the setters, the values raise their change flags.
    EXPECT_TRUE(opt.CopyrightChanged() && opt.ManagingEditorChanged() && opt.WebMasterChanged());
    EXPECT_TRUE(opt.TTLChanged() && opt.GeneratorChanged() && opt.RatingChanged());
    EXPECT_TRUE(opt.Image().Optional().WidthChanged() && opt.Image().Optional().DescriptionChanged());
    EXPECT_TRUE(opt.Categories().Items(1).DomainChanged());
    EXPECT_FALSE(opt.Categories().Items(0).DomainChanged());
    EXPECT_TRUE(opt.PubDate().Modified());
}

TEST(StoredModel, DefaultsRestoredOntoAFreshChannelRaiseNoFlags)
{
    const TRSSChannel fresh;
    TRSSChannel back;
    ReadObjectText(StoreChannel(fresh), back);

    const TRSSChannelOpt& opt = back.Optional();
    EXPECT_EQ(opt.TTL(), 60);
    EXPECT_FALSE(opt.TTLChanged());
    EXPECT_FALSE(opt.CopyrightChanged());
    EXPECT_FALSE(opt.Image().Optional().WidthChanged());
    // The placeholders were stored through the getters and read back as texts.
    EXPECT_EQ(back.Required().Title(), "Title Required");
}

std::string ReadFixture(const std::string& name)
{
    std::ifstream in(std::string(CORVANE_FIXTURES) + "/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The component as a form stores it: channel categories, a plain item and one
// with every part, stored in full form and read back unchanged.
TEST(StoredModel, ComponentRestoredFromItsStoredFormStoresTheSameText)
{
    const std::string text = ReadFixture("form-corvane.txt");
    ASSERT_FALSE(text.empty());

    TCorvane corvane;
    ReadObjectText(text, corvane);

    EXPECT_EQ(WriteObjectText({"Corvane", "TCorvane", &corvane, {}}), text);
    EXPECT_EQ(corvane.XMLFileOptions().Options(), DefaultXMLDocOptions);
    EXPECT_TRUE(corvane.Channel().Optional().SkipHours().h00());
    ASSERT_EQ(corvane.Items().Count(), 2);
    const TRSSItem& item = corvane.Items().Items(1);
    EXPECT_EQ(item.Description(), "It's got a video attached.\r\nTwo lines.");
    EXPECT_TRUE(item.TitleChanged() && item.LinkChanged() && item.AuthorChanged() && item.CommentsChanged());
    EXPECT_TRUE(item.Categories().Items(0).DomainChanged());
    EXPECT_EQ(item.Enclosure().Length(), 1024);
    EXPECT_TRUE(item.GUID().IsPermaLink());
}

// Skipping the syncs is stored only when chosen, so forms stored before the
// option existed read back as they were.
TEST(StoredModel, SkipSyncIsStoredOnlyWhenOn)
{
    TCorvane plain;
    EXPECT_EQ(WriteObjectText({"Corvane", "TCorvane", &plain, {}}).find("SkipSync"), std::string::npos);

    TCorvane skipping;
    skipping.XMLFileOptions().SetSkipSync(true);
    const std::string text = WriteObjectText({"Corvane", "TCorvane", &skipping, {}});
    EXPECT_NE(text.find("  XMLFileOptions.SkipSync = True\n"), std::string::npos) << text;
    TCorvane restored;
    ReadObjectText(text, restored);
    EXPECT_TRUE(restored.XMLFileOptions().SkipSync());
}

} // namespace

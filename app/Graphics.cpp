/*
 * Checks colour and character-set names against fixed tables and turns a stored font into CSS
 * text. TColor refuses an unknown name when it is constructed, so the later CSS lookup works on a
 * name that has already been checked. TFont::Css joins the family, the size from Points, the style
 * flags and the colour into one rule body. The property table pairs each getter with its setter,
 * which puts the same name checks in the way of values that arrive through it.
 */
#include "app/Graphics.h"

#include <vector>

#include "app/DemoConst.h"
#include <corvane/platform/Exceptions.h>
#include <corvane/platform/Format.h>

namespace corvane {

namespace {

struct TNamedColour {
    std::string_view Name;
    std::string_view Css; // empty: the theme's colour
};

constexpr std::array<TNamedColour, 8> NamedColours = {{
    {"clBtnFace", ""},
    {"clWindow", ""},
    {"clWindowText", ""},
    {"clBlack", "#000000"},
    {"clWhite", "#ffffff"},
    {"clGray", "#808080"},
    {"clSilver", "#c0c0c0"},
    {"clNavy", "#000080"},
}};

// The match is exact and case-sensitive. The result points into the constant table, so it stays
// valid for the whole run.
const TNamedColour* FindColour(std::string_view name) noexcept
{
    for (const TNamedColour& colour : NamedColours)
        if (colour.Name == name) return &colour;
    return nullptr;
}

constexpr std::array<std::string_view, 2> CharsetNames = {"DEFAULT_CHARSET", "ANSI_CHARSET"};

constexpr int DesignPixelsPerInch = 96;
constexpr int PointsPerInch = 72;
// A positive height is the cell height; its internal leading is taken as a fifth.
constexpr int CellToCharacterFifths = 4;

} // namespace

TColor::TColor(std::string_view name)
{
    // SetColor builds the new TColor before it assigns, so a name refused here leaves the font's
    // previous colour in place.
    if (!FindColour(name)) throw EConvertError(Format(DemoConst::MsgUnknownColour, std::string(name)));
    Name_ = name;
}

std::string_view TColor::CssColour() const noexcept
{
    const TNamedColour* colour = FindColour(Name_);
    return colour ? colour->Css : std::string_view{};
}

void TFont::SetCharset(std::string charset)
{
    for (std::string_view known : CharsetNames)
        if (known == charset) {
            // The argument is moved only after a match, so the error message below still has the
            // full name.
            Charset_ = std::move(charset);
            return;
        }
    throw EConvertError(Format(DemoConst::MsgUnknownCharset, charset));
}

int TFont::Points() const noexcept
{
    // Widening before the negation keeps the most negative height from overflowing where long has
    // 64 bits. A cell height of 16 becomes 16 * 4 / 5 = 12 pixels.
    const long pixels = Height_ < 0 ? -static_cast<long>(Height_) : static_cast<long>(Height_) * CellToCharacterFifths / 5;
    // Adding half the divisor rounds to the nearest point: 11 pixels give (792 + 48) / 96 = 8.
    return static_cast<int>((pixels * PointsPerInch + DesignPixelsPerInch / 2) / DesignPixelsPerInch);
}

std::string TFont::Css() const
{
    // The family goes inside a quoted CSS string; characters that would end it are dropped.
    std::string family;
    for (char c : Name_)
        if (c != '"' && c != '\\' && c != ';' && c != '}') family += c;
    const char* weight = Style_.Contains(fsBold) ? DemoConst::CssBold : DemoConst::CssNormal;
    const char* slant = Style_.Contains(fsItalic) ? DemoConst::CssItalic : DemoConst::CssNormal;
    std::string css = Format(DemoConst::CssFont, family, Points(), weight, slant);
    if (Style_.Contains(fsUnderline) || Style_.Contains(fsStrikeOut))
        css += Format(DemoConst::CssDecoration, Style_.Contains(fsUnderline) ? DemoConst::CssUnderline : "",
                      Style_.Contains(fsStrikeOut) ? DemoConst::CssLineThrough : "");
    // A theme colour adds no colour declaration.
    if (!Color_.CssColour().empty()) css += Format(DemoConst::CssColour, std::string(Color_.CssColour()));
    return css;
}

std::span<const TPublishedProperty> TFont::PublishedProperties() const
{
    // Built on the first call and shared by every font, so the returned span outlives the call.
    static const std::vector<TPublishedProperty> properties = {
        Publish::Identifier<&TFont::Charset, &TFont::SetCharset>("Charset"),
        Publish::Identifier<&TFont::Color, &TFont::SetColor>("Color"),
        Publish::Integer<&TFont::Height, &TFont::SetHeight>("Height"),
        Publish::Text<&TFont::Name, &TFont::SetName>("Name"),
        Publish::Set<&TFont::Style, &TFont::SetStyle>("Style", FontStyleNames),
    };
    return properties;
}

} // namespace corvane

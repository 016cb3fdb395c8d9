// Colours and fonts of the form stand-ins, as a form stores them.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include <corvane/platform/Published.h>
#include <corvane/platform/Set.h>

namespace corvane {

// A colour name as stored with a form. System colours (clBtnFace,
// clWindowText, ...) follow the desktop theme; the others are fixed colours.
// CssColour() is the CSS colour to paint with, or empty for the theme's own.
class TColor {
public:
    TColor() = default;
    // Raises EConvertError for a name that is not a known colour.
    explicit TColor(std::string_view name);
    const std::string& Name() const noexcept { return Name_; }
    std::string_view CssColour() const noexcept;

private:
    std::string Name_ = "clBtnFace";
};

enum TFontStyle : std::uint8_t { fsBold,
                                 fsItalic,
                                 fsUnderline,
                                 fsStrikeOut };
using TFontStyles = TSet<TFontStyle>;
inline constexpr std::array<std::string_view, 4> FontStyleNames = {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"};

// A font as stored with a form. A negative Height is the character height in
// pixels at 96 pixels per inch (-11 is 8 points), a positive one the cell
// height. A family the desktop lacks falls back to its sans-serif font.
class TFont : public TPersistent {
public:
    // DEFAULT_CHARSET or ANSI_CHARSET; text is UTF-8 whichever is stored.
    const std::string& Charset() const noexcept { return Charset_; }
    void SetCharset(std::string charset); // EConvertError for another name
    std::string Color() const { return Color_.Name(); }
    void SetColor(const std::string& name) { Color_ = TColor(name); }
    std::int32_t Height() const noexcept { return Height_; }
    void SetHeight(std::int32_t height) noexcept { Height_ = height; }
    const std::string& Name() const noexcept { return Name_; }
    void SetName(std::string name) { Name_ = std::move(name); }
    unsigned Style() const noexcept { return Style_.Mask(); }
    void SetStyle(unsigned mask) noexcept { Style_ = TFontStyles::FromMask(mask); }

    // The font in points, rounded.
    int Points() const noexcept;
    // A CSS rule body ("font-family: ...; font-size: ...;") for this font.
    std::string Css() const;

    std::span<const TPublishedProperty> PublishedProperties() const override;

private:
    std::string Charset_ = "DEFAULT_CHARSET";
    TColor Color_{"clWindowText"};
    std::int32_t Height_ = -11;
    std::string Name_ = "MS Sans Serif";
    TFontStyles Style_;
};

} // namespace corvane

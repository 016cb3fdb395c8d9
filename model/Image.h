// The channel's <image>: its required texts, its optional values and the switch.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <utility>

#include <corvane/model/ChangedText.h>
#include <corvane/platform/CorvaneExport.h>
#include <corvane/platform/Persistent.h>

namespace corvane {

/// The required texts of the channel's `<image>`, written whenever the image is
/// included, with placeholders as in TRSSChannelReq; no change flags.
class CORVANE_EXPORT TRSSImageReq : public TPersistent {
public:
    ///@{
    /// `<url>`; "URL Required" when blank.
    std::string URL() const;
    void SetURL(std::string value) { URL_ = std::move(value); }
    /// The URL as stored, blank or not.
    const std::string& RawURL() const noexcept { return URL_; }
    /// True when the stored URL is blank (IsBlankText), so that URL() gives the placeholder.
    bool IsURLBlank() const noexcept { return IsBlankText(URL_); }
    ///@}
    ///@{
    /// `<title>`; "Title Required" when blank.
    std::string Title() const;
    void SetTitle(std::string value) { Title_ = std::move(value); }
    /// The title as stored, blank or not.
    const std::string& RawTitle() const noexcept { return Title_; }
    /// True when the stored title is blank (IsBlankText), so that Title() gives the placeholder.
    bool IsTitleBlank() const noexcept { return IsBlankText(Title_); }
    ///@}
    ///@{
    /// `<link>`; "Link Required" when blank.
    std::string Link() const;
    void SetLink(std::string value) { Link_ = std::move(value); }
    /// The link as stored, blank or not.
    const std::string& RawLink() const noexcept { return Link_; }
    /// True when the stored link is blank (IsBlankText), so that Link() gives the placeholder.
    bool IsLinkBlank() const noexcept { return IsBlankText(Link_); }
    ///@}

    std::span<const TPublishedProperty> PublishedProperties() const override;

private:
    std::string Title_;
    std::string URL_;
    std::string Link_;
};

/// The optional image values; the sizes are clamped to what RSS 2.0 allows.
/// Each is written only once its flag is up.
class CORVANE_EXPORT TRSSImageOpt : public TPersistent {
public:
    static constexpr std::int32_t MaxWidth = 144;  ///< pixels, as RSS 2.0 allows
    static constexpr std::int32_t MaxHeight = 400; ///< pixels, as RSS 2.0 allows

    ///@{
    /// `<width>` and `<height>` in pixels; default 0, stored clamped to 0..144 and
    /// 0..400. A value other than the held one raises the flag even when it
    /// clamps to the held value (144 held, 145 given).
    std::int32_t Width() const noexcept { return Width_; }
    void SetWidth(std::int32_t value) noexcept { SetClamped(Width_, WidthChanged_, value, MaxWidth); }
    std::int32_t Height() const noexcept { return Height_; }
    void SetHeight(std::int32_t value) noexcept { SetClamped(Height_, HeightChanged_, value, MaxHeight); }
    ///@}
    ///@{
    /// `<description>` of the image; default empty.
    const std::string& Description() const noexcept { return Description_; }
    void SetDescription(std::string value) { SetFlagged(Description_, DescriptionChanged_, value); }
    ///@}

    ///@{
    /// Raised by a setter given a value other than the held one (texts byte for
    /// byte, numbers before clamping), or by a load where the element is present,
    /// even empty or equal to the default; never lowered.
    bool WidthChanged() const noexcept { return WidthChanged_; }
    bool HeightChanged() const noexcept { return HeightChanged_; }
    bool DescriptionChanged() const noexcept { return DescriptionChanged_; }
    ///@}

    std::span<const TPublishedProperty> PublishedProperties() const override;

private:
    /// The comparison is made before clamping, so a value beyond the limit
    /// raises the flag even when the clamped result equals what was held.
    static void SetClamped(std::int32_t& field, bool& flag, std::int32_t value, std::int32_t limit) noexcept
    {
        if (value == field) return;
        field = value < 0 ? 0 : (value > limit ? limit : value);
        flag = true;
    }

    std::int32_t Height_ = 0;
    std::int32_t Width_ = 0;
    std::string Description_;
    bool DescriptionChanged_ = false;
    bool HeightChanged_ = false;
    bool WidthChanged_ = false;
};

/// The channel's `<image>`, owned by TRSSChannelOpt. A load that finds the
/// element sets Include, and fails with "image -> url", "image -> title" or
/// "image -> link" (checked in that order) when a child is missing.
class CORVANE_EXPORT TRSSImage : public TPersistent {
public:
    ///@{
    /// Whether `<image>` is written; default false, always stored with a form.
    bool Include() const noexcept { return Include_; }
    void SetInclude(bool value) noexcept { Include_ = value; }
    ///@}
    ///@{
    /// `<url>`, `<title>`, `<link>`, then `<description>`, `<height>`, `<width>` once changed.
    TRSSImageReq& Required() noexcept { return Required_; }
    const TRSSImageReq& Required() const noexcept { return Required_; }
    TRSSImageOpt& Optional() noexcept { return Optional_; }
    const TRSSImageOpt& Optional() const noexcept { return Optional_; }
    ///@}

    std::span<const TPublishedProperty> PublishedProperties() const override;

private:
    TRSSImageOpt Optional_;
    TRSSImageReq Required_;
    bool Include_ = false;
};

} // namespace corvane

// An item's <enclosure>.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <utility>

#include <corvane/platform/CorvaneExport.h>
#include <corvane/platform/Persistent.h>

namespace corvane {

/// A media object attached to an item: `<enclosure url length type/>`, written
/// with all three attributes when Include; owned by the TRSSItem. No change
/// flags; the setters store unchanged. A load requires url, length and type
/// ("enclosure -> url" ... in that order), then sets Include.
class CORVANE_EXPORT TRSSItemEnclosure : public TPersistent {
public:
    ///@{
    /// The url attribute; default empty.
    const std::string& URL() const noexcept { return URL_; }
    void SetURL(std::string value) { URL_ = std::move(value); }
    ///@}
    ///@{
    /// The length attribute in bytes, 64-bit (a video of several GiB); default
    /// 0, not clamped (-1 stays -1). A load of an empty or non-numeric length
    /// raises EVariantTypeCastError.
    std::int64_t Length() const noexcept { return Length_; }
    void SetLength(std::int64_t value) noexcept { Length_ = value; }
    ///@}
    ///@{
    /// The type attribute: the media type, such as "audio/mpeg"; default empty.
    const std::string& EnclosureType() const noexcept { return EnclosureType_; }
    void SetEnclosureType(std::string value) { EnclosureType_ = std::move(value); }
    ///@}
    ///@{
    /// Whether `<enclosure>` is written; default false, not stored while false.
    bool Include() const noexcept { return Include_; }
    void SetInclude(bool value) noexcept { Include_ = value; }
    ///@}

    std::span<const TPublishedProperty> PublishedProperties() const override;

private:
    std::int64_t Length_ = 0;
    bool Include_ = false;
    std::string EnclosureType_;
    std::string URL_;
};

} // namespace corvane

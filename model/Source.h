// An item's <source>.
#pragma once

#include <span>
#include <string>
#include <utility>

#include <corvane/platform/CorvaneExport.h>
#include <corvane/platform/Persistent.h>

namespace corvane {

/// The channel an item came from: `<source url>`, written when Include; owned by
/// the TRSSItem. No change flags. A load requires the url attribute ("source ->
/// url"), then sets Include.
class CORVANE_EXPORT TRSSItemSource : public TPersistent {
public:
    ///@{
    /// The element's text: the source channel's title; default empty.
    const std::string& Title() const noexcept { return Title_; }
    void SetTitle(std::string value) { Title_ = std::move(value); }
    ///@}
    ///@{
    /// The url attribute: the source channel's address; default empty.
    const std::string& URL() const noexcept { return URL_; }
    void SetURL(std::string value) { URL_ = std::move(value); }
    ///@}
    ///@{
    /// Whether `<source>` is written; default false, not stored while false.
    bool Include() const noexcept { return Include_; }
    void SetInclude(bool value) noexcept { Include_ = value; }
    ///@}

    std::span<const TPublishedProperty> PublishedProperties() const override;

private:
    std::string URL_;
    std::string Title_;
    bool Include_ = false;
};

} // namespace corvane

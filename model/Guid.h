// An item's <guid>.
#pragma once

#include <span>
#include <string>
#include <utility>

#include <corvane/platform/CorvaneExport.h>
#include <corvane/platform/Persistent.h>

namespace corvane {

/// The item's unique identifier: `<guid isPermaLink>`, written when Include;
/// owned by the TRSSItem. No change flags. A load that finds the element sets
/// Include, whatever it holds.
class CORVANE_EXPORT TRSSItemGUID : public TPersistent {
public:
    ///@{
    /// The element's text; default empty.
    const std::string& GUID() const noexcept { return GUID_; }
    void SetGUID(std::string value) { GUID_ = std::move(value); }
    ///@}
    ///@{
    /// The isPermaLink attribute, always written as "true" or "false"; default
    /// false (so a guid made here says what it is set to), not stored while
    /// false. A load sets it for exactly "true", and for a guid without the
    /// attribute, which RSS 2.0 makes a permanent link.
    bool IsPermaLink() const noexcept { return IsPermaLink_; }
    void SetIsPermaLink(bool value) noexcept { IsPermaLink_ = value; }
    ///@}
    ///@{
    /// Whether `<guid>` is written; default false, not stored while false.
    bool Include() const noexcept { return Include_; }
    void SetInclude(bool value) noexcept { Include_ = value; }
    ///@}

    std::span<const TPublishedProperty> PublishedProperties() const override;

private:
    bool IsPermaLink_ = false;
    bool Include_ = false;
    std::string GUID_;
};

} // namespace corvane

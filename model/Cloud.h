// The channel's <cloud>.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <utility>

#include <corvane/platform/CorvaneExport.h>
#include <corvane/platform/Persistent.h>

namespace corvane {

/// The channel's update-notification element `<cloud domain port path
/// registerProcedure protocol/>`, written with all five attributes, empty or
/// not, when Include; owned by TRSSChannelOpt. No change flags: the setters
/// store unchanged, except Port.
class CORVANE_EXPORT TRSSCloud : public TPersistent {
public:
    ///@{
    /// The domain attribute; default empty.
    const std::string& Domain() const noexcept { return Domain_; }
    void SetDomain(std::string value) { Domain_ = std::move(value); }
    ///@}
    ///@{
    /// The port attribute; default 0 (written "0"), a value below 1 is stored
    /// as 1, no upper limit.
    std::int32_t Port() const noexcept { return Port_; }
    void SetPort(std::int32_t value) noexcept { Port_ = value < 1 ? 1 : value; }
    ///@}
    ///@{
    /// The path, registerProcedure and protocol attributes; default empty.
    const std::string& Path() const noexcept { return Path_; }
    void SetPath(std::string value) { Path_ = std::move(value); }
    const std::string& RegisterProcedure() const noexcept { return RegisterProcedure_; }
    void SetRegisterProcedure(std::string value) { RegisterProcedure_ = std::move(value); }
    const std::string& Protocol() const noexcept { return Protocol_; }
    void SetProtocol(std::string value) { Protocol_ = std::move(value); }
    ///@}
    ///@{
    /// Whether `<cloud>` is written; default false, not stored while false. A load
    /// sets it when the element has any attribute, and then needs all five
    /// (EVariantTypeCastError at the first one missing).
    bool Include() const noexcept { return Include_; }
    void SetInclude(bool value) noexcept { Include_ = value; }
    ///@}

    std::span<const TPublishedProperty> PublishedProperties() const override;

private:
    std::int32_t Port_ = 0;
    std::string Protocol_;
    std::string Domain_;
    std::string RegisterProcedure_;
    std::string Path_;
    bool Include_ = false;
};

} // namespace corvane

// The channel's <textInput>.
#pragma once

#include <span>
#include <string>
#include <utility>

#include <corvane/platform/CorvaneExport.h>
#include <corvane/platform/Persistent.h>

namespace corvane {

/// The channel's text-input box `<textInput>` with the children `<title>`,
/// `<description>`, `<name>` and `<link>`, written when Include; owned by
/// TRSSChannelOpt. No change flags. A load requires all four, checked in the
/// order title, description, name, link ("textInput -> name" for a missing name).
class CORVANE_EXPORT TRSSTextInput : public TPersistent {
public:
    ///@{
    /// `<title>` and `<description>`; default empty.
    const std::string& Title() const noexcept { return Title_; }
    void SetTitle(std::string value) { Title_ = std::move(value); }
    const std::string& Description() const noexcept { return Description_; }
    void SetDescription(std::string value) { Description_ = std::move(value); }
    ///@}
    ///@{
    /// `<name>`: the name of the text object the box submits.
    const std::string& TextInputName() const noexcept { return TextInputName_; }
    void SetTextInputName(std::string value) { TextInputName_ = std::move(value); }
    ///@}
    ///@{
    /// `<link>`: where the box is submitted.
    const std::string& Link() const noexcept { return Link_; }
    void SetLink(std::string value) { Link_ = std::move(value); }
    ///@}
    ///@{
    /// Whether `<textInput>` is written; default false, not stored while false;
    /// a load that finds the element sets it.
    bool Include() const noexcept { return Include_; }
    void SetInclude(bool value) noexcept { Include_ = value; }
    ///@}

    std::span<const TPublishedProperty> PublishedProperties() const override;

private:
    std::string Title_;
    std::string Description_;
    std::string Link_;
    std::string TextInputName_;
    bool Include_ = false;
};

} // namespace corvane

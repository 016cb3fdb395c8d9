// TWebBrowser: a pane that shows a web document, here a WebKitGTK view with
// WebKit's XML tree view switched on, so that an RSS file shows as its tree.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "app/Controls.h"

typedef struct _GCancellable GCancellable;

namespace corvane {

// How a control is laid out in its parent: both keep the stored bounds.
enum TAlign : std::uint8_t { alNone,
                             alCustom };
inline constexpr std::array<std::string_view, 2> AlignNames = {"alNone", "alCustom"};

class TWebBrowser : public TControl {
public:
    using TControl::TControl;
    ~TWebBrowser() override;

    TAlign Align() const noexcept { return Align_; }
    void SetAlign(TAlign align) noexcept { Align_ = align; }
    // Kept as stored; keyboard focus moves between panes top to bottom.
    std::int32_t TabOrder() const noexcept { return TabOrder_; }
    void SetTabOrder(std::int32_t order) noexcept { TabOrder_ = order; }

    // Opens url in the pane and returns at once; the pane shows the document
    // when loading completes. A later call replaces an earlier one.
    void Navigate(const std::string& url);
    // The URL of the last Navigate, empty before the first.
    const std::string& LocationURL() const noexcept { return LocationURL_; }
    // True once the document of the last Navigate is painted in the pane.
    bool DocumentShown() const noexcept { return DocumentShown_; }

    // Called once per navigation when its document is painted in the pane.
    std::function<void(TWebBrowser&)> OnDocumentShown;
    // Called when a navigation fails or the pane's web process ends; the
    // failure is also written on standard error.
    std::function<void(TWebBrowser&, const std::string& reason)> OnNavigateError;

    std::span<const TPublishedProperty> PublishedProperties() const override;

protected:
    GtkWidget* CreateWidget() override;

private:
    struct TCallbacks;
    friend struct TCallbacks;

    void LoadFinished();
    void CheckPainted();
    void RootNamed(const std::string& rootName);
    void Shown();
    void Failed(const std::string& reason);
    void StopWaiting() noexcept;

    TAlign Align_ = alNone;
    std::int32_t TabOrder_ = 0;
    std::string LocationURL_;
    bool DocumentShown_ = false;
    bool LoadFailed_ = false;
    int PaintChecks_ = 0;
    unsigned Timer_ = 0;
    GCancellable* Cancellable_ = nullptr;
};

} // namespace corvane

// Visual controls of the form stand-ins: a control keeps its stored bounds and
// makes its GTK widget when its form makes the window.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include <corvane/platform/Component.h>
#include <corvane/platform/Published.h>

typedef struct _GtkWidget GtkWidget;

namespace corvane {

class TControl : public TComponent {
public:
    explicit TControl(TComponent* owner) noexcept : TComponent(owner) {}
    ~TControl() override;

    // The component name the stored form gave it ("Label1").
    const std::string& Name() const noexcept { return Name_; }
    void SetName(std::string name) { Name_ = std::move(name); }

    // Position in the form's client area and size, in pixels; they take effect
    // when the window is made.
    std::int32_t Left() const noexcept { return Left_; }
    void SetLeft(std::int32_t value) noexcept { Left_ = value; }
    std::int32_t Top() const noexcept { return Top_; }
    void SetTop(std::int32_t value) noexcept { Top_ = value; }
    std::int32_t Width() const noexcept { return Width_; }
    void SetWidth(std::int32_t value) noexcept { Width_ = value; }
    std::int32_t Height() const noexcept { return Height_; }
    void SetHeight(std::int32_t value) noexcept { Height_ = value; }

    // The control's widget, made on first use with the stored size; the
    // control holds a reference to it until it is destroyed.
    GtkWidget* Widget();
    bool HasWidget() const noexcept { return Widget_ != nullptr; }

protected:
    // A new widget; a derived class that connects signals to itself
    // disconnects them in its own destructor.
    virtual GtkWidget* CreateWidget() = 0;

private:
    std::string Name_;
    std::int32_t Left_ = 0;
    std::int32_t Top_ = 0;
    std::int32_t Width_ = 0;
    std::int32_t Height_ = 0;
    GtkWidget* Widget_ = nullptr;
};

// A line of text.
class TLabel : public TControl {
public:
    using TControl::TControl;
    const std::string& Caption() const noexcept { return Caption_; }
    void SetCaption(std::string caption);

    std::span<const TPublishedProperty> PublishedProperties() const override;

protected:
    GtkWidget* CreateWidget() override;

private:
    std::string Caption_;
};

} // namespace corvane

// Forms and the application object of the demonstration, over GTK 3: a form
// is restored from its stored text (its own properties and the components it
// owns), makes its window with the controls at their stored positions when it
// is first shown, and runs its OnShow handler as the window appears. The
// application runs the message loop and reports the exceptions that event
// handlers raise.
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/Controls.h"
#include "app/Graphics.h"
#include <corvane/platform/Component.h>
#include <corvane/platform/Published.h>

typedef struct _GtkCssProvider GtkCssProvider;

namespace corvane {

class TForm;

// A component field of a form class: the stored form's `object Name: Class`
// creates the component, which the form owns, and sets the field to it.
struct TFormField {
    std::string_view Name;
    std::string_view ClassName;
    std::function<TComponent&(TForm&)> Create;
};

// An event handler of a form class that a stored form can name (OnShow = FormShow).
struct TFormMethod {
    std::string_view Name;
    std::function<void(TForm&, TPersistent& sender)> Call;
};

class TForm : public TComponent {
public:
    explicit TForm(TComponent* owner) noexcept : TComponent(owner) {}
    ~TForm() override;

    // The class name a stored form of this form names ("TForm1").
    virtual std::string_view ClassName() const noexcept = 0;
    // The name the stored form gave the form ("Form1").
    const std::string& Name() const noexcept { return Name_; }

    // Window position on the screen and client-area size, in pixels.
    std::int32_t Left() const noexcept { return Left_; }
    void SetLeft(std::int32_t value) noexcept { Left_ = value; }
    std::int32_t Top() const noexcept { return Top_; }
    void SetTop(std::int32_t value) noexcept { Top_ = value; }
    std::int32_t Width() const noexcept { return Width_; }
    void SetWidth(std::int32_t value) noexcept { Width_ = value; }
    std::int32_t Height() const noexcept { return Height_; }
    void SetHeight(std::int32_t value) noexcept { Height_ = value; }
    // The window title.
    const std::string& Caption() const noexcept { return Caption_; }
    void SetCaption(std::string caption) { Caption_ = std::move(caption); }
    // A colour name (clBtnFace); EConvertError for an unknown name.
    std::string Color() const { return Color_.Name(); }
    void SetColor(const std::string& name) { Color_ = TColor(name); }
    TFont& Font() noexcept { return Font_; }
    const TFont& Font() const noexcept { return Font_; }
    // The name of the handler run each time the window is shown, empty for
    // none; EReadError when the form class has no method of that name.
    const std::string& OnShow() const noexcept { return OnShow_; }
    void SetOnShow(std::string handler);

    // Makes the window with its controls if there is none yet and shows it;
    // the OnShow handler runs as it appears, and an exception it raises goes
    // to the application's reporting.
    void Show();
    // Destroys the window, as the user closing it does.
    void Close() noexcept;
    bool HasWindow() const noexcept { return Window_ != nullptr; }
    GtkWidget* Window() const noexcept { return Window_; }
    // Called when the window has been destroyed, by Close or by the user.
    std::function<void(TForm&)> OnWindowDestroyed;

    // The components the stored form created, in their order of creation.
    template <class T> std::vector<T*> ComponentsOf() const
    {
        std::vector<T*> found;
        for (const TOwned& owned : Components_)
            if (auto* component = dynamic_cast<T*>(owned.Component.get())) found.push_back(component);
        return found;
    }
    // The component named name, or null.
    TComponent* FindComponent(std::string_view name) const noexcept;

    // Takes ownership of a component that the stored form created.
    TComponent& AdoptComponent(std::string name, std::unique_ptr<TComponent> component);

    std::span<const TPublishedProperty> PublishedProperties() const override;

protected:
    // Restores the form's properties and creates its components from their
    // stored text (platform/FormText.h); call it from the constructor of the
    // form class. Raises EReadError for a text that does not fit the class.
    void ReadStoredForm(std::string_view text);
    virtual std::span<const TFormField> Fields() const noexcept { return {}; }
    virtual std::span<const TFormMethod> Methods() const noexcept { return {}; }

private:
    struct TOwned {
        std::string Name;
        std::unique_ptr<TComponent> Component;
    };
    struct TCallbacks;
    friend struct TCallbacks;

    TPersistent* Resolve(const std::vector<std::string>& path, std::string_view name, std::string_view className);
    void CreateWindow();
    void RunOnShow();

    std::string Name_;
    std::int32_t Left_ = 0;
    std::int32_t Top_ = 0;
    std::int32_t Width_ = 0;
    std::int32_t Height_ = 0;
    std::string Caption_;
    TColor Color_;
    TFont Font_;
    std::string OnShow_;
    std::vector<TOwned> Components_;
    GtkWidget* Window_ = nullptr;
    GtkCssProvider* Style_ = nullptr; // the window's colour and font
};

namespace detail {
template <class> struct FieldTraits;
template <class Form, class Component> struct FieldTraits<Component * Form::*> {
    using FormType = Form;
    using ComponentType = Component;
};
} // namespace detail

// The field table entry of a component field, for example
//   FormField<&TForm1::Label1>("Label1", "TLabel")
// The component is constructed with the form as its owner.
template <auto Field> TFormField FormField(std::string_view name, std::string_view className)
{
    using Traits = detail::FieldTraits<decltype(Field)>;
    return {name, className, [name](TForm& form) -> TComponent& {
                auto& component = static_cast<typename Traits::ComponentType&>(form.AdoptComponent(
                    std::string(name), std::make_unique<typename Traits::ComponentType>(&form)));
                static_cast<typename Traits::FormType&>(form).*Field = &component;
                return component;
            }};
}

// The application object: one per program.
class TApplication : public TComponent {
public:
    TApplication() noexcept;
    ~TApplication() override;
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    // The application that reports exceptions of event handlers, or null.
    static TApplication* Current() noexcept;

    // Opens the display. Raises Exception when there is none.
    void Initialize();
    // Creates a form owned by the application; the first one is the main form.
    template <class Form> Form& CreateForm()
    {
        auto form = std::make_unique<Form>(this);
        Form& created = *form;
        Forms_.push_back(std::move(form));
        if (!MainForm_) MainForm_ = &created;
        return created;
    }
    TForm* MainForm() const noexcept { return MainForm_; }

    // Shows the main form and runs the message loop until its window is
    // closed. Once every pane of the main form shows its document, one line
    // "ready" is written on standard output.
    void Run();
    // Ends the message loop at its next turn.
    void Terminate() noexcept;

    // Reports an exception raised by an event handler: on standard error and
    // in a modal error dialog that names its class and message. Returns at
    // once; the program keeps running.
    void HandleException(const std::exception_ptr& error) noexcept;
    // Reports an exception outside the message loop (at start): on standard
    // error, then in an error dialog that waits for the user when the display
    // is open.
    void ShowException(const std::exception_ptr& error) noexcept;

private:
    void WatchPanes(TForm& form);

    std::vector<std::unique_ptr<TForm>> Forms_;
    TForm* MainForm_ = nullptr;
    bool DisplayOpen_ = false;
    bool ReadyReported_ = false;
    unsigned SignalSources_[2] = {0, 0};
};

} // namespace corvane

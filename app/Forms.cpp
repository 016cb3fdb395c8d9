/*
 * Restores forms from stored text, shows them as GTK windows and runs the program around them.
 * Reading the text creates the components through the form class's field table; the first Show
 * builds the window from them, and GTK signals lead back into the form through TCallbacks.
 * Destroying the main window ends the message loop by way of OnWindowDestroyed. Exceptions from
 * event handlers go through HandleEventException to the current application, because they must not
 * pass through GTK's C code.
 */
#include "app/Forms.h"

#include <csignal>
#include <iostream>

#include <glib-unix.h>
#include <gtk/gtk.h>

#include "app/DemoConst.h"
#include "app/ExceptionReport.h"
#include "app/WebBrowser.h"
#include <corvane/platform/Exceptions.h>
#include <corvane/platform/FormText.h>
#include <corvane/platform/Format.h>

namespace corvane {

namespace {

// Set by the first TApplication and cleared by that same object's destructor.
TApplication* CurrentApplication = nullptr;

std::string ReportLine(const TExceptionReport& report)
{
    return Format(DemoConst::MsgReport, DemoConst::ProgramName, report.ClassName, report.Message);
}

// Dialog text: line breaks as GTK expects them, and valid UTF-8 whatever bytes
// the message carried (a parse error quotes the offending line of the file).
std::string DialogText(const std::string& text)
{
    std::string lines;
    // Drops a carriage return only before a line feed: "a\r\nb" becomes "a\nb", while a lone one
    // stays.
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) lines += text[i];
    std::unique_ptr<gchar, decltype(&g_free)> valid(g_utf8_make_valid(lines.c_str(), -1), &g_free);
    return valid.get();
}

GtkWidget* NewErrorDialog(const TExceptionReport& report, GtkWidget* parent)
{
    // The texts are passed as arguments to "%s", so a percent sign in a message is not read as a
    // format.
    GtkWidget* dialog = gtk_message_dialog_new(parent ? GTK_WINDOW(parent) : nullptr,
                                               static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
                                               GTK_MESSAGE_ERROR, GTK_BUTTONS_OK, "%s",
                                               DialogText(report.ClassName).c_str());
    gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(dialog), "%s", DialogText(report.Message).c_str());
    gtk_window_set_title(GTK_WINDOW(dialog), DemoConst::ProgramName);
    return dialog;
}

} // namespace

// ---- TForm -------------------------------------------------------------------

struct TForm::TCallbacks {
    static void WindowShown(GtkWidget*, gpointer self) { static_cast<TForm*>(self)->RunOnShow(); }

    static void WindowDestroyed(GtkWidget*, gpointer self)
    {
        auto* form = static_cast<TForm*>(self);
        // Cleared before the handler runs, so that HasWindow is already false there and a later
        // Close does not touch the destroyed widget.
        form->Window_ = nullptr;
        try {
            if (form->OnWindowDestroyed) form->OnWindowDestroyed(*form);
        } catch (...) {
            HandleEventException();
        }
    }
};

TForm::~TForm()
{
    // Disconnecting first keeps Close from calling back into a form that is being destroyed;
    // OnWindowDestroyed is therefore not called on this path.
    if (Window_) g_signal_handlers_disconnect_by_data(Window_, this);
    Close();
    if (Style_) {
        gtk_style_context_remove_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(Style_));
        g_object_unref(Style_);
    }
    // Later components may refer to earlier ones, so they go first.
    while (!Components_.empty()) Components_.pop_back();
}

void TForm::SetOnShow(std::string handler)
{
    // The name is checked here because RunOnShow silently skips one that matches no method. An
    // empty name means no handler and needs no lookup.
    if (!handler.empty()) {
        bool found = false;
        for (const TFormMethod& method : Methods()) found = found || method.Name == handler;
        if (!found) throw EReadError(Format(DemoConst::MsgMethodNotFound, handler, std::string(ClassName())));
    }
    OnShow_ = std::move(handler);
}

TComponent* TForm::FindComponent(std::string_view name) const noexcept
{
    for (const TOwned& owned : Components_)
        if (owned.Name == name) return owned.Component.get();
    return nullptr;
}

// A duplicate name raises before anything is stored, and the rejected component is destroyed with
// the parameter. The returned reference stays valid as the list grows, since the list holds
// pointers to the components.
TComponent& TForm::AdoptComponent(std::string name, std::unique_ptr<TComponent> component)
{
    if (FindComponent(name)) throw EReadError(Format(DemoConst::MsgDuplicateComponent, name));
    if (auto* control = dynamic_cast<TControl*>(component.get())) control->SetName(name);
    Components_.push_back({std::move(name), std::move(component)});
    return *Components_.back().Component;
}

// ClassName, Fields and Methods are virtual and are used while the text is read. Called from the
// form class's constructor, they resolve to that class's versions; from TForm's own constructor
// they would not.
void TForm::ReadStoredForm(std::string_view text)
{
    ReadObjectText(text, [this](const std::vector<std::string>& path, std::string_view name,
                                std::string_view className) { return Resolve(path, name, className); });
}

// An empty path stands for the form itself, and one entry for a component directly on it. "Label1:
// TLabel" creates a component only if a field has both that name and that class; a deeper path or
// a mismatch gives null.
TPersistent* TForm::Resolve(const std::vector<std::string>& path, std::string_view name, std::string_view className)
{
    if (path.empty()) {
        if (className != ClassName()) return nullptr;
        Name_ = name;
        return this;
    }
    if (path.size() != 1) return nullptr;
    for (const TFormField& field : Fields())
        if (field.Name == name && field.ClassName == className) return &field.Create(*this);
    return nullptr;
}

void TForm::CreateWindow()
{
    Window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    // The widget name and the selectors below must be the same text, or the style does not reach
    // the window. The class name stands in for an empty name, which would leave a selector of just
    // "#".
    const std::string cssName = Name_.empty() ? std::string(ClassName()) : Name_;
    gtk_widget_set_name(Window_, cssName.c_str());
    gtk_window_set_title(GTK_WINDOW(Window_), Caption_.c_str());
    gtk_window_set_default_size(GTK_WINDOW(Window_), Width_, Height_);
    gtk_window_move(GTK_WINDOW(Window_), Left_, Top_);

    std::string css = Format(DemoConst::CssWindowFont, cssName, cssName, Font_.Css());
    if (!Color_.CssColour().empty())
        css += Format(DemoConst::CssWindowBackground, cssName, std::string(Color_.CssColour()));
    Style_ = gtk_css_provider_new();
    GError* error = nullptr;
    if (!gtk_css_provider_load_from_data(Style_, css.c_str(), -1, &error)) {
        std::string reason = error->message;
        g_error_free(error);
        throw Exception(reason);
    }
    // The provider applies to the whole screen; only the name in its selectors limits it to this
    // window. It stays registered until the destructor removes it.
    gtk_style_context_add_provider_for_screen(gtk_widget_get_screen(Window_), GTK_STYLE_PROVIDER(Style_),
                                              GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);

    GtkWidget* fixed = gtk_fixed_new();
    gtk_container_add(GTK_CONTAINER(Window_), fixed);
    for (TControl* control : ComponentsOf<TControl>())
        gtk_fixed_put(GTK_FIXED(fixed), control->Widget(), control->Left(), control->Top());

    // Connected once the controls are in place, so the OnShow handler finds them all. The
    // destructor finds these connections again by the data pointer.
    g_signal_connect(Window_, "show", G_CALLBACK(TCallbacks::WindowShown), this);
    g_signal_connect(Window_, "destroy", G_CALLBACK(TCallbacks::WindowDestroyed), this);
}

void TForm::Show()
{
    if (!Window_) CreateWindow();
    // GTK emits "show" only for a widget that is not yet visible, so calling this on a visible
    // window does not run OnShow again.
    gtk_widget_show_all(Window_);
}

void TForm::Close() noexcept
{
    if (Window_) gtk_widget_destroy(Window_);
}

void TForm::RunOnShow()
{
    try {
        for (const TFormMethod& method : Methods())
            if (method.Name == OnShow_) method.Call(*this, *this);
    } catch (...) {
        HandleEventException();
    }
}

std::span<const TPublishedProperty> TForm::PublishedProperties() const
{
    // Static because the returned span must outlive the call; the entries name members, not one
    // form, so all forms share the table.
    static const std::vector<TPublishedProperty> properties = {
        Publish::Integer<&TForm::Left, &TForm::SetLeft>("Left"),
        Publish::Integer<&TForm::Top, &TForm::SetTop>("Top"),
        Publish::Integer<&TForm::Width, &TForm::SetWidth>("Width"),
        Publish::Integer<&TForm::Height, &TForm::SetHeight>("Height"),
        Publish::Text<&TForm::Caption, &TForm::SetCaption>("Caption"),
        Publish::Identifier<&TForm::Color, &TForm::SetColor>("Color"),
        Publish::Object<TForm>("Font", [](TForm& form) -> TPersistent& { return form.Font(); }),
        Publish::Identifier<&TForm::OnShow, &TForm::SetOnShow>("OnShow"),
    };
    return properties;
}

// ---- TApplication ------------------------------------------------------------

TApplication::TApplication() noexcept
{
    if (!CurrentApplication) CurrentApplication = this;
}

TApplication::~TApplication()
{
    // The signal callbacks hold this object, so they go before the forms they would close. An id
    // of 0 means that the source was never added.
    for (unsigned source : SignalSources_)
        if (source != 0) g_source_remove(source);
    while (!Forms_.empty()) Forms_.pop_back();
    if (CurrentApplication == this) CurrentApplication = nullptr;
}

TApplication* TApplication::Current() noexcept
{
    return CurrentApplication;
}

void TApplication::Initialize()
{
    g_set_prgname(DemoConst::ProgramName);
    // Unlike gtk_init, this returns false instead of ending the program. DisplayOpen_ then stays
    // false, and errors are reported on standard error alone.
    if (!gtk_init_check(nullptr, nullptr)) throw Exception(DemoConst::MsgNoDisplay);
    DisplayOpen_ = true;
    // Ending the program by signal closes the main form as the user would, so
    // that the panes' web processes are shut down with it.
    const auto closeMainForm = [](gpointer self) -> gboolean {
        auto* application = static_cast<TApplication*>(self);
        // GLib calls this from the message loop, not inside the signal handler, so GTK calls are
        // allowed. Closing the window leads to Terminate through OnWindowDestroyed; without a
        // window it is called directly.
        if (application->MainForm_ && application->MainForm_->HasWindow()) application->MainForm_->Close();
        else application->Terminate();
        return G_SOURCE_CONTINUE;
    };
    SignalSources_[0] = g_unix_signal_add(SIGTERM, closeMainForm, this);
    SignalSources_[1] = g_unix_signal_add(SIGINT, closeMainForm, this);
}

void TApplication::Run()
{
    if (!MainForm_) return;
    MainForm_->OnWindowDestroyed = [this](TForm&) { Terminate(); };
    // Both hooks are set before Show, because the OnShow handler may already load documents or
    // close the window.
    WatchPanes(*MainForm_);
    MainForm_->Show();
    // If the OnShow handler closed the window, Terminate found no loop to end, and a loop started
    // now would have nothing left to stop it.
    if (MainForm_->HasWindow()) gtk_main();
}

void TApplication::Terminate() noexcept
{
    if (gtk_main_level() > 0) gtk_main_quit();
}

void TApplication::WatchPanes(TForm& form)
{
    const std::vector<TWebBrowser*> panes = form.ComponentsOf<TWebBrowser>();
    for (TWebBrowser* pane : panes) {
        // Wraps the handler the pane already had, which still runs first. The list is captured by
        // value because the local one ends with this method.
        pane->OnDocumentShown = [this, panes, previous = std::move(pane->OnDocumentShown)](TWebBrowser& shown) {
            if (previous) previous(shown);
            if (ReadyReported_) return;
            // With two panes, the first to finish finds the other not yet shown and returns; the
            // second writes the line. The flag keeps later navigations from writing it again.
            for (const TWebBrowser* each : panes)
                if (!each->DocumentShown()) return;
            ReadyReported_ = true;
            std::cout << DemoConst::ReadyLine << std::endl;
        };
    }
}

void TApplication::HandleException(const std::exception_ptr& error) noexcept
{
    try {
        const TExceptionReport report = DescribeException(error);
        g_printerr("%s\n", ReportLine(report).c_str());
        if (!DisplayOpen_) return;
        GtkWidget* dialog = NewErrorDialog(report, MainForm_ ? MainForm_->Window() : nullptr);
        // The dialog is destroyed on its response instead of being waited for, so the callback
        // that raised the exception can return to the loop.
        g_signal_connect(dialog, "response", G_CALLBACK(+[](GtkDialog* shown, gint, gpointer) {
                             gtk_widget_destroy(GTK_WIDGET(shown));
                         }),
                         nullptr);
        gtk_widget_show_all(dialog);
    } catch (...) {
        g_printerr("%s: %s\n", DemoConst::ProgramName, DemoConst::UnknownExceptionClass);
    }
}

void TApplication::ShowException(const std::exception_ptr& error) noexcept
{
    try {
        const TExceptionReport report = DescribeException(error);
        g_printerr("%s\n", ReportLine(report).c_str());
        if (!DisplayOpen_) return;
        GtkWidget* dialog = NewErrorDialog(report, nullptr);
        // Runs a loop of its own until the user answers, so it works before gtk_main has started.
        gtk_dialog_run(GTK_DIALOG(dialog));
        gtk_widget_destroy(dialog);
    } catch (...) {
        g_printerr("%s: %s\n", DemoConst::ProgramName, DemoConst::UnknownExceptionClass);
    }
}

void HandleEventException() noexcept
{
    // Null outside a catch block, which DescribeException does not accept.
    const std::exception_ptr error = std::current_exception();
    if (TApplication* application = TApplication::Current()) {
        application->HandleException(error);
        return;
    }
    try {
        g_printerr("%s\n", ReportLine(DescribeException(error)).c_str());
    } catch (...) {
        g_printerr("%s: %s\n", DemoConst::ProgramName, DemoConst::UnknownExceptionClass);
    }
}

} // namespace corvane

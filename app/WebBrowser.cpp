#include "app/WebBrowser.h"

#include <vector>

#include <webkit2/webkit2.h>

#include "app/DemoConst.h"
#include "app/ExceptionReport.h"
#include <corvane/platform/Format.h>

namespace corvane {

namespace {

// A finished load is not yet painted: the pane counts as showing its document
// once a script, run after two animation frames, finds WebKit's tree view, and
// a short while more has passed. A document that never turns into the tree
// view (not XML) counts as shown after a bounded number of checks.
constexpr int MaxPaintChecks = 20;
constexpr unsigned PaintRetryMilliseconds = 100;
constexpr unsigned SettleMilliseconds = 200;

// The view's link back to its control, cleared when the control goes, so that
// a script result delivered later finds no control to call.
constexpr const char* OwnerKey = "corvane-web-browser";

TWebBrowser* OwnerOf(GObject* view) noexcept
{
    return static_cast<TWebBrowser*>(g_object_get_data(view, OwnerKey));
}

} // namespace

struct TWebBrowser::TCallbacks {
    static void LoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer self)
    {
        if (event != WEBKIT_LOAD_FINISHED) return;
        try {
            static_cast<TWebBrowser*>(self)->LoadFinished();
        } catch (...) {
            HandleEventException();
        }
    }

    static gboolean LoadFailed(WebKitWebView*, WebKitLoadEvent, gchar*, GError* error, gpointer self)
    {
        // A load replaced by a later Navigate ends this way; it is no failure.
        if (g_error_matches(error, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED)) return FALSE;
        try {
            static_cast<TWebBrowser*>(self)->Failed(error->message);
        } catch (...) {
            HandleEventException();
        }
        return FALSE; // WebKit then shows its own error page in the pane
    }

    static void ProcessTerminated(WebKitWebView*, WebKitWebProcessTerminationReason, gpointer self)
    {
        try {
            static_cast<TWebBrowser*>(self)->Failed(DemoConst::MsgPaneCrashed);
        } catch (...) {
            HandleEventException();
        }
    }

    static void ScriptDone(GObject* view, GAsyncResult* result, gpointer)
    {
        GError* error = nullptr;
        JSCValue* value = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(view), result, &error);
        std::string rootName;
        if (value) {
            gchar* text = jsc_value_to_string(value);
            rootName = text ? text : "";
            g_free(text);
            g_object_unref(value);
        } else {
            const bool cancelled = g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED);
            g_error_free(error);
            if (cancelled) return;
        }
        TWebBrowser* self = OwnerOf(view);
        if (!self) return;
        try {
            self->RootNamed(rootName);
        } catch (...) {
            HandleEventException();
        }
    }

    static gboolean RetryElapsed(gpointer self)
    {
        auto* browser = static_cast<TWebBrowser*>(self);
        browser->Timer_ = 0;
        try {
            browser->CheckPainted();
        } catch (...) {
            HandleEventException();
        }
        return G_SOURCE_REMOVE;
    }

    static gboolean SettleElapsed(gpointer self)
    {
        auto* browser = static_cast<TWebBrowser*>(self);
        browser->Timer_ = 0;
        try {
            browser->Shown();
        } catch (...) {
            HandleEventException();
        }
        return G_SOURCE_REMOVE;
    }
};

TWebBrowser::~TWebBrowser()
{
    StopWaiting();
    if (HasWidget()) {
        g_object_set_data(G_OBJECT(Widget()), OwnerKey, nullptr);
        g_signal_handlers_disconnect_by_data(Widget(), this);
    }
}

GtkWidget* TWebBrowser::CreateWidget()
{
    GtkWidget* view = webkit_web_view_new();
    // WebKit shows XML as a collapsible tree only with developer extras on;
    // otherwise an RSS file reads as run-together text.
    webkit_settings_set_enable_developer_extras(webkit_web_view_get_settings(WEBKIT_WEB_VIEW(view)), TRUE);
    g_object_set_data(G_OBJECT(view), OwnerKey, this);
    g_signal_connect(view, "load-changed", G_CALLBACK(TCallbacks::LoadChanged), this);
    g_signal_connect(view, "load-failed", G_CALLBACK(TCallbacks::LoadFailed), this);
    g_signal_connect(view, "web-process-terminated", G_CALLBACK(TCallbacks::ProcessTerminated), this);
    return view;
}

void TWebBrowser::Navigate(const std::string& url)
{
    StopWaiting();
    LocationURL_ = url;
    DocumentShown_ = false;
    LoadFailed_ = false;
    Cancellable_ = g_cancellable_new();
    webkit_web_view_load_uri(WEBKIT_WEB_VIEW(Widget()), url.c_str());
}

void TWebBrowser::LoadFinished()
{
    if (LoadFailed_ || LocationURL_.empty()) return;
    PaintChecks_ = 0;
    CheckPainted();
}

void TWebBrowser::CheckPainted()
{
    ++PaintChecks_;
    webkit_web_view_call_async_javascript_function(WEBKIT_WEB_VIEW(Widget()), DemoConst::ScriptRootAfterPaint, -1,
                                                   nullptr, nullptr, nullptr, Cancellable_, TCallbacks::ScriptDone,
                                                   nullptr);
}

void TWebBrowser::RootNamed(const std::string& rootName)
{
    if (rootName == DemoConst::TreeViewRoot || PaintChecks_ >= MaxPaintChecks)
        Timer_ = g_timeout_add(SettleMilliseconds, TCallbacks::SettleElapsed, this);
    else
        Timer_ = g_timeout_add(PaintRetryMilliseconds, TCallbacks::RetryElapsed, this);
}

void TWebBrowser::Shown()
{
    DocumentShown_ = true;
    if (OnDocumentShown) OnDocumentShown(*this);
}

void TWebBrowser::Failed(const std::string& reason)
{
    StopWaiting();
    LoadFailed_ = true;
    g_printerr("%s\n",
               Format(DemoConst::MsgPaneFailed, DemoConst::ProgramName, Name(), LocationURL_, reason).c_str());
    if (OnNavigateError) OnNavigateError(*this, reason);
}

void TWebBrowser::StopWaiting() noexcept
{
    if (Timer_ != 0) g_source_remove(Timer_);
    Timer_ = 0;
    if (Cancellable_) {
        g_cancellable_cancel(Cancellable_);
        g_object_unref(Cancellable_);
        Cancellable_ = nullptr;
    }
}

std::span<const TPublishedProperty> TWebBrowser::PublishedProperties() const
{
    static const std::vector<TPublishedProperty> properties = {
        Publish::Integer<&TControl::Left, &TControl::SetLeft>("Left"),
        Publish::Integer<&TControl::Top, &TControl::SetTop>("Top"),
        Publish::Integer<&TControl::Width, &TControl::SetWidth>("Width"),
        Publish::Integer<&TControl::Height, &TControl::SetHeight>("Height"),
        Publish::Enumeration<&TWebBrowser::Align, &TWebBrowser::SetAlign>("Align", AlignNames),
        Publish::Integer<&TWebBrowser::TabOrder, &TWebBrowser::SetTabOrder>("TabOrder"),
    };
    return properties;
}

} // namespace corvane

/*
 * Ties stored bounds and captions to GTK widgets that are made late, on the first call of
 * Widget(). Until then setters change only stored values, and the new widget starts from them.
 */
#include "app/Controls.h"

#include <vector>

#include <gtk/gtk.h>

namespace corvane {

TControl::~TControl()
{
    if (!Widget_) return;
    // The widget may already be gone from a destroyed window; the reference
    // held here keeps the object itself valid until now.
    gtk_widget_destroy(Widget_);
    g_object_unref(Widget_);
}

GtkWidget* TControl::Widget()
{
    if (!Widget_) {
        Widget_ = CreateWidget();
        // Takes over the floating reference of the new widget. Otherwise the container would own
        // it alone, and Widget_ would dangle once the window is destroyed.
        g_object_ref_sink(Widget_);
        gtk_widget_set_size_request(Widget_, Width_, Height_);
    }
    return Widget_;
}

void TLabel::SetCaption(std::string caption)
{
    Caption_ = std::move(caption);
    // Asking HasWidget() first keeps a caption change from creating the widget early.
    if (HasWidget()) gtk_label_set_text(GTK_LABEL(Widget()), Caption_.c_str());
}

GtkWidget* TLabel::CreateWidget()
{
    GtkWidget* label = gtk_label_new(Caption_.c_str());
    gtk_label_set_xalign(GTK_LABEL(label), 0);
    gtk_label_set_yalign(GTK_LABEL(label), 0);
    return label;
}

std::span<const TPublishedProperty> TLabel::PublishedProperties() const
{
    static const std::vector<TPublishedProperty> properties = {
        Publish::Integer<&TControl::Left, &TControl::SetLeft>("Left"),
        Publish::Integer<&TControl::Top, &TControl::SetTop>("Top"),
        Publish::Integer<&TControl::Width, &TControl::SetWidth>("Width"),
        Publish::Integer<&TControl::Height, &TControl::SetHeight>("Height"),
        Publish::Text<&TLabel::Caption, &TLabel::SetCaption>("Caption"),
    };
    return properties;
}

} // namespace corvane

/*
 * Ties the form class to its stored text. The constructor reads the text, and the two tables pair
 * names with component pointers and handlers. FormShow then runs the demonstration on the restored
 * component, with callbacks that navigate the panes.
 */
#include "app/Unit1.h"

#include <array>

#include "app/Demo.h"
#include "app/DemoConst.h"

namespace corvane {

TForm1::TForm1(TComponent* owner) : TForm(owner)
{
    // Read in the constructor's body, when the pointers already have their nullptr initialisers
    // behind them and virtual calls reach TForm1's own tables.
    ReadStoredForm(Unit1FormText());
}

void TForm1::FormShow(TPersistent&)
{
    RunDemonstration(
        *Corvane, DemoConst::FirstFileName, DemoConst::SecondFileName,
        [this](const std::string& url) { WebBrowser1->Navigate(url); },
        [this](const std::string& url) { WebBrowser2->Navigate(url); });
}

std::span<const TFormField> TForm1::Fields() const noexcept
{
    static const std::array<TFormField, 5> fields = {
        FormField<&TForm1::WebBrowser1>("WebBrowser1", "TWebBrowser"),
        FormField<&TForm1::Corvane>("Corvane", "TCorvane"),
        FormField<&TForm1::Label1>("Label1", "TLabel"),
        FormField<&TForm1::Label2>("Label2", "TLabel"),
        FormField<&TForm1::WebBrowser2>("WebBrowser2", "TWebBrowser"),
    };
    return fields;
}

std::span<const TFormMethod> TForm1::Methods() const noexcept
{
    static const std::array<TFormMethod, 1> methods = {
        TFormMethod{"FormShow", [](TForm& form, TPersistent& sender) { static_cast<TForm1&>(form).FormShow(sender); }},
    };
    return methods;
}

} // namespace corvane

// The demonstration's main form: two labels, two browser panes and the feed
// component, restored from the stored form text built into the program
// (app/Unit1.dfm). Showing it runs the export and import demonstration.
#pragma once

#include <span>
#include <string_view>

#include "app/Forms.h"
#include "app/WebBrowser.h"
#include <corvane/component/Corvane.h>

namespace corvane {

class TForm1 : public TForm {
public:
    // Restores the form and its components; raises EReadError when the
    // stored form does not fit the class.
    explicit TForm1(TComponent* owner);

    std::string_view ClassName() const noexcept override { return "TForm1"; }

    // Owned by the form; set when the stored form creates them.
    TWebBrowser* WebBrowser1 = nullptr;
    TCorvane* Corvane = nullptr;
    TLabel* Label1 = nullptr;
    TLabel* Label2 = nullptr;
    TWebBrowser* WebBrowser2 = nullptr;

    // OnShow: fills the feed, saves it to test.xml and shows it in the upper
    // pane, loads it back, saves it to test2.xml and shows that in the lower
    // pane (both files in the working directory).
    void FormShow(TPersistent& sender);

protected:
    std::span<const TFormField> Fields() const noexcept override;
    std::span<const TFormMethod> Methods() const noexcept override;
};

// The stored form of TForm1, as built into the program.
std::string_view Unit1FormText() noexcept;

} // namespace corvane

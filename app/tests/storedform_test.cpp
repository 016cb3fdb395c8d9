// The main form's stored text restores the window, its controls and every
// design-time value of the feed component; a stored text that does not fit
// its form class is refused.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/Unit1.h"
#include <corvane/platform/Exceptions.h>

namespace corvane {
namespace {

// Checks each stored value of the window, its font and its four visible controls against a
// literal, so a change to the stored form has to be repeated here.
TEST(MainForm, RestoresTheWindowAndItsControls)
{
    const TForm1 form(nullptr);
    EXPECT_EQ(form.Name(), "Form1");
    EXPECT_EQ(form.Left(), 76);
    EXPECT_EQ(form.Top(), 46);
    EXPECT_EQ(form.Width(), 870);
    EXPECT_EQ(form.Height(), 640);
    EXPECT_EQ(form.Caption(), "Form1");
    EXPECT_EQ(form.Color(), "clBtnFace");
    EXPECT_EQ(form.Font().Charset(), "DEFAULT_CHARSET");
    EXPECT_EQ(form.Font().Color(), "clWindowText");
    EXPECT_EQ(form.Font().Height(), -11);
    // Follows from the height above: (11 * 72 + 48) / 96 = 8 in whole numbers.
    EXPECT_EQ(form.Font().Points(), 8);
    EXPECT_EQ(form.Font().Name(), "MS Sans Serif");
    // The style is read as a bit mask, so 0 means that no style is set.
    EXPECT_EQ(form.Font().Style(), 0u);
    // The event is compared by the name of its handler, as the stored text gives it. The form is
    // never shown here, so the demonstration does not run.
    EXPECT_EQ(form.OnShow(), "FormShow");

    // Created in the stored order, whatever order the class declares them in.
    EXPECT_EQ(form.ComponentsOf<TComponent>(),
              (std::vector<TComponent*>{form.Label1, form.Label2, form.WebBrowser1, form.WebBrowser2, form.Corvane}));

    // One row per control: the pointer that the form should have filled in, then the stored name
    // and bounds expected of it.
    struct TBounds {
        const TControl* Control;
        const char* Name;
        int Left, Top, Width, Height;
    };
    for (const TBounds& row : {TBounds{form.Label1, "Label1", 16, 8, 149, 13},
                               TBounds{form.Label2, "Label2", 16, 280, 242, 13},
                               TBounds{form.WebBrowser1, "WebBrowser1", 0, 24, 862, 241},
                               TBounds{form.WebBrowser2, "WebBrowser2", 0, 304, 862, 302}}) {
        // Adds the control's name to any failure in this pass, since the rows share the same
        // checks.
        SCOPED_TRACE(row.Name);
        // A null pointer here means the stored form did not create the control. The test has to
        // stop before the lines below use it.
        ASSERT_NE(row.Control, nullptr);
        EXPECT_EQ(row.Control->Name(), row.Name);
        EXPECT_EQ(row.Control->Left(), row.Left);
        EXPECT_EQ(row.Control->Top(), row.Top);
        EXPECT_EQ(row.Control->Width(), row.Width);
        EXPECT_EQ(row.Control->Height(), row.Height);
    }
    EXPECT_EQ(form.Label1->Caption(), "Output from component (export)");
    EXPECT_EQ(form.Label2->Caption(), "output reloaded and reoutputed (import then export)");
    EXPECT_EQ(form.WebBrowser1->Align(), alCustom);
    EXPECT_EQ(form.WebBrowser1->TabOrder(), 0);
    EXPECT_EQ(form.WebBrowser2->Align(), alCustom);
    EXPECT_EQ(form.WebBrowser2->TabOrder(), 1);
}

// Goes through the component's nested properties. The Changed and Include flags are checked beside
// the values, because a value can be stored while its element is left out.
TEST(MainForm, RestoresEveryDesignTimeValueOfTheComponent)
{
    const TForm1 form(nullptr);
    // Has to come before the reference below, which would otherwise be bound through a null
    // pointer.
    ASSERT_NE(form.Corvane, nullptr);
    const TCorvane& feed = *form.Corvane;

    EXPECT_EQ(feed.XMLFileOptions().Options(),
              (TXMLDocOptions{doNodeAutoCreate, doAttrNull, doAutoPrefix, doNamespaceDecl}));
    EXPECT_TRUE(feed.XMLFileOptions().ParseOptions().Empty());

    const TRSSChannelReq& required = feed.Channel().Required();
    EXPECT_EQ(required.Title(), "Tilvox RSS");
    EXPECT_EQ(required.Link(), "https://www.tilvox.example/");
    EXPECT_EQ(required.Desc(), "RSS For www.tilvox.example");

    const TRSSChannelOpt& optional = feed.Channel().Optional();
    EXPECT_EQ(optional.Language(), langEN_ZA);
    EXPECT_EQ(optional.Copyright(), "Copyright 2003 Tilvox Example Ltd");
    EXPECT_TRUE(optional.CopyrightChanged());
    EXPECT_EQ(optional.ManagingEditor(), "webmaster@tilvox.example");
    EXPECT_TRUE(optional.ManagingEditorChanged());
    // Compared with the managing editor, already checked against its literal, so both must hold
    // the same address.
    EXPECT_EQ(optional.WebMaster(), optional.ManagingEditor());
    EXPECT_TRUE(optional.WebMasterChanged());
    // An exact comparison: reading the stored decimal text must give the very double that this
    // literal gives.
    EXPECT_EQ(optional.PubDate().DateTime(), 37718.8236522338);
    EXPECT_EQ(optional.PubDate().TimeZone(), "SAST");
    EXPECT_EQ(optional.LastBuildDate().DateTime(), 37826.5736458333);
    EXPECT_EQ(optional.LastBuildDate().TimeZone(), "GMT");
    EXPECT_TRUE(optional.LastBuildDate().Modified());
    // The channel itself has no categories. The one in the stored form belongs to the item and is
    // checked further down.
    EXPECT_EQ(optional.Categories().Count(), 0);
    EXPECT_EQ(optional.Generator(), "Test App");
    EXPECT_TRUE(optional.GeneratorChanged());
    EXPECT_EQ(optional.Docs(), "https://cyber.harvard.edu/rss/rss.html");
    EXPECT_EQ(optional.Cloud().Port(), 1);
    // The port above is restored although the cloud is not included, so the flag does not clear
    // the values beside it.
    EXPECT_FALSE(optional.Cloud().Include());
    EXPECT_EQ(optional.TTL(), 60);
    EXPECT_FALSE(optional.TTLChanged()); // 60 is the value a channel starts with
    EXPECT_FALSE(optional.Image().Include());
    // These texts are present even though the image is not included.
    EXPECT_EQ(optional.Image().Required().URL(), "URL Required");
    EXPECT_EQ(optional.Image().Required().Title(), "Title Required");
    EXPECT_EQ(optional.Image().Required().Link(), "Link Required");
    EXPECT_EQ(optional.Image().Optional().Width(), 0);
    EXPECT_EQ(optional.Image().Optional().Height(), 0);
    EXPECT_FALSE(optional.Image().Optional().WidthChanged());
    EXPECT_FALSE(optional.Image().Optional().HeightChanged());
    EXPECT_EQ(optional.Rating(), "PICS Rating Here");
    EXPECT_TRUE(optional.RatingChanged());

    for (int hour = 0; hour < 24; ++hour) {
        // Ten hours are skipped: 0 to 7, 22 and 23. Checking all 24 also proves that 8 to 21 stay
        // clear.
        const bool skipped = hour == 0 || (hour >= 1 && hour <= 7) || hour == 22 || hour == 23;
        EXPECT_EQ(optional.SkipHours().Hour(hour), skipped) << "hour " << hour;
    }
    // Only days 5 and 6 are skipped; 0 to 4 must be clear.
    for (int day = 0; day < 7; ++day) EXPECT_EQ(optional.SkipDays().Day(day), day >= 5) << "day " << day;

    // Items(0) below needs the item to exist, so a wrong count ends the test.
    ASSERT_EQ(feed.Items().Count(), 1);
    const TRSSItem& item = feed.Items().Items(0);
    EXPECT_EQ(item.Title(), "Test");
    EXPECT_TRUE(item.TitleChanged());
    EXPECT_EQ(item.Description(), "This item was entered in the form designer.");
    EXPECT_TRUE(item.DescriptionChanged());
    // The item's author differs from its title and description here: it must not count as changed.
    EXPECT_FALSE(item.AuthorChanged());
    ASSERT_EQ(item.Categories().Count(), 1);
    EXPECT_EQ(item.Categories().Items(0).Title(), "InsideIDETest");
    EXPECT_FALSE(item.Categories().Items(0).DomainChanged());
    EXPECT_EQ(item.Enclosure().Length(), 0);
    EXPECT_FALSE(item.Enclosure().Include());
    EXPECT_EQ(item.PubDate().DateTime(), 37719.7602424768);
    EXPECT_EQ(item.PubDate().TimeZone(), "GMT");
    EXPECT_FALSE(item.GUID().Include());
    EXPECT_FALSE(item.Source().Include());

    EXPECT_EQ(feed.Version(), "2.0");
}

// A small form class of its own, to show what a stored text must fit.
class TProbeForm : public TForm {
public:
    // The text is read in this constructor because Fields and Methods are virtual: while TForm's
    // own constructor runs, calls to them would not reach the overrides below. By the time the
    // body starts, Caption1 has also had its null initialiser, so the pointer set during reading
    // is not wiped. An exception from the reading leaves the constructor, and no form exists then.
    explicit TProbeForm(std::string_view text) : TForm(nullptr) { ReadStoredForm(text); }
    std::string_view ClassName() const noexcept override { return "TProbeForm"; }
    TLabel* Caption1 = nullptr;
    // Does nothing: the tests need a handler that can be found by name, not one with an effect.
    void Shown(TPersistent&) {}

protected:
    std::span<const TFormField> Fields() const noexcept override
    {
        // Ties the name and class used in the stored text to the member that receives the pointer.
        // Both must match: Caption1 declared as a TWebBrowser is refused below. The array is
        // static because the returned span only refers to it.
        static const TFormField fields[] = {FormField<&TProbeForm::Caption1>("Caption1", "TLabel")};
        return fields;
    }
    std::span<const TFormMethod> Methods() const noexcept override
    {
        // The cast holds because this table is returned only by a TProbeForm for itself. The
        // lambda captures nothing and gets the form as an argument, so one static table serves all
        // instances.
        static const TFormMethod methods[] = {
            {"Shown", [](TForm& form, TPersistent& sender) { static_cast<TProbeForm&>(form).Shown(sender); }}};
        return methods;
    }
};

TEST(MainForm, AFittingTextCreatesTheComponentAndNamesTheHandler)
{
    const TProbeForm form("object Probe: TProbeForm\n"
                          "  OnShow = Shown\n"
                          "  object Caption1: TLabel\n"
                          "    Caption = 'hello'\n"
                          "  end\n"
                          "end\n");
    EXPECT_EQ(form.Name(), "Probe");
    EXPECT_EQ(form.OnShow(), "Shown");
    ASSERT_NE(form.Caption1, nullptr);
    EXPECT_EQ(form.Caption1->Caption(), "hello");
    // Looking the component up by name must lead to the same object as the member pointer, not to
    // a second label.
    EXPECT_EQ(form.FindComponent("Caption1"), form.Caption1);
}

TEST(MainForm, RefusesATextThatDoesNotFitTheFormClass)
{
    // What names the case in failures. MessagePart is only a fragment, so a case can leave out the
    // line number where it does not matter.
    struct TCase {
        const char* What;
        const char* Text;
        const char* ClassName;
        const char* MessagePart;
    };
    // Each text breaks one rule. Lines count from 1, so Other, declared on the second line, is
    // reported there. A repeated Caption1 fits the field table but its name is taken, hence the
    // different message, while a Caption1 nested in a label is unknown even though the form has
    // such a field. The last two are well-formed texts with bad values and raise EConvertError
    // instead of EReadError.
    const TCase cases[] = {
        {"another form class", "object Probe: TForm1\nend\n", "EReadError", "Line 1: unknown object 'Probe: TForm1'"},
        {"a component the class lacks", "object Probe: TProbeForm\n  object Other: TLabel\n  end\nend\n",
         "EReadError", "Line 2: unknown object 'Other: TLabel'"},
        {"a field of another class", "object Probe: TProbeForm\n  object Caption1: TWebBrowser\n  end\nend\n",
         "EReadError", "unknown object 'Caption1: TWebBrowser'"},
        {"a component twice",
         "object Probe: TProbeForm\n  object Caption1: TLabel\n  end\n  object Caption1: TLabel\n  end\nend\n",
         "EReadError", "a component named Caption1 already exists"},
        {"a nested component", "object Probe: TProbeForm\n  object Caption1: TLabel\n    object Caption1: TLabel\n"
                               "    end\n  end\nend\n",
         "EReadError", "unknown object 'Caption1: TLabel'"},
        {"a handler the class lacks", "object Probe: TProbeForm\n  OnShow = FormShow\nend\n", "EReadError",
         "method 'FormShow' not found in TProbeForm"},
        {"an unknown colour", "object Probe: TProbeForm\n  Color = clPurple\nend\n", "EConvertError",
         "'clPurple' is not a colour name"},
        {"an unknown character set", "object Probe: TProbeForm\n  Font.Charset = OEM_CHARSET\nend\n",
         "EConvertError", "'OEM_CHARSET' is not a character set name"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        try {
            // Constructing the form is the whole test, as the text is read in the constructor.
            TProbeForm form(c.Text);
            // Reached only when the text was accepted. The failure is recorded without a throw, so
            // the remaining cases still run.
            ADD_FAILURE() << "no exception";
        } catch (const Exception& e) {
            // The handler takes any Exception, so the exact class has to be checked by name.
            EXPECT_STREQ(e.ClassName(), c.ClassName);
            // Prints the full message on a mismatch, since the fragment alone would not show what
            // was reported.
            EXPECT_NE(e.Message().find(c.MessagePart), std::string::npos) << e.Message();
        }
    }
}

} // namespace
} // namespace corvane

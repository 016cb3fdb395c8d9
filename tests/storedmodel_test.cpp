// The feed model and the component in their stored form.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "support/FormTestClasses.h"
#include <corvane/component/Corvane.h>
#include <corvane/model/CorvaneTypes.h>
#include <corvane/platform/FormText.h>

using namespace corvane;
using namespace corvane::test;

namespace {

// ---- The feed model in its stored form ----------------------------------------

std::string StoreChannel(const TRSSChannel& channel)
{
    // Every store in the channel tests goes through this one name and class, so two stored texts
    // can differ only in the values of the channels. The channel's own lines stand indented by two
    // spaces, as the expected lines below show.
    return WriteObjectText({"Channel", "TRSSChannel", &channel, {}});
}

// Both lists are compared as vectors, so the order of the lines counts too: h00 is expected last,
// after h23, and not first.
TEST(StoredModel, SkipHoursStoreOnlyTheTrueHoursWhileEverySkipDayIsStored)
{
    TRSSChannel channel;
    for (int hour : {1, 2, 3, 4, 5, 6, 7, 22, 23, 0}) channel.Optional().SkipHours().SetHour(hour, true);
    channel.Optional().SkipDays().SetSaturday(true);
    channel.Optional().SkipDays().SetSunday(true);

    const std::string text = StoreChannel(channel);

    std::vector<std::string> hours;
    // Ten hours are set, so ten lines are expected, and the fourteen hours left false must have
    // none.
    for (const char* h : {"h01", "h02", "h03", "h04", "h05", "h06", "h07", "h22", "h23", "h00"})
        hours.push_back(std::string("  Optional.SkipHours.") + h + " = True");
    EXPECT_EQ(LinesWith(text, "SkipHours."), hours);
    // Two days were set, yet seven lines are expected: a day left at False is stored as well,
    // unlike an hour.
    EXPECT_EQ(LinesWith(text, "SkipDays."), (std::vector<std::string>{
                                                "  Optional.SkipDays.Monday = False",
                                                "  Optional.SkipDays.Tuesday = False",
                                                "  Optional.SkipDays.Wednesday = False",
                                                "  Optional.SkipDays.Thursday = False",
                                                "  Optional.SkipDays.Friday = False",
                                                "  Optional.SkipDays.Saturday = True",
                                                "  Optional.SkipDays.Sunday = True",
                                            }));
}

TEST(StoredModel, BlankImageUrlIsStoredAsItsPlaceholder)
{
    TRSSChannel channel;
    // Three spaces are not an empty string, so this shows that a text of blanks alone is stored as
    // the placeholder too.
    channel.Optional().Image().Required().SetURL("   ");
    EXPECT_EQ(LinesWith(StoreChannel(channel), "Image.Required.URL"),
              std::vector<std::string>{"  Optional.Image.Required.URL = 'URL Required'"});
}

// The values are picked to strain the stored form and to differ from defaults where a flag is
// checked later, such as a TTL of 30 against the default 60. The round trip test below repeats
// several of them literally, so change both together.
void FillChannel(TRSSChannel& channel)
{
    TRSSChannelReq& req = channel.Required();
    req.SetTitle("Tilvox RSS");
    req.SetLink("https://tilvox.example.org/");
    req.SetDesc("RSS For tilvox.example.org");
    TRSSChannelOpt& opt = channel.Optional();
    opt.SetLanguage(langEN_ZA);
    opt.SetXLang("x-test");
    // The two bytes C2 A9 are one UTF-8 character, and the apostrophe is also the mark that
    // encloses stored texts, so the writer and the reader must agree on how to carry both.
    opt.SetCopyright("\xc2\xa9 2003 O'Brien");
    opt.SetManagingEditor("editor@tilvox.example.org");
    opt.SetWebMaster("webmaster@tilvox.example.org");
    // The unit is one day: the fraction 0.8236522338 is about 19 hours, 46 minutes and 3.6
    // seconds. A value with this many digits shows whether the stored number loses precision.
    opt.PubDate().SetDateTime(37718.8236522338);
    opt.PubDate().SetTimeZone("SAST");
    opt.LastBuildDate().SetDateTime(37826.5736458333);
    opt.LastBuildDate().SetTimeZone("GMT");
    opt.Categories().Add().SetCategory("test");
    // The reference is needed because the domain is set after the category was added. Only this
    // second category gets a domain, which lets the test check a raised and an unraised flag side
    // by side.
    auto& second = opt.Categories().Add();
    second.SetCategory("test 2 with domain");
    second.SetDomain("???");
    opt.SetGenerator("Test App");
    opt.SetDocs("https://www.rssboard.org/rss-specification");
    opt.Cloud().SetDomain("rpc.example.org");
    opt.Cloud().SetPort(80);
    opt.Cloud().SetPath("/RPC2");
    opt.Cloud().SetRegisterProcedure("pingMe");
    opt.Cloud().SetProtocol("soap");
    opt.Cloud().SetInclude(true);
    opt.SetTTL(30);
    opt.Image().SetInclude(true);
    opt.Image().Required().SetURL("https://tilvox.example.org/logo.png");
    opt.Image().Required().SetTitle("Logo");
    opt.Image().Required().SetLink("https://tilvox.example.org/");
    opt.Image().Optional().SetWidth(88);
    opt.Image().Optional().SetHeight(31);
    // The line break is two characters, CR and LF, and both must come back from the stored text.
    opt.Image().Optional().SetDescription("two\r\nlines");
    opt.SetRating("PICS Rating Here");
    opt.TextInput().SetTitle("Search");
    opt.TextInput().SetDescription("Search the site");
    opt.TextInput().SetTextInputName("q");
    opt.TextInput().SetLink("https://tilvox.example.org/search");
    opt.TextInput().SetInclude(true);
    opt.SkipHours().SetHour(0, true);
    opt.SkipHours().SetHour(13, true);
    opt.SkipDays().SetWednesday(true);
}

TEST(StoredModel, ChannelWithEveryValueSetSurvivesStoreAndRestore)
{
    TRSSChannel channel;
    FillChannel(channel);
    const std::string text = StoreChannel(channel);

    TRSSChannel back;
    ReadObjectText(text, back);

    // Comparing the two texts finds any stored value that was lost or altered on the way. A value
    // the writer leaves out would be missing from both texts, so the checks that follow read
    // values from the restored channel itself.
    EXPECT_EQ(StoreChannel(back), text);
    const TRSSChannelOpt& opt = back.Optional();
    EXPECT_EQ(back.Required().Title(), "Tilvox RSS");
    EXPECT_EQ(opt.Language(), langEN_ZA);
    EXPECT_EQ(opt.Copyright(), "\xc2\xa9 2003 O'Brien");
    // This is an exact comparison of doubles, so the stored number needs enough digits to give
    // back the same value, not merely a close one.
    EXPECT_EQ(opt.PubDate().DateTime(), 37718.8236522338);
    EXPECT_EQ(opt.PubDate().TimeZone(), "SAST");
    EXPECT_EQ(opt.TTL(), 30);
    EXPECT_EQ(opt.Image().Optional().Description(), "two\r\nlines");
    // An assertion that stops the test, since Items(1) is read next and needs two categories.
    ASSERT_EQ(opt.Categories().Count(), 2);
    EXPECT_EQ(opt.Categories().Items(1).Domain(), "???");
    // Restored through the setters, the values raise their change flags.
    EXPECT_TRUE(opt.CopyrightChanged() && opt.ManagingEditorChanged() && opt.WebMasterChanged());
    EXPECT_TRUE(opt.TTLChanged() && opt.GeneratorChanged() && opt.RatingChanged());
    EXPECT_TRUE(opt.Image().Optional().WidthChanged() && opt.Image().Optional().DescriptionChanged());
    EXPECT_TRUE(opt.Categories().Items(1).DomainChanged());
    // The first category was given no domain, so restoring it must leave this flag down.
    EXPECT_FALSE(opt.Categories().Items(0).DomainChanged());
    EXPECT_TRUE(opt.PubDate().Modified());
}

// A flag tells a value that was set from a default, so reading defaults back must not make them
// look set: the TTL reads as 60 and TTLChanged stays false.
TEST(StoredModel, DefaultsRestoredOntoAFreshChannelRaiseNoFlags)
{
    const TRSSChannel fresh;
    TRSSChannel back;
    ReadObjectText(StoreChannel(fresh), back);

    const TRSSChannelOpt& opt = back.Optional();
    EXPECT_EQ(opt.TTL(), 60);
    EXPECT_FALSE(opt.TTLChanged());
    EXPECT_FALSE(opt.CopyrightChanged());
    EXPECT_FALSE(opt.Image().Optional().WidthChanged());
    // The placeholders were stored through the getters and read back as texts.
    EXPECT_EQ(back.Required().Title(), "Title Required");
}

// Binary mode keeps the file's line ends as they are, which the exact comparison needs. A file
// that cannot be opened gives an empty string and no error, so the caller has to check for that.
std::string ReadFixture(const std::string& name)
{
    std::ifstream in(std::string(CORVANE_FIXTURES) + "/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The component as a form stores it: channel categories, a plain item and one
// with every part, stored in full form and read back unchanged.
TEST(StoredModel, ComponentRestoredFromItsStoredFormStoresTheSameText)
{
    const std::string text = ReadFixture("form/corvane.txt");
    ASSERT_FALSE(text.empty());

    TCorvane corvane;
    ReadObjectText(text, corvane);

    // The match is character for character, so the fixture must have the writer's own order,
    // indentation and spelling. A change to any of these in the writer needs the fixture changed
    // with it.
    EXPECT_EQ(WriteObjectText({"Corvane", "TCorvane", &corvane, {}}), text);
    EXPECT_EQ(corvane.XMLFileOptions().Options(), DefaultXMLDocOptions);
    EXPECT_TRUE(corvane.Channel().Optional().SkipHours().h00());
    // Stops here unless there are two items, because the checks below use the one at index 1.
    ASSERT_EQ(corvane.Items().Count(), 2);
    const TRSSItem& item = corvane.Items().Items(1);
    EXPECT_EQ(item.Description(), "It's got a video attached.\r\nTwo lines.");
    EXPECT_TRUE(item.TitleChanged() && item.LinkChanged() && item.AuthorChanged() && item.CommentsChanged());
    EXPECT_TRUE(item.Categories().Items(0).DomainChanged());
    EXPECT_EQ(item.Enclosure().Length(), 1024);
    EXPECT_TRUE(item.GUID().IsPermaLink());
}

// Skipping the syncs is stored only when chosen, so forms stored before the
// option existed read back as they were.
TEST(StoredModel, SkipSyncIsStoredOnlyWhenOn)
{
    TCorvane plain;
    // The name must not occur anywhere in the text of a new component, not even with the value
    // False.
    EXPECT_EQ(WriteObjectText({"Corvane", "TCorvane", &plain, {}}).find("SkipSync"), std::string::npos);

    TCorvane skipping;
    skipping.XMLFileOptions().SetSkipSync(true);
    const std::string text = WriteObjectText({"Corvane", "TCorvane", &skipping, {}});
    // The line end belongs to the searched text, so nothing may follow True on that line.
    EXPECT_NE(text.find("  XMLFileOptions.SkipSync = True\n"), std::string::npos) << text;
    TCorvane restored;
    ReadObjectText(text, restored);
    EXPECT_TRUE(restored.XMLFileOptions().SkipSync());
}

} // namespace

// Models, and saving them, for several tests.
#pragma once

#include <string>

#include <corvane/component/Corvane.h>

namespace corvane::test {

// "" when the save succeeded, else "Class: message".
inline std::string SaveOutcome(TCorvane& feed, const std::string& path)
{
    // Only the library's Exception is turned into text; an exception of another type passes
    // through to the caller.
    try {
        feed.SaveToFile(path);
        return "";
    } catch (const Exception& e) {
        // The class name comes first, so a test can tell apart two kinds of failure that share a
        // message.
        return std::string(e.ClassName()) + ": " + e.Message();
    }
}

// Sets every element of the feed (the tree of fixtures/writer/full.xml).
inline void FillEveryElement(TCorvane& feed)
{
    TRSSChannel& channel = feed.Channel();
    channel.Required().SetTitle("Example & <Feed>");
    channel.Required().SetLink("https://feed.example/");
    channel.Required().SetDesc("Every element");
    TRSSChannelOpt& opt = channel.Optional();
    opt.SetLanguage(langEN_ZA);
    opt.SetCopyright("\xC2\xA9 2026 Example");
    opt.SetManagingEditor("editor@feed.example");
    opt.SetWebMaster("web@feed.example");
    opt.PubDate().SetDateTime(37718.8236522338);
    opt.PubDate().SetTimeZone("SAST");
    // No time zone is set here, unlike for PubDate above, so the feed has one date with a chosen
    // zone and one with the default.
    opt.LastBuildDate().SetDateTime(37826.5736458333);
    opt.Categories().Add().SetCategory("news");
    // One category goes without a domain and one has it, and the items' categories below repeat
    // the pair, so both forms occur at both levels.
    TRSSChannelCategory& tech = opt.Categories().Add();
    tech.SetCategory("tech");
    tech.SetDomain("dmoz");
    opt.SetDocs("https://docs.example/rss");
    TRSSCloud& cloud = opt.Cloud();
    cloud.SetDomain("rpc.example");
    cloud.SetPort(80);
    cloud.SetPath("/RPC2");
    cloud.SetRegisterProcedure("pingMe");
    cloud.SetProtocol("xml-rpc");
    cloud.SetInclude(true);
    opt.SetTTL(30);
    TRSSImage& image = opt.Image();
    image.SetInclude(true);
    image.Required().SetURL("https://feed.example/logo.png");
    image.Required().SetTitle("Logo");
    image.Required().SetLink("https://feed.example/");
    image.Optional().SetDescription("The logo");
    image.Optional().SetWidth(88);
    image.Optional().SetHeight(31);
    opt.SkipHours().Seth00(true);
    opt.SkipHours().Seth05(true);
    opt.SkipDays().SetSaturday(true);
    opt.SkipDays().SetSunday(true);
    TRSSTextInput& input = opt.TextInput();
    input.SetTitle("Search");
    input.SetDescription("Search the feed");
    input.SetTextInputName("q");
    input.SetLink("https://feed.example/search");
    input.SetInclude(true);
    opt.SetGenerator("Corvane tests");
    opt.SetRating("PICS rating");

    // The reference is used up to the source below and no longer after the next Add, so nothing
    // here depends on it staying valid while the list grows.
    TRSSItem& first = feed.Items().Add();
    first.SetTitle("First");
    first.SetLink("https://feed.example/1");
    first.SetDescription("F\xC3\xBCr alle <b>");
    first.SetAuthor("author@feed.example");
    // An item's category takes its text through SetTitle, where a channel's category uses
    // SetCategory.
    first.Categories().Add().SetTitle("a");
    TRSSItemCategory& b = first.Categories().Add();
    b.SetTitle("b");
    b.SetDomain("d");
    first.SetComments("https://feed.example/1#comments");
    first.Enclosure().SetURL("https://feed.example/1.mp3");
    first.Enclosure().SetLength(1024);
    first.Enclosure().SetEnclosureType("audio/mpeg");
    first.Enclosure().SetInclude(true);
    // The identifier is no web address, and IsPermaLink is left at its default here.
    first.GUID().SetGUID("{6F9619FF-8B86-D011-B42D-00C04FC964FF}");
    first.GUID().SetInclude(true);
    // The fraction 0.7602424768 of a day is about 18 hours, 14 minutes and 45 seconds.
    first.PubDate().SetDateTime(37719.7602424768);
    first.Source().SetTitle("Origin");
    first.Source().SetURL("https://origin.example/rss");
    first.Source().SetInclude(true);

    // An item with a description and no title, the smallest one in this model.
    feed.Items().Add().SetDescription("Only a description");

    // Neither title nor description: not written, whatever else it holds.
    TRSSItem& skipped = feed.Items().Add();
    // The model has three items from here on, so a count or an index taken from it includes this
    // one.
    skipped.SetLink("https://feed.example/skipped");
    skipped.GUID().SetInclude(true);
}

} // namespace corvane::test

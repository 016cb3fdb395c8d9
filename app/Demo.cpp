/*
 * Fills a caller's feed with sample data and takes it through a save, a load and a second save.
 * One builder adds the channel categories and four add the items, which differ in the optional
 * parts they fill. The GUID and file URL helpers serve this sequence but need no feed and can be
 * called alone.
 */
#include "app/Demo.h"

#include <filesystem>
#include <memory>
#include <random>

#include <glib.h>

#include "app/DemoConst.h"
#include <corvane/platform/DateTime.h>
#include <corvane/platform/Exceptions.h>
#include <corvane/platform/Format.h>

namespace corvane {

namespace {

void AddChannelCategories(TRSSChannelOpt& channel)
{
    channel.Categories().Add().SetCategory(DemoConst::ChannelCategory1);
    TRSSChannelCategory& withDomain = channel.Categories().Add();
    withDomain.SetCategory(DemoConst::ChannelCategory2);
    withDomain.SetDomain(DemoConst::ChannelCategory2Domain);
}

// Sets the three fields common to the four items and returns the stored item itself, not a copy,
// for the caller to extend. Each caller is done with the reference before the next item is added.
TRSSItem& AddItem(TRSSItems& items, const char* title, const char* description)
{
    TRSSItem& item = items.Add();
    item.SetTitle(title);
    item.SetDescription(description);
    item.SetAuthor(DemoConst::OwnerMail);
    return item;
}

void AddFirstItem(TRSSItems& items)
{
    TRSSItem& item = AddItem(items, DemoConst::Item1Title, DemoConst::Item1Description);
    item.Source().SetTitle(DemoConst::SourceTitle);
    item.Source().SetURL(DemoConst::SourceUrl);
    item.Source().SetInclude(true);
    item.Categories().Add().SetTitle(DemoConst::ItemCategory);
}

void AddSecondItem(TRSSItems& items)
{
    TRSSItem& item = AddItem(items, DemoConst::Item2Title, DemoConst::Item2Description);
    item.Source().SetTitle(DemoConst::SourceTitle);
    item.Source().SetURL(DemoConst::SourceUrl);
    item.Source().SetInclude(true);
    TRSSItemCategory& category = item.Categories().Add();
    category.SetTitle(DemoConst::ItemCategory);
    category.SetDomain(DemoConst::ItemCategoryDomain);
    item.GUID().SetInclude(true);
    // The random GUID and the clock reading below make the saved files differ from run to run.
    item.GUID().SetGUID(NewGUIDText());
    item.PubDate().SetDateTime(Now());
    item.PubDate().SetTimeZone(DemoConst::Item2TimeZone);
}

void AddThirdItem(TRSSItems& items)
{
    TRSSItem& item = AddItem(items, DemoConst::Item3Title, DemoConst::Item3Description);
    item.Categories().Add().SetTitle(DemoConst::ItemCategory);
    item.GUID().SetInclude(true);
    item.GUID().SetGUID(NewGUIDText());
    item.GUID().SetIsPermaLink(true);
    item.Enclosure().SetInclude(true);
    item.Enclosure().SetURL(DemoConst::Item3EnclosureUrl);
    item.Enclosure().SetLength(DemoConst::Item3EnclosureLength);
    item.Enclosure().SetEnclosureType(DemoConst::Item3EnclosureType);
}

void AddFourthItem(TRSSItems& items)
{
    TRSSItem& item = AddItem(items, DemoConst::Item4Title, DemoConst::Item4Description);
    item.Categories().Add().SetTitle(DemoConst::ItemCategory);
    item.GUID().SetInclude(true);
    item.GUID().SetGUID(NewGUIDText());
    item.SetComments(DemoConst::Item4Comments);
}

} // namespace

void RunDemonstration(TCorvane& feed, const std::string& firstFile, const std::string& secondFile,
                      const TNavigate& showFirst, const TNavigate& showSecond)
{
    AddChannelCategories(feed.Channel().Optional());
    AddFirstItem(feed.Items());
    AddSecondItem(feed.Items());
    AddThirdItem(feed.Items());
    AddFourthItem(feed.Items());

    feed.SaveToFile(firstFile);
    showFirst(FileURL(firstFile));
    feed.LoadFromFile(firstFile);
    // This file holds the model as it was read back, not as it was built, so comparing the two
    // files shows what a save and a load keep.
    feed.SaveToFile(secondFile);
    showSecond(FileURL(secondFile));
}

std::string NewGUIDText()
{
    std::random_device random;
    const unsigned a = random(), b = random(), c = random(), d = random();
    const unsigned timeMid = b >> 16;
    // Bits 12 to 15 of b give way to the version digit: b = 0x1234ABCD yields the groups 1234 and
    // 4BCD.
    const unsigned versionAndTimeHigh = 0x4000u | (b & 0x0FFFu);
    // The two top bits are forced to 10, so the group begins with 8, 9, A or B: c = 0xF00D1234
    // gives B00D here and 1234 in the last group.
    const unsigned variantAndClock = 0x8000u | ((c >> 16) & 0x3FFFu);
    return Format(DemoConst::GuidFormat, a, timeMid, versionAndTimeHigh, variantAndClock, c & 0xFFFFu, d);
}

std::string FileURL(const std::string& fileName)
{
    // g_filename_to_uri accepts absolute paths only. Normalising folds "a/../" by text alone,
    // without looking at the disk.
    const std::string path = std::filesystem::absolute(fileName).lexically_normal().string();
    GError* error = nullptr;
    std::unique_ptr<gchar, decltype(&g_free)> uri(g_filename_to_uri(path.c_str(), nullptr, &error), &g_free);
    if (!uri) {
        std::string reason = error->message;
        g_error_free(error);
        throw EConvertError(reason);
    }
    return uri.get();
}

} // namespace corvane

// Separate components on separate threads share nothing mutable: each thread
// saves, loads, streams and parses its own feeds while the others do the same,
// some of them under a locale that writes decimal commas, and while the DOM
// vendor registry changes. Run it under ThreadSanitizer: scripts/test --tsan.
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include <locale.h>

#include <gtest/gtest.h>

#include "support/TestSupport.h"
#include <corvane/component/Corvane.h>
#include <corvane/platform/FormText.h>
#include <corvane/xml/XMLVendor.h>

#if defined(__SANITIZE_ADDRESS__)
// GCC announces the address sanitizer by a macro, Clang through __has_feature; both lead to the
// one name tested below.
#define CORVANE_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CORVANE_LEAK_CHECKED 1
#endif
#endif
#ifdef CORVANE_LEAK_CHECKED
#include <sanitizer/lsan_interface.h>
#endif

using namespace corvane;
using namespace corvane::test;

namespace {

constexpr int Threads = 8;
constexpr int Rounds = 100;
constexpr int ItemsPerFeed = 4;

// A locale whose decimal separator is a comma. Debian ships the definitions
// but compiles none, so one is compiled into the scratch folder when needed.
locale_t CommaLocale()
{
    // newlocale returns null for a locale that is not installed, so the first installed name wins.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"})
        if (locale_t l = ::newlocale(LC_ALL_MASK, name, nullptr)) return l;
    const std::string folder = std::string(CORVANE_TEST_TMP) + "/locales";
    std::filesystem::create_directories(folder);
    const std::string command = "localedef -i de_DE -f UTF-8 '" + folder + "/de_DE.UTF-8' >/dev/null 2>&1";
    // A locale compiled by an earlier run is used again. If localedef is missing or fails, the
    // result is null and the test runs without a comma locale.
    if (!std::filesystem::exists(folder + "/de_DE.UTF-8/LC_NUMERIC") && std::system(command.c_str()) != 0) return nullptr;
    ::setenv("LOCPATH", folder.c_str(), 1);
#ifdef CORVANE_LEAK_CHECKED
    // glibc keeps the search path it parsed from LOCPATH for good.
    __lsan_disable();
#endif
    // Finds the new locale only because LOCPATH was set just before.
    locale_t l = ::newlocale(LC_ALL_MASK, "de_DE.UTF-8", nullptr);
#ifdef CORVANE_LEAK_CHECKED
    __lsan_enable();
#endif
    return l;
}

// What Fill() put into a feed, kept outside the component. Dates and lengths are those the filled
// feed itself gave back, so Compare() checks that saving and loading keep them, not how a date is
// turned into text.
struct TExpected {
    std::string Title;
    TLanguages Language;
    std::int32_t TTL;
    std::string PubDate;
    std::vector<std::int32_t> Lengths;
    std::vector<std::string> ItemDates;
};

// Derives nearly every value from the thread and the round, so a value that strayed in from
// another thread or an earlier round shows up as a difference.
TExpected Fill(TCorvane& feed, int thread, int round)
{
    TExpected e;
    const std::string tag = std::to_string(thread) + "." + std::to_string(round);
    e.Title = "Thread " + tag;
    // The remainder keeps the number between 0 and 95: thread 7 in round 99 gives 190 % 96 = 94.
    e.Language = static_cast<TLanguages>((thread * 13 + round) % 96);
    // Different for each thread and round as long as Rounds is at most 1000: thread 7 in round 99
    // gives 7099.
    e.TTL = 1000 * thread + round;
    TRSSChannel& channel = feed.Channel();
    channel.Required().SetTitle(e.Title);
    channel.Required().SetLink("https://feed.example/" + tag);
    channel.Required().SetDesc("Feed of thread " + tag);
    TRSSChannelOpt& opt = channel.Optional();
    opt.SetLanguage(e.Language);
    opt.SetTTL(e.TTL);
    // Fractions of a day that decimal text would carry with a separator.
    opt.PubDate().SetDateTime(36526.5 + thread * 100 + round + 0.123456789);
    opt.PubDate().SetTimeZone(std::string(1, 'Z') + std::to_string(thread));
    // Read after both the date and the zone are set, since the text carries both.
    e.PubDate = opt.PubDate().RFC822Text();
    opt.Image().SetInclude(true);
    std::string url = "https://feed.example/"; // built in steps: GCC 12 warns falsely on "literal" + string
    url += tag;
    url += ".png";
    opt.Image().Required().SetURL(std::move(url));
    opt.Image().Optional().SetWidth(10 + thread);
    opt.SkipHours().SetHour(thread % 24, true);
    opt.Categories().Add().SetCategory("c" + tag);
    for (int i = 0; i < ItemsPerFeed; ++i) {
        TRSSItem& item = feed.Items().Add();
        item.SetTitle("Item " + tag + "." + std::to_string(i));
        item.Enclosure().SetURL("https://feed.example/" + tag + ".mp3");
        // The largest value, for thread 7, round 99 and item 3, is 9877529, well within 32 bits.
        item.Enclosure().SetLength(1234567 * (thread + 1) + round * 10 + i);
        item.Enclosure().SetEnclosureType("audio/mpeg");
        item.Enclosure().SetInclude(true);
        item.PubDate().SetDateTime(40000.25 + thread + round * 0.5 + i);
        e.Lengths.push_back(item.Enclosure().Length());
        e.ItemDates.push_back(item.PubDate().RFC822Text());
    }
    return e;
}

// The first difference between what was set and what came back, or "".
std::string Compare(const TExpected& e, const TCorvane& feed)
{
    const TRSSChannelOpt& opt = feed.Channel().Optional();
    if (feed.Channel().Required().Title() != e.Title) return "title " + feed.Channel().Required().Title();
    if (opt.Language() != e.Language) return "language " + std::to_string(opt.Language());
    if (opt.TTL() != e.TTL) return "ttl " + std::to_string(opt.TTL());
    if (opt.PubDate().RFC822Text() != e.PubDate) return "pubDate " + opt.PubDate().RFC822Text();
    // Checked before the loop, which indexes the items up to this count.
    if (feed.Items().Count() != ItemsPerFeed) return "item count " + std::to_string(feed.Items().Count());
    for (int i = 0; i < ItemsPerFeed; ++i) {
        const TRSSItem& item = feed.Items().Items(i);
        if (item.Enclosure().Length() != e.Lengths[static_cast<std::size_t>(i)])
            return "length " + std::to_string(item.Enclosure().Length());
        if (item.PubDate().RFC822Text() != e.ItemDates[static_cast<std::size_t>(i)])
            return "item date " + item.PubDate().RFC822Text();
    }
    return "";
}

// Returns a description, or "" on a match, so that Work() can hand its first fault back as a
// string and the main thread does the asserting.
std::string Expect(const std::string& what, const std::string& got, const std::string& wanted)
{
    return got == wanted ? "" : what + ": got \"" + got + "\", wanted \"" + wanted + "\"";
}

// One thread's work; returns the first fault it saw, or "".
std::string Work(int thread, const std::string& folder)
{
    // File names carry the thread number, so no two threads touch the same file; each round
    // overwrites the one before.
    const std::string file = folder + "/feed-" + std::to_string(thread) + ".xml";
    const std::string broken = folder + "/broken-" + std::to_string(thread) + ".xml";
    WriteFile(broken, "<?xml version=\"1.0\"?><rss version=\"2.0\"><channel><link>L</link></channel></rss>");
    for (int round = 0; round < Rounds; ++round) {
        TCorvane feed;
        const TExpected expected = Fill(feed, thread, round);
        feed.SaveToFile(file);

        TCorvane loaded;
        loaded.LoadFromFile(file);
        if (std::string fault = Compare(expected, loaded); !fault.empty()) return "after a load, " + fault;

        // The stored form of the component carries the same values.
        TCorvane streamed;
        // Streams the loaded feed, not the filled one, so the values have gone through both forms
        // when they are compared with the original ones.
        ReadObjectText(WriteObjectText({"Corvane", "TCorvane", &loaded, {}}), streamed);
        if (std::string fault = Compare(expected, streamed); !fault.empty()) return "after streaming, " + fault;

        TRFC822DateTime date;
        // The text must come back unchanged, including the zone name.
        date.SetRFC822Text("Mon, 07 Apr 2003 19:46:03 SAST");
        if (std::string fault = Expect("date", date.RFC822Text(), "Mon, 07 Apr 2003 19:46:03 SAST"); !fault.empty())
            return fault;
        // A thread's 100 rounds step the language by one each time, so every thread goes through
        // all 96 numbers.
        if (LanguageFromCode(LanguageToCode(expected.Language, "")) != expected.Language) return "language code";

        try {
            loaded.LoadFromFile(broken);
            // Reached only if the load raised nothing, which is itself the fault. An exception of
            // another class leaves Work() and is caught in the thread.
            return "a feed without a title loaded";
        } catch (const TCorvaneException& e) {
            if (std::string fault = Expect("message", e.Message(), "Required Field Missing. Field: title"); !fault.empty())
                return fault;
        }
        try {
            // April has 30 days, so this date has to be refused.
            date.SetRFC822Text("Mon, 31 Apr 2003 10:00:00 GMT");
            return "31 April parsed";
        } catch (const EConvertError& e) {
            if (std::string fault = Expect("message", e.Message(), "Invalid argument to date encode"); !fault.empty())
                return fault;
        }
    }
    return "";
}

} // namespace

// The workers run Work() while one more thread keeps changing the vendor registry. Faults are
// gathered as strings and asserted on the main thread after all joins.
TEST(Threads, SeparateComponentsShareNothing)
{
    TempDir dir;
    // Done before any thread starts, because CommaLocale() may call setenv, which must not run
    // while other threads read the environment.
    const locale_t comma = CommaLocale();
    if (comma == nullptr) std::cout << "no locale with a decimal comma: every thread runs in the C locale\n";

    static const TDOMVendor extra("extra vendor");
    // Set only after the workers are joined, so the registry keeps changing for as long as they
    // run.
    std::atomic<bool> done{false};
    std::thread registry([&] {
        while (!done.load()) {
            RegisterDOMVendor(extra);
            (void)DOMVendorDescriptions();
            // Each pass ends with the extra vendor removed, so the last check of the test finds
            // pugixml alone.
            UnRegisterDOMVendor(extra);
        }
    });

    // Sized before the threads start: each one writes its own element, so no lock is needed and
    // nothing moves.
    std::vector<std::string> faults(Threads);
    std::vector<std::thread> workers;
    for (int t = 0; t < Threads; ++t) {
        // t is captured by value, since the loop goes on changing it while the thread runs.
        workers.emplace_back([&, t] {
            // uselocale changes the calling thread alone: the odd threads write under decimal
            // commas while the even ones do not.
            if (comma != nullptr && t % 2 == 1) ::uselocale(comma);
            try {
                faults[static_cast<std::size_t>(t)] = Work(t, dir.Path().string());
            } catch (const Exception& e) {
                // An exception that left the thread's function would end the whole program, so it
                // becomes a fault text.
                faults[static_cast<std::size_t>(t)] = std::string(e.ClassName()) + ": " + e.Message();
            }
            ::uselocale(LC_GLOBAL_LOCALE);
        });
    }
    for (std::thread& w : workers) w.join();
    done = true;
    registry.join();
    // Freed only after the joins, when each worker has gone back to the global locale.
    if (comma != nullptr) ::freelocale(comma);

    for (int t = 0; t < Threads; ++t) EXPECT_EQ(faults[static_cast<std::size_t>(t)], "") << "thread " << t;
    EXPECT_EQ(DOMVendorDescriptions(), std::vector<std::string>{"pugixml"});
}

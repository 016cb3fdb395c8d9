// The poller's rules without a network: the schedule, what makes an item new,
// and the stores that keep a feed's state.
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "support/TestSupport.h"
#include <corvane/component/Corvane.h>
#include <corvane/fetch/ItemKeys.h>
#include <corvane/fetch/PollSchedule.h>
#include <corvane/fetch/SQLitePollStore.h>

using namespace corvane;
using namespace corvane::test;
using namespace std::chrono_literals;
using std::chrono::seconds;

namespace {

// The delay is the largest of the interval and the hints, then held between 15 minutes and 24
// hours. With an interval of 0 s and a max-age of 10 s the largest is 10 s, so the lower bound
// gives 15 minutes; a ttl of 168 h ends at 24 h.
TEST(PollSchedule, SuccessTakesTheLargestHintWithinTheBounds)
{
    // The 15-minute and 24-hour figures below come from the default options, so changing those
    // defaults changes what these tests must expect.
    const TScheduleOptions o;
    using O = std::optional<seconds>;
    struct Case {
        const char* what;
        seconds interval;
        // An empty optional means that the feed gave no such hint, which is a different input from
        // a hint of 0 s.
        O ttl, maxAge, expires;
        seconds expected;
    };
    const Case cases[] = {
        {"the interval alone", 1200s, {}, {}, {}, 1200s},
        {"ttl over the interval", 900s, 3h, {}, {}, 3h},
        {"max-age over ttl", 900s, 1h, 2h, {}, 2h},
        {"Expires over max-age", 900s, {}, 1h, 5h, 5h},
        {"a short max-age is raised to the minimum", 0s, {}, 10s, {}, 15min},
        {"Expires in the past is no hint", 1000s, {}, {}, 0s, 1000s},
        {"a week's ttl is cut to a day", 900s, 168h, {}, {}, 24h},
    };
    for (const Case& c : cases) {
        TPollHints hints;
        hints.TTL = c.ttl;
        hints.MaxAge = c.maxAge;
        hints.Expires = c.expires;
        EXPECT_EQ(DelayAfterSuccess(o, c.interval, hints), c.expected) << c.what;
    }
}

// The flag says whether the poll brought something new. Without news the interval grows by half,
// with news it is halved, and the result is then held within the bounds: 20 min halves to 10 min
// and is raised to 15, while 20 h grows to 30 h and is cut to 24.
TEST(PollSchedule, IntervalFollowsTheFeedsPosting)
{
    const TScheduleOptions o;
    EXPECT_EQ(AdaptInterval(o, 0s, false), 15min); // a new feed starts at the minimum
    EXPECT_EQ(AdaptInterval(o, 0s, true), 15min);
    EXPECT_EQ(AdaptInterval(o, 1h, false), 90min);
    EXPECT_EQ(AdaptInterval(o, 1h, true), 30min);
    EXPECT_EQ(AdaptInterval(o, 20min, true), 15min);
    EXPECT_EQ(AdaptInterval(o, 20h, false), 24h);
    seconds quiet = 0s;
    // From 0 s the first call gives 15 min and later ones multiply by 1.5, so the cap is reached
    // at the thirteenth call; the remaining calls show that it stays there.
    for (int poll = 0; poll < 20; ++poll) quiet = AdaptInterval(o, quiet, false);
    EXPECT_EQ(quiet, 24h);
}

// The base delay doubles with each failure, 15 min times 2^(n-1), so the fourth failure waits 15 *
// 8 = 120 min. The last argument is the jitter's random share, passed in so that the results are
// exact.
TEST(PollSchedule, FailuresBackOffWithJitterAndRetryAfter)
{
    const TScheduleOptions o;
    EXPECT_EQ(DelayAfterFailure(o, 1, {}, 0.0), 15min);
    EXPECT_EQ(DelayAfterFailure(o, 2, {}, 0.0), 30min);
    EXPECT_EQ(DelayAfterFailure(o, 4, {}, 0.0), 2h);
    // The third failure has a base of 3600 s, and a quarter of that is 900 s; 0.999 of it is 899.1
    // s, counted in whole seconds.
    EXPECT_EQ(DelayAfterFailure(o, 3, {}, 0.999), seconds(3600 + 899)); // up to a quarter more
    EXPECT_EQ(DelayAfterFailure(o, 1000, {}, 0.5), 24h);                // no overflow
    EXPECT_EQ(DelayAfterFailure(o, 1, 3h, 0.0), 3h);                    // Retry-After wins when longer
    EXPECT_EQ(DelayAfterFailure(o, 6, 1h, 0.0), 8h);                    // and the back-off when that is
    // The daily cap also holds against the server's Retry-After, so a feed is not put off for
    // three days on its word.
    EXPECT_EQ(DelayAfterFailure(o, 1, 72h, 0.0), 24h);
    EXPECT_EQ(DelayAfterFailure(o, 1, 5s, 0.0), 15min);
    EXPECT_NE(DelayAfterFailure(o, 2, {}, 0.1), DelayAfterFailure(o, 2, {}, 0.9));
}

// MarkNewItems returns the indexes of the items whose keys are not yet in the list it is given,
// and adds those keys to it. The list is therefore both input and output, and the order of the
// calls below matters.
TEST(ItemKeys, NewItemsByGuidElseLinkElseTitleAndDate)
{
    TCorvane feed;
    feed.LoadFromString(R"(<rss version="2.0"><channel><title>t</title><link>l</link><description>d</description>
        <item><title>A</title><guid>urn:a</guid><link>http://x/shared</link></item>
        <item><title>B</title><link>http://x/shared</link></item>
        <item><title>C</title><pubDate>Mon, 21 Dec 2026 10:00:00 GMT</pubDate></item>
        <item><title>C</title><pubDate>Tue, 22 Dec 2026 10:00:00 GMT</pubDate></item>
        <item><title>C</title><pubDate>Tue, 22 Dec 2026 10:00:00 GMT</pubDate></item>
        </channel></rss>)");
    std::vector<std::uint64_t> seen;
    // The repeated fifth item is one item; a guid and a link never meet.
    EXPECT_EQ(poll::MarkNewItems(feed.Items(), seen), (std::vector<std::size_t>{0, 1, 2, 3}));
    // Five items leave four keys: the two items titled C with the same date share one, and the C
    // of the day before has its own.
    EXPECT_EQ(seen.size(), 4u);
    EXPECT_TRUE(poll::MarkNewItems(feed.Items(), seen).empty());

    // A changed title under the same guid is no new item; a new guid is.
    TCorvane next;
    next.LoadFromString(R"(<rss version="2.0"><channel><title>t</title><link>l</link><description>d</description>
        <item><title>A, corrected</title><guid>urn:a</guid></item>
        <item><title>D</title><guid>urn:d</guid></item>
        </channel></rss>)");
    // Index 0 is the corrected A, known by its guid, so only D at index 1 is new.
    EXPECT_EQ(poll::MarkNewItems(next.Items(), seen), (std::vector<std::size_t>{1}));
    // Items that left the feed are still remembered for a while ...
    EXPECT_EQ(seen.size(), 5u);
    // B and the C items were absent from the second feed; had their keys been dropped with it,
    // they would be reported again here.
    EXPECT_TRUE(poll::MarkNewItems(feed.Items(), seen).empty());
}

// Both stores keep the same contract.
class PollStores : public ::testing::TestWithParam<const char*> {
protected:
    // One folder serves the whole test, so a second Open() finds the file the first one wrote.
    TempDir Dir;
    // Each call gives a new handle on the same data, which lets a test close a store and reopen
    // it. The handle for the memory store refers to a member of the fixture and must not outlive
    // it.
    std::unique_ptr<TPollStore> Open()
    {
        // The parameter is a C string; wrapping it in std::string compares the text, not the
        // pointers.
        if (std::string(GetParam()) == "memory") {
            if (!Memory_) Memory_ = std::make_unique<TMemoryPollStore>();
            return std::unique_ptr<TPollStore>(new TForward(*Memory_));
        }
        return std::make_unique<TSQLitePollStore>(Dir.File("poll.db"));
    }

private:
    // The memory store outlives each "opening", as the file does.
    struct TForward : TPollStore {
        explicit TForward(TPollStore& s) : S(s) {}
        std::optional<TFeedState> Find(const std::string& u) override { return S.Find(u); }
        void Save(const TFeedState& f) override { S.Save(f); }
        bool Remove(const std::string& u) override { return S.Remove(u); }
        std::vector<TFeedState> Due(TPollTime c, const std::string& a, std::size_t l) override { return S.Due(c, a, l); }
        void ForEach(const std::function<void(const TFeedState&)>& v) override { S.ForEach(v); }
        std::optional<TPollTime> NextPoll() override { return S.NextPoll(); }
        // A reference, not an owner: destroying the forwarder leaves the store and its feeds in
        // place for the next Open().
        TPollStore& S;
    };
    std::unique_ptr<TMemoryPollStore> Memory_;
};

// Nearly every member gets a distinctive value, so that one lost or swapped on the way through a
// store shows up in ExpectSame(). Gone keeps its default and is set by the test that needs it.
TFeedState Sample(const std::string& url, seconds next)
{
    TFeedState f;
    f.URL = url;
    f.MovedTo = url + "/moved";
    f.ETag = "\"e\xC3\xA9\"";
    f.LastModified = "Mon, 21 Dec 2026 10:00:00 GMT";
    f.BodyHash = 0xFEDCBA9876543210ULL; // the top bit set: stored as a negative integer
    f.NextPoll = TPollTime(next);
    f.LastPoll = TPollTime(10s);
    f.LastStatus = 503;
    f.Failures = 3;
    f.LastError = "Cannot fetch x: HTTP 503";
    f.Interval = 1350s;
    f.TTL = 3h;
    // The largest 64-bit value checks the full unsigned range, and the unsorted order checks that
    // the sequence is kept, since vectors compare element by element.
    f.SeenItems = {1, 0xFFFFFFFFFFFFFFFFULL, 42};
    return f;
}

// Comparing member by member makes a failure name the member that differs. A member added to
// TFeedState needs a line here and a value in Sample(), or its loss goes unnoticed.
void ExpectSame(const TFeedState& a, const TFeedState& b)
{
    EXPECT_EQ(a.URL, b.URL);
    EXPECT_EQ(a.MovedTo, b.MovedTo);
    EXPECT_EQ(a.ETag, b.ETag);
    EXPECT_EQ(a.LastModified, b.LastModified);
    EXPECT_EQ(a.BodyHash, b.BodyHash);
    EXPECT_EQ(a.NextPoll, b.NextPoll);
    EXPECT_EQ(a.LastPoll, b.LastPoll);
    EXPECT_EQ(a.LastStatus, b.LastStatus);
    EXPECT_EQ(a.Failures, b.Failures);
    EXPECT_EQ(a.Gone, b.Gone);
    EXPECT_EQ(a.LastError, b.LastError);
    EXPECT_EQ(a.Interval, b.Interval);
    EXPECT_EQ(a.TTL, b.TTL);
    EXPECT_EQ(a.SeenItems, b.SeenItems);
}

TEST_P(PollStores, KeepEveryMemberAndPageThroughWhatIsDue)
{
    {
        auto store = Open();
        EXPECT_FALSE(store->NextPoll());
        // The feeds 0 to 9 fall due at 100 s to 109 s, one second apart.
        for (int i = 0; i < 10; ++i) store->Save(Sample("http://h/" + std::to_string(i), seconds(100 + i)));
        TFeedState gone = Sample("http://h/gone", 1s);
        gone.Gone = true;
        store->Save(gone);
        // Moving feed 3 to 500 s takes it out of the window queried below, so a store that kept
        // the old row would list it as due.
        store->Save(Sample("http://h/3", 500s)); // replaces
    }
    auto store = Open();
    ExpectSame(*store->Find("http://h/3"), Sample("http://h/3", 500s));
    EXPECT_FALSE(store->Find("http://h/none"));
    EXPECT_EQ(store->NextPoll(), TPollTime(100s)); // the gone feed does not count

    // Due by 105 s: 0..5 but 3, in URL order, in pages of two.
    std::vector<std::string> due;
    std::string after;
    for (;;) {
        // The last URL of a page is an exclusive start for the next one. The pages here are 0 and
        // 1, then 2 and 4, then 5 alone.
        const std::vector<TFeedState> page = store->Due(TPollTime(105s), after, 2);
        for (const TFeedState& f : page) due.push_back(f.URL);
        // A short page is the last. Leaving before back() is called also covers an empty page,
        // which comes when the due feeds fill the pages exactly.
        if (page.size() < 2) break;
        after = page.back().URL;
    }
    EXPECT_EQ(due, (std::vector<std::string>{"http://h/0", "http://h/1", "http://h/2", "http://h/4", "http://h/5"}));

    EXPECT_TRUE(store->Remove("http://h/0"));
    EXPECT_FALSE(store->Remove("http://h/0"));
    std::size_t count = 0;
    store->ForEach([&](const TFeedState&) { ++count; });
    // Ten numbered feeds and the gone one make eleven, less the one removed: ForEach() visits gone
    // feeds too.
    EXPECT_EQ(count, 10u);
}

INSTANTIATE_TEST_SUITE_P(, PollStores, ::testing::Values("memory", "sqlite"));

// SQL on a file behind the store's back, as another program would.
void Exec(const std::string& file, const char* sql)
{
    sqlite3* db = nullptr;
    // A fatal assertion may only stand in a function returning void; it leaves this helper, not
    // the calling test.
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

TEST(SQLitePollStore, RefusesFilesItDoesNotKnow)
{
    TempDir dir;
    const std::string garbage = dir.File("garbage.db");
    WriteFile(garbage, std::string(4096, 'x'));
    EXPECT_EQ(MessageOf<EPollStoreError>([&] { TSQLitePollStore s(garbage); }),
              "Cannot open the poll store " + garbage + ": file is not a database");
    // Refusing the file must not alter it, as it may be somebody's data.
    EXPECT_EQ(ReadFile(garbage), std::string(4096, 'x'));

    const std::string missingFolder = dir.File("no/such/folder.db");
    EXPECT_NE(MessageOf<EPollStoreError>([&] { TSQLitePollStore s(missingFolder); }).find("Cannot open the poll store"),
              std::string::npos);

    // A newer program's store is left alone.
    const std::string newer = dir.File("newer.db");
    {
        TSQLitePollStore s(newer);
    }
    {
        // The second opening checks that a store accepts the schema it created itself, before the
        // version is raised to 7.
        TSQLitePollStore s(newer);
        s.Save(Sample("http://h/1", 1s));
    }
    Exec(newer, "PRAGMA user_version = 7");
    EXPECT_EQ(MessageOf<EPollStoreError>([&] { TSQLitePollStore s(newer); }),
              "Cannot open the poll store " + newer + ": its schema 7 is newer than this program's 1");

    // Another program's database is no store to add tables to.
    const std::string other = dir.File("other.db");
    Exec(other, "CREATE TABLE t (x)");
    EXPECT_EQ(MessageOf<EPollStoreError>([&] { TSQLitePollStore s(other); }),
              "Cannot open the poll store " + other + ": it holds tables but no poll store");
}

// A separate connection sees only what has been committed, so the count tells whether the saves
// have reached the file. It is -1 when the query yields no row.
int RowsSeenByAnotherConnection(const std::string& file)
{
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "SELECT count(*) FROM feeds", -1, &s, nullptr);
    const int rows = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int(s, 0) : -1;
    sqlite3_finalize(s);
    sqlite3_close(db);
    return rows;
}

// Saves are committed by the store's own thread while the caller goes on.
TEST(SQLitePollStoreThreads, SavesCommitBehindTheCallerAndAFailedOneComesBackOnce)
{
    for (const std::size_t queued : {std::size_t{1}, std::size_t{64}}) {
        SCOPED_TRACE(queued);
        TempDir dir;
        const std::string file = dir.File("feeds.db");
        TSQLitePollStore store(file, queued);
        for (int i = 0; i < 300; ++i) store.Save(Sample("http://h/" + std::to_string(i), seconds(i)));
        ExpectSame(*store.Find("http://h/299"), Sample("http://h/299", 299s)); // every call sees every save before it
        store.Save(Sample("http://h/150", 10000s));                            // no longer due by 299 s
        // In URL order 150 follows 15, but its new time puts it beyond 299 s. Getting 151 shows
        // that Due() took the save just made into account.
        EXPECT_EQ(store.Due(TPollTime(299s), "http://h/15", 1).front().URL, "http://h/151");
        store.Flush();
        EXPECT_EQ(RowsSeenByAnotherConnection(file), 300);

        // A save the file refuses fails the next call, and that call alone.
        Exec(file, "CREATE TRIGGER refuse BEFORE INSERT ON feeds BEGIN SELECT RAISE(ABORT, 'refused'); END");
        // The refusal is not raised here but by the next call on the store, which is Flush()
        // below.
        store.Save(Sample("http://h/new", 1s));
        EXPECT_EQ(MessageOf<EPollStoreError>([&] { store.Flush(); }), "The poll store " + file + " failed: refused");
        // The error has been delivered once, so this call works again and finds that the refused
        // feed was not stored.
        EXPECT_FALSE(store.Find("http://h/new"));
        store.Save(Sample("http://h/new", 1s));
        EXPECT_THROW(store.NextPoll(), EPollStoreError);
        // Feed 0 at 0 s is again the earliest, and the call after the failed one answers normally.
        EXPECT_EQ(store.NextPoll(), TPollTime(0s));
        Exec(file, "DROP TRIGGER refuse");
        store.Save(Sample("http://h/new", 2s));
        // With the trigger gone the same URL can be saved, so a refusal does not leave the store
        // stuck.
        EXPECT_EQ(store.Find("http://h/new")->NextPoll, TPollTime(2s));
    }
}

} // namespace

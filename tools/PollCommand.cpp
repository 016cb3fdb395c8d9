// corvane poll --db FILE add URL... | remove URL | list [--json] |
// run [--once] [--force] [--concurrency N] [--contact URL]: keeps a list of
// feeds in a SQLite file and polls them with the library's poller, printing
// each new item as one JSON line.
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/Commands.h"
#include "tools/Output.h"
#include <corvane/fetch/Poller.h>
#include <corvane/fetch/SQLitePollStore.h>

namespace corvane::tool {

namespace {

// Keeps feeds and their polling state in a SQLite store and carries out one action on them for
// each call of the command. AddPollCommand binds the options to one shared set of flags and leaves
// a call to Poll for after parsing; Poll refuses wrong combinations, opens the store and hands it
// to the action. A run alternates rounds of the poller with sleeps until the next feed is due,
// writing items to standard output and summaries to standard error. The signal handler reaches
// that loop through two globals, one naming the poller to stop and one ending the loop and the
// sleep.
struct TPollFlags {
    std::string Db;
    std::string Action;
    std::vector<std::string> URLs;
    bool Json = false;
    bool Once = false;
    bool Force = false;
    std::size_t Concurrency = 64;
    std::string Contact;
};

// The poller a signal stops; set only while `run` runs.
std::atomic<TPoller*> Running{nullptr};
// Set by the handler and not cleared again, so a signal counts even when it comes while no poller
// is published in Running.
volatile std::sig_atomic_t Stopping = 0;

extern "C" void OnStopSignal(int)
{
    // The flag is set before the pointer is read, while Run publishes the pointer before it reads
    // the flag. Whichever comes first, one side sees the other and the poller is told to stop.
    Stopping = 1;
    if (TPoller* p = Running.load()) p->Stop();
}

std::string Rfc3339(TPollTime when)
{
    // The count is used as seconds since the epoch, so finer times must be rounded to seconds
    // first, as ItemJson does. A count of 0 gives "1970-01-01T00:00:00Z".
    const std::time_t t = when.time_since_epoch().count();
    std::tm tm{};
    gmtime_r(&t, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return text;
}

nlohmann::ordered_json OrNull(const std::string& text)
{
    return text.empty() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(text);
}

nlohmann::ordered_json ItemJson(const std::string& feedURL, const TRSSItem& item)
{
    // Stays null for an item without an enclosure, so the key is present on every line.
    nlohmann::ordered_json enclosure = nullptr;
    if (item.Enclosure().Include())
        enclosure = {{"url", item.Enclosure().URL()},
                     {"length", item.Enclosure().Length()},
                     {"type", item.Enclosure().EnclosureType()}};
    // Each inner pair starts with a string, which makes nlohmann build an object, and ordered_json
    // keeps the keys in this order. An item whose date was not set gets null instead of a made-up
    // time.
    return {{"feed", feedURL},
            {"guid", OrNull(item.GUID().GUID())},
            {"title", OrNull(item.Title())},
            {"link", OrNull(item.Link())},
            {"date", item.PubDate().Modified()
                         ? nlohmann::ordered_json(Rfc3339(std::chrono::floor<std::chrono::seconds>(item.PubDate().UTCTime())))
                         : nullptr},
            {"enclosure", enclosure}};
}

nlohmann::ordered_json FeedJson(const TFeedState& f)
{
    // Two times give way to null: the next poll of a feed that is gone, and a last poll still at
    // its default value, which would otherwise read as a poll in 1970.
    return {{"url", f.URL},
            {"movedTo", OrNull(f.MovedTo)},
            {"nextPoll", f.Gone ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(Rfc3339(f.NextPoll))},
            {"lastPoll", f.LastPoll == TPollTime{} ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(Rfc3339(f.LastPoll))},
            {"lastStatus", f.LastStatus},
            {"failures", f.Failures},
            {"gone", f.Gone},
            {"etag", OrNull(f.ETag)},
            {"lastModified", OrNull(f.LastModified)},
            {"lastError", OrNull(f.LastError)}};
}

// The dash keeps an empty field visible between the tabs. Escaping turns a tab inside the text
// into \x09, so a value cannot add a column.
std::string Column(const std::string& text)
{
    return text.empty() ? "-" : Escaped(text);
}

int List(TPollStore& store, bool json)
{
    // The array is filled during the walk and printed once after it, so an empty store still gives
    // a valid document, []. The text form prints as it goes and gives nothing for an empty store.
    nlohmann::ordered_json all = nlohmann::ordered_json::array();
    store.ForEach([&](const TFeedState& f) {
        if (json) {
            all.push_back(FeedJson(f));
            return;
        }
        std::printf("%s\t%s\t%ld\t%d\t%s\t%s\t%s\n", Escaped(f.URL).c_str(),
                    f.Gone ? "gone" : Rfc3339(f.NextPoll).c_str(), f.LastStatus, f.Failures, Column(f.ETag).c_str(),
                    Column(f.LastModified).c_str(), Column(f.MovedTo).c_str());
    });
    if (json) std::printf("%s\n", JsonText(all).c_str());
    return ExitSuccess;
}

int Remove(TPollStore& store, const TPollFlags& flags)
{
    // Poll has made sure that there is exactly one URL, so front() has something to return.
    const std::string& url = flags.URLs.front();
    // A feed may be named by the URL it moved to as well.
    std::string key = store.Find(url) ? url : std::string();
    // An exact match on the stored URL wins; only without one are the moved feeds searched. The
    // walk goes on after a match, so the key.empty() test keeps the first. The removal waits until
    // the walk is over.
    if (key.empty())
        store.ForEach([&](const TFeedState& f) {
            if (key.empty() && f.MovedTo == url) key = f.URL;
        });
    if (key.empty() || !store.Remove(key)) {
        std::fprintf(stderr, "corvane: no feed %s in %s\n", Escaped(url).c_str(), Escaped(flags.Db).c_str());
        return ExitFeedFailed;
    }
    return ExitSuccess;
}

// Each feed's new items leave for standard output before its state is
// stored: a process killed in between prints them again next time rather
// than never.
void PrintNewItems(const TPollResult& r)
{
    if (r.NewItems.empty()) return;
    // NewItems holds positions in the feed just loaded, not the items themselves.
    for (const std::size_t i : r.NewItems)
        std::printf("%s\n", JsonText(ItemJson(r.State->URL, r.Feed->Items().Items(static_cast<int>(i)))).c_str());
    // Output to a pipe or file is buffered, so without the flush the lines could still be in
    // memory when the state is stored. Throwing keeps a failed write from passing for a delivered
    // one.
    if (std::fflush(stdout) != 0) throw std::runtime_error("standard output cannot be written");
}

// Goes to standard error so that standard output carries nothing but item lines.
void Summarise(const TPollRound& round, const std::optional<TPollTime>& next)
{
    std::fprintf(stderr, "corvane: poll: %zu polled, %zu loaded, %zu new items, %zu not modified, %zu failed, %zu gone%s%s\n",
                 round.Polled, round.Loaded, round.NewItems, round.NotModified, round.Failed, round.Gone,
                 next ? "; next poll " : "", next ? Rfc3339(*next).c_str() : "");
}

// Sleeps until `when`, a second at a time, so that a signal ends it at once.
void SleepUntil(TPollTime when)
{
    // A signal interrupts nanosleep and the condition then ends the loop; one that lands between
    // the check and the sleep costs a second at most. Reading the clock on each pass also takes in
    // changes to the system time.
    while (!Stopping) {
        const auto now = std::chrono::time_point_cast<std::chrono::seconds>(std::chrono::system_clock::now());
        if (now >= when) return;
        const timespec step{1, 0};
        ::nanosleep(&step, nullptr);
    }
}

int Run(TPollStore& store, const TPollFlags& flags)
{
    TPollerOptions options;
    options.MaxTransfers = flags.Concurrency;
    options.Contact = flags.Contact;
    TPoller poller(store, options);
    // Zeroed flags leave SA_RESTART out, so a signal interrupts blocking calls that would
    // otherwise be resumed.
    struct sigaction action {};
    action.sa_handler = &OnStopSignal;
    sigemptyset(&action.sa_mask);
    struct sigaction oldInt {
    }, oldTerm{};
    sigaction(SIGINT, &action, &oldInt);
    sigaction(SIGTERM, &action, &oldTerm);
    Running.store(&poller);
    // Declared after the poller and so destroyed before it, on a throw as well. The pointer is
    // cleared first, then the former handlers return, so no signal can reach a poller that is
    // already destroyed.
    struct TRestore {
        struct sigaction Int, Term;
        ~TRestore()
        {
            Running.store(nullptr);
            sigaction(SIGINT, &Int, nullptr);
            sigaction(SIGTERM, &Term, nullptr);
        }
    } restore{oldInt, oldTerm};
    // Catches a signal that came after the handlers were installed but before Running was set,
    // when the handler had no poller to stop.
    if (Stopping) poller.Stop();

    bool force = flags.Force;
    while (!Stopping) {
        const TPollRound round = force ? poller.RunAll(PrintNewItems) : poller.RunDue(PrintNewItems);
        // Only the first round is forced; later ones take the feeds that are due, or the loop
        // would poll everything at each wake-up.
        force = false;
        const std::optional<TPollTime> next = poller.NextPoll();
        Summarise(round, next);
        // Tested after the summary, so a single or interrupted round is still reported.
        if (flags.Once || round.Stopped) break;
        if (!next) break; // nothing left to poll
        SleepUntil(*next);
    }
    // Feeds that failed show in the summary, not in the exit status; only an exception makes a run
    // fail.
    return ExitSuccess;
}

int Poll(const TPollFlags& flags)
{
    const bool add = flags.Action == "add", remove = flags.Action == "remove";
    const bool run = flags.Action == "run", list = flags.Action == "list";
    const auto usage = [](const char* problem) {
        std::fprintf(stderr, "corvane: poll: %s; see corvane --help\n", problem);
        return ExitUsage;
    };
    // The combinations are checked before the store is opened, so a mistaken command line does not
    // touch the database file.
    if (add && flags.URLs.empty()) return usage("add needs at least one URL");
    if (remove && flags.URLs.size() != 1) return usage("remove needs exactly one URL");
    if ((list || run) && !flags.URLs.empty()) return usage("list and run take no URL");
    if (flags.Json && !list) return usage("--json is for list");
    if ((flags.Once || flags.Force || !flags.Contact.empty()) && !run) return usage("--once, --force and --contact are for run");

    TSQLitePollStore store(flags.Db);
    if (list) return List(store, flags.Json);
    if (remove) return Remove(store, flags);
    if (run) return Run(store, flags);
    // Only add is left, since the parser lets no fifth action through. This poller runs no round;
    // it just enters the URLs in the store.
    TPoller poller(store);
    for (const std::string& url : flags.URLs) poller.Add(url);
    return ExitSuccess;
}

} // namespace

void AddPollCommand(CLI::App& app, TRun& run)
{
    // Shared because the parser writes into the flags now and the stored call reads them after
    // this function has returned.
    auto flags = std::make_shared<TPollFlags>();
    CLI::App* poll = app.add_subcommand("poll", "Keep a list of feeds in a file and poll them politely");
    poll->add_option("--db", flags->Db, "The SQLite file that holds the feeds and their state")->required();
    poll->add_option("ACTION", flags->Action, "add, remove, list or run")
        ->required()
        ->check(CLI::IsMember({"add", "remove", "list", "run"}));
    // Not required here, because list and run take none; Poll checks the number for each action.
    poll->add_option("URL", flags->URLs, "The feeds to add, or the one to remove");
    poll->add_flag("--json", flags->Json, "list: print the feeds as one JSON array");
    poll->add_flag("--once", flags->Once, "run: poll once and exit, rather than until SIGINT or SIGTERM");
    poll->add_flag("--force", flags->Force, "run: poll every feed that is not gone now, due or not");
    poll->add_option("--concurrency", flags->Concurrency, "run: transfers in flight at once (default 64)")
        ->check(CLI::Range(std::size_t{1}, std::size_t{100000}));
    poll->add_option("--contact", flags->Contact, "run: a URL or address for publishers, sent in the User-Agent");
    // The callback fires during parsing and only stores the call. The work starts once parsing is
    // done, so its exceptions are not taken for parse errors.
    poll->callback([&run, flags] { run = [flags] { return Poll(*flags); }; });
}

} // namespace corvane::tool

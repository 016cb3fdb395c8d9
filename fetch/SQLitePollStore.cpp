#include <corvane/fetch/SQLitePollStore.h>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>

#include <sqlite3.h>

#include <corvane/fetch/FetchConst.h>
#include <corvane/platform/Format.h>

namespace corvane {

namespace {

// No index beside the URL's: rounds page through the feeds by URL, and an
// index of the next poll times would cost every save a page more for the
// one query a round makes of it.
constexpr const char* Schema = R"sql(
CREATE TABLE feeds (
    url TEXT PRIMARY KEY NOT NULL,
    moved_to TEXT NOT NULL DEFAULT '',
    etag TEXT NOT NULL DEFAULT '',
    last_modified TEXT NOT NULL DEFAULT '',
    body_hash INTEGER NOT NULL DEFAULT 0,
    next_poll INTEGER NOT NULL DEFAULT 0,
    last_poll INTEGER NOT NULL DEFAULT 0,
    last_status INTEGER NOT NULL DEFAULT 0,
    failures INTEGER NOT NULL DEFAULT 0,
    gone INTEGER NOT NULL DEFAULT 0,
    last_error TEXT NOT NULL DEFAULT '',
    interval INTEGER NOT NULL DEFAULT 0,
    ttl INTEGER NOT NULL DEFAULT 0,
    seen_items BLOB
) WITHOUT ROWID;
PRAGMA user_version = 1;
)sql";

constexpr const char* Columns = "url, moved_to, etag, last_modified, body_hash, next_poll, last_poll, last_status, "
                                "failures, gone, last_error, interval, ttl, seen_items";

struct TStatementFinalize {
    void operator()(sqlite3_stmt* s) const noexcept { sqlite3_finalize(s); }
};
using TStatement = std::unique_ptr<sqlite3_stmt, TStatementFinalize>;

// Resets the statement when the step is over, whatever happens in between,
// so that no read transaction stays open behind it.
class TStep {
public:
    explicit TStep(sqlite3_stmt* s) noexcept : S_(s) {}
    ~TStep()
    {
        sqlite3_reset(S_);
        sqlite3_clear_bindings(S_);
    }
    TStep(const TStep&) = delete;
    TStep& operator=(const TStep&) = delete;

private:
    sqlite3_stmt* S_;
};

std::string Text(sqlite3_stmt* s, int column)
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
    return text == nullptr ? std::string() : std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(s, column)));
}

TPollTime Time(sqlite3_stmt* s, int column)
{
    return TPollTime(std::chrono::seconds(sqlite3_column_int64(s, column)));
}

// The seen items as 8 little-endian bytes each, so that the file reads the
// same on any machine.
std::string SeenBlob(const std::vector<std::uint64_t>& seen)
{
    std::string blob(seen.size() * 8, '\0');
    for (std::size_t i = 0; i < seen.size(); ++i)
        for (int b = 0; b < 8; ++b) blob[i * 8 + static_cast<std::size_t>(b)] = static_cast<char>(seen[i] >> (8 * b));
    return blob;
}

std::vector<std::uint64_t> SeenItems(sqlite3_stmt* s, int column)
{
    const auto* bytes = static_cast<const unsigned char*>(sqlite3_column_blob(s, column));
    const auto size = static_cast<std::size_t>(sqlite3_column_bytes(s, column));
    std::vector<std::uint64_t> seen(bytes == nullptr ? 0 : size / 8);
    for (std::size_t i = 0; i < seen.size(); ++i)
        for (int b = 0; b < 8; ++b) seen[i] |= std::uint64_t{bytes[i * 8 + static_cast<std::size_t>(b)]} << (8 * b);
    return seen;
}

TFeedState Row(sqlite3_stmt* s)
{
    TFeedState f;
    f.URL = Text(s, 0);
    f.MovedTo = Text(s, 1);
    f.ETag = Text(s, 2);
    f.LastModified = Text(s, 3);
    f.BodyHash = static_cast<std::uint64_t>(sqlite3_column_int64(s, 4));
    f.NextPoll = Time(s, 5);
    f.LastPoll = Time(s, 6);
    f.LastStatus = static_cast<long>(sqlite3_column_int64(s, 7));
    f.Failures = sqlite3_column_int(s, 8);
    f.Gone = sqlite3_column_int(s, 9) != 0;
    f.LastError = Text(s, 10);
    f.Interval = std::chrono::seconds(sqlite3_column_int64(s, 11));
    f.TTL = std::chrono::seconds(sqlite3_column_int64(s, 12));
    f.SeenItems = SeenItems(s, 13);
    return f;
}

} // namespace

struct TSQLitePollStore::TImpl {
    std::string File;
    sqlite3* Db = nullptr;
    // A second connection for the pages of due feeds, which a round reads
    // while the writer commits on the first.
    sqlite3* PageDb = nullptr;
    bool Opening = true;
    TStatement Find, Save, Remove, Due, All, Next;
    // Saves queued and not yet committed, at most: what a process killed in
    // a round may lose of the results it handed over (their feeds stay due).
    std::size_t MaxQueued = 1;

    // The writer: Save queues its state and returns, so that the commits run
    // beside the caller's work, one transaction each and in order; a save
    // stays in the queue until it is committed. Every other call waits for
    // the queue to be committed first (Due only when a queued save could
    // change its page), so that Db is used by one thread at a time and every
    // call sees every save before it.
    std::mutex Mutex;
    std::condition_variable Changed;
    std::deque<TFeedState> Queue;
    bool WriterIdle = false;    // waiting for a save
    bool CallerWaiting = false; // for room in the queue, or for it to empty
    bool Quitting = false;
    std::exception_ptr Failure; // of a queued save, raised by the next call
    std::thread Writer;

    ~TImpl()
    {
        if (Writer.joinable()) {
            {
                std::unique_lock lock(Mutex);
                WaitFor(lock, [this] { return Queue.empty(); });
                Quitting = true;
            }
            Changed.notify_all();
            Writer.join();
        }
        Find.reset();
        Save.reset();
        Remove.reset();
        Due.reset();
        All.reset();
        Next.reset();
        sqlite3_close(PageDb);
        sqlite3_close(Db);
    }

    void WriteRow(const TFeedState& f);
    void Write(); // the writer's loop
    // Returns once every queued save is committed; raises the failure of one
    // that was not.
    void Wait();
    // The same, unless every queued save is of a URL that sorts at or before
    // `after`: a round pages through the feeds in the order of their URLs,
    // and what it saves is of the pages it has read.
    void WaitUnlessAllAtOrBefore(const std::string& after);
    // Waits under `lock` until `done`, woken by the writer.
    template <class TDone>
    void WaitFor(std::unique_lock<std::mutex>& lock, TDone done)
    {
        CallerWaiting = true;
        Changed.wait(lock, done);
        CallerWaiting = false;
    }

    [[noreturn]] void Fail(const char* pattern, const std::string& reason) const
    {
        throw EPollStoreError(Format(pattern, File, reason));
    }
    [[noreturn]] void Fail(sqlite3* db) const
    {
        Fail(Opening ? PollMsg::CannotOpenStore : PollMsg::StoreFailed, sqlite3_errmsg(db));
    }

    void Check(int code, sqlite3* db) const
    {
        if (code != SQLITE_OK && code != SQLITE_DONE && code != SQLITE_ROW) Fail(db);
    }
    void Check(int code) const { Check(code, Db); }

    TStatement Prepare(const std::string& sql, sqlite3* db) const
    {
        sqlite3_stmt* s = nullptr;
        Check(sqlite3_prepare_v3(db, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr), db);
        return TStatement(s);
    }
    TStatement Prepare(const std::string& sql) const { return Prepare(sql, Db); }

    int Step(sqlite3_stmt* s) const
    {
        const int code = sqlite3_step(s);
        Check(code, sqlite3_db_handle(s));
        return code;
    }

    void BindText(sqlite3_stmt* s, int index, const std::string& text) const
    {
        Check(sqlite3_bind_text(s, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT),
              sqlite3_db_handle(s));
    }
    void BindInt(sqlite3_stmt* s, int index, sqlite3_int64 value) const
    {
        Check(sqlite3_bind_int64(s, index, value), sqlite3_db_handle(s));
    }

    int IntQuery(const char* sql) const
    {
        const TStatement s = Prepare(sql);
        return Step(s.get()) == SQLITE_ROW ? sqlite3_column_int(s.get(), 0) : 0;
    }

    void Connect(sqlite3*& db, int flags)
    {
        if (sqlite3_open_v2(File.c_str(), &db, flags | SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK)
            Fail(PollMsg::CannotOpenStore, db != nullptr ? sqlite3_errmsg(db) : "out of memory");
        // Another process that writes the file holds its lock for one save.
        sqlite3_busy_timeout(db, 10000);
        sqlite3_extended_result_codes(db, 1);
    }

    void Open()
    {
        Connect(Db, SQLITE_OPEN_CREATE);
        Migrate();
        Connect(PageDb, 0);
    }

    void Migrate()
    {
        {
            const TStatement wal = Prepare("PRAGMA journal_mode = WAL");
            if (Step(wal.get()) != SQLITE_ROW || Text(wal.get(), 0) != "wal") Fail(PollMsg::CannotOpenStore, PollMsg::NoWAL);
        }
        Check(sqlite3_exec(Db, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr));
        Check(sqlite3_exec(Db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr));
        try {
            const int version = IntQuery("PRAGMA user_version");
            if (version > SchemaVersion)
                Fail(PollMsg::CannotOpenStore, Format(PollMsg::NewerSchema, version, SchemaVersion));
            if (version == 0) {
                if (IntQuery("SELECT count(*) FROM sqlite_schema") != 0) Fail(PollMsg::CannotOpenStore, PollMsg::NotAStore);
                Check(sqlite3_exec(Db, Schema, nullptr, nullptr, nullptr));
            }
            Check(sqlite3_exec(Db, "COMMIT", nullptr, nullptr, nullptr));
        } catch (...) {
            sqlite3_exec(Db, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    }
};

void TSQLitePollStore::TImpl::WriteRow(const TFeedState& f)
{
    sqlite3_stmt* s = Save.get();
    const TStep step(s);
    BindText(s, 1, f.URL);
    BindText(s, 2, f.MovedTo);
    BindText(s, 3, f.ETag);
    BindText(s, 4, f.LastModified);
    Check(sqlite3_bind_int64(s, 5, static_cast<sqlite3_int64>(f.BodyHash)));
    Check(sqlite3_bind_int64(s, 6, f.NextPoll.time_since_epoch().count()));
    Check(sqlite3_bind_int64(s, 7, f.LastPoll.time_since_epoch().count()));
    Check(sqlite3_bind_int64(s, 8, f.LastStatus));
    Check(sqlite3_bind_int(s, 9, f.Failures));
    Check(sqlite3_bind_int(s, 10, f.Gone ? 1 : 0));
    BindText(s, 11, f.LastError);
    Check(sqlite3_bind_int64(s, 12, f.Interval.count()));
    Check(sqlite3_bind_int64(s, 13, f.TTL.count()));
    const std::string seen = SeenBlob(f.SeenItems);
    Check(sqlite3_bind_blob(s, 14, seen.data(), static_cast<int>(seen.size()), SQLITE_TRANSIENT));
    // One statement outside any transaction: SQLite commits it whole or not at all.
    Step(s);
}

void TSQLitePollStore::TImpl::Write()
{
    std::unique_lock lock(Mutex);
    for (;;) {
        WriterIdle = true;
        Changed.wait(lock, [this] { return !Queue.empty() || Quitting; });
        WriterIdle = false;
        if (Queue.empty()) return;
        // Save only appends to the queue, which leaves its front in place.
        const TFeedState& state = Queue.front();
        lock.unlock();
        std::exception_ptr failure;
        try {
            WriteRow(state);
        } catch (...) {
            failure = std::current_exception();
        }
        lock.lock();
        Queue.pop_front();
        if (failure) {
            // The saves after a failed one are dropped: their feeds stay due.
            Queue.clear();
            if (!Failure) Failure = failure;
        }
        if (CallerWaiting) Changed.notify_all();
    }
}

void TSQLitePollStore::TImpl::Wait()
{
    std::unique_lock lock(Mutex);
    WaitFor(lock, [this] { return Queue.empty(); });
    if (Failure) std::rethrow_exception(std::exchange(Failure, nullptr));
}

void TSQLitePollStore::TImpl::WaitUnlessAllAtOrBefore(const std::string& after)
{
    std::unique_lock lock(Mutex);
    const auto before = [&after](const TFeedState& queued) { return queued.URL <= after; };
    if (!std::all_of(Queue.begin(), Queue.end(), before)) WaitFor(lock, [this] { return Queue.empty(); });
    if (Failure) std::rethrow_exception(std::exchange(Failure, nullptr));
}

TSQLitePollStore::TSQLitePollStore(const std::string& file, std::size_t queuedSaves) : Impl_(std::make_unique<TImpl>())
{
    TImpl& d = *Impl_;
    d.File = file;
    d.MaxQueued = std::max<std::size_t>(queuedSaves, 1);
    d.Open();
    const std::string select = std::string("SELECT ") + Columns + " FROM feeds ";
    d.Find = d.Prepare(select + "WHERE url = ?1");
    d.Save = d.Prepare(std::string("INSERT OR REPLACE INTO feeds (") + Columns +
                       ") VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14)");
    d.Remove = d.Prepare("DELETE FROM feeds WHERE url = ?1");
    d.Due = d.Prepare(select + "WHERE url > ?1 AND gone = 0 AND next_poll <= ?2 ORDER BY url LIMIT ?3", d.PageDb);
    d.All = d.Prepare(select + "ORDER BY url");
    d.Next = d.Prepare("SELECT min(next_poll) FROM feeds WHERE gone = 0");
    d.Opening = false;
}

TSQLitePollStore::~TSQLitePollStore() = default;

std::optional<TFeedState> TSQLitePollStore::Find(const std::string& url)
{
    TImpl& d = *Impl_;
    d.Wait();
    sqlite3_stmt* s = d.Find.get();
    const TStep step(s);
    d.BindText(s, 1, url);
    if (d.Step(s) != SQLITE_ROW) return std::nullopt;
    return Row(s);
}

void TSQLitePollStore::Save(const TFeedState& f)
{
    TImpl& d = *Impl_;
    bool wake = false;
    {
        std::unique_lock lock(d.Mutex);
        d.WaitFor(lock, [&d] { return d.Queue.size() < d.MaxQueued || d.Failure; });
        if (d.Failure) std::rethrow_exception(std::exchange(d.Failure, nullptr));
        d.Queue.push_back(f);
        // A writer at work takes the next save on its own; waking it is a
        // system call per save.
        wake = d.WriterIdle;
    }
    if (!d.Writer.joinable()) d.Writer = std::thread([&d] { d.Write(); });
    else if (wake) d.Changed.notify_all();
}

void TSQLitePollStore::Flush()
{
    Impl_->Wait();
}

bool TSQLitePollStore::Remove(const std::string& url)
{
    TImpl& d = *Impl_;
    d.Wait();
    sqlite3_stmt* s = d.Remove.get();
    const TStep step(s);
    d.BindText(s, 1, url);
    d.Step(s);
    return sqlite3_changes(d.Db) != 0;
}

std::vector<TFeedState> TSQLitePollStore::Due(TPollTime cutoff, const std::string& after, std::size_t limit)
{
    TImpl& d = *Impl_;
    d.WaitUnlessAllAtOrBefore(after);
    sqlite3_stmt* s = d.Due.get();
    const TStep step(s);
    d.BindText(s, 1, after);
    d.BindInt(s, 2, cutoff.time_since_epoch().count());
    d.BindInt(s, 3, static_cast<sqlite3_int64>(std::min<std::size_t>(limit, INT64_MAX)));
    std::vector<TFeedState> due;
    while (d.Step(s) == SQLITE_ROW) due.push_back(Row(s));
    return due;
}

void TSQLitePollStore::ForEach(const std::function<void(const TFeedState&)>& visit)
{
    TImpl& d = *Impl_;
    d.Wait();
    sqlite3_stmt* s = d.All.get();
    const TStep step(s);
    while (d.Step(s) == SQLITE_ROW) visit(Row(s));
}

std::optional<TPollTime> TSQLitePollStore::NextPoll()
{
    TImpl& d = *Impl_;
    d.Wait();
    sqlite3_stmt* s = d.Next.get();
    const TStep step(s);
    if (d.Step(s) != SQLITE_ROW || sqlite3_column_type(s, 0) == SQLITE_NULL) return std::nullopt;
    return Time(s, 0);
}

} // namespace corvane

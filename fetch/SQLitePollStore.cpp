#include <corvane/fetch/SQLitePollStore.h>

#include <cstring>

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
    bool Opening = true;
    TStatement Find, Save, Remove, Due, All, Next;

    ~TImpl()
    {
        Find.reset();
        Save.reset();
        Remove.reset();
        Due.reset();
        All.reset();
        Next.reset();
        sqlite3_close(Db);
    }

    [[noreturn]] void Fail(const char* pattern, const std::string& reason) const
    {
        throw EPollStoreError(Format(pattern, File, reason));
    }
    [[noreturn]] void Fail() const
    {
        Fail(Opening ? PollMsg::CannotOpenStore : PollMsg::StoreFailed, sqlite3_errmsg(Db));
    }

    void Check(int code) const
    {
        if (code != SQLITE_OK && code != SQLITE_DONE && code != SQLITE_ROW) Fail();
    }

    TStatement Prepare(const std::string& sql) const
    {
        sqlite3_stmt* s = nullptr;
        Check(sqlite3_prepare_v3(Db, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr));
        return TStatement(s);
    }

    int Step(sqlite3_stmt* s) const
    {
        const int code = sqlite3_step(s);
        Check(code);
        return code;
    }

    void BindText(sqlite3_stmt* s, int index, const std::string& text) const
    {
        Check(sqlite3_bind_text(s, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT));
    }

    int IntQuery(const char* sql) const
    {
        const TStatement s = Prepare(sql);
        return Step(s.get()) == SQLITE_ROW ? sqlite3_column_int(s.get(), 0) : 0;
    }

    void Open()
    {
        if (sqlite3_open_v2(File.c_str(), &Db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                            nullptr) != SQLITE_OK)
            Fail(PollMsg::CannotOpenStore, Db != nullptr ? sqlite3_errmsg(Db) : "out of memory");
        // Another process that writes the file holds its lock for one save.
        sqlite3_busy_timeout(Db, 10000);
        sqlite3_extended_result_codes(Db, 1);
        Migrate();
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

TSQLitePollStore::TSQLitePollStore(const std::string& file) : Impl_(std::make_unique<TImpl>())
{
    TImpl& d = *Impl_;
    d.File = file;
    d.Open();
    const std::string select = std::string("SELECT ") + Columns + " FROM feeds ";
    d.Find = d.Prepare(select + "WHERE url = ?1");
    d.Save = d.Prepare(std::string("INSERT OR REPLACE INTO feeds (") + Columns +
                       ") VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14)");
    d.Remove = d.Prepare("DELETE FROM feeds WHERE url = ?1");
    d.Due = d.Prepare(select + "WHERE url > ?1 AND gone = 0 AND next_poll <= ?2 ORDER BY url LIMIT ?3");
    d.All = d.Prepare(select + "ORDER BY url");
    d.Next = d.Prepare("SELECT min(next_poll) FROM feeds WHERE gone = 0");
    d.Opening = false;
}

TSQLitePollStore::~TSQLitePollStore() = default;

std::optional<TFeedState> TSQLitePollStore::Find(const std::string& url)
{
    TImpl& d = *Impl_;
    sqlite3_stmt* s = d.Find.get();
    const TStep step(s);
    d.BindText(s, 1, url);
    if (d.Step(s) != SQLITE_ROW) return std::nullopt;
    return Row(s);
}

void TSQLitePollStore::Save(const TFeedState& f)
{
    TImpl& d = *Impl_;
    sqlite3_stmt* s = d.Save.get();
    const TStep step(s);
    d.BindText(s, 1, f.URL);
    d.BindText(s, 2, f.MovedTo);
    d.BindText(s, 3, f.ETag);
    d.BindText(s, 4, f.LastModified);
    d.Check(sqlite3_bind_int64(s, 5, static_cast<sqlite3_int64>(f.BodyHash)));
    d.Check(sqlite3_bind_int64(s, 6, f.NextPoll.time_since_epoch().count()));
    d.Check(sqlite3_bind_int64(s, 7, f.LastPoll.time_since_epoch().count()));
    d.Check(sqlite3_bind_int64(s, 8, f.LastStatus));
    d.Check(sqlite3_bind_int(s, 9, f.Failures));
    d.Check(sqlite3_bind_int(s, 10, f.Gone ? 1 : 0));
    d.BindText(s, 11, f.LastError);
    d.Check(sqlite3_bind_int64(s, 12, f.Interval.count()));
    d.Check(sqlite3_bind_int64(s, 13, f.TTL.count()));
    const std::string seen = SeenBlob(f.SeenItems);
    d.Check(sqlite3_bind_blob(s, 14, seen.data(), static_cast<int>(seen.size()), SQLITE_TRANSIENT));
    // One statement outside any transaction: SQLite commits it whole or not at all.
    d.Step(s);
}

bool TSQLitePollStore::Remove(const std::string& url)
{
    TImpl& d = *Impl_;
    sqlite3_stmt* s = d.Remove.get();
    const TStep step(s);
    d.BindText(s, 1, url);
    d.Step(s);
    return sqlite3_changes(d.Db) != 0;
}

std::vector<TFeedState> TSQLitePollStore::Due(TPollTime cutoff, const std::string& after, std::size_t limit)
{
    TImpl& d = *Impl_;
    sqlite3_stmt* s = d.Due.get();
    const TStep step(s);
    d.BindText(s, 1, after);
    d.Check(sqlite3_bind_int64(s, 2, cutoff.time_since_epoch().count()));
    d.Check(sqlite3_bind_int64(s, 3, static_cast<sqlite3_int64>(std::min<std::size_t>(limit, INT64_MAX))));
    std::vector<TFeedState> due;
    while (d.Step(s) == SQLITE_ROW) due.push_back(Row(s));
    return due;
}

void TSQLitePollStore::ForEach(const std::function<void(const TFeedState&)>& visit)
{
    TImpl& d = *Impl_;
    sqlite3_stmt* s = d.All.get();
    const TStep step(s);
    while (d.Step(s) == SQLITE_ROW) visit(Row(s));
}

std::optional<TPollTime> TSQLitePollStore::NextPoll()
{
    TImpl& d = *Impl_;
    sqlite3_stmt* s = d.Next.get();
    const TStep step(s);
    if (d.Step(s) != SQLITE_ROW || sqlite3_column_type(s, 0) == SQLITE_NULL) return std::nullopt;
    return Time(s, 0);
}

} // namespace corvane

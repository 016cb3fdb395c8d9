// Fetching against a local HTTP server, one scripted route per case: every
// answer a feed poller meets, and the limits that keep a hostile server from
// holding or flooding it.
#include <chrono>
#include <ctime>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <zlib.h>

#include "support/LocalHttpServer.h"
#include "support/RawAnswer.h"
#include "support/TestSupport.h"
#include <corvane/fetch/BodyCharset.h>
#include <corvane/fetch/Fetch.h>
#include <corvane/fetch/FetchError.h>
#include <corvane/fetch/ResponseHeaders.h>

using namespace corvane;
using namespace corvane::test;
using namespace std::chrono_literals;

namespace {

constexpr const char* RssType = "application/rss+xml";
// The /conditional route both sends this value and compares requests with it, and the tests pass
// it back, so the three must stay the same.
constexpr const char* ETagV1 = "\"v1\"";
constexpr const char* ModifiedV1 = "Mon, 21 Dec 2026 10:00:00 GMT";

// The item count sets the size. One item takes 34 bytes with a one-digit number, so 100 items come
// to about 3.5 KB, over the 1 KiB cap of the size cases, and 2000 items to about 73 KB, over their
// 64 KiB cap.
std::string Feed(const std::string& title, int items = 1)
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<rss version=\"2.0\"><channel><title>" + title +
                      "</title><link>http://example.org/</link><description>Local feed</description>";
    for (int i = 0; i < items; ++i) xml += "<item><title>Item " + std::to_string(i) + "</title></item>";
    return xml + "</channel></rss>\n";
}

// The whole text is compressed in a single call, and the result is empty if zlib cannot be set up.
std::string Gzip(const std::string& text)
{
    z_stream z{};
    // 15 is zlib's largest window, and adding 16 asks for a gzip header and trailer instead of the
    // zlib ones, as Content-Encoding: gzip needs.
    if (deflateInit2(&z, Z_BEST_SPEED, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK) return {};
    // deflateBound() gives the worst-case size, so one deflate() with Z_FINISH is enough and no
    // output loop is needed.
    std::string out(deflateBound(&z, text.size()), '\0');
    // zlib's input pointer is not const by default, though deflate() only reads through it.
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    z.avail_in = static_cast<uInt>(text.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    // The buffer was sized for the worst case; without the cut, zero bytes would follow the gzip
    // trailer.
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

// The handler keeps the pointer to the target, not a copy of its text, so the characters must stay
// alive for as long as the route may be asked for. Literals do; a built URL needs a named string.
void Redirect(httplib::Server& s, const char* from, int status, const char* to)
{
    s.Get(from, [status, to](const httplib::Request&, httplib::Response& res) {
        res.status = status;
        res.set_header("Location", to);
    });
}

// The routes of every case.
void Script(TLocalHttpServer& server)
{
    httplib::Server& s = server.Routes();
    s.Get("/feed", [](const httplib::Request&, httplib::Response& res) {
        res.set_header("Cache-Control", "public, max-age=300");
        res.set_content(Feed("Plain"), RssType);
    });
    // Both hops of this chain are permanent, while the /found chain ends in a 302. The pair shows
    // that one temporary hop is enough to make the whole redirect temporary.
    Redirect(s, "/moved", 301, "/moved-again");
    Redirect(s, "/moved-again", 308, "/feed");
    Redirect(s, "/found", 301, "/found-again");
    Redirect(s, "/found-again", 302, "/feed");
    Redirect(s, "/loop", 302, "/loop");
    // The scheme has to be checked on redirects as well, or a server could make the client read a
    // local file.
    Redirect(s, "/to-file", 302, "file:///etc/passwd");
    // Either validator alone is enough for a 304. That answer carries neither validator back,
    // which is why the 304 cases expect empty ones in the result.
    s.Get("/conditional", [](const httplib::Request& req, httplib::Response& res) {
        if (req.get_header_value("If-None-Match") == ETagV1 ||
            req.get_header_value("If-Modified-Since") == ModifiedV1) {
            res.status = 304;
            return;
        }
        res.set_header("ETag", ETagV1);
        res.set_header("Last-Modified", ModifiedV1);
        res.set_content(Feed("Conditional"), RssType);
    });
    s.Get("/gzip", [](const httplib::Request&, httplib::Response& res) {
        res.set_header("Content-Encoding", "gzip");
        res.set_content(Gzip(Feed("Compressed", 200)), RssType);
    });
    s.Get("/large", [](const httplib::Request&, httplib::Response& res) {
        // set_content() announces the length, so this body can be refused by its header alone,
        // unlike the chunked one below.
        res.set_content(Feed("Large", 100), RssType);
    });
    // No length announced: the cap must hold while the bytes arrive.
    s.Get("/large-chunked", [](const httplib::Request&, httplib::Response& res) {
        // The provider writes the whole feed in one go and ends the chunked body with done().
        res.set_chunked_content_provider(RssType, [](std::size_t, httplib::DataSink& sink) {
            const std::string text = Feed("Large", 100);
            sink.write(text.data(), text.size());
            sink.done();
            return true;
        });
    });
    // A gzip bomb in small: little on the wire, much after decoding.
    s.Get("/large-gzip", [](const httplib::Request&, httplib::Response& res) {
        res.set_header("Content-Encoding", "gzip");
        res.set_content(Gzip(Feed("Large", 2000)), RssType);
    });
    // The handler holds a reference to the server, which therefore has to outlive its routes.
    s.Get("/stall", [&server](const httplib::Request&, httplib::Response& res) {
        server.Stall();
        res.set_content(Feed("Late"), RssType);
    });
    s.Get("/cut", [](const httplib::Request&, httplib::Response& res) {
        // 4096 bytes are announced and 100 sent before the provider gives up, which leaves the
        // 3996 bytes named in the expected error.
        res.set_content_provider(4096, RssType, [](std::size_t offset, std::size_t, httplib::DataSink& sink) {
            if (offset > 0) return false; // closes the connection
            const std::string start = Feed("Cut").substr(0, 100);
            sink.write(start.data(), start.size());
            return true;
        });
    });
    // The byte E9 is an e with an acute accent in ISO-8859-1 but no valid UTF-8 here. As the
    // document declares no encoding, the title comes out right only if the header's charset is
    // used.
    s.Get("/latin1", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("<rss version=\"2.0\"><channel><title>Caf\xE9</title><link>http://example.org/</link>"
                        "<description>d</description></channel></rss>",
                        "application/rss+xml; charset=ISO-8859-1");
    });
    // This 304 comes whatever the request says, so it also reaches a client that sent no validator
    // and has no earlier copy to fall back on.
    s.Get("/unmodified", [](const httplib::Request&, httplib::Response& res) { res.status = 304; });
    // Only the ETag holds a control character; the valid Last-Modified beside it shows that the
    // two are judged separately.
    s.Get("/control-etag", [](const httplib::Request&, httplib::Response& res) {
        res.set_header("ETag", "\"v\x01\"");
        res.set_header("Last-Modified", ModifiedV1);
        res.set_content(Feed("Control"), RssType);
    });
    s.Get("/error", [](const httplib::Request&, httplib::Response& res) {
        res.status = 500;
        // The error answer carries a Retry-After so that the test can find it again in the
        // exception.
        res.set_header("Retry-After", "120");
        res.set_content(Feed("Never read"), RssType);
    });
}

// The defaults describe a plain successful fetch, so a row names only what differs from it.
// Designated initializers must follow the order of the members, so moving a member here means
// reordering the rows.
struct TCase {
    const char* Name;
    const char* Path;
    std::string ETag = {};
    std::string LastModified = {};
    std::chrono::milliseconds Timeout = 30s;
    std::size_t MaxBytes = std::size_t{16} << 20;
    // The expected answer: Error (the reason) or the rest.
    const char* Error = nullptr;
    // In a row that expects an error, the default 200 means that the status is not checked.
    long Status = 200;
    bool NotModified = false;
    const char* Title = nullptr;
    long Redirects = 0;
    bool Permanent = false;
    // A value here also means that ModifiedV1 is expected as Last-Modified, because the
    // /conditional route sends the two together.
    const char* NewETag = "";
    std::optional<std::chrono::seconds> MaxAge = {};
    std::optional<std::chrono::seconds> RetryAfter = {};
    // libcurl's code, where one is expected: none for an HTTP error status.
    std::optional<int> CurlCode = {};
};

} // namespace

TEST(Fetch, EveryAnswerOfTheServer)
{
    TLocalHttpServer server;
    Script(server);
    server.Start();

    // The rows set no redirect limit, so the 5 in the loop's message is the default of
    // TFetchOptions.
    const TCase cases[] = {
        {.Name = "200", .Path = "/feed", .Title = "Plain", .MaxAge = 300s},
        {.Name = "301 and 308", .Path = "/moved", .Title = "Plain", .Redirects = 2, .Permanent = true, .MaxAge = 300s},
        {.Name = "301 and 302", .Path = "/found", .Title = "Plain", .Redirects = 2, .MaxAge = 300s},
        {.Name = "redirect loop", .Path = "/loop", .Error = "more than 5 redirects", .Status = 302},
        {.Name = "redirect to file:", .Path = "/to-file", .Error = "redirected to a file: URL", .Status = 302},
        {.Name = "no validators", .Path = "/conditional", .Title = "Conditional", .NewETag = ETagV1},
        {.Name = "matching ETag", .Path = "/conditional", .ETag = ETagV1, .Status = 304, .NotModified = true},
        {.Name = "matching Last-Modified", .Path = "/conditional", .LastModified = ModifiedV1, .Status = 304, .NotModified = true},
        {.Name = "other ETag", .Path = "/conditional", .ETag = "\"v0\"", .Title = "Conditional", .NewETag = ETagV1},
        {.Name = "304 to no validators", .Path = "/unmodified", .Error = "the server answered 304 Not Modified to a request without validators", .Status = 304},
        {.Name = "gzip", .Path = "/gzip", .Title = "Compressed"},
        {.Name = "over the cap", .Path = "/large", .MaxBytes = 1024, .Error = "larger than 1 KiB", .CurlCode = 63},
        {.Name = "over the cap, chunked", .Path = "/large-chunked", .MaxBytes = 1024, .Error = "larger than 1 KiB", .CurlCode = 63},
        {.Name = "over the cap, decoded", .Path = "/large-gzip", .MaxBytes = 65536, .Error = "larger than 64 KiB"},
        {.Name = "stalled", .Path = "/stall", .Timeout = 1s, .Error = "timed out after 1 s", .Status = 0},
        {.Name = "closed mid-body", .Path = "/cut", .Error = "transfer closed with 3996 bytes remaining to read"},
        {.Name = "charset", .Path = "/latin1", .Title = "Caf\xC3\xA9"},
        {.Name = "404", .Path = "/missing", .Error = "HTTP 404 Not Found", .Status = 404, .CurlCode = 0},
        {.Name = "500", .Path = "/error", .Error = "HTTP 500 Internal Server Error", .Status = 500, .RetryAfter = 120s, .CurlCode = 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TFetchOptions options;
        options.ETag = c.ETag;
        options.LastModified = c.LastModified;
        options.Timeout = c.Timeout;
        options.MaxBytes = c.MaxBytes;
        const std::string url = server.URL(c.Path);
        TCorvane feed;
        // The title marks the feed as untouched: a 304 or a failed fetch must leave it as it was,
        // and only a full answer may replace it.
        feed.Channel().Required().SetTitle("Before");
        try {
            const TFetchResult r = LoadFromURL(feed, url, options);
            // Reached only when nothing was thrown. The message streams Error only if the
            // assertion fails, and then it is not null.
            ASSERT_EQ(c.Error, nullptr) << "fetched, yet expected: " << c.Error;
            EXPECT_EQ(r.Status, c.Status);
            EXPECT_EQ(r.NotModified, c.NotModified);
            EXPECT_EQ(r.Redirects, c.Redirects);
            EXPECT_EQ(r.PermanentRedirect, c.Permanent);
            // Both successful redirect chains end at /feed; without a redirect the result must
            // name the URL asked for.
            EXPECT_EQ(r.URL, c.Redirects > 0 ? server.URL("/feed") : url);
            EXPECT_EQ(r.ETag, c.NewETag);
            EXPECT_EQ(r.LastModified, *c.NewETag ? ModifiedV1 : "");
            EXPECT_EQ(r.MaxAge, c.MaxAge);
            EXPECT_EQ(r.Bytes > 0, !c.NotModified);
            // Title is null only in rows that expect an error or a 304, and the 304 is compared
            // with the untouched title instead.
            EXPECT_EQ(feed.Channel().Required().Title(), c.NotModified ? "Before" : c.Title);
        } catch (const EFetchError& e) {
            // The fatal form stops an unexpected failure here, with its message, before the null
            // Error is used in the lines below.
            ASSERT_NE(c.Error, nullptr) << e.what();
            EXPECT_EQ(e.Reason(), c.Error);
            EXPECT_EQ(e.Message(), "Cannot fetch " + url + ": " + c.Error);
            // The exception names the URL the caller asked for, even when a redirect was followed,
            // as in the loop case.
            EXPECT_EQ(e.URL(), url);
            EXPECT_EQ(e.RetryAfter(), c.RetryAfter);
            // An unset code leaves the matter open, while 0 demands that libcurl itself reported
            // no fault, as for a 404 or a 500.
            if (c.CurlCode) {
                EXPECT_EQ(e.CurlCode(), *c.CurlCode); // 63: CURLE_FILESIZE_EXCEEDED
            }
            if (c.Status != 200) {
                EXPECT_EQ(e.Status(), c.Status);
            }
            EXPECT_EQ(feed.Channel().Required().Title(), "Before");
        }
    }
}

// A thread fetches again with what it set up for its last fetch, but neither
// that fetch's connection nor its options: a fetch with validators, one that
// fails and one without validators each come on a connection of their own,
// and the last one gets the whole feed.
TEST(Fetch, NothingOfTheLastFetchIsKept)
{
    TLocalHttpServer server;
    // The handler runs on the server's threads, while the test reads the set on its own.
    std::mutex mutex;
    std::set<int> ports;
    server.Routes().Get("/feed", [&](const httplib::Request& req, httplib::Response& res) {
        {
            const std::lock_guard lock(mutex);
            // Each new client connection comes from a port of its own, so the number of distinct
            // ports counts the connections.
            ports.insert(req.remote_port);
        }
        if (req.get_header_value("If-None-Match") == ETagV1) {
            res.status = 304;
            return;
        }
        res.set_header("ETag", ETagV1);
        res.set_content(Feed("Again"), RssType);
    });
    server.Start();
    const std::string url = server.URL("/feed");
    TCorvane feed;
    TFetchOptions conditional;
    conditional.ETag = ETagV1;
    EXPECT_TRUE(LoadFromURL(feed, url, conditional).NotModified);
    TFetchOptions tiny;
    tiny.MaxBytes = 16;
    // The feed is far larger than 16 bytes, so this fetch breaks off in the middle of its answer,
    // the state most likely to leave something behind.
    EXPECT_THROW(LoadFromURL(feed, url, tiny), EFetchError);
    // Were the first fetch's If-None-Match still set, the route would answer 304; were the cap of
    // 16 bytes still set, the fetch would throw.
    const TFetchResult r = LoadFromURL(feed, url);
    EXPECT_FALSE(r.NotModified);
    EXPECT_EQ(feed.Channel().Required().Title(), "Again");
    const std::lock_guard lock(mutex);
    // A reused connection would repeat a port, and the set would hold fewer than three.
    EXPECT_EQ(ports.size(), 3u);
}

// What the caller passes goes into the request as it is: a line break would
// make a header of its own.
TEST(Fetch, ValidatorsThatCannotBeSent)
{
    TCorvane feed;
    TFetchOptions options;
    options.ETag = "\"v1\"\r\nX-Injected: 1";
    // The exact reason matters: had the request gone out, the message would speak of the
    // connection instead.
    EXPECT_EQ(MessageOf<EFetchError>([&] { LoadFromURL(feed, "http://127.0.0.1:9/feed", options); }),
              "Cannot fetch http://127.0.0.1:9/feed: the If-None-Match to send holds a control character");
}

// A limit that is none, or a header value that would make a header of its
// own, is refused before anything is sent.
TEST(Fetch, OptionsThatNoFetchMayRunWith)
{
    // Each function spoils one option and leaves the rest at their defaults, so the reason can
    // only come from that option. The explicit length in the last case keeps the zero byte, which
    // would otherwise end the string.
    const std::pair<void (*)(TFetchOptions&), const char*> cases[] = {
        {[](TFetchOptions& o) { o.Timeout = 0ms; }, "the Timeout must be positive"},
        {[](TFetchOptions& o) { o.Timeout = -1ms; }, "the Timeout must be positive"},
        {[](TFetchOptions& o) { o.ConnectTimeout = 0ms; }, "the ConnectTimeout must be positive"},
        {[](TFetchOptions& o) { o.MaxRedirects = -1; }, "the MaxRedirects must not be negative"},
        {[](TFetchOptions& o) { o.MaxBytes = 0; }, "the MaxBytes must be positive"},
        {[](TFetchOptions& o) { o.UserAgent = "agent\r\nX-Injected: 1"; }, "the User-Agent to send holds a control character"},
        {[](TFetchOptions& o) { o.LastModified = std::string("Mon\0", 4); },
         "the If-Modified-Since to send holds a control character"},
    };
    for (const auto& [set, reason] : cases) {
        SCOPED_TRACE(reason);
        TFetchOptions options;
        set(options);
        TCorvane feed;
        try {
            LoadFromURL(feed, "http://127.0.0.1:9/feed", options);
            // This failure is not fatal, so the remaining cases still run.
            ADD_FAILURE() << "fetched";
        } catch (const EFetchError& e) {
            EXPECT_EQ(e.Reason(), reason);
            // An attempt to connect would have brought a libcurl code; 0 shows that the options
            // were refused beforehand.
            EXPECT_EQ(e.CurlCode(), 0) << "sent: " << e.what();
        }
    }
}

// No redirect is limited by a zero count; none is followed then.
TEST(Fetch, NoRedirectFollowedUnderAZeroLimit)
{
    TLocalHttpServer server;
    Script(server);
    server.Start();
    TFetchOptions options;
    options.MaxRedirects = 0;
    TCorvane feed;
    // /moved answers with a 301, so the very first hop already exceeds the limit.
    EXPECT_EQ(MessageOf<EFetchError>([&] { LoadFromURL(feed, server.URL("/moved"), options); }),
              "Cannot fetch " + server.URL("/moved") + ": more than 0 redirects");
}

// A validator the server sends that could not be sent back is dropped: the
// next fetch sends none, and the result says why.
TEST(Fetch, ValidatorsThatCannotBeSentBackAreDropped)
{
    TLocalHttpServer server;
    Script(server);
    server.Start();
    TCorvane feed;
    const TFetchResult r = LoadFromURL(feed, server.URL("/control-etag"));
    EXPECT_EQ(feed.Channel().Required().Title(), "Control");
    EXPECT_EQ(r.ETag, "");
    EXPECT_EQ(r.LastModified, ModifiedV1);
    // Comparing the whole vector also rules out a second warning, for instance about the valid
    // Last-Modified.
    EXPECT_EQ(r.Warnings, std::vector<std::string>{"the ETag received holds a control character and was dropped"});
    TFetchOptions again;
    again.ETag = r.ETag;
    again.LastModified = r.LastModified;
    // Passing the result straight back must work, as a poller does just that: an ETag with the
    // control character would make this call throw. The server sends the faulty ETag again, hence
    // one new warning.
    EXPECT_EQ(LoadFromURL(feed, server.URL("/control-etag"), again).Warnings.size(), 1u);
}

// The hop that failed is the one reported, with its URL: not the redirect
// that led there.
TEST(Fetch, FailuresAfterARedirect)
{
    TLocalHttpServer https(TLocalHttpServer::TScheme::Https);
    https.Routes().Get("/feed", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(Feed("Unverified"), RssType);
    });
    // This server has to run before its URL is taken for the redirect to it.
    https.Start();
    TLocalHttpServer server;
    Script(server);
    // Redirect() stores only the pointer, so the URL needs a variable that lives as long as the
    // requests.
    const std::string toTls = https.URL("/feed");
    Redirect(server.Routes(), "/to-closed", 302, "http://127.0.0.1:9/feed");
    Redirect(server.Routes(), "/to-tls", 302, toTls.c_str());
    Redirect(server.Routes(), "/to-stall", 301, "/stall");
    server.Start();

    struct TRedirectCase {
        const char* Path;
        std::string Hop;
        int CurlCode;
        // Only the start is compared, since the end is the hop's suffix, checked separately, and
        // the wording between them may be libcurl's own.
        std::string Starts;                      // the reason's start
        std::chrono::milliseconds Timeout = 30s; // ample where the time is not what fails
    };
    // The codes are libcurl's for a failed connection (7), an unverified peer (60) and a timeout
    // (28). Only the stalled row shortens its timeout, so that it fails within a second.
    const TRedirectCase cases[] = {
        {"/to-closed", "http://127.0.0.1:9/feed", 7, "Failed to connect to 127.0.0.1 port 9"},
        {"/to-tls", toTls, 60, ""},
        {"/to-stall", server.URL("/stall"), 28, "timed out after 1 s", 1s},
    };
    for (const TRedirectCase& c : cases) {
        SCOPED_TRACE(c.Path);
        TFetchOptions options;
        options.Timeout = c.Timeout;
        TCorvane feed;
        try {
            LoadFromURL(feed, server.URL(c.Path), options);
            ADD_FAILURE() << "fetched";
        } catch (const EFetchError& e) {
            EXPECT_EQ(e.CurlCode(), c.CurlCode) << e.what();
            // The first server did answer, with a 301 or a 302, but the failing hop gave no
            // status. Anything but 0 would be left over from the redirect.
            EXPECT_EQ(e.Status(), 0);
            EXPECT_TRUE(e.Reason().starts_with(c.Starts)) << e.Reason();
            EXPECT_TRUE(e.Reason().ends_with(" (after a redirect to " + c.Hop + ")")) << e.Reason();
            EXPECT_EQ(e.Reason().find("HTTP 302"), std::string::npos) << e.Reason();
        }
    }
}

// A thread's fetch after another, whose answer begins with a folded header
// line: nothing of the fetch before may be read (the sanitizer build sees
// it), and the feed loads.
TEST(Fetch, AFoldedFirstHeaderAfterAnotherFetch)
{
    TLocalHttpServer server;
    Script(server);
    server.Start();
    TCorvane feed;
    // This answer carries an ETag and a Last-Modified, so the thread's state has header fields in
    // it before the next fetch begins.
    LoadFromURL(feed, server.URL("/conditional"));
    const std::string body = Feed("Folded");
    // The line beginning with a tab continues a header that does not exist, as none came before
    // it. The length is taken from the body, so that nothing but this line is out of order.
    TRawAnswer raw("HTTP/1.1 200 OK\r\n\tX-Folded: 1\r\nContent-Type: application/rss+xml\r\nContent-Length: " +
                   std::to_string(body.size()) + "\r\n\r\n" + body);
    try {
        LoadFromURL(feed, raw.URL());
        EXPECT_EQ(feed.Channel().Required().Title(), "Folded");
    } catch (const EFetchError& e) {
        // Two outcomes pass: the feed loads, or libcurl itself rejects the answer and gives its
        // code. A failure without a libcurl code does not.
        EXPECT_NE(e.CurlCode(), 0) << e.what();
    }
}

// TLS peers are verified: a server whose certificate no authority signed is
// refused before a byte of the answer is read.
TEST(Fetch, UnverifiedPeersAreRefused)
{
    TLocalHttpServer server(TLocalHttpServer::TScheme::Https);
    server.Routes().Get("/feed", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(Feed("Unverified"), RssType);
    });
    server.Start();
    TCorvane feed;
    try {
        LoadFromURL(feed, server.URL("/feed"));
        ADD_FAILURE() << "a self-signed server was trusted";
    } catch (const EFetchError& e) {
        EXPECT_EQ(e.CurlCode(), 60) << e.what(); // CURLE_PEER_FAILED_VERIFICATION
        // The handshake fails before any HTTP is exchanged, so there is no status to report.
        EXPECT_EQ(e.Status(), 0);
    }
}

// A private or self-signed CA is trusted only when named; the peer is still
// verified against it.
TEST(Fetch, ACAFileNamesWhomToTrust)
{
    TLocalHttpServer server(TLocalHttpServer::TScheme::Https);
    server.Routes().Get("/feed", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(Feed("Trusted"), RssType);
    });
    server.Start();
    test::TempDir dir;
    const std::string ca = dir.File("ca.pem");
    // The server's own certificate serves as the CA file, which makes this one server verifiable
    // and no other.
    test::WriteFile(ca, server.CertificatePEM());
    TFetchOptions options;
    options.CAFile = ca;
    TCorvane feed;
    EXPECT_EQ(LoadFromURL(feed, server.URL("/feed"), options).Status, 200);
    EXPECT_EQ(feed.Channel().Required().Title(), "Trusted");

    // The second server has a certificate that ca.pem does not cover, so naming a CA must not
    // amount to switching verification off.
    TLocalHttpServer other(TLocalHttpServer::TScheme::Https);
    other.Routes().Get("/feed", [](const httplib::Request&, httplib::Response& res) { res.set_content(Feed("Other"), RssType); });
    other.Start();
    try {
        LoadFromURL(feed, other.URL("/feed"), options);
        ADD_FAILURE() << "a server the CA file does not name was trusted";
    } catch (const EFetchError& e) {
        EXPECT_EQ(e.CurlCode(), 60) << e.what(); // CURLE_PEER_FAILED_VERIFICATION
    }
    // A CA file that cannot be read must fail the fetch, not fall back to other authorities.
    options.CAFile = dir.File("missing.pem");
    EXPECT_THROW(LoadFromURL(feed, server.URL("/feed"), options), EFetchError);
    // The explicit length keeps the zero byte inside the name; passed on as a C string, the path
    // would end after "ca" and name another file.
    options.CAFile = std::string("ca\0.pem", 6);
    EXPECT_THROW(LoadFromURL(feed, server.URL("/feed"), options), EFetchError);
    // The title from the one successful fetch is still there, so none of the three failures
    // touched the feed.
    EXPECT_EQ(feed.Channel().Required().Title(), "Trusted");
}

// Only http and https are spoken, whatever the URL asks for.
TEST(Fetch, OtherSchemesAreRefused)
{
    TCorvane feed;
    for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/feed", "gopher://127.0.0.1/"}) {
        try {
            LoadFromURL(feed, url);
            ADD_FAILURE() << url << " was fetched";
        } catch (const EFetchError& e) {
            // The code is libcurl's own refusal of the scheme, so no file was opened and no
            // connection tried.
            EXPECT_EQ(e.CurlCode(), 1) << e.what(); // CURLE_UNSUPPORTED_PROTOCOL
        }
    }
}

TEST(Fetch, CharsetOfAnXmlContentType)
{
    // The rows cover a type and parameter name in any case, a quoted value, another parameter
    // before the charset and a blank after it. A type that is not XML gives nothing, and neither
    // does a value with characters that no charset name has.
    const std::pair<const char*, const char*> types[] = {
        {"application/rss+xml; charset=ISO-8859-1", "ISO-8859-1"},
        {"Text/XML;Charset=\"windows-1252\"", "windows-1252"},
        {"application/xml; q=1; charset=koi8-r ", "koi8-r"},
        {"text/html; charset=ISO-8859-1", ""},
        {"application/rss+xml", ""},
        {"application/xml; charset=\"x//IGNORE\"", ""},
    };
    for (const auto& [type, charset] : types) EXPECT_EQ(http::XmlCharset(type), charset) << type;
}

// The charset decides only where the body says nothing, and the body is read
// as it came: a fault on its first line quotes that line, not a declaration
// made up for it.
TEST(Fetch, CharsetDecidesWhereTheBodyDoesNot)
{
    // The title's last byte is E9, which is not valid UTF-8 in this place, so this body loads only
    // when the charset is applied.
    const std::string feed = "<rss version=\"2.0\"><channel><title>Caf\xE9</title><link>l</link><description>d</description>"
                             "</channel></rss>";
    const std::string utf8 = "Caf\xC3\xA9";
    // Read as ISO-8859-1, C3 and A9 are two characters, which UTF-8 writes as C3 83 and C2 A9.
    // This garbled title is expected where the header's charset really is what decides.
    const std::string latin1 = "Caf\xC3\x83\xC2\xA9"; // the UTF-8 bytes of the title read as ISO-8859-1
    const std::string utf8Feed = "<rss version=\"2.0\"><channel><title>" + utf8 + "</title><link>l</link>"
                                                                                  "<description>d</description></channel></rss>";
    // Each row holds the header's charset, the body and the title expected. A declaration without
    // an encoding, or a stylesheet instruction, says nothing about the charset, so the header
    // decides there. A UTF-16 header cannot fit a body whose first characters are single bytes, so
    // it is ignored.
    const std::tuple<const char*, std::string, std::string> cases[] = {
        {"ISO-8859-1", feed, utf8},
        {"ISO-8859-1", "<?xml version='1.0'?>\n" + feed, utf8},
        {"ISO-8859-1", "<?xml version=\"1.0\" standalone=\"yes\"?>" + feed, utf8},
        {"ISO-8859-1", "<?xml-stylesheet href=\"s\"?>" + feed, utf8},
        {"ISO-8859-1", utf8Feed, latin1},
        // What the document says or its first bytes tell is never overruled.
        {"ISO-8859-1", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + utf8Feed, utf8},
        {"ISO-8859-1", "\xEF\xBB\xBF" + utf8Feed, utf8},
        {"UTF-8", utf8Feed, utf8},
        {"UTF-16", utf8Feed, utf8},
        {"UTF-16LE", utf8Feed, utf8},
        {"", utf8Feed, utf8},
    };
    for (const auto& [charset, body, title] : cases) {
        SCOPED_TRACE(std::string(charset) + " " + body.substr(0, 40));
        TCorvane loaded;
        LoadFromHTTPBody(loaded, body, std::string("application/rss+xml; charset=") + charset);
        EXPECT_EQ(loaded.Channel().Required().Title(), title);
    }

    TCorvane broken;
    const std::string message = MessageOf<EDOMParseError>(
        [&] { LoadFromHTTPBody(broken, "<rss version=\"2.0\"><chanel></rss>", "text/xml; charset=ISO-8859-1"); });
    // The line break before the quoted line shows that nothing was put in front of the body's
    // first line.
    EXPECT_NE(message.find("\n<rss version=\"2.0\"><chanel></rss>"), std::string::npos) << message;
    EXPECT_EQ(message.find("encoding="), std::string::npos) << message;
}

// The heads of a transfer as libcurl hands them over: an interim 100, two
// redirects over HTTP/2 (no reason phrases), then the answer, whose fields
// are the ones kept.
TEST(Fetch, ResponseHeadsOfATransfer)
{
    char date[64];
    // Retry-After may be a date, which has to be turned into a delay from now, so the test makes
    // its date at run time.
    const std::time_t inTwoMinutes = std::time(nullptr) + 120;
    std::strftime(date, sizeof date, "%a, %d %b %Y %H:%M:%S GMT", std::gmtime(&inTwoMinutes));
    http::TResponseHeaders headers;
    // The array below holds views, so this text needs a variable that outlives the loop.
    const std::string retryAfter = std::string("Retry-After: ") + date + "\r\n";
    const std::string_view lines[] = {
        "HTTP/1.1 100 Continue\r\n",
        "\r\n",
        "HTTP/2 301\r\n",
        "location: /a\r\n",
        "etag: \"old\"\r\n",
        "\r\n",
        "HTTP/2 308\r\n",
        "Location: /b\r\n",
        "\r\n",
        "HTTP/2 200\r\n",
        "ETag:  W/\"x\" \r\n",
        "cache-control: no-cache, MAX-AGE=\"60\"\r\n",
        retryAfter,
        "\r\n",
    };
    // The parser gets one line per call, with its line break, and has to recognise by itself where
    // a new head starts.
    for (const std::string_view line : lines) headers.Add(line);
    const http::TResponseHead& head = headers.Last();
    EXPECT_EQ(head.Status, 200);
    EXPECT_EQ(head.Reason, "");
    // The blanks around the value are trimmed, the weak mark W/ and the quotes are kept, and the
    // "old" of the first redirect is gone.
    EXPECT_EQ(head.ETag, "W/\"x\"");
    // The final answer has no Location; those of the two redirects must not carry over.
    EXPECT_EQ(head.Location, "");
    // The directive is found after another one, in capitals and with a quoted number.
    EXPECT_EQ(head.MaxAge, std::chrono::seconds(60));
    ASSERT_TRUE(head.RetryAfter.has_value());
    // Two seconds of tolerance cover the time that passes between making the date and reading it,
    // and its rounding to whole seconds.
    EXPECT_NEAR(static_cast<double>(head.RetryAfter->count()), 120, 2);
    // The argument is the number of redirects followed, and the last ones before the answer are
    // judged: here the 301 and the 308. With none followed there is nothing permanent.
    EXPECT_TRUE(headers.PermanentRedirects(2));
    EXPECT_FALSE(headers.PermanentRedirects(0));

    http::TResponseHeaders temporary;
    // No blank lines separate these heads, so a status line alone must be enough to start a new
    // one.
    for (const char* line : {"HTTP/1.1 302 Found\r\n", "HTTP/1.1 301 Moved Permanently\r\n", "HTTP/1.1 200 OK\r\n"})
        temporary.Add(line);
    // One 302 among the two hops makes the whole redirect temporary.
    EXPECT_FALSE(temporary.PermanentRedirects(2));
    EXPECT_TRUE(temporary.PermanentRedirects(1)); // only the last hop counted
    EXPECT_EQ(temporary.Last().Reason, "OK");
    EXPECT_EQ(http::StandardReason(404), "Not Found");
}

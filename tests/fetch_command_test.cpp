// The corvane command with an http URL as INPUT, against a local server.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "support/LocalHttpServer.h"
#include "support/TestSupport.h"
#include "support/ToolRun.h"

using namespace corvane::test;

namespace {

constexpr const char* Feed = "<rss version=\"2.0\"><channel><title>Served</title><link>http://example.org/</link>"
                             "<description>d</description><item><title>One</title></item></channel></rss>";
// The handler compares this date as plain text, so the header it sends and the --last-modified
// argument must both come from this constant.
constexpr const char* Modified = "Mon, 21 Dec 2026 10:00:00 GMT";

// Installs the routes before the server starts. The /stall handler keeps a reference to the
// server, which must therefore outlive its routes.
void Script(TLocalHttpServer& server)
{
    server.Routes().Get("/feed", [](const httplib::Request& req, httplib::Response& res) {
        // Either validator alone is enough for a 304. A request with neither header compares as
        // empty text and falls through to the full 200 reply.
        if (req.get_header_value("If-None-Match") == "\"v1\"" || req.get_header_value("If-Modified-Since") == Modified) {
            res.status = 304;
            return;
        }
        res.set_header("ETag", "\"v1\"");
        res.set_header("Last-Modified", Modified);
        res.set_content(Feed, "application/rss+xml");
    });
    server.Routes().Get("/stall", [&server](const httplib::Request&, httplib::Response& res) {
        server.Stall();
        res.set_content(Feed, "application/rss+xml");
    });
}

} // namespace

// Runs the tool once per table row and compares exit code, output and errors, then converts the
// same feed without a validator to show that the output path does get written on a 200.
TEST(FetchCommand, URLInputs)
{
    TLocalHttpServer server;
    Script(server);
    server.Start();
    const std::string feed = server.URL("/feed");
    TempDir dir;
    const std::string saved = dir.File("saved.xml");

    struct TCase {
        std::string Arguments;
        int Code;
        std::string Out; // a part of standard output
        std::string Err; // a part of standard error
    };
    // Single quotes in the arguments keep the double quotes of "v1", which are part of the value
    // the handler compares. When convert writes to "-", the not-modified notice is expected on
    // standard error, leaving standard output empty.
    const TCase cases[] = {
        {"check " + feed, 0, "title:    Served\n", ""},
        {"check --etag '\"v1\"' " + feed, 0, "not modified\n", ""},
        {"check --last-modified '" + std::string(Modified) + "' " + feed, 0, "not modified\n", ""},
        {"check --json --etag '\"v1\"' " + feed, 0, "{\"notModified\":true}\n", ""},
        {"check --quiet --verbose " + feed, 0, "",
         "corvane: " + feed + ": HTTP 200\ncorvane: ETag: \"v1\"\ncorvane: Last-Modified: " + Modified + "\n"},
        {"check " + server.URL("/missing"), 1, "",
         "corvane: EFetchError: Cannot fetch " + server.URL("/missing") + ": HTTP 404 Not Found\n"},
        {"check --timeout 1 " + server.URL("/stall"), 1, "", ": timed out after 1 s\n"},
        {"check --timeout 0 " + feed, 2, "", "--timeout: must be a positive number of seconds, at most 86400"},
        {"check --timeout 1e300 " + feed, 2, "", "--timeout: must be a positive number of seconds, at most 86400"},
        {"check --timeout nan " + feed, 2, "", "--timeout: must be a positive number of seconds, at most 86400"},
        // Less than a millisecond is still a limit.
        {"check --timeout 0.0004 " + server.URL("/stall"), 1, "", ": timed out after 0.001 s\n"},
        {"lint " + feed, 0, "", ""},
        {"lint --etag '\"v1\"' " + feed, 0, "not modified\n", ""},
        {"lint " + server.URL("/missing"), 1, "", ": HTTP 404 Not Found\n"},
        {"convert --etag '\"v1\"' " + feed + " " + saved, 0, "not modified\n", ""},
        {"convert --etag '\"v1\"' " + feed + " -", 0, "", "not modified\n"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Arguments);
        const ToolRun run = RunTool(c.Arguments);
        EXPECT_EQ(run.code, c.Code) << run.err;
        EXPECT_NE(run.out.find(c.Out), std::string::npos) << run.out;
        EXPECT_NE(run.err.find(c.Err), std::string::npos) << run.err;
        // Searching for an empty text always succeeds, so an empty Out is checked again here as
        // exactly no output. An empty Err has no such check and accepts whatever the tool printed
        // there.
        if (c.Out.empty()) {
            EXPECT_EQ(run.out, "");
        }
    }
    // This must come before the plain convert below, which creates the same file.
    EXPECT_FALSE(std::filesystem::exists(saved)) << "a 304 wrote the output";

    const ToolRun convert = RunTool("convert " + feed + " " + saved);
    EXPECT_EQ(convert.code, 0) << convert.err;
    EXPECT_NE(ReadFile(saved).find("<title>Served</title>"), std::string::npos);
}

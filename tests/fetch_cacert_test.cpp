// The corvane command fetching from a server whose certificate no system
// authority signed: trusted only through --cacert or CURL_CA_BUNDLE.
#include <string>

#include <gtest/gtest.h>

#include "support/LocalHttpServer.h"
#include "support/TestSupport.h"
#include "support/ToolRun.h"

using namespace corvane::test;

// One HTTPS server offers a single feed, and each table row runs the tool against it with a
// different source of trust: none, the option, the variable, or both at once.
TEST(FetchCommand, CACertificatesFromTheOptionOrTheEnvironment)
{
    TLocalHttpServer server(TLocalHttpServer::TScheme::Https);
    server.Routes().Get("/feed", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("<rss version=\"2.0\"><channel><title>Private</title><link>http://e.org/</link>"
                        "<description>d</description></channel></rss>",
                        "application/rss+xml");
    });
    server.Start();
    TempDir dir;
    const std::string ca = dir.File("ca.pem");
    // The server's own certificate becomes the CA file, so it has to be on disk before the rows
    // that name it run.
    WriteFile(ca, server.CertificatePEM());
    const std::string feed = server.URL("/feed");

    // The last row names none.pem, which is never written, while the variable points at a good
    // file: exit code 1 shows there is no fallback to the variable.
    const struct {
        std::string setup, arguments;
        int code;
        std::string out; // a part of standard output
    } cases[] = {
        {"", "check " + feed, 1, ""},
        {"", "check --cacert " + ca + " " + feed, 0, "title:    Private\n"},
        {"CURL_CA_BUNDLE=" + ca + " ", "check " + feed, 0, "title:    Private\n"},
        {"CURL_CA_BUNDLE=" + ca + " ", "dump --json " + feed, 0, "\"title\":\"Private\""},
        // The option wins over the variable.
        {"CURL_CA_BUNDLE=" + ca + " ", "lint --cacert " + dir.File("none.pem") + " " + feed, 1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setup + c.arguments);
        const ToolRun run = RunTool(c.arguments, c.setup);
        EXPECT_EQ(run.code, c.code) << run.err;
        // An empty out matches at position 0, so failing rows rest on the exit code and the error
        // text below.
        EXPECT_NE(run.out.find(c.out), std::string::npos) << run.out;
        if (c.code != 0) {
            EXPECT_NE(run.err.find("corvane: EFetchError: Cannot fetch " + feed), std::string::npos) << run.err;
        }
    }
}

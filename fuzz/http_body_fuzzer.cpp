// An HTTP answer without the network: the first line is its Content-Type, the
// rest its body (a feed of any format), loaded as LoadFromURL loads a fetched
// one. The charset reads a body without a declaration as that charset
// declared would; the load may fail, but only with one of the library's own
// exceptions; a feed that loaded must save. Each body is loaded twice: as
// LoadFromURL loads it and as the poller does.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include <corvane/component/Corvane.h>
#include <corvane/fetch/BodyCharset.h>
#include <corvane/fetch/Fetch.h>
#include <corvane/fetch/ItemKeys.h>

namespace {

[[noreturn]] void Fail(const char* what, std::string_view detail = {})
{
    std::fprintf(stderr, "\n*** %s\n%.*s\n", what, static_cast<int>(detail.size()), detail.data());
    std::abort();
}

// A body that opens with no declaration of its own loads with its charset as
// it would with that charset declared: the same outcome, the same feed.
void CheckCharset(std::string_view body, std::string_view contentType)
{
    const std::string charset = corvane::http::XmlCharset(contentType);
    // A 16- or 32-bit charset for 8-bit bytes is not taken; a declaration would be.
    if (charset.empty() || charset.find("16") != std::string::npos || charset.find("32") != std::string::npos) return;
    // A JSON Feed has no declaration to compare with.
    const std::size_t first = body.find_first_not_of(" \t\r\n");
    if (first != std::string_view::npos && body[first] == '{') return;
    if (body.starts_with("<?xml") || body.starts_with("\xEF\xBB\xBF") || body.starts_with("\xFE\xFF") ||
        body.starts_with("\xFF\xFE") || (body.size() >= 2 && (body[0] == '\0' || body[1] == '\0')))
        return;
    const auto outcome = [](auto load) -> std::string {
        corvane::TCorvane feed;
        try {
            load(feed);
        } catch (const corvane::Exception& e) {
            return std::string("failed: ") + e.ClassName();
        } catch (const std::exception& e) {
            Fail("an exception that is not the library's escaped", e.what());
        }
        try {
            return feed.SaveToString();
        } catch (const std::exception& e) {
            Fail("a feed that loaded cannot be saved", e.what());
        }
    };
    const std::string given = outcome([&](corvane::TCorvane& feed) { corvane::LoadFromHTTPBody(feed, std::string(body), contentType); });
    const std::string declared = outcome([&](corvane::TCorvane& feed) {
        feed.LoadFromString("<?xml version=\"1.0\" encoding=\"" + charset + "\"?>" + std::string(body));
    });
    if (given != declared) Fail("the charset read otherwise than the same charset declared", given.substr(0, 200) + "\n" + declared.substr(0, 200));
}

// Loads the body into `feed`; a feed that loaded must save.
bool LoadAndSave(corvane::TCorvane& feed, std::string_view body, std::string_view contentType)
{
    try {
        corvane::LoadFromHTTPBody(feed, std::string(body), contentType);
    } catch (const corvane::Exception&) {
        return false;
    } catch (const std::exception& e) {
        Fail("an exception that is not the library's escaped", e.what());
    }
    try {
        (void)feed.SaveToString();
    } catch (const std::exception& e) {
        Fail("a feed that loaded cannot be saved", e.what());
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t lineEnd = input.find('\n');
    const std::string_view contentType = input.substr(0, lineEnd);
    const std::string_view body = lineEnd == std::string_view::npos ? std::string_view{} : input.substr(lineEnd + 1);
    CheckCharset(body, contentType);

    // As LoadFromURL loads it, and as TPoller does: leniently, with
    // extensions kept and the new items told.
    corvane::TCorvane fetched;
    fetched.SetAcceptedFormats(corvane::afAll);
    LoadAndSave(fetched, body, contentType);
    corvane::TCorvane polled;
    polled.SetReadMode(corvane::rmLenient);
    polled.SetAcceptedFormats(corvane::afAll);
    polled.SetKeepExtensions(true);
    if (LoadAndSave(polled, body, contentType)) {
        std::vector<std::uint64_t> seen;
        if (corvane::poll::MarkNewItems(polled.Items(), seen).size() > static_cast<std::size_t>(polled.Items().Count()))
            Fail("more new items than items");
        if (!corvane::poll::MarkNewItems(polled.Items(), seen).empty()) Fail("an item seen is new again");
    }
    return 0;
}

// An HTTP answer without the network: the first line is its Content-Type, the
// rest its body (a feed of any format), loaded as LoadFromURL loads a
// fetched one. The charset may be written into the declaration only as one
// insertion that adds no line; the load may fail, but only with one of the
// library's own exceptions; a feed that loaded must save. Each body is loaded
// twice: as LoadFromURL loads it and as the poller does.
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

bool IsOneInsertion(std::string_view result, std::string_view body, std::string_view inserted)
{
    if (result.size() != body.size() + inserted.size()) return false;
    for (std::size_t at = result.find(inserted); at != std::string_view::npos; at = result.find(inserted, at + 1))
        if (result.substr(0, at) == body.substr(0, at) && result.substr(at + inserted.size()) == body.substr(at))
            return true;
    return false;
}

void CheckDeclaration(std::string_view body, std::string_view contentType)
{
    const std::string charset = corvane::http::XmlCharset(contentType);
    std::string declared(body);
    corvane::http::DeclareCharset(declared, charset);
    if (declared == body) return;
    if (charset.empty()) Fail("the body changed without a charset");
    const std::string attribute = " encoding=\"" + charset + "\"";
    if (!IsOneInsertion(declared, body, attribute) &&
        !IsOneInsertion(declared, body, "<?xml version=\"1.0\"" + attribute + "?>"))
        Fail("the charset went in as something else than one declaration", declared.substr(0, 200));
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
    CheckDeclaration(body, contentType);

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

// Arbitrary bytes as what an HTTP server answers LoadFromURL, over the
// loopback: the responses of one fetch, one per connection, separated by a
// line "#next" (a redirect to a relative Location comes back for the next
// one); the first byte chooses the options (validators sent, a small cap).
// The status line, the headers, the content encodings, chunking and
// redirects are libcurl's and the fetch library's to read. A fetch may fail,
// but only with one of the library's own exceptions; one that succeeds must
// keep its promises: a status of 2xx, or 304 only to validators sent; no
// header value handed back that holds a control character; no more bytes
// than the cap and no more redirects than the limit; a feed that loaded
// saves. Each input is fetched twice in a row, so that what one fetch leaves
// on the thread's libcurl handle meets the next. Anything else aborts, so
// that libFuzzer keeps the input.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <corvane/component/Corvane.h>
#include <corvane/fetch/Fetch.h>

namespace {

[[noreturn]] void Fail(const char* what, std::string_view detail = {})
{
    std::fprintf(stderr, "\n*** %s\n%.*s\n", what, static_cast<int>(detail.size()), detail.data());
    std::abort();
}

constexpr std::string_view Separator = "\n#next\n";

// A server on a port of the loopback that the system picks, answering each
// connection with the next of the responses set for the current input (an
// empty answer once they are used up) and closing it.
class TScriptedServer {
public:
    TScriptedServer()
    {
        Fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (Fd_ < 0 || ::bind(Fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(Fd_, 16) != 0 ||
            ::getsockname(Fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            Fail("the loopback server cannot listen");
        Port_ = ntohs(address.sin_port);
        std::thread([this] { Serve(); }).detach();
    }

    std::string URL() const { return "http://127.0.0.1:" + std::to_string(Port_) + "/feed"; }

    void Script(std::vector<std::string> responses)
    {
        const std::lock_guard lock(Mutex_);
        Responses_ = std::move(responses);
        Next_ = 0;
    }

private:
    void Serve()
    {
        for (;;) {
            const int client = ::accept4(Fd_, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0) continue;
            timeval wait{2, 0};
            ::setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
            // The request's head, then the answer whatever it asked.
            std::string request;
            char buffer[4096];
            while (request.find("\r\n\r\n") == std::string::npos) {
                const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
                if (n <= 0) break;
                request.append(buffer, static_cast<std::size_t>(n));
            }
            std::string response;
            {
                const std::lock_guard lock(Mutex_);
                if (Next_ < Responses_.size()) response = Responses_[Next_++];
            }
            for (std::size_t sent = 0; sent < response.size();) {
                const ssize_t n = ::send(client, response.data() + sent, response.size() - sent, MSG_NOSIGNAL);
                if (n <= 0) break;
                sent += static_cast<std::size_t>(n);
            }
            ::shutdown(client, SHUT_WR);
            while (::recv(client, buffer, sizeof buffer, 0) > 0) {
            }
            ::close(client);
        }
    }

    int Fd_ = -1;
    int Port_ = 0;
    std::mutex Mutex_;
    std::vector<std::string> Responses_;
    std::size_t Next_ = 0;
};

bool HoldsControl(std::string_view value)
{
    for (const char c : value)
        if ((static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7F) return true;
    return false;
}

} // namespace

namespace {

void FetchOnce(TScriptedServer& server, unsigned choice, const std::vector<std::string>& responses)
{
    server.Script(responses);
    corvane::TFetchOptions options;
    options.ConnectTimeout = std::chrono::seconds(2);
    options.Timeout = std::chrono::seconds(2);
    options.MaxRedirects = 3;
    if (choice & 1) options.ETag = "\"v1\"";
    if (choice & 2) options.LastModified = "Mon, 21 Dec 2026 10:00:00 GMT";
    if (choice & 4) options.MaxBytes = 4096;
    corvane::TCorvane feed;
    feed.SetKeepExtensions((choice & 8) != 0);
    try {
        const corvane::TFetchResult r = corvane::LoadFromURL(feed, server.URL(), options);
        const bool validators = !options.ETag.empty() || !options.LastModified.empty();
        if (r.NotModified ? (r.Status != 304 || !validators || r.Bytes != 0) : (r.Status < 200 || r.Status > 299))
            Fail("a fetch succeeded with a status it may not", std::to_string(r.Status));
        if (HoldsControl(r.ETag) || HoldsControl(r.LastModified) || HoldsControl(r.ContentType))
            Fail("a header value with a control character was handed back", r.ETag + "\n" + r.LastModified + "\n" + r.ContentType);
        if (r.Bytes > options.MaxBytes) Fail("a body over the cap was taken");
        if (r.Redirects > options.MaxRedirects) Fail("more redirects than the limit were followed");
        if (!r.NotModified) (void)feed.SaveToString();
    } catch (const corvane::EFetchError& e) {
        if (e.Reason().empty()) Fail("a failed fetch without a reason", e.Message());
    } catch (const corvane::Exception&) {
        // The body did not load: as LoadFromString may fail.
    } catch (const std::exception& e) {
        Fail("an exception that is not the library's escaped", e.what());
    } catch (...) {
        Fail("an exception that is not the library's escaped");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static TScriptedServer server;
    if (size == 0) return 0;
    const unsigned choice = data[0];
    std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::vector<std::string> responses;
    for (std::size_t at = rest.find(Separator); at != std::string_view::npos; at = rest.find(Separator)) {
        responses.emplace_back(rest.substr(0, at));
        rest.remove_prefix(at + Separator.size());
    }
    responses.emplace_back(rest);
    FetchOnce(server, choice, responses);
    FetchOnce(server, choice, responses);
    return 0;
}

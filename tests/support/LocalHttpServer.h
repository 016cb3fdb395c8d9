// An HTTP server on 127.0.0.1 inside the test process (cpp-httplib), on a
// port the system picks; with TLS, under a self-signed certificate made for
// the run, which no client that verifies its peer accepts. Handlers that
// stall wait in Stall() until the server is stopped, so that no test waits on
// a fixed sleep.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

#include <httplib.h>
#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

namespace corvane::test {

class TLocalHttpServer {
public:
    enum class TScheme { Http,
                         Https };

    explicit TLocalHttpServer(TScheme scheme = TScheme::Http)
        : Scheme_(scheme == TScheme::Https ? "https" : "http"),
          Server_(scheme == TScheme::Https ? SelfSignedServer(CertificatePEM_) : std::make_unique<httplib::Server>())
    {
    }
    TLocalHttpServer(const TLocalHttpServer&) = delete;
    TLocalHttpServer& operator=(const TLocalHttpServer&) = delete;
    ~TLocalHttpServer() { Stop(); }

    httplib::Server& Routes() noexcept { return *Server_; }

    // Binds and starts serving; returns once the server accepts connections.
    void Start()
    {
        Port_ = Server_->bind_to_any_port("127.0.0.1");
        if (Port_ <= 0) throw std::runtime_error("the local HTTP server cannot bind a port");
        Thread_ = std::thread([this] { Server_->listen_after_bind(); });
        // The socket already listens, so connections queue from here on; this
        // waits for the accept loop itself.
        while (!Server_->is_running()) std::this_thread::yield();
    }

    void Stop()
    {
        {
            const std::lock_guard lock(Mutex_);
            Stopping_ = true;
        }
        Released_.notify_all();
        if (Thread_.joinable()) {
            Server_->stop();
            Thread_.join();
        }
    }

    // Blocks a handler until the server stops.
    void Stall()
    {
        std::unique_lock lock(Mutex_);
        Released_.wait(lock, [this] { return Stopping_; });
    }

    int Port() const noexcept { return Port_; }
    // The TLS server's certificate (PEM), for a client that is to trust it.
    const std::string& CertificatePEM() const noexcept { return CertificatePEM_; }
    std::string URL(const std::string& path) const
    {
        return Scheme_ + "://127.0.0.1:" + std::to_string(Port_) + path;
    }

private:
    static std::unique_ptr<httplib::Server> SelfSignedServer(std::string& pem)
    {
        const std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_EC_gen("P-256"), &EVP_PKEY_free);
        const std::unique_ptr<X509, decltype(&X509_free)> cert(X509_new(), &X509_free);
        if (!key || !cert) throw std::runtime_error("no key or certificate for the local HTTPS server");
        X509_set_version(cert.get(), 2);
        ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), 1);
        X509_gmtime_adj(X509_getm_notBefore(cert.get()), 0);
        X509_gmtime_adj(X509_getm_notAfter(cert.get()), 3600);
        X509_set_pubkey(cert.get(), key.get());
        X509_NAME* name = X509_get_subject_name(cert.get());
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1,
                                   -1, 0);
        X509_set_issuer_name(cert.get(), name);
        if (X509_sign(cert.get(), key.get(), EVP_sha256()) == 0)
            throw std::runtime_error("the local HTTPS server's certificate cannot be signed");
        const std::unique_ptr<BIO, decltype(&BIO_free)> out(BIO_new(BIO_s_mem()), &BIO_free);
        PEM_write_bio_X509(out.get(), cert.get());
        char* bytes = nullptr;
        const long length = BIO_get_mem_data(out.get(), &bytes);
        pem.assign(bytes, static_cast<std::size_t>(length));
        // The server's context takes references of its own.
        return std::make_unique<httplib::SSLServer>(cert.get(), key.get());
    }

    std::string Scheme_;
    std::string CertificatePEM_; // made with the server, so before it
    std::unique_ptr<httplib::Server> Server_;
    std::thread Thread_;
    int Port_ = 0;
    std::mutex Mutex_;
    std::condition_variable Released_;
    bool Stopping_ = false;
};

} // namespace corvane::test

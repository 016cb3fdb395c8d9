// One round of a poller: every due feed through one libcurl multi handle,
// within the limits of transfers in flight in all and per host.
#pragma once

#include <atomic>
#include <memory>

#include <corvane/fetch/Poller.h>

namespace corvane::poll {

// The multi handle and the easy handles of a poller, kept from round to
// round with their connections, resolved names and TLS sessions (the easy
// handles only where libcurl lets a handle serve another transfer; the
// multi handle's connections are kept either way).
class TTransferPool {
public:
    explicit TTransferPool(std::size_t maxTransfers);
    ~TTransferPool();
    TTransferPool(const TTransferPool&) = delete;
    TTransferPool& operator=(const TTransferPool&) = delete;

    struct TImpl;
    TImpl& Impl() noexcept { return *Impl_; }

private:
    std::unique_ptr<TImpl> Impl_;
};

struct TRoundSetup {
    TPollStore& Store;
    const TPollerOptions& Options;
    const TFetchOptions& Fetch; // with the poller's User-Agent
    std::function<double()>& Random;
    const std::atomic<bool>& Stopping;
    bool Force;
};

TPollRound RunRound(TTransferPool& pool, const TRoundSetup& setup, const TPollCallback& onResult);

} // namespace corvane::poll

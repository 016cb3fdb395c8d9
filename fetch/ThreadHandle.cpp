/*
 * Moves one easy handle between a thread-local slot and the transfer borrowing it, so consecutive
 * transfers reuse it.
 */
#include <corvane/fetch/ThreadHandle.h>

namespace corvane::http {

namespace {

// Freed when its thread ends.
thread_local TEasy Kept;

} // namespace

bool HandlesMayBeKept() noexcept
{
    static const bool kept = curl_version_info(CURLVERSION_NOW)->version_num >= 0x080300;
    return kept;
}

TLentHandle::TLentHandle() : Handle_(std::move(Kept))
{
    if (!Handle_) Handle_.reset(curl_easy_init());
}

TLentHandle::~TLentHandle()
{
    if (!Handle_ || !HandlesMayBeKept()) return;
    curl_easy_reset(Handle_.get());
    // When two were lent at once, the first returned fills the slot and the other is freed with
    // Handle_.
    if (!Kept) Kept = std::move(Handle_);
}

} // namespace corvane::http

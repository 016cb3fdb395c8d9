#include <corvane/fetch/ThreadHandle.h>

namespace corvane::http {

namespace {

// Freed when its thread ends.
thread_local TEasy Kept;

// libcurl before 8.3.0 carries a pointer to the last header of a transfer
// over to the next one on the same handle (and curl_easy_reset does not
// clear it): an answer whose first header line is folded then makes it
// read freed memory. There a handle serves one transfer only.
bool HandlesMayBeKept() noexcept
{
    static const bool kept = curl_version_info(CURLVERSION_NOW)->version_num >= 0x080300;
    return kept;
}

} // namespace

TLentHandle::TLentHandle() : Handle_(std::move(Kept))
{
    if (!Handle_) Handle_.reset(curl_easy_init());
}

TLentHandle::~TLentHandle()
{
    if (!Handle_ || !HandlesMayBeKept()) return;
    curl_easy_reset(Handle_.get());
    if (!Kept) Kept = std::move(Handle_);
}

} // namespace corvane::http

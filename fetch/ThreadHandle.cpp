#include <corvane/fetch/ThreadHandle.h>

namespace corvane::http {

namespace {

// Freed when its thread ends.
thread_local TEasy Kept;

} // namespace

TLentHandle::TLentHandle() : Handle_(std::move(Kept))
{
    if (!Handle_) Handle_.reset(curl_easy_init());
}

TLentHandle::~TLentHandle()
{
    if (!Handle_) return;
    curl_easy_reset(Handle_.get());
    if (!Kept) Kept = std::move(Handle_);
}

} // namespace corvane::http

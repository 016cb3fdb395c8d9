#include <corvane/component/LoadRoute.h>

namespace corvane::detail {

namespace {

thread_local bool TreeOnly = false;

} // namespace

TTreeLoads::TTreeLoads() noexcept : Outermost_(!TreeOnly) { TreeOnly = true; }

TTreeLoads::~TTreeLoads()
{
    if (Outermost_) TreeOnly = false;
}

bool TreeLoadsOnly() noexcept { return TreeOnly; }

} // namespace corvane::detail

// The standard library's failures of memory and size, as the library's own.
#pragma once

#include <new>
#include <stdexcept>

#include <corvane/platform/Exceptions.h>
#include <corvane/platform/PlatformConst.h>

namespace corvane::detail {

// Runs a step of a load with std::bad_alloc and std::length_error raised as
// EOutOfMemory, the failure a load raises when memory runs out.
template <class Step> void WithinMemory(Step step)
{
    try {
        step();
    } catch (const std::bad_alloc&) {
        throw EOutOfMemory(PlatformConst::MsgOutOfMemory);
    } catch (const std::length_error&) {
        throw EOutOfMemory(PlatformConst::MsgOutOfMemory);
    }
}

} // namespace corvane::detail

// Makes chosen system calls of the calling process fail (or do nothing) from
// now on, by a seccomp filter: the failures that a full disk, an old kernel or
// a failing device give, on demand. Use it only in a forked child
// (RunInChild): the filter cannot be removed.
#pragma once

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>

namespace corvane::test {

// A call of system call Number whose argument Arg, masked with Mask, equals
// Value (every call when Arg is negative) returns Error without running; an
// Error of 0 makes it report success.
struct TSyscallFault {
    long Number;
    int Arg;
    std::uint32_t Mask;
    std::uint32_t Value;
    int Error;
};

// False where the system offers no filter (the faults are then not in force).
inline bool InjectFaults(std::initializer_list<TSyscallFault> faults)
{
#if defined(__x86_64__)
    constexpr std::uint32_t Arch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
    constexpr std::uint32_t Arch = AUDIT_ARCH_AARCH64;
#else
    return false;
#endif
    // The low 32 bits of an argument.
    constexpr std::uint32_t Low = __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__ ? 4 : 0;
    const auto load = [](std::uint32_t offset) { return sock_filter BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offset); };
    std::vector<sock_filter> code = {
        load(offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, Arch, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    for (const TSyscallFault& f : faults) {
        const bool byArgument = f.Arg >= 0;
        code.push_back(load(offsetof(seccomp_data, nr)));
        code.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<std::uint32_t>(f.Number), 0, static_cast<std::uint8_t>(byArgument ? 4 : 1)));
        if (byArgument) {
            code.push_back(load(static_cast<std::uint32_t>(offsetof(seccomp_data, args) + 8 * f.Arg) + Low));
            code.push_back(BPF_STMT(BPF_ALU | BPF_AND | BPF_K, f.Mask));
            code.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, f.Value, 0, 1));
        }
        code.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (static_cast<std::uint32_t>(f.Error) & SECCOMP_RET_DATA)));
    }
    code.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    const sock_fprog program{static_cast<unsigned short>(code.size()), code.data()};
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

} // namespace corvane::test

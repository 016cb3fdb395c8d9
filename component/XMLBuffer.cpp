#include "component/XMLBuffer.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

namespace corvane::xmlsource {

namespace {

// Below this, malloc's own arena serves as well as the system would.
constexpr std::size_t MapFromSize = 4u << 20;
// A huge page on x86-64 and on most arm64 kernels; the start of the block is
// aligned to it, since the system backs only aligned ranges with huge pages.
constexpr std::size_t HugePage = 2u << 20;

constexpr std::size_t RoundUp(std::size_t n, std::size_t unit) noexcept { return (n + unit - 1) / unit * unit; }

// `length` bytes (a multiple of HugePage) at an address aligned to HugePage,
// or nullptr. The unaligned head and tail of a larger mapping go back at once.
char* MapAligned(std::size_t length) noexcept
{
    const std::size_t wide = length + HugePage;
    void* raw = ::mmap(nullptr, wide, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) return nullptr;
    const auto start = reinterpret_cast<std::uintptr_t>(raw);
    const std::uintptr_t aligned = RoundUp(start, HugePage);
    const std::size_t head = aligned - start;
    if (head > 0) ::munmap(raw, head);
    const std::size_t tail = wide - head - length;
    if (tail > 0) ::munmap(reinterpret_cast<void*>(aligned + length), tail);
    char* base = reinterpret_cast<char*>(aligned);
#ifdef MADV_HUGEPAGE
    (void)::madvise(base, length, MADV_HUGEPAGE); // only advice: without it the pages are small
#endif
    return base;
}

} // namespace

TTextBuffer::TTextBuffer(std::size_t capacity)
{
    if (capacity >= MapFromSize) {
        const std::size_t length = RoundUp(capacity, HugePage);
        if (length < capacity) throw std::bad_alloc(); // the rounding wrapped
        Base_ = MapAligned(length);
        if (!Base_) throw std::bad_alloc();
        Mapped_ = length;
        Capacity_ = length;
        return;
    }
    Base_ = static_cast<char*>(std::malloc(capacity == 0 ? 1 : capacity));
    if (!Base_) throw std::bad_alloc();
    Capacity_ = capacity;
}

TTextBuffer::~TTextBuffer() { Release(); }

TTextBuffer::TTextBuffer(TTextBuffer&& other) noexcept
    : Base_(std::exchange(other.Base_, nullptr)),
      Capacity_(std::exchange(other.Capacity_, 0)),
      Start_(std::exchange(other.Start_, 0)),
      Size_(std::exchange(other.Size_, 0)),
      Mapped_(std::exchange(other.Mapped_, 0))
{
}

TTextBuffer& TTextBuffer::operator=(TTextBuffer&& other) noexcept
{
    if (this != &other) {
        Release();
        Base_ = std::exchange(other.Base_, nullptr);
        Capacity_ = std::exchange(other.Capacity_, 0);
        Start_ = std::exchange(other.Start_, 0);
        Size_ = std::exchange(other.Size_, 0);
        Mapped_ = std::exchange(other.Mapped_, 0);
    }
    return *this;
}

void TTextBuffer::Reserve(std::size_t room)
{
    if (room <= Room()) return;
    TTextBuffer wider(room);
    if (Size_ > 0) std::memcpy(wider.Base_, Data(), Size_);
    wider.Size_ = Size_;
    *this = std::move(wider);
}

void TTextBuffer::Release() noexcept
{
    if (!Base_) return;
    if (Mapped_ > 0) ::munmap(Base_, Mapped_);
    else std::free(Base_);
    Base_ = nullptr;
    Capacity_ = Start_ = Size_ = Mapped_ = 0;
}

} // namespace corvane::xmlsource

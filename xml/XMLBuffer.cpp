#include <corvane/xml/XMLBuffer.h>

#include <sys/mman.h>

#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

namespace corvane::xml {

namespace {

// Below this, malloc serves better than a mapping of our own: glibc raises
// its own mapping threshold up to this size (DEFAULT_MMAP_THRESHOLD_MAX on
// 64-bit systems) once a block it mapped is freed, and from then on keeps such
// blocks in its heap, so that loads one after another reuse memory that is
// already there instead of having the system map and clear it each time.
constexpr std::size_t MapFromSize = 32u << 20;

// `length` bytes straight from the system. With `populate` every page is
// mapped at once (MAP_POPULATE), for memory that is filled whole right away:
// one call costs far less than a fault for each page. Huge pages were tried
// and lost to this: memory that other loads have just given back in small
// pieces has to be put together again first.
char* Map(std::size_t length, bool populate) noexcept
{
    int flags = MAP_PRIVATE | MAP_ANONYMOUS;
#ifdef MAP_POPULATE
    if (populate) flags |= MAP_POPULATE;
#else
    (void)populate;
#endif
    void* base = ::mmap(nullptr, length, PROT_READ | PROT_WRITE, flags, -1, 0);
    return base == MAP_FAILED ? nullptr : static_cast<char*>(base);
}

} // namespace

TTextBuffer::TTextBuffer(std::size_t capacity, TFill fill)
{
    if (capacity >= MapFromSize) {
        Base_ = Map(capacity, fill == TFill::Whole);
        if (!Base_) throw std::bad_alloc();
        Mapped_ = capacity;
        Capacity_ = capacity;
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

} // namespace corvane::xml

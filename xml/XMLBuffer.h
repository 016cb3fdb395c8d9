// The memory that a loaded file's text lives in while it is checked and
// parsed. The parser works on it in place and the parsed tree keeps pointing
// into it, so it lives as long as that tree. It is never zero-filled: every
// byte that counts is written by the read or the conversion before it is
// looked at. Large texts take their memory straight from the system, mapped
// in one go, so that reading a file of a gigabyte does not fault a quarter of
// a million times.
#pragma once

#include <cstddef>
#include <string_view>

namespace corvane::xml {

class TTextBuffer {
public:
    // How much of the room the owner is about to write: all of it (so that
    // the system may hand out every page at once), or an unknown part.
    enum class TFill { Whole,
                       Part };

    TTextBuffer() noexcept = default;
    // Room for `capacity` bytes, uninitialised; std::bad_alloc when there is none.
    explicit TTextBuffer(std::size_t capacity, TFill fill = TFill::Part);
    ~TTextBuffer();
    TTextBuffer(TTextBuffer&& other) noexcept;
    TTextBuffer& operator=(TTextBuffer&& other) noexcept;
    TTextBuffer(const TTextBuffer&) = delete;
    TTextBuffer& operator=(const TTextBuffer&) = delete;

    char* Data() noexcept { return Base_ + Start_; }
    const char* Data() const noexcept { return Base_ + Start_; }
    std::size_t Size() const noexcept { return Size_; }
    std::string_view View() const noexcept { return {Data(), Size_}; }
    // Bytes that fit behind Data() in all.
    std::size_t Room() const noexcept { return Capacity_ - Start_; }

    // The first `size` bytes behind Data() are the text (size <= Room()).
    void SetSize(std::size_t size) noexcept { Size_ = size; }
    // The text starts `count` bytes later (a byte order mark it no longer has).
    void DropFront(std::size_t count) noexcept
    {
        Start_ += count;
        Size_ -= count;
    }
    // At least `room` bytes behind Data(), keeping the text.
    void Reserve(std::size_t room);

private:
    void Release() noexcept;

    char* Base_ = nullptr;
    std::size_t Capacity_ = 0;
    std::size_t Start_ = 0;
    std::size_t Size_ = 0;
    std::size_t Mapped_ = 0; // bytes mapped from the system; 0 when Base_ came from malloc
};

} // namespace corvane::xml

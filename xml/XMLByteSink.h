// Where the bytes of a save go, in large blocks: a file, a string, a stream.
// Every writer of the XML layer writes to this one interface.
#pragma once

#include <cstddef>
#include <string>

namespace corvane::xml {

class TByteSink {
public:
    virtual ~TByteSink() = default;
    virtual void Write(const char* data, std::size_t size) = 0;
};

// Appends to a string.
class TStringWriter final : public TByteSink {
public:
    explicit TStringWriter(std::string& out) : Out_(out) {}
    void Write(const char* data, std::size_t size) override { Out_.append(data, size); }

private:
    std::string& Out_;
};

} // namespace corvane::xml

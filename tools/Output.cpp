#include "tools/Output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace corvane::tool {

namespace {

void AppendHex(std::string& out, const char* prefix, unsigned value, int digits)
{
    static constexpr char Hex[] = "0123456789ABCDEF";
    out += prefix;
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) out.push_back(Hex[(value >> shift) & 0xF]);
}

} // namespace

std::string Escaped(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x20 || byte == 0x7F) {
            AppendHex(out, "\\x", byte, 2);
        } else if (byte == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) < 0xA0 &&
                   static_cast<unsigned char>(text[i + 1]) >= 0x80) {
            AppendHex(out, "\\u", static_cast<unsigned char>(text[i + 1]), 4); // U+0080..U+009F
            ++i;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

bool FlushStandardOutput()
{
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return true;
    const int error = errno != 0 ? errno : EIO;
    std::fprintf(stderr, "corvane: cannot write standard output: %s\n", std::strerror(error));
    return false;
}

} // namespace corvane::tool

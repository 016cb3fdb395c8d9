#include <corvane/xml/XMLStream.h>

#include <algorithm>

#include <corvane/platform/Exceptions.h>
#include <corvane/platform/Format.h>
#include <corvane/xml/XMLConst.h>

namespace corvane::xml {

namespace {

constexpr std::size_t FirstReadSize = 64 * 1024;

[[noreturn]] void ThrowCannotRead(const char* reason)
{
    throw EXMLDocError(Format(XmlMsg::MsgCannotReadStream, reason));
}

[[noreturn]] void ThrowCannotWrite(const char* reason)
{
    throw EXMLDocError(Format(XmlMsg::MsgCannotWriteStream, reason));
}

} // namespace

TTextBuffer ReadWholeStream(std::istream& in)
{
    if (in.fail()) ThrowCannotRead(XmlMsg::StreamAlreadyFailed);
    TTextBuffer content(FirstReadSize);
    std::size_t used = 0;
    try {
        while (in) {
            if (used == content.Room()) {
                content.SetSize(used);
                content.Reserve(used + std::max(FirstReadSize, used));
            }
            in.read(content.Data() + used, static_cast<std::streamsize>(content.Room() - used));
            used += static_cast<std::size_t>(in.gcount());
        }
    } catch (...) {
        // A stream told to raise on failbit raises at the end, which is no
        // error (gcount() then holds the bytes of the last read); one told to
        // raise on badbit passes on what its buffer raised.
        if (in.bad()) ThrowCannotRead(XmlMsg::StreamReadFailed);
        if (!in.eof()) throw;
        used += static_cast<std::size_t>(in.gcount());
    }
    if (in.bad()) ThrowCannotRead(XmlMsg::StreamReadFailed);
    content.SetSize(used);
    return content;
}

TStreamWriter::TStreamWriter(std::ostream& out) : Out_(out)
{
    if (Out_.fail()) ThrowCannotWrite(XmlMsg::StreamAlreadyFailed);
}

void TStreamWriter::Write(const char* data, std::size_t size)
{
    if (Failed_) return;
    try {
        Out_.write(data, static_cast<std::streamsize>(size));
    } catch (...) {
        // A stream told to raise passes on what its buffer raised; the
        // failure is reported as a failed write all the same.
        Failed_ = true;
    }
    if (!Out_) Failed_ = true;
}

void TStreamWriter::Finish()
{
    if (Failed_) ThrowCannotWrite(XmlMsg::StreamWriteFailed);
    try {
        Out_.flush();
    } catch (...) {
        ThrowCannotWrite(XmlMsg::StreamWriteFailed);
    }
    if (!Out_) ThrowCannotWrite(XmlMsg::StreamWriteFailed);
}

} // namespace corvane::xml

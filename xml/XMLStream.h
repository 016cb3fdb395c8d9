// Documents in memory and in standard streams: the bytes of an input stream
// read whole, and the writers that the serializer fills for a string and for
// an output stream. A stream is written as the serializer goes and cannot be
// replaced atomically: a failure part way leaves what was written so far.
#pragma once

#include <cstddef>
#include <istream>
#include <ostream>
#include <string>

#include <corvane/xml/XMLBuffer.h>
#include <corvane/xml/XMLByteSink.h>

namespace corvane::xml {

// Everything up to the end of the stream. A stream that is already failed, or
// that fails while it is read, raises EXMLDocError XmlMsg::MsgCannotReadStream;
// reaching the end leaves eofbit (and failbit) set, as any read to the end does.
TTextBuffer ReadWholeStream(std::istream& in);

// Writes to a stream; the first failure is kept and reported by Finish, which
// also flushes the stream, so that a stream that fails only then still reports.
class TStreamWriter final : public TByteSink {
public:
    // A stream that is already failed raises EXMLDocError XmlMsg::MsgCannotWriteStream.
    explicit TStreamWriter(std::ostream& out);
    void Write(const char* data, std::size_t size) override;
    void Finish();

private:
    std::ostream& Out_;
    bool Failed_ = false;
};

} // namespace corvane::xml

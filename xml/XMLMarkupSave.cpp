// The targets of a save written straight from a producer of markup.
#include <corvane/xml/XMLMarkupWriter.h>

#include <exception>
#include <optional>

#include <corvane/platform/Exceptions.h>
#include <corvane/xml/XMLConst.h>
#include <corvane/xml/XMLFile.h>
#include <corvane/xml/XMLStream.h>

namespace corvane::xml {

namespace {

// Bytes go nowhere: a pass that only checks.
class TDiscardSink final : public TByteSink {
public:
    void Write(const char*, std::size_t) override {}
};

// The file is opened with the first block, and a failure of the file is held
// back until the producer has finished: a text that cannot be written is
// the fault reported, as it is when a document is built before its save.
class TDeferredFileSink final : public TByteSink {
public:
    TDeferredFileSink(const std::string& path, bool syncToDisk) : Path_(path),
                                                                  Sync_(syncToDisk) {}

    void Write(const char* data, std::size_t size) override
    {
        if (Failure_) return;
        try {
            if (!File_) File_.emplace(Path_, Sync_);
            File_->Write(data, size);
        } catch (...) {
            Failure_ = std::current_exception();
            File_.reset();
        }
    }

    void Commit()
    {
        if (Failure_) std::rethrow_exception(Failure_);
        if (!File_) File_.emplace(Path_, Sync_);
        File_->Commit();
    }

private:
    const std::string& Path_;
    bool Sync_;
    std::optional<TAtomicFileWriter> File_;
    std::exception_ptr Failure_;
};

void Produce(TByteSink& sink, bool indent, const TMarkupProducer& produce)
{
    TMarkupWriter writer(sink, indent);
    produce(writer);
    writer.Flush();
}

} // namespace

void SaveMarkupToFile(const std::string& path, bool indent, bool syncToDisk, const TMarkupProducer& produce)
{
    if (path.empty()) {
        TDiscardSink nowhere;
        Produce(nowhere, indent, produce);
        throw EXMLDocError(XmlMsg::MsgFileNameBlank);
    }
    TDeferredFileSink file(path, syncToDisk);
    Produce(file, indent, produce);
    file.Commit();
}

std::string SaveMarkupToString(bool indent, const TMarkupProducer& produce)
{
    std::string text;
    TStringWriter sink(text);
    Produce(sink, indent, produce);
    return text;
}

void SaveMarkupToStream(std::ostream& out, bool indent, const TMarkupProducer& produce)
{
    // What reaches a stream stays there: everything is checked first.
    TDiscardSink nowhere;
    Produce(nowhere, indent, produce);
    TStreamWriter stream(out);
    Produce(stream, indent, produce);
    stream.Finish();
}

void SaveBytesToFile(const std::string& path, bool syncToDisk, std::string_view bytes)
{
    if (path.empty()) throw EXMLDocError(XmlMsg::MsgFileNameBlank);
    TAtomicFileWriter file(path, syncToDisk);
    file.Write(bytes.data(), bytes.size());
    file.Commit();
}

void SaveBytesToStream(std::ostream& out, std::string_view bytes)
{
    TStreamWriter stream(out);
    stream.Write(bytes.data(), bytes.size());
    stream.Finish();
}

} // namespace corvane::xml

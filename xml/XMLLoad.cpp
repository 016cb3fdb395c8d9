#include <corvane/xml/XMLLoad.h>

#include <cstring>
#include <new>
#include <optional>

#include <corvane/platform/Exceptions.h>
#include <corvane/xml/XMLConst.h>
#include <corvane/xml/XMLEncoding.h>
#include <corvane/xml/XMLFile.h>
#include <corvane/xml/XMLLineBreaks.h>
#include <corvane/xml/XMLMarkupCheck.h>
#include <corvane/xml/XMLMarkupRepair.h>
#include <corvane/xml/XMLParseError.h>

namespace corvane::xml {

namespace {

// Where the bytes of the document come from, once for the parse and, should
// the parse fail somewhere the source check did not foresee, once more.
class TSource {
public:
    virtual TTextBuffer Bytes() const = 0;
    // What the bytes are in when they do not say (XMLEncoding.h).
    std::string_view ExternalEncoding() const noexcept { return ExternalEncoding_; }
    // The same, and the offsets of its line feeds.
    virtual TTextBuffer BytesAndLineBreaks(std::vector<std::size_t>& lineBreaks) const
    {
        TTextBuffer bytes = Bytes();
        lineBreaks = FindLineBreaks(bytes.View());
        return bytes;
    }

protected:
    explicit TSource(std::string_view externalEncoding = {}) : ExternalEncoding_(externalEncoding) {}
    ~TSource() = default;

private:
    std::string_view ExternalEncoding_;
};

class TFileSource final : public TSource {
public:
    explicit TFileSource(const std::string& path) : Path_(path) {}
    TTextBuffer Bytes() const override { return xml::ReadWholeFile(Path_); }

private:
    const std::string& Path_;
};

class TMemorySource final : public TSource {
public:
    TMemorySource(std::string_view bytes, std::string_view externalEncoding) : TSource(externalEncoding),
                                                                               Bytes_(bytes) {}
    TTextBuffer Bytes() const override
    {
        TTextBuffer copy = Room();
        if (!Bytes_.empty()) std::memcpy(copy.Data(), Bytes_.data(), Bytes_.size());
        return copy;
    }
    // The line feeds are found while the bytes are copied.
    TTextBuffer BytesAndLineBreaks(std::vector<std::size_t>& lineBreaks) const override
    {
        TTextBuffer copy = Room();
        lineBreaks = CopyFindingLineBreaks(copy.Data(), Bytes_);
        return copy;
    }

private:
    // Room for the NUL that the parse puts behind the text, so that it needs
    // no second buffer; the bytes are to be copied in.
    TTextBuffer Room() const
    {
        TTextBuffer room(Bytes_.size() + 1, TTextBuffer::TFill::Whole);
        room.SetSize(Bytes_.size());
        return room;
    }

    std::string_view Bytes_;
};

// The parser has written into the text it worked on (ends of names, decoded
// references, line ends), so the line and the excerpt of its fault come from
// the window taken before, where the source check lost track of the markup
// (the parser then fails there, nearly always). Elsewhere they come from the
// bytes read and decoded once more, but only once the parsed text and tree
// are freed, so that a failing load never holds the text twice. Should that
// fail, the changed text still gives the line roughly.
[[noreturn]] void ThrowParseFault(const TSource& source, TTextBuffer parsed, std::unique_ptr<pugi::xml_document> tree,
                                  const std::optional<TQuoteWindow>& window, const TSourceFault& fault)
{
    tree.reset();
    if (window && window->Holds(fault.Offset))
        ThrowParseError(fault.Reason, window->LineOf(fault.Offset), window->ExcerptOf(fault.Offset), window->ColumnOf(fault.Offset));
    const int roughLine = LineAt(parsed.View(), fault.Offset);
    const std::string roughExcerpt = LineExcerpt(parsed.View(), fault.Offset);
    parsed = TTextBuffer();
    std::optional<TTextBuffer> fresh;
    try {
        TTextBuffer text = source.Bytes();
        if (!DecodeToUtf8(text, source.ExternalEncoding())) fresh = std::move(text);
    } catch (const Exception&) {
        // The file went away or became unreadable in between: the parse fault is still the one to report.
    } catch (const std::bad_alloc&) {
    }
    if (fresh) ThrowParseError(fresh->View(), fault);
    ThrowParseError(fault.Reason, roughLine, roughExcerpt);
}

TLoadedDocument Load(const TSource& source, bool keepWhitespace, bool trackLines, TRepairSettings repair)
{
    const bool repairSource = repair.Enabled;
    std::vector<std::size_t> lineBreaks;
    TTextBuffer text = trackLines ? source.BytesAndLineBreaks(lineBreaks) : source.Bytes();
    // The line feeds found with the bytes hold while the text is those bytes.
    const char* const read = text.Data();
    const std::size_t readSize = text.Size();
    TSourceRepairs repairs;
    if (repairSource) DropWhitespaceBeforeDeclaration(text, repairs);
    if (auto fault = DecodeToUtf8(text, source.ExternalEncoding())) ThrowParseError(text.View(), *fault);
    TMarkupCheck check = CheckSource(text.View());
    // Converted text is UTF-8, so text that is not passed the decoding
    // unchanged, taken for UTF-8: most likely it was written as windows-1252.
    if (check.Fault && repairSource && !IsUtf8(text)) {
        Windows1252ToUtf8(text);
        repairs.ReadAsWindows1252 = true;
        check = CheckSource(text.View());
    }
    // The markup is mended only once the check has failed on it, so that a
    // sound document costs a lenient load nothing more.
    if (check.Fault && repairSource && RepairMarkup(text, repairs, repair.NamespaceOf)) check = CheckSource(text.View());
    if (check.Fault) ThrowParseError(text.View(), *check.Fault);
    std::optional<TQuoteWindow> window;
    if (check.LostAt) window.emplace(text.View(), *check.LostAt);

    // A decoding or a repair that changed the text made it anew or moved
    // its start, and its line feeds with it.
    if (trackLines && (text.Data() != read || text.Size() != readSize)) lineBreaks = FindLineBreaks(text.View());

    unsigned flags = pugi::parse_full;
    if (keepWhitespace) flags |= pugi::parse_ws_pcdata;
    // pugixml's copying parse works on the text with a NUL behind it, which
    // decides the offsets it reports at the end of the text; the same here.
    text.Reserve(text.Size() + 1);
    text.Data()[text.Size()] = '\0';
    auto document = std::make_unique<pugi::xml_document>();
    const pugi::xml_parse_result result = document->load_buffer_inplace(text.Data(), text.Size() + 1, flags, pugi::encoding_utf8);
    // Memory that ran out is no fault of the text: the caller tells it as such.
    if (result.status == pugi::status_out_of_memory) throw std::bad_alloc();
    if (!result)
        ThrowParseFault(source, std::move(text), std::move(document), window,
                        TSourceFault{static_cast<std::size_t>(result.offset), result.description()});
    if (check.LostAt)
        ThrowParseFault(source, std::move(text), std::move(document), window, TSourceFault{*check.LostAt, XmlMsg::MalformedMarkup});
    return {std::move(text), std::move(document), check.HasNamespaces, check.MaxDepth,
            check.DeepestDeclaration, std::move(lineBreaks), repairs};
}

int LineIn(const TSource& source, std::size_t offset)
{
    try {
        TTextBuffer text = source.Bytes();
        if (DecodeToUtf8(text, source.ExternalEncoding())) return 0;
        return LineAt(text.View(), offset);
    } catch (const Exception&) {
    } catch (const std::bad_alloc&) {
    }
    return 0;
}

} // namespace

TLoadedDocument LoadDocument(const std::string& path, bool keepWhitespace, bool trackLines, TRepairSettings repair)
{
    return Load(TFileSource(path), keepWhitespace, trackLines, repair);
}

TLoadedDocument LoadDocumentFromBytes(std::string_view bytes, std::string_view externalEncoding, bool keepWhitespace,
                                      bool trackLines, TRepairSettings repair)
{
    return Load(TMemorySource(bytes, externalEncoding), keepWhitespace, trackLines, repair);
}

int LineInFile(const std::string& path, std::size_t offset) { return LineIn(TFileSource(path), offset); }

int LineInBytes(std::string_view bytes, std::string_view externalEncoding, std::size_t offset)
{
    return LineIn(TMemorySource(bytes, externalEncoding), offset);
}

} // namespace corvane::xml

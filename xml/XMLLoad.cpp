#include <corvane/xml/XMLLoad.h>

#include <new>
#include <optional>

#include <corvane/platform/Exceptions.h>
#include <corvane/xml/XMLConst.h>
#include <corvane/xml/XMLEncoding.h>
#include <corvane/xml/XMLLoadText.h>
#include <corvane/xml/XMLParseError.h>

namespace corvane::xml {

namespace {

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
    TPreparedText prepared = PrepareText(source, trackLines, repair);
    TTextBuffer& text = prepared.Text;
    const TMarkupCheck& check = prepared.Check;
    if (check.Fault) ThrowParseError(text.View(), *check.Fault);
    std::optional<TQuoteWindow> window;
    if (check.LostAt) window.emplace(text.View(), *check.LostAt);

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
            check.DeepestDeclaration, std::move(prepared.LineBreaks), prepared.Repairs};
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

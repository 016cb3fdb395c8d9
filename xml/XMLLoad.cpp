#include "xml/XMLLoad.h"

#include <new>
#include <optional>

#include "xml/XMLEncoding.h"
#include "xml/XMLFile.h"
#include "xml/XMLMarkupCheck.h"
#include "xml/XMLParseError.h"
#include "xml/XMLConst.h"
#include "platform/Exceptions.h"

namespace corvane::xml {

namespace {

// The parser has written into the text it worked on (ends of names, decoded
// references), so the line and the excerpt of its fault come from the file
// read and decoded once more. Should that fail, the changed text still gives
// the line roughly.
[[noreturn]] void ThrowFromFreshText(const std::string& path, const TTextBuffer& parsed, const TSourceFault& fault)
{
    std::optional<TTextBuffer> fresh;
    try {
        TTextBuffer text = xml::ReadWholeFile(path);
        if (!DecodeToUtf8(text)) fresh = std::move(text);
    } catch (const Exception&) {
        // The file went away or became unreadable in between: the parse fault is still the one to report.
    } catch (const std::bad_alloc&) {
    }
    ThrowParseError(fresh ? fresh->View() : parsed.View(), fault);
}

} // namespace

TLoadedDocument LoadDocument(const std::string& path, bool keepWhitespace)
{
    TTextBuffer text = xml::ReadWholeFile(path);
    if (auto fault = DecodeToUtf8(text)) ThrowParseError(text.View(), *fault);
    const TMarkupCheck check = CheckSource(text.View());
    if (check.Fault) ThrowParseError(text.View(), *check.Fault);

    unsigned flags = pugi::parse_full;
    if (keepWhitespace) flags |= pugi::parse_ws_pcdata;
    // pugixml's copying parse works on the text with a NUL behind it, which
    // decides the offsets it reports at the end of the text; the same here.
    text.Reserve(text.Size() + 1);
    text.Data()[text.Size()] = '\0';
    auto document = std::make_unique<pugi::xml_document>();
    const pugi::xml_parse_result result = document->load_buffer_inplace(text.Data(), text.Size() + 1, flags, pugi::encoding_utf8);
    if (!result) ThrowFromFreshText(path, text, TSourceFault{static_cast<std::size_t>(result.offset), result.description()});
    if (check.LostAt) ThrowFromFreshText(path, text, TSourceFault{*check.LostAt, XmlMsg::MalformedMarkup});
    return {std::move(text), std::move(document), check.HasNamespaces, check.MaxDepth};
}

} // namespace corvane::xml

/*
 * Turns a file into a pugixml tree in stages: decoding, character check, markup check, then the
 * parse. Each stage needs the text the one before it let through, and the first fault reported
 * ends the load.
 */
#include "component/XMLLoad.h"

#include "component/XMLEncoding.h"
#include "component/XMLFile.h"
#include "component/XMLMarkupCheck.h"
#include "model/CorvaneConst.h"
#include "component/XMLParseError.h"
#include "component/XMLText.h"
#include "platform/Format.h"

namespace corvane::xmlsource {

TLoadedDocument LoadDocument(const std::string& path, bool keepWhitespace)
{
    std::string text = xmlfile::ReadWholeFile(path);
    if (auto fault = DecodeToUtf8(text)) ThrowParseError(text, *fault);
    if (auto bad = xmltext::FindCharFault(text))
        ThrowParseError(text, TSourceFault{bad->Offset, Format(XmlMsg::InvalidDocumentText, bad->What)});
    const TMarkupCheck markup = CheckMarkup(text);
    if (markup.Fault) ThrowParseError(text, *markup.Fault);

    // parse_full keeps comments, processing instructions, the declaration and the doctype, but
    // whitespace-only text still needs its own flag.
    unsigned flags = pugi::parse_full;
    if (keepWhitespace) flags |= pugi::parse_ws_pcdata;
    auto document = std::make_unique<pugi::xml_document>();
    // A copying parse: the text stays intact for the line and excerpt of an error.
    const pugi::xml_parse_result result = document->load_buffer(text.data(), text.size(), flags, pugi::encoding_utf8);
    if (!result) ThrowParseError(text, TSourceFault{static_cast<std::size_t>(result.offset), result.description()});
    // Tested only after pugixml accepts the text: where both object, the parser's offset and
    // description are the ones reported.
    if (markup.LostAt) ThrowParseError(text, TSourceFault{*markup.LostAt, XmlMsg::MalformedMarkup});
    return {std::move(document), markup.HasNamespaces};
}

} // namespace corvane::xmlsource

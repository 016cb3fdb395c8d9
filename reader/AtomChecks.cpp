#include <corvane/reader/AtomChecks.h>

#include <string>

#include <corvane/model/FindingCodes.h>
#include <corvane/model/TextForms.h>
#include <corvane/platform/Format.h>
#include <corvane/reader/ReaderMessages.h>

namespace corvane::reader {

void CheckAtomTextType(const TReadContext& context, const IXMLNode& node, std::string_view type, std::string_view relative)
{
    if (type.empty() || type == "text" || type == "html" || type == "xhtml") return;
    context.ReportError(FindingCode::InvalidTextType,
                        Format(ReaderMsg::AtomTextType, context.PathOf(relative), std::string(type)), node, relative);
}

void CheckAtomId(const TReadContext& context, const IXMLNode& node, std::string_view id, std::string_view relative)
{
    if (IsAbsoluteURL(id)) return;
    context.ReportError(FindingCode::InvalidFullLink, Format(ReaderMsg::AtomId, context.PathOf(relative), std::string(id)), node,
                        relative);
}

void ReportMissingAuthor(const TReadContext& context, const IXMLNode& entry)
{
    context.ReportError(FindingCode::MissingAuthor, Format(ReaderMsg::AtomNoAuthor, context.PathOf("")), entry, "");
}

} // namespace corvane::reader

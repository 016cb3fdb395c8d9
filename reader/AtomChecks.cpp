/*
 * Reports Atom rule violations as error findings on the read context, each with a formatted
 * message, the node and its relative path. The two Check functions test a value and return
 * silently when it passes. The definitions stay in this source and are instantiated at its end for
 * the supported document types.
 */
#include <corvane/reader/AtomChecks.h>

#include <string>

#include <corvane/model/FindingCodes.h>
#include <corvane/model/TextForms.h>
#include <corvane/platform/Format.h>
#include <corvane/reader/ReaderMessages.h>

namespace corvane::reader {

template <class TDocument>
void CheckAtomTextType(const TReadContext<TDocument>& context, const TNodeOf<TDocument>& node, std::string_view type, std::string_view relative)
{
    // An empty type passes because it stands for plain text. The comparison is case-sensitive, so
    // "HTML" is reported.
    if (type.empty() || type == "text" || type == "html" || type == "xhtml") return;
    context.ReportError(FindingCode::InvalidTextType,
                        Format(ReaderMsg::AtomTextType, context.PathOf(relative), std::string(type)), node, relative);
}

template <class TDocument>
void CheckAtomId(const TReadContext<TDocument>& context, const TNodeOf<TDocument>& node, std::string_view id, std::string_view relative)
{
    if (IsAbsoluteURL(id)) return;
    context.ReportError(FindingCode::InvalidFullLink, Format(ReaderMsg::AtomId, context.PathOf(relative), std::string(id)), node,
                        relative);
}

// Makes no test itself: ReadFeed decides, and calls it while the entry is still the context's
// item.
template <class TDocument> void ReportMissingAuthor(const TReadContext<TDocument>& context, const TNodeOf<TDocument>& entry)
{
    context.ReportError(FindingCode::MissingAuthor, Format(ReaderMsg::AtomNoAuthor, context.PathOf("")), entry, "");
}

// A further template function needs its line here, or its callers will not link.
#define CORVANE_ATOM_CHECKS(TDocument)                                                                                              \
    template void CheckAtomTextType(const TReadContext<TDocument>&, const TNodeOf<TDocument>&, std::string_view, std::string_view); \
    template void CheckAtomId(const TReadContext<TDocument>&, const TNodeOf<TDocument>&, std::string_view, std::string_view);       \
    template void ReportMissingAuthor(const TReadContext<TDocument>&, const TNodeOf<TDocument>&);
CORVANE_XML_SOURCES(CORVANE_ATOM_CHECKS)

} // namespace corvane::reader

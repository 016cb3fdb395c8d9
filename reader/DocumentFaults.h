// What only the document shows, looked at by a lenient read: elements given
// twice, elements RSS 2.0 does not define, the slips the XML layer mended,
// values out of their range.
#pragma once

#include <bitset>
#include <cstdint>
#include <string_view>
#include <vector>

#include <corvane/reader/ReadContext.h>

namespace corvane::reader {

// WPBlankLine and EncodingMismatch for what the load of `document` mended.
template <class TDocument> void ReportSourceRepairs(const TReadContext<TDocument>& context, const TDocument& document);

// DuplicateElement and UndefinedElement for the children of an item that
// its reading did not take.
template <class TDocument>
void ReportItemChildFaults(const TReadContext<TDocument>& context, const std::vector<TNodeOf<TDocument>>& untaken);

// The same among the children of the channel, one child at a time.
class TChannelChildTally {
public:
    template <class TDocument> void Note(const TReadContext<TDocument>& context, const TNodeOf<TDocument>& child, std::string_view name);

private:
    std::bitset<32> Seen_;
};

// DuplicateElement for each child in no namespace whose name an earlier
// sibling has: the parts of an image or a text input, a second channel.
// `parent` is the path of the children's parent, relative as PathOf takes it;
// `only`, when given, is the one name looked at.
template <class TDocument>
void ReportRepeatedChildren(const TReadContext<TDocument>& context, const TNodeListOf<TDocument>& children, std::string_view parent,
                            std::string_view only = {});

// `code` for a number of 0 where RSS 2.0 asks for more (ttl, image sizes).
template <class TDocument>
void ReportZero(const TReadContext<TDocument>& context, const TNodeOf<TDocument>& node, std::string_view relative, const char* code);

// InvalidNonNegativeInteger for a number below 0.
template <class TDocument>
void ReportNegative(const TReadContext<TDocument>& context, const TNodeOf<TDocument>& node, std::string_view relative,
                    std::int64_t value);

} // namespace corvane::reader

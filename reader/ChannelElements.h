// Readers of the channel's optional elements.
#pragma once

#include <string_view>

#include <corvane/model/ElementNames.h>

namespace corvane {

class IXMLNode;
class TRSSChannelOpt;

namespace reader {
class TReadContext;
}

// Reads one child of the channel whose name is one of the optional elements;
// children of any other name are skipped.
void ReadChannelElement(const reader::TReadContext& context, const IXMLNode& child, std::string_view name, TRSSChannelOpt& optional);

} // namespace corvane

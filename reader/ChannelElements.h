// Readers of the channel's optional elements.
#pragma once

#include <string_view>

#include <corvane/model/ElementNames.h>
#include <corvane/xml/XMLSources.h>

namespace corvane {

class TRSSChannelOpt;

namespace reader {
template <class TDocument> class TReadContext;
}

// Reads one child of the channel whose name is one of the optional elements;
// children of any other name are skipped.
template <class TDocument>
void ReadChannelElement(const reader::TReadContext<TDocument>& context, const TNodeOf<TDocument>& child, std::string_view name,
                        TRSSChannelOpt& optional);

} // namespace corvane

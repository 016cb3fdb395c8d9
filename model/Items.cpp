// Construction of a feed item.
#include "model/CorvaneTypes.h"

namespace corvane {

TRSSItem::TRSSItem(TCollection& collection) : TCollectionItem(collection), Categories_(this) {}

} // namespace corvane

/*
 * Turns dc:date text into a UTC moment and back, dropping fractions of a second on writing.
 */
#include <corvane/modules/DublinCore.h>

#include <corvane/model/W3CDateTime.h>

namespace corvane {

std::optional<TDateTime> TDublinCoreView::Date() const { return ParseW3CDateTime(DateText()); }

void TDublinCore::SetDate(TDateTime utc) { SetTextOf("date", FormatW3CDateTime(utc)); }

} // namespace corvane

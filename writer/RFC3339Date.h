// The model's dates in the form of RFC 3339, as Atom and JSON Feed write
// them: the clock time as held, with the offset its zone names.
#pragma once

#include <string>
#include <string_view>

#include <corvane/model/RFC822DateTime.h>

namespace corvane {

// "+hh:mm", "-hh:mm" or "Z" for a zone text of the model, from its offset
// (TimeZoneOffset: EST is -05:00, +0530 is +05:30, GMT is Z); a zone whose
// offset is not known ("CEST", "SAST") is "-00:00", RFC 3339's time whose
// local offset is unknown.
std::string RFC3339Offset(std::string_view zone);

// "yyyy-mm-ddThh:mm:ss" and the offset; EConvertError outside years 1..9999,
// as for the RFC 822 text.
std::string RFC3339Text(const TRFC822DateTime& date);

// The time of the save, in UTC.
std::string RFC3339Now();

} // namespace corvane

// How the command prints findings: one line each, "FILE:LINE: severity:
// message [code]", or a JSON array.
#pragma once

#include <cstdio>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include <corvane/model/Findings.h>

namespace corvane::tool {

// The name a finding line gives the input: the file, or "<stdin>" for "-".
std::string InputName(const std::string& input);

// "FILE:LINE: severity: message [code]" (no LINE when it is unknown; LINE:COLUMN
// where the column is known), with
// `severity` in place of the finding's own when given.
std::string FindingLine(const std::string& file, const TFinding& finding, const char* severity = nullptr);

// Each finding on standard error as a warning: what a lenient load read past.
void WarnFindings(const std::string& input, const TFindings& findings);

// The findings as a JSON array of objects: file, line and column (null when unknown),
// severity, code, message, path and why (the code's explanation).
nlohmann::ordered_json FindingsJson(const std::string& file, const TFindings& findings);

} // namespace corvane::tool

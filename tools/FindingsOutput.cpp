/*
 * Renders the findings of a load either as text lines for people or as a JSON array for programs.
 */
#include "tools/FindingsOutput.h"

#include <nlohmann/json.hpp>

#include "tools/FeedIO.h"
#include "tools/Output.h"

namespace corvane::tool {

std::string InputName(const std::string& input) { return input == StandardStream ? "<stdin>" : input; }

// Gives for example "feed.xml:12:5: warning: message [code]". A null `severity` means the
// finding's own.
std::string FindingLine(const std::string& file, const TFinding& finding, const char* severity)
{
    std::string line = Escaped(file);
    if (finding.Line > 0) line += ":" + std::to_string(finding.Line);
    // A column says nothing without its line, so it is written only when both are known.
    if (finding.Line > 0 && finding.Column > 0) line += ":" + std::to_string(finding.Column);
    line += ": ";
    line += severity ? std::string(severity) : std::string(SeverityName(finding.Severity));
    line += ": " + Escaped(finding.Message) + " [" + finding.Code + "]";
    return line;
}

// Each finding is labelled "warning" whatever its own severity, as the feed was loaded in spite of
// it.
void WarnFindings(const std::string& input, const TFindings& findings)
{
    for (const TFinding& finding : findings) std::fprintf(stderr, "%s\n", FindingLine(InputName(input), finding, "warning").c_str());
}

nlohmann::ordered_json FindingsJson(const std::string& file, const TFindings& findings)
{
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const TFinding& f : findings) {
        // `file` is used as given, so callers pass the display name. Positions that are not
        // positive become null, not 0.
        list.push_back({{"file", file},
                        {"line", f.Line > 0 ? nlohmann::ordered_json(f.Line) : nlohmann::ordered_json()},
                        {"column", f.Column > 0 ? nlohmann::ordered_json(f.Column) : nlohmann::ordered_json()},
                        {"severity", std::string(SeverityName(f.Severity))},
                        {"code", f.Code},
                        {"message", f.Message},
                        {"path", f.Path},
                        {"why", std::string(FindingExplanation(f.Code))}});
    }
    return list;
}

} // namespace corvane::tool

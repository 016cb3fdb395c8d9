// Subcommands that take many INPUTs give one report per input, in order: a
// failure of one is reported as a failure of the command is, and the others
// go on.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <corvane/platform/Exceptions.h>

namespace corvane::tool {

// Runs `one` for each input and returns the worst status. A failure `one`
// raises is reported on standard error ("corvane: Class: message", where),
// after `failed` has had its say (a JSON document in place of the report),
// and counts as ExitFeedFailed.
int ForEachInput(const std::vector<std::string>& inputs, const std::function<int(const std::string&)>& one,
                 const std::function<void(const std::string&, const Exception&)>& failed = {});

// "==> INPUT <==", the heading of each report when there are several, with a
// blank line before all but the first.
void PrintHeading(const std::string& input, bool first);

} // namespace corvane::tool

/*
 * Runs a piece of work over several inputs, turning exceptions into a reported failure and a
 * status so that the loop reaches the last input.
 */
#include "tools/EachInput.h"

#include <algorithm>
#include <cstdio>
#include <exception>

#include "tools/Commands.h"
#include "tools/FindingsOutput.h"
#include "tools/Output.h"

namespace corvane::tool {

int ForEachInput(const std::vector<std::string>& inputs, const std::function<int(const std::string&)>& one,
                 const std::function<void(const std::string&, const Exception&)>& failed)
{
    int worst = ExitSuccess;
    for (const std::string& input : inputs) {
        // Stands unless `one` returns, so a throw counts as a failure.
        int status = ExitFeedFailed;
        try {
            status = one(input);
        } catch (const Exception& e) {
            if (failed) failed(input, e);
            ReportFailure(e);
        } catch (const std::exception& e) {
            ReportFailure("Exception", e.what());
        }
        // Relies on worse outcomes having higher numbers.
        worst = std::max(worst, status);
    }
    return worst;
}

void PrintHeading(const std::string& input, bool first)
{
    std::printf("%s==> %s <==\n", first ? "" : "\n", Escaped(InputName(input)).c_str());
}

} // namespace corvane::tool

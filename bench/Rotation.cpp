/*
 * Times a group of cases round by round and stores a summary for those without an error; a false
 * result from CaptureFailure takes a case out of the later rounds.
 */
#include "Rotation.h"

#include <exception>
#include <string>

#include <corvane/platform/Exceptions.h>

namespace corvane::bench {

bool CaptureFailure(TCaseResult& result, const std::function<void()>& body)
{
    result.Ran = true;
    try {
        body();
        return true;
    } catch (const corvane::Exception& e) {
        result.Error = std::string(e.ClassName()) + ": " + e.Message();
    } catch (const std::exception& e) {
        result.Error = e.what();
    }
    return false;
}

namespace {

bool RunOnce(const TTimedCase& c, std::vector<double>* seconds)
{
    return CaptureFailure(*c.Result, [&] {
        const double s = c.Run();
        if (seconds) seconds->push_back(s);
    });
}

} // namespace

void TimeInRotation(int minRuns, const std::vector<TTimedCase>& cases)
{
    std::vector<bool> active(cases.size());
    std::vector<std::vector<double>> seconds(cases.size());
    std::vector<double> measured(cases.size(), 0.0);
    // The warm-up's seconds are dropped, but a throw here already keeps the case out of round 0.
    for (std::size_t i = 0; i < cases.size(); ++i) active[i] = RunOnce(cases[i], nullptr);
    for (int round = 0; round < MaxRuns; ++round) {
        bool more = false;
        // One case short of its time keeps all active ones running; at 0.01 s a run, 50 rounds
        // give 0.5 s and MaxRuns ends the loop.
        for (std::size_t i = 0; i < cases.size(); ++i)
            if (active[i] && (round < minRuns || measured[i] < MeasuredSecondsBudget)) more = true;
        if (!more) break;
        for (std::size_t i = 0; i < cases.size(); ++i) {
            if (!active[i]) continue;
            active[i] = RunOnce(cases[i], &seconds[i]);
            if (active[i]) measured[i] += seconds[i].back();
        }
    }
    // An error set before the rotation is not cleared by a good run, so it too keeps the timing
    // out.
    for (std::size_t i = 0; i < cases.size(); ++i)
        if (cases[i].Result->Error.empty()) cases[i].Result->Timing = Summarise(std::move(seconds[i]));
}

} // namespace corvane::bench

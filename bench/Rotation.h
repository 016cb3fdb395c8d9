// Cases that are compared with each other are timed in rotation: one run of
// each per round, so that whatever else the machine does at the time weighs
// on the case and on its floor alike.
#pragma once

#include <functional>
#include <vector>

#include "Results.h"

namespace corvane::bench {

struct TTimedCase {
    // Times its own critical section and returns the seconds, so setup and
    // teardown that belong to no case (making a fresh component, freeing a
    // loaded tree) stay outside the figure.
    std::function<double()> Run;
    TCaseResult* Result;
};

// Runs `body`; an exception becomes the case's error text (with the class
// name of a Corvane exception), so a failing case still leaves the others in
// the table. False when it threw.
bool CaptureFailure(TCaseResult& result, const std::function<void()>& body);

// One untimed warm-up run of each case, then rounds until every case has at
// least `minRuns` runs and MeasuredSecondsBudget seconds (or MaxRuns runs).
// A case that throws keeps the error as its result and leaves the rotation;
// the others go on.
void TimeInRotation(int minRuns, const std::vector<TTimedCase>& cases);

} // namespace corvane::bench

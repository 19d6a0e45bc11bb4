#pragma once

#include "CustomerJourney.h"
#include "OutboxCheck.h"
#include "ServerLogSummary.h"

namespace solbargo::load {

// The table of the steps, with the first error texts of each, and the journeys per second.
void printSteps(const std::array<StepRecord, StepCount> &steps, double seconds);
void printOutbox(const OutboxTally &tally);
void printServerLog(const ServerLogSummary &summary);
// The machine's load average over 1, 5 and 15 minutes, as /proc/loadavg gives it.
QString loadAverage();

} // namespace solbargo::load

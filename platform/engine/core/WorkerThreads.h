#pragma once
// Fork-join help for work a frame splits up (drawing the frame's bands). The caller takes part;
// helper threads are started on first use and wait between calls. Builds without threads
// (SB_NO_THREADS) run everything on the caller, with the same result.
#include <functional>

namespace Engine::WorkerThreads {

// Cores this process may run on (its affinity, where the system tells it), at least 1.
int UsableCores();

// fn(i, lane) for every i in [0, count), on up to `lanes` threads (lane 0 is the caller; each
// lane runs one call at a time, so per-lane scratch needs no lock). Returns when all are done.
void ParallelFor(int count, int lanes, const std::function<void(int index, int lane)>& fn);

constexpr int MaxLanes = 8;

} // namespace Engine::WorkerThreads

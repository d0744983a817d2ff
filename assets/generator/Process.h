#pragma once
// Running the external tools (pango-view, espeak-ng, oggenc) and a small fixed-size thread pool.
#include <functional>
#include <string>
#include <vector>

namespace assets {

// Runs argv[0] found on PATH with the arguments as given (no shell, so Arabic text and quotes pass
// unchanged); stdout and stderr go to /dev/null. Throws std::runtime_error on a non-zero exit.
void runTool(const std::vector<std::string>& argv);

// Runs every task on `threads` workers and waits for all of them. The first exception thrown by a
// task is rethrown here after the others have finished; tasks must touch disjoint outputs.
void runParallel(std::vector<std::function<void()>> tasks, unsigned threads);

}  // namespace assets

#pragma once
// The engine as a fresh process has it, in the same process: for an embedder that starts the app anew
// without a new process, and for runs of many tests in one. Main thread only.

namespace engine {

// Ends the engine's threads and audio and every scene, action and timer; empties the caches; forgets
// the folders, hooks, handlers, scripted draws, fixed time and application settings; the store reads
// its file again on its next use.
void restart();

}  // namespace engine

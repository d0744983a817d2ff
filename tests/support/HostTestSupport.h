#pragma once
// For tests of the app against the recording host: the VM with the host classes, and this process's
// libasmaulhusna.so loaded into it so the host's natives reach the app's statics.

#include <string>
#include <vector>

#include "RecordingHost.h"

namespace apptest {

// Starts the VM with the recording host once per process and loads the app library into it.
bool startHostWithApp();

// Runs frames on the virtual clock for seconds of engine time.
void advance(double seconds);

}  // namespace apptest

/*
 * Turns stderr logging off before restarting the engine, and does both on either side of a test.
 */
#include "support/EngineReset.h"

#include "engine/app/EngineRestart.h"
#include "engine/base/Log.h"

namespace testutil {

void resetEngine() {
    engine::setLogToStderr(false);
    engine::restart();
}

void EngineTest::SetUp() { resetEngine(); }

void EngineTest::TearDown() { resetEngine(); }

}  // namespace testutil

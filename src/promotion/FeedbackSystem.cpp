#include "promotion/FeedbackSystem.h"

#include "engine/base/Log.h"

void FeedbackSystem::init() { ENGINE_LOGD("FeedbackSystem", "init"); }

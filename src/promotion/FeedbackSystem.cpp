#include "promotion/FeedbackSystem.h"

#include "engine/base/Log.h"

void FeedbackSystem::init() { ENGINE_LOGD("FeedbackSystem", "init"); }

FeedbackSystem::FeedbackType FeedbackSystem::getCurrentFeedbackType() { return FEEDBACK_NONE; }

#include "promotion/ZolebCrossAdsSide.h"

void ZolebCrossAdsSide::add(engine::Layer* /*layer*/, Position /*position*/, int /*z*/) {}

#include "promotion/ZolebCrossAdsDialog.h"

bool ZolebCrossAdsDialog::shouldShowExitAds = true;

bool ZolebCrossAdsDialog::isExitAdsLoaded() { return false; }

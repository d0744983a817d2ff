#include "screens/ZolebGUI.h"

int ZolebGUI::CURR_DIALOG = 0;
int ZolebGUI::PREV_SCENE = 0;

#include "shell/main.h"

void Main::_setup_selection() {}

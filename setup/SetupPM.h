// The installer's last step: the program group and its items, made by the desktop's program
// manager through a DDE conversation carried by a hidden client window.
#pragma once

#include "platform/Win16Types.h"

namespace setup {

// Registers the class of the DDE client window; the result of RegisterClass.
ATOM REGISTERDDECLIENT(HINSTANCE hInstance);

// Creates the group of the information file and adds its items. Non-zero when the last
// command sent was acknowledged positively; 0 when no conversation was opened or a command
// was refused.
int CREATEPMINFO(HINSTANCE hInstance);

} // namespace setup

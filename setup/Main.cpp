// The installer's entry: the window system, the installer's resources, then WINMAIN, told
// whether another installer of this user runs.
#include "platform/backend/qt/QtBackend.h"
#include "platform/kernel/Module.h"
#include "platform/kernel/PreviousInstance.h"
#include "platform/user/User.h"
#include "resources/setup/SetupResources.h"
#include "setup/Setup.h"

int main()
{
    const HINSTANCE previous = plt::kernel::previousInstance("setup");
    plt::user::useQtBackend();
    const HINSTANCE instance = plt::kernel::programInstance();
    plt::user::registerResources(instance, resources::setupResources());
    char commandLine[] = "";
    return setup::WINMAIN(instance, previous, commandLine, SW_SHOWNORMAL);
}

// The installer's entry: the window system, the installer's resources, then WINMAIN.
#include "platform/backend/qt/QtBackend.h"
#include "platform/kernel/Module.h"
#include "platform/user/User.h"
#include "resources/setup/SetupResources.h"
#include "setup/Setup.h"

int main()
{
    plt::user::useQtBackend();
    const HINSTANCE instance = plt::kernel::programInstance();
    plt::user::registerResources(instance, resources::setupResources());
    char commandLine[] = "";
    return setup::WINMAIN(instance, 0, commandLine, SW_SHOWNORMAL);
}

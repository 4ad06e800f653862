// The program's entry: the window system, the program's resources, the effects, then WinMain.
#include "demo/MainWindow.h"
#include "effects/EffectRegistry.h"
#include "platform/backend/qt/QtBackend.h"
#include "platform/kernel/Module.h"
#include "resources/pltdemo/PltdemoResources.h"

int main()
{
    plt::user::useQtBackend();
    const HINSTANCE instance = plt::kernel::programInstance();
    plt::user::registerResources(instance, resources::pltdemoResources());
    effects::RegisterEffectRoutines();
    char commandLine[] = "";
    return demo::WinMain(instance, 0, commandLine, SW_SHOWNORMAL);
}

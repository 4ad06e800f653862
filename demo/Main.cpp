// The program's entry: the window system, the program's resources, the effects, the pictures
// named on the command line (a show of them instead of the settings file's), then WinMain.
#include "demo/FolderShow.h"
#include "demo/MainWindow.h"
#include "effects/EffectRegistry.h"
#include "platform/backend/qt/QtBackend.h"
#include "platform/kernel/Module.h"
#include "resources/pltdemo/PltdemoResources.h"

#include <string>
#include <vector>

int main(int argc, char** argv)
{
    plt::user::useQtBackend();
    const HINSTANCE instance = plt::kernel::programInstance();
    plt::user::registerResources(instance, resources::pltdemoResources());
    effects::RegisterEffectRoutines();
    if (!demo::BeginShowFromArguments(std::vector<std::string>(argv + 1, argv + argc)))
        return 1;
    char commandLine[] = "";
    return demo::WinMain(instance, 0, commandLine, SW_SHOWNORMAL);
}

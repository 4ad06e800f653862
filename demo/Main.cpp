// The program's entry: the command line (answered at once when it asks for the usage or is
// wrong), the window system, the program's resources, the effects, the pictures named on the
// command line (a show of them instead of the settings file's), then WinMain.
#include "demo/CommandLine.h"
#include "demo/FolderShow.h"
#include "demo/MainWindow.h"
#include "effects/EffectRegistry.h"
#include "platform/backend/qt/QtBackend.h"
#include "platform/kernel/Module.h"
#include "resources/pltdemo/PltdemoResources.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    const demo::CommandLine line = demo::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (const std::optional<int> exitCode = demo::AnswerWithoutWindow(line, std::cout, std::cerr))
        return *exitCode;
    plt::user::useQtBackend();
    const HINSTANCE instance = plt::kernel::programInstance();
    plt::user::registerResources(instance, resources::pltdemoResources());
    effects::RegisterEffectRoutines();
    if (!demo::BeginShowOfPaths(line.paths, line.show, std::cerr))
        return demo::kExitNoPictures;
    char commandLine[] = "";
    return demo::WinMain(instance, 0, commandLine, SW_SHOWNORMAL);
}

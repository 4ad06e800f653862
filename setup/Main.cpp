// The installer's entry: the command line (it takes none but --help), the window system, the
// installer's resources, then WINMAIN, told whether another installer of this user runs.
#include "platform/backend/qt/QtBackend.h"
#include "platform/kernel/Module.h"
#include "platform/kernel/PreviousInstance.h"
#include "platform/user/User.h"
#include "resources/setup/SetupResources.h"
#include "setup/Setup.h"
#include "setup/SetupUsage.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    if (const std::optional<int> exitCode
        = setup::AnswerCommandLine(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr))
        return *exitCode;
    const HINSTANCE previous = plt::kernel::previousInstance("setup");
    plt::user::useQtBackend();
    const HINSTANCE instance = plt::kernel::programInstance();
    plt::user::registerResources(instance, resources::setupResources());
    char commandLine[] = "";
    return setup::WINMAIN(instance, previous, commandLine, SW_SHOWNORMAL);
}

// peltrano-render: the transition engine on the command line. See RenderMain.h.
#include "render/RenderMain.h"

#include <iostream>
#include <string>
#include <unistd.h>
#include <vector>

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    render::RenderIo io{std::cout, std::cerr, isatty(STDERR_FILENO) != 0};
    return render::runRender(args, io);
}

// A stand-in for the program-manager step, so that the installer's flow runs without a DDE
// server: the class registration succeeds, and CREATEPMINFO gives what the test chose.
#include "tests/setup/SetupTestSupport.h"

namespace setuptest {

int pmResult = 1;
int pmCalls = 0;

} // namespace setuptest

namespace setup {

ATOM REGISTERDDECLIENT(HINSTANCE)
{
    return 1;
}

int CREATEPMINFO(HINSTANCE)
{
    ++setuptest::pmCalls;
    return setuptest::pmResult;
}

} // namespace setup

// Another copy of a program of this user, told by the lock it holds while it runs.
#include "platform/kernel/PreviousInstance.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using plt::kernel::previousInstance;

TEST(PreviousInstance, AnotherCopyIsSeenWhileItRunsAndNotAfterItIsKilled)
{
    testsupport::TempDir dir;
    const testsupport::ScopedEnv runtime("XDG_RUNTIME_DIR", dir.path().string());

    // A copy in another process takes the lock and says so on a pipe.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t other = ::fork();
    ASSERT_GE(other, 0);
    if (other == 0) {
        const char answer = previousInstance("probe") == 0 ? 'y' : 'n';
        (void)!::write(ready[1], &answer, 1);
        ::pause();
        ::_exit(0);
    }
    char answer = 0;
    ASSERT_EQ(::read(ready[0], &answer, 1), 1);
    ::close(ready[0]);
    ::close(ready[1]);
    EXPECT_EQ(answer, 'y') << "the first copy has no previous instance";
    EXPECT_NE(previousInstance("probe"), 0);
    EXPECT_NE(previousInstance("probe"), 0) << "asked again while it still runs";
    EXPECT_EQ(previousInstance("other-program"), 0) << "a lock is the program's own";

    ::kill(other, SIGKILL);
    int status = 0;
    ::waitpid(other, &status, 0);
    EXPECT_EQ(previousInstance("probe"), 0) << "the killed copy's lock went with it";
    EXPECT_EQ(previousInstance("probe"), 0) << "this program holds it now";

    for (const char* bad : {"", "..", "a/b"})
        EXPECT_EQ(previousInstance(bad), 0) << bad;
}

} // namespace

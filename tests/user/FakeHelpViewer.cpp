// A stand-in for the help viewer that WinHelp starts in the tests. It appends what it sees to
// "viewer.log" in the directory of its document (the current directory without one), one
// line per event, fields separated by tabs:
//   start <pid> <argument>...      when it starts
//   fds   <pid> <descriptor>...    the descriptors it holds open
//   raise <pid>                    for every SIGUSR1 (a request to come to the front)
// Then it waits for SIGTERM, which ends it. A document whose name holds "STUBBORN" makes it
// ignore SIGTERM, as a hung viewer would. It is killed when the test that started it ends, so
// a test that crashes leaves no viewer holding its output open.
#include <dirent.h>
#include <fcntl.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <string>

namespace {

std::string logPath;
volatile std::sig_atomic_t raises = 0;

void onRaise(int)
{
    raises = raises + 1;
}

void append(const std::string& line)
{
    const int fd = ::open(logPath.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    [[maybe_unused]] const ssize_t written = ::write(fd, line.data(), line.size()); // one write: lines never mix
    ::close(fd);
}

std::string openDescriptors()
{
    std::string list;
    DIR* dir = ::opendir("/proc/self/fd");
    if (!dir)
        return list;
    const int own = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        if (entry->d_name[0] == '.' || std::stoi(entry->d_name) == own)
            continue;
        list += '\t';
        list += entry->d_name;
    }
    ::closedir(dir);
    return list;
}

} // namespace

int main(int argc, char** argv)
{
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    const std::string document = argc > 1 ? argv[1] : "";
    const std::size_t slash = document.rfind('/');
    logPath = (slash == std::string::npos ? std::string(".") : document.substr(0, slash)) + "/viewer.log";
    if (document.find("STUBBORN") != std::string::npos)
        std::signal(SIGTERM, SIG_IGN);

    const std::string pid = std::to_string(::getpid());
    std::string start = "start\t" + pid;
    for (int i = 1; i < argc; ++i)
        start += std::string("\t") + argv[i];
    append(start + "\n" + "fds\t" + pid + openDescriptors() + "\n");

    // SIGUSR1 arrives blocked from WinHelp; it is taken only inside sigsuspend, so no
    // request is lost between looking at the count and waiting.
    sigset_t usr1;
    sigemptyset(&usr1);
    sigaddset(&usr1, SIGUSR1);
    sigset_t waiting;
    ::sigprocmask(SIG_BLOCK, &usr1, &waiting);
    sigdelset(&waiting, SIGUSR1);
    struct sigaction action {};
    action.sa_handler = onRaise;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGUSR1, &action, nullptr);
    for (std::sig_atomic_t logged = 0;;) {
        ::sigsuspend(&waiting);
        for (; logged < raises; ++logged)
            append("raise\t" + pid + "\n");
    }
}

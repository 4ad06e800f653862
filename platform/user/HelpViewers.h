// The help viewer processes this program started, one per help document.
//
// Rules:
// - A document has at most one viewer in the table; documents are the same when their paths
//   are equal ignoring the case of ASCII letters (the platform's file names had no case).
// - A process in the table is a child of this program that has not been reaped, so its
//   process id cannot have been reused and a signal sent to it reaches the viewer. Every
//   operation first reaps the viewers that ended (waitpid with WNOHANG on exactly those
//   processes, never on other children of the program), so a viewer the user closed is no
//   zombie past the next call.
// - The table going away (at exit) leaves its viewers running and unreaped: help the user
//   still reads outlives the program unless the program asked for HELP_QUIT, as the
//   platform's help did. When the program ends, the system reaps them.
//
// A viewer is started with posix_spawn and an argument vector (no shell): the program, then
// the document's path (none for the viewer's own page). It gets the program's environment,
// no descriptor but 0, 1 and 2, the default action for the signals it is sent, and SIGUSR1
// blocked: the viewer unblocks it once it can take it, and it means "come to the front".
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace plt::user {

class HelpViewers {
public:
    // How long HELP_QUIT waits for a viewer to end on SIGTERM before it kills it (a viewer
    // that hangs, or was stopped, must not hang the program's exit with it).
    static constexpr std::chrono::milliseconds kQuitGrace{1000};

    HelpViewers() = default;
    HelpViewers(const HelpViewers&) = delete;
    HelpViewers& operator=(const HelpViewers&) = delete;
    ~HelpViewers() = default; // leaves the viewers running, see above

    // The viewer program started; empty (the default) means `peltrano-help` in the running
    // program's directory. program() is empty when that directory cannot be known.
    void setProgram(std::filesystem::path program);
    std::filesystem::path program() const;

    // Starts the viewer on `document` (empty: the viewer's own page) unless one of it runs,
    // which is then sent SIGUSR1. False when the viewer program is missing, not executable
    // or cannot be started.
    bool show(const std::filesystem::path& document);
    // Ends the viewer of `document`, if one runs: SIGTERM, then reaped; a viewer still there
    // after kQuitGrace is killed.
    void quit(const std::filesystem::path& document);
    // Reaps the viewers that ended.
    void reap();

    // The process of the viewer of `document`, if one runs.
    std::optional<pid_t> viewerOf(const std::filesystem::path& document);
    std::size_t running();

private:
    struct Viewer {
        std::string document;
        pid_t pid = 0;
    };

    void reapLocked();
    std::vector<Viewer>::iterator findLocked(const std::filesystem::path& document);

    mutable std::mutex mutex_;
    std::filesystem::path program_;
    std::vector<Viewer> viewers_;
};

// The process-wide table WinHelp uses.
HelpViewers& helpViewers();

// Where WinHelp finds the viewer program (helpViewers().setProgram): tests start a stand-in.
// An empty path restores the default.
void setHelpViewerPath(std::filesystem::path program);

} // namespace plt::user

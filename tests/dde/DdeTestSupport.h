// What the DDE tests share: private folders for the run (XDG_RUNTIME_DIR and the data and
// config homes, never the user's own), a fresh window manager, and the logs the test
// server writes (DdeTestServer.cpp).
#pragma once

#include "platform/user/UserState.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace ddetest {

class PrivateFolders {
public:
    PrivateFolders()
    {
        ::mkdir((dir / "run").c_str(), 0700);
        ::setenv("XDG_RUNTIME_DIR", (dir / "run").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        plt::user::resetUser();
    }
    ~PrivateFolders() { plt::user::resetUser(); }

    testsupport::TempDir dir;
};

inline std::vector<std::string> linesOf(const std::string& path)
{
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The log's lines once `done` holds for them, or as they are after ten seconds.
inline std::vector<std::string> awaitLog(const std::string& path, const std::function<bool(const std::vector<std::string>&)>& done)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    std::vector<std::string> lines = linesOf(path);
    while (!done(lines) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        lines = linesOf(path);
    }
    return lines;
}

inline bool hasLine(const std::vector<std::string>& lines, const std::string& line)
{
    for (const std::string& l : lines)
        if (l == line)
            return true;
    return false;
}

} // namespace ddetest

// Starting another program (WinExec) and the show command a program was started with.
//
// WinExec takes the first blank-separated word of its command line as the program and the
// other words as its arguments (no quoting, as on the platform). A name with a directory is
// looked up as files are (PathLookup.h); a bare name in the running program's directory and
// then in each directory of PATH, matching the file's case or not, and with or without a
// ".EXE" or ".COM" ending (so "PROGMAN" and "PROGMAN.EXE" both find a program "progman").
//
// The new program runs on its own: it is detached from this one (no zombie is left when it
// ends, and it outlives this program), gets this program's environment, no descriptor of this
// program but 0, 1 and 2, no blocked signals, and the show command in the environment
// variable PELTRANO_SHOW_COMMAND, which startupShowCommand() reads.
//
// As on the platform, WinExec returns once the new program has started: when it first looks
// at its message queue (announceProgramStarted(), which the message loop calls), when it
// ends, or after kStartWaitMs for a program that never does either (one that does not use
// this platform). The signal travels on a pipe named in PELTRANO_STARTED ("fd:inode"), so a
// number inherited by some later program names nothing there.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace plt::kernel {

// The program file WinExec would start for the program name `word`, or nullopt.
std::optional<std::filesystem::path> findProgramFile(std::string_view word);

// The show command (SW_*) WinExec gave this program, or `fallback` when it was started
// otherwise. The variable is removed, so programs this one starts do not inherit it. Call it
// at the start of main, before any thread exists.
int startupShowCommand(int fallback);

constexpr int kStartWaitMs = 5000;

// Tells the program that started this one with WinExec that it has started; only the first
// call does anything.
void announceProgramStarted();

} // namespace plt::kernel

// Modules: the running program and the shared libraries it loads, named by module handles.
#pragma once

#include "platform/Win16Types.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace plt::kernel {

// The running executable's full path (from /proc/self/exe); nullopt if it cannot be read.
std::optional<std::filesystem::path> programPath();
// The directory that holds the running executable: files "next to the program" are there.
std::filesystem::path programDirectory();

// The program's own module handle, the value its instance handle takes. It is made on first
// use and lives as long as the process.
HINSTANCE programInstance();

// Libraries loaded and not yet freed (the program itself is not counted): a leak check.
std::size_t liveLibraries();

// The dynamic loader's message for the last LoadLibrary that failed, for diagnostics.
std::string lastLoaderError();

} // namespace plt::kernel

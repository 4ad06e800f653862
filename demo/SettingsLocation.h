// Where the settings file lives. A program folder the user may write (the build folder, a
// folder the installer filled) keeps PELTRANO.INI next to the program. An installed program's
// folder is not the user's to write: there the file is $XDG_CONFIG_HOME/peltrano/PELTRANO.INI
// (~/.config when the variable is unset or not absolute), begun, the first time, as a copy of
// the file shipped next to the program. Pictures that file names without a folder are still
// found next to the program.
#pragma once

#include <filesystem>
#include <string>

namespace demo {

// The settings file for a program in `programDirectory` (ending in '/').
std::string SettingsFilePath(const std::string& programDirectory);

// The same, with the program folder's writability and the configuration home given. When the
// user's copy cannot be made, the shipped file is the one read (and a save says it failed).
std::string SettingsFilePath(
    const std::string& programDirectory, bool programFolderWritable, const std::filesystem::path& configHome);

} // namespace demo

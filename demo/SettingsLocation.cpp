/*
 * Chooses the settings path in two stages: the one-argument overload tests the program folder with
 * access() and looks up the configuration home only when that folder is not writable, then the
 * other overload decides. A failure to make the user's folder or copy falls back to the shipped
 * path.
 */
#include "demo/SettingsLocation.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

namespace demo {

namespace {

constexpr const char* kFileName = "PELTRANO.INI";

std::filesystem::path ConfigHome()
{
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/')
        return xdg;
    const char* home = std::getenv("HOME");
    if (!home || *home != '/') {
        // The password database stands in when HOME is unset or relative.
        const passwd* user = getpwuid(getuid());
        home = user ? user->pw_dir : nullptr;
    }
    // An empty path tells SettingsFilePath that there is no home to use.
    return home && *home == '/' ? std::filesystem::path(home) / ".config" : std::filesystem::path();
}

} // namespace

std::string SettingsFilePath(
    const std::string& programDirectory, bool programFolderWritable, const std::filesystem::path& configHome)
{
    // Plain concatenation: "/opt/p" without its final '/' would give "/opt/pPELTRANO.INI".
    const std::string shipped = programDirectory + kFileName;
    if (programFolderWritable || configHome.empty())
        return shipped;
    const std::filesystem::path folder = configHome / "peltrano";
    const std::filesystem::path own = folder / kFileName;
    std::error_code error;
    // Tested before any copying, so settings already saved there are kept.
    if (std::filesystem::exists(own, error))
        return own.string();
    std::filesystem::create_directories(folder, error);
    if (error)
        return shipped;
    if (std::filesystem::exists(shipped, error))
        std::filesystem::copy_file(shipped, own, std::filesystem::copy_options::skip_existing, error);
    // Without a shipped file the user's file starts empty, as a missing file next to the
    // program would; it is made by the first save.
    return error ? shipped : own.string();
}

std::string SettingsFilePath(const std::string& programDirectory)
{
    const bool writable = ::access(programDirectory.c_str(), W_OK) == 0;
    return SettingsFilePath(programDirectory, writable, writable ? std::filesystem::path() : ConfigHome());
}

} // namespace demo

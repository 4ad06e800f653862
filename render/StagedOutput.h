// An output made under a temporary name beside its final one ("NAME" is made as
// ".NAME.XXXXXX" in the same folder) and renamed to the final name only once it is whole,
// so an interrupted or failed rendering never leaves a partial file under the final name.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace render {

class StagedOutput {
public:
    enum class Kind { File, Folder };

    // Makes the temporary file or folder; nullptr with `error` set when it cannot be made.
    // A folder's final name must not exist or be an empty folder, since renaming onto it
    // replaces it and nothing the user had may be lost.
    static std::unique_ptr<StagedOutput> create(const std::filesystem::path& target, Kind kind, std::string& error);
    // Removes the temporary file or folder unless it was committed.
    ~StagedOutput();
    StagedOutput(const StagedOutput&) = delete;
    StagedOutput& operator=(const StagedOutput&) = delete;

    const std::filesystem::path& temporary() const { return temporary_; }
    const std::filesystem::path& target() const { return target_; }

    // Renames the temporary to the final name; false with `error` set when it fails.
    bool commit(std::string& error);

private:
    StagedOutput(std::filesystem::path target, std::filesystem::path temporary, Kind kind);

    std::filesystem::path target_;
    std::filesystem::path temporary_;
    Kind kind_;
    bool committed_ = false;
};

} // namespace render

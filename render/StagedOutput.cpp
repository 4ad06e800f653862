#include "render/StagedOutput.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace render {

namespace {

std::string quoted(const std::filesystem::path& p) { return "'" + p.string() + "'"; }

std::string lastError() { return std::strerror(errno); }

// A folder may be the target when it is absent or empty.
bool folderTargetFree(const std::filesystem::path& target, std::string& error)
{
    std::error_code ec;
    const auto status = std::filesystem::symlink_status(target, ec);
    if (ec || !std::filesystem::exists(status))
        return true;
    if (!std::filesystem::is_directory(status)) {
        error = "cannot write the folder " + quoted(target) + ": a file of that name exists";
        return false;
    }
    if (!std::filesystem::is_empty(target, ec) || ec) {
        error = "cannot write the folder " + quoted(target) + ": it exists and is not empty";
        return false;
    }
    return true;
}

} // namespace

StagedOutput::StagedOutput(std::filesystem::path target, std::filesystem::path temporary, Kind kind)
    : target_(std::move(target)), temporary_(std::move(temporary)), kind_(kind)
{
}

std::unique_ptr<StagedOutput> StagedOutput::create(const std::filesystem::path& target, Kind kind, std::string& error)
{
    std::filesystem::path clean = target.lexically_normal();
    if (!clean.has_filename())
        clean = clean.parent_path(); // "frames/" names the folder "frames"
    if (clean.empty() || clean.filename() == "." || clean.filename() == "..") {
        error = "cannot write " + quoted(target) + ": it names no file or folder";
        return nullptr;
    }
    if (kind == Kind::Folder && !folderTargetFree(clean, error))
        return nullptr;
    std::error_code ec;
    if (kind == Kind::File && std::filesystem::is_directory(clean, ec)) {
        error = "cannot write " + quoted(clean) + ": a folder of that name exists";
        return nullptr;
    }
    const std::filesystem::path parent = clean.parent_path().empty() ? std::filesystem::path(".") : clean.parent_path();
    std::string pattern = (parent / ("." + clean.filename().string() + ".XXXXXX")).string();
    if (kind == Kind::Folder) {
        if (!mkdtemp(pattern.data())) {
            error = "cannot create the folder " + quoted(clean) + ": " + lastError();
            return nullptr;
        }
    } else {
        const int fd = mkstemp(pattern.data());
        if (fd < 0) {
            error = "cannot create " + quoted(clean) + ": " + lastError();
            return nullptr;
        }
        close(fd);
    }
    return std::unique_ptr<StagedOutput>(new StagedOutput(clean, pattern, kind));
}

StagedOutput::~StagedOutput()
{
    if (committed_)
        return;
    std::error_code ec;
    std::filesystem::remove_all(temporary_, ec);
}

bool StagedOutput::commit(std::string& error)
{
    // mkstemp and mkdtemp give the owner alone access; the output gets the usual rights.
    const mode_t mask = umask(0);
    umask(mask);
    const mode_t mode = (kind_ == Kind::Folder ? 0777 : 0666) & ~mask;
    std::error_code ec;
    std::filesystem::permissions(temporary_, std::filesystem::perms(mode), ec);
    if (std::rename(temporary_.c_str(), target_.c_str()) != 0) {
        error = "cannot write " + quoted(target_) + ": " + lastError();
        return false;
    }
    committed_ = true;
    return true;
}

} // namespace render

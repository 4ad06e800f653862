#include "platform/kernel/Module.h"

#include "platform/core/HandleTable.h"
#include "platform/kernel/Kernel.h"
#include "platform/kernel/PathLookup.h"

#include <dlfcn.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <system_error>

namespace fs = std::filesystem;

namespace plt::kernel {
namespace {

// One module: a handle from the dynamic loader, the file it came from, and how many
// LoadLibrary calls it answers for.
class Module {
public:
    Module(void* library, fs::path path) : library_(library), path_(std::move(path)) {}
    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;
    ~Module()
    {
        if (library_)
            ::dlclose(library_);
    }

    void* library() const { return library_; }
    const fs::path& path() const { return path_; }
    void addUse() { ++uses_; }
    // Returns the uses left.
    unsigned dropUse() { return --uses_; }

private:
    void* library_;
    fs::path path_;
    unsigned uses_ = 1;
};

class ModuleTable {
public:
    // The handle of the already loaded module for the same library, or 0.
    HINSTANCE find(void* library) const
    {
        HINSTANCE found = 0;
        modules_.forEach([&](std::uint16_t handle, const Module& module) {
            if (module.library() == library)
                found = handle;
        });
        return found;
    }

    HINSTANCE program()
    {
        if (program_ == 0) {
            void* self = ::dlopen(nullptr, RTLD_NOW);
            program_ = modules_.insert(std::make_unique<Module>(self, programPath().value_or(fs::path())));
        }
        return program_;
    }

    HINSTANCE load(void* library, fs::path path)
    {
        if (const HINSTANCE known = find(library)) {
            ::dlclose(library); // the module already holds the loader's reference
            modules_.get(known)->addUse();
            return known;
        }
        return modules_.insert(std::make_unique<Module>(library, std::move(path)));
    }

    void release(HINSTANCE handle)
    {
        Module* module = modules_.get(handle);
        if (module && handle != program_ && module->dropUse() == 0)
            modules_.remove(handle);
    }

    const Module* get(HINSTANCE handle)
    {
        return handle == 0 ? modules_.get(program()) : modules_.get(handle);
    }

    std::size_t libraries() const { return modules_.live() - (program_ != 0 ? 1 : 0); }

    const std::string& lastError() const { return lastError_; }
    void setLastError(std::string message) { lastError_ = std::move(message); }

private:
    std::string lastError_;
    HandleTable<Module, ObjectKind::Module> modules_;
    HINSTANCE program_ = 0;
};

ModuleTable& modules()
{
    static ModuleTable table;
    return table;
}

// A bare name is looked for where the program's own files are before the loader searches.
std::optional<fs::path> locateLibrary(const std::string& name)
{
    if (name.find('/') != std::string::npos)
        return findExisting(name);
    if (std::optional<fs::path> here = findExisting(name))
        return fs::path(".") / *here;
    return findExisting((programDirectory() / name).string());
}

} // namespace

std::optional<fs::path> programPath()
{
    std::error_code error;
    fs::path path = fs::read_symlink("/proc/self/exe", error);
    if (error)
        return std::nullopt;
    return path;
}

fs::path programDirectory()
{
    return programPath().value_or(fs::path()).parent_path();
}

HINSTANCE programInstance()
{
    return modules().program();
}

std::size_t liveLibraries()
{
    return modules().libraries();
}

std::string lastLoaderError()
{
    return modules().lastError();
}

} // namespace plt::kernel

using plt::kernel::modules;

HINSTANCE LoadLibrary(const char* libFileName)
{
    if (!libFileName || !*libFileName)
        return LOADLIBRARY_FILE_NOT_FOUND;
    const std::string name = plt::kernel::toPosixSeparators(libFileName);
    const std::optional<fs::path> path = plt::kernel::locateLibrary(name);
    const bool hasDirectory = name.find('/') != std::string::npos;
    if (!path && hasDirectory) {
        modules().setLastError("no such file: " + name);
        const fs::path parent = fs::path(name).parent_path();
        return plt::kernel::findExisting(parent.string()) ? LOADLIBRARY_FILE_NOT_FOUND : LOADLIBRARY_PATH_NOT_FOUND;
    }
    // A bare name found nowhere near the program is left to the loader's own search.
    const std::string loadName = path ? path->string() : name;
    ::dlerror();
    void* library = ::dlopen(loadName.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* message = ::dlerror();
        modules().setLastError(message ? message : "");
        return path ? LOADLIBRARY_INVALID_FORMAT : LOADLIBRARY_FILE_NOT_FOUND;
    }
    const HINSTANCE handle = modules().load(library, path ? plt::kernel::absolutePath(path->string()) : fs::path(loadName));
    return handle != 0 ? handle : LOADLIBRARY_OUT_OF_MEMORY;
}

void FreeLibrary(HINSTANCE library)
{
    modules().release(library);
}

FARPROC GetProcAddress(HINSTANCE module, const char* procName)
{
    // Names below 0x10000 are ordinals on the platform; shared objects export by name only.
    if (!procName || reinterpret_cast<std::uintptr_t>(procName) < 0x10000)
        return nullptr;
    const auto* found = modules().get(module);
    if (!found)
        return nullptr;
    void* symbol = ::dlsym(found->library(), procName);
    return reinterpret_cast<FARPROC>(symbol);
}

int GetModuleFileName(HINSTANCE module, char* out, int size)
{
    if (!out || size <= 0)
        return 0;
    out[0] = '\0';
    const auto* found = modules().get(module);
    if (!found)
        return 0;
    const std::string path = found->path().string();
    if (path.empty() || path.size() >= static_cast<std::size_t>(size))
        return 0;
    std::memcpy(out, path.c_str(), path.size() + 1);
    return static_cast<int>(path.size());
}

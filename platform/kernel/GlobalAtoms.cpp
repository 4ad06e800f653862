// GlobalAddAtom, GlobalFindAtom, GlobalDeleteAtom and GlobalGetAtomName over the atom table
// shared by the user's programs (GlobalAtoms.h).
#include "platform/kernel/GlobalAtoms.h"

#include "platform/kernel/AtomTable.h"
#include "platform/kernel/Kernel.h"
#include "platform/kernel/PrivateRuntimeDir.h"
#include "platform/kernel/UniqueFd.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace plt::kernel {

namespace {

std::atomic<void (*)()> atomObserver{nullptr};

void noteUse()
{
    if (void (*observer)() = atomObserver.load())
        observer();
}

class SharedAtoms {
public:
    SharedAtoms(const SharedAtoms&) = delete;
    SharedAtoms& operator=(const SharedAtoms&) = delete;
    SharedAtoms() = default;
    ~SharedAtoms() { unmap(); }

    // Runs f(AtomTable&) on the table of the current directory, under its lock.
    template <class F>
    auto with(F f)
    {
        std::lock_guard lock(mutex_);
        follow(privateRuntimeDirectory());
        if (mapped_) {
            ::flock(fd_.get(), LOCK_EX);
            AtomTable table(*mapped_);
            auto result = f(table);
            ::flock(fd_.get(), LOCK_UN);
            return result;
        }
        if (!local_)
            local_ = std::make_unique<AtomTableLayout>();
        AtomTable table(*local_);
        return f(table);
    }

private:
    void follow(const std::optional<std::filesystem::path>& dir)
    {
        if (dir == dir_ && (mapped_ || !dir))
            return;
        unmap();
        dir_ = dir;
        if (dir)
            map(*dir / "atoms");
    }

    void map(const std::filesystem::path& file)
    {
        UniqueFd fd(::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600));
        struct stat st {};
        if (!fd || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::getuid())
            return;
        ::flock(fd.get(), LOCK_EX);
        const bool sized = st.st_size >= off_t(sizeof(AtomTableLayout))
            || ::ftruncate(fd.get(), off_t(sizeof(AtomTableLayout))) == 0;
        ::flock(fd.get(), LOCK_UN);
        if (!sized)
            return;
        void* p = ::mmap(nullptr, sizeof(AtomTableLayout), PROT_READ | PROT_WRITE, MAP_SHARED, fd.get(), 0);
        if (p == MAP_FAILED)
            return;
        fd_ = std::move(fd);
        mapped_ = static_cast<AtomTableLayout*>(p);
    }

    void unmap()
    {
        if (mapped_)
            ::munmap(mapped_, sizeof(AtomTableLayout));
        mapped_ = nullptr;
        fd_.reset();
    }

    std::mutex mutex_;
    std::optional<std::filesystem::path> dir_;
    UniqueFd fd_;
    AtomTableLayout* mapped_ = nullptr;
    std::unique_ptr<AtomTableLayout> local_;
};

SharedAtoms& sharedAtoms()
{
    static SharedAtoms atoms;
    return atoms;
}

// "#123": the integer atom 123 (1 ... 0xBFFF); 0 when the text is not one.
ATOM integerAtomOf(std::string_view name)
{
    if (name.size() < 2 || name[0] != '#')
        return 0;
    unsigned value = 0;
    const auto [end, error] = std::from_chars(name.data() + 1, name.data() + name.size(), value);
    if (error != std::errc() || end != name.data() + name.size() || value == 0 || value >= kFirstStringAtom)
        return 0;
    return ATOM(value);
}

bool isIntegerAtomPointer(const char* name)
{
    return reinterpret_cast<std::uintptr_t>(name) < 0x10000;
}

} // namespace

void setGlobalAtomObserver(void (*observer)())
{
    atomObserver = observer;
}

} // namespace plt::kernel

using namespace plt::kernel;

namespace {

// An integer atom given as a pointer or as "#number" is its own value; a string goes to the
// shared table through `inTable` (add or find).
template <class TableCall>
ATOM AtomOfName(const char* name, TableCall inTable)
{
    noteUse();
    if (isIntegerAtomPointer(name)) {
        const auto value = reinterpret_cast<std::uintptr_t>(name);
        return value < kFirstStringAtom ? ATOM(value) : ATOM(0);
    }
    if (const ATOM atom = integerAtomOf(name))
        return atom;
    const std::string_view text(name);
    return sharedAtoms().with([&](AtomTable& table) { return inTable(table, text); });
}

} // namespace

ATOM GlobalAddAtom(const char* name)
{
    return AtomOfName(name, [](AtomTable& table, std::string_view text) { return table.add(text); });
}

ATOM GlobalFindAtom(const char* name)
{
    return AtomOfName(name, [](AtomTable& table, std::string_view text) { return table.find(text); });
}

ATOM GlobalDeleteAtom(ATOM atom)
{
    if (atom != 0 && atom < kFirstStringAtom)
        return 0;
    const bool removed = sharedAtoms().with([&](AtomTable& table) { return table.remove(atom); });
    return removed ? ATOM(0) : atom;
}

UINT GlobalGetAtomName(ATOM atom, char* buffer, int size)
{
    if (!buffer || size <= 0 || atom == 0)
        return 0;
    std::optional<std::string> name;
    if (atom < kFirstStringAtom)
        name = "#" + std::to_string(atom);
    else
        name = sharedAtoms().with([&](AtomTable& table) { return table.name(atom); });
    if (!name) {
        buffer[0] = '\0';
        return 0;
    }
    const std::size_t n = std::min(name->size(), std::size_t(size - 1));
    std::memcpy(buffer, name->data(), n);
    buffer[n] = '\0';
    return UINT(n);
}

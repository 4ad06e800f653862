#include "platform/kernel/GlobalMemory.h"

#include "platform/kernel/BlockHeap.h"
#include "platform/kernel/Kernel.h"

namespace plt::kernel {
namespace {

BlockHeap<ObjectKind::Global>& globalHeap()
{
    static BlockHeap<ObjectKind::Global> heap(kMaxGlobalBlockBytes);
    return heap;
}

} // namespace

std::size_t liveGlobalBlocks()
{
    return globalHeap().live();
}

} // namespace plt::kernel

using plt::kernel::globalHeap;

HGLOBAL GlobalAlloc(UINT flags, DWORD bytes)
{
    // GMEM_DISCARDABLE implies a moveable block on the platform. Every block starts zeroed,
    // so GMEM_ZEROINIT asks for nothing more.
    const bool moveable = (flags & (GMEM_MOVEABLE | GMEM_DISCARDABLE)) != 0;
    return globalHeap().allocate(bytes, moveable);
}

void* GlobalLock(HGLOBAL mem)
{
    return globalHeap().lock(mem);
}

BOOL GlobalUnlock(HGLOBAL mem)
{
    return globalHeap().unlock(mem) ? TRUE : FALSE;
}

HGLOBAL GlobalReAlloc(HGLOBAL mem, DWORD bytes, UINT flags)
{
    if (flags & GMEM_MODIFY)
        return globalHeap().modify(mem, (flags & (GMEM_MOVEABLE | GMEM_DISCARDABLE)) != 0) ? mem : 0;
    const bool resized = globalHeap().reallocate(mem, bytes, (flags & GMEM_ZEROINIT) != 0, (flags & GMEM_MOVEABLE) != 0);
    return resized ? mem : 0;
}

DWORD GlobalSize(HGLOBAL mem)
{
    return static_cast<DWORD>(globalHeap().size(mem));
}

HGLOBAL GlobalFree(HGLOBAL mem)
{
    return globalHeap().release(mem) ? 0 : mem;
}

HGLOBAL GlobalHandle(const void* bytes)
{
    return globalHeap().handleOf(bytes);
}

#include "platform/kernel/LocalMemory.h"

#include "platform/kernel/BlockHeap.h"
#include "platform/kernel/Kernel.h"

namespace plt::kernel {
namespace {

BlockHeap<ObjectKind::Local>& localHeap()
{
    static BlockHeap<ObjectKind::Local> heap(kMaxLocalBlockBytes);
    return heap;
}

} // namespace

std::size_t liveLocalBlocks()
{
    return localHeap().live();
}

} // namespace plt::kernel

using plt::kernel::localHeap;

HLOCAL LocalAlloc(UINT flags, UINT bytes)
{
    // Every block starts zeroed, so LMEM_ZEROINIT asks for nothing more.
    return localHeap().allocate(bytes, (flags & LMEM_MOVEABLE) != 0);
}

void* LocalLock(HLOCAL mem)
{
    return localHeap().lock(mem);
}

BOOL LocalUnlock(HLOCAL mem)
{
    return localHeap().unlock(mem) ? TRUE : FALSE;
}

HLOCAL LocalReAlloc(HLOCAL mem, UINT bytes, UINT flags)
{
    if (flags & LMEM_MODIFY)
        return localHeap().modify(mem, (flags & LMEM_MOVEABLE) != 0) ? mem : 0;
    const bool resized = localHeap().reallocate(mem, bytes, (flags & LMEM_ZEROINIT) != 0, (flags & LMEM_MOVEABLE) != 0);
    return resized ? mem : 0;
}

UINT LocalSize(HLOCAL mem)
{
    return static_cast<UINT>(localHeap().size(mem));
}

HLOCAL LocalFree(HLOCAL mem)
{
    return localHeap().release(mem) ? 0 : mem;
}

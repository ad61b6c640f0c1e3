// Entry table of the back-ends.
#include "Engine/Gr/GrDdiEntry.h"

#include "Base/Rtl/Assert.h"
#include "Engine/Gr/Dx9/Dx9Ddi.h"
#include "Engine/Gr/Null/NullDdi.h"

namespace {

// Routes a command buffer to the back-end of an interface. Each id has a built-in entry, and a
// slot filled at run time takes precedence over it. The slot is looked up on every call, so a
// newly installed entry serves the next buffer.
GrDdiExecuteFunc DefaultEntry(int32_t interfaceId) {
    switch (interfaceId) {
        case DDI_INTERFACE_DX9:
            return Dx9DdiExecute;
        case DDI_INTERFACE_GLES3:
            return GrDdiUnavailableExecute;
        case DDI_INTERFACE_NULL:
            return NullDdiExecute;
        default:
            FATAL("No valid case for switch variable 'interfaceId'");
    }
}

// Static storage starts out null, and null means the built-in entry is used.
GrDdiExecuteFunc s_entries[DDI_INTERFACES];

}  // namespace

int32_t GrDdiUnavailableExecute(uint32_t, uint32_t bytes, const void*) {
    return bytes ? DDI_RESULT_NO_INTERFACE : DDI_RESULT_OK;
}

GrDdiExecuteFunc GrDdiGetEntry(int32_t interfaceId) {
    // Runs even when the slot is filled, because it is also the check of the id before the id
    // indexes the table.
    GrDdiExecuteFunc fallback = DefaultEntry(interfaceId);
    return s_entries[interfaceId] ? s_entries[interfaceId] : fallback;
}

void GrDdiSetEntry(int32_t interfaceId, GrDdiExecuteFunc entry) {
    DefaultEntry(interfaceId);  // checks the id
    s_entries[interfaceId] = entry;
}

int32_t GrDdiExecute(int32_t interfaceId, uint32_t contextId, uint32_t bytes, const void* records) {
    return GrDdiGetEntry(interfaceId)(contextId, bytes, records);
}

// The null back-end.
#include "Engine/Gr/Null/NullDdi.h"

#include "Engine/Gr/GrDdi.h"

// Refuses every operation; the parameters are unnamed because none is read.
int32_t NullDdiExecute(uint32_t, uint32_t, const void*) {
    return DDI_RESULT_UNSUPPORTED;
}

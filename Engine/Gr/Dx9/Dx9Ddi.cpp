// Direct3D 9 entry without its library.
#include "Engine/Gr/Dx9/Dx9Ddi.h"

#include "Engine/Gr/GrDdiExec.h"

namespace {

CDdiBackEnd& BackEnd() {
    // Allocated on first use and never deleted, so it outlives static destruction.
    static CDdiBackEnd* const s_backEnd = new CDdiBackEnd;
    return *s_backEnd;
}

int32_t Dx9DdiDispatch(CDdiBackEnd* backEnd, uint32_t, void*, const GrDdiCommand* record, uint32_t* step) {
    // A draw batch sets the step from its own total, even though nothing is drawn.
    if (record->command == DDI_CMD_DRAW_BATCH)
        *step = DdiRead<DdiCmdDrawBatch>(record).total;
    // Select-shader is refused like an unnamed number, before the answer below.
    if (!GrDdiCommandName(record->command) || record->command == DDI_CMD_SELECT_SHADER)
        return DDI_RESULT_FAILED;
    if (record->command == DDI_CMD_PROBE_CAPS)
        backEnd->Trim();
    return DDI_RESULT_NO_INTERFACE;
}

}  // namespace

int32_t Dx9DdiExecute(uint32_t contextId, uint32_t bytes, const void* records) {
    return BackEnd().Execute(contextId, bytes, records, Dx9DdiDispatch);
}

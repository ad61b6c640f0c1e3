// The walk every back-end's entry runs over a buffer of records: it binds
// the back-end to the first thread that calls it, keeps the table of device
// contexts indexed by context id, hands each record to the back-end's
// dispatch function, counts "device lost" (2) and "needs reset" (3) as done,
// and returns the last record's result. Every record runs whatever the
// earlier ones answered.
//
// A back-end keeps one CDdiBackEnd and writes its entry as
//   int32_t GlDdiExecute(uint32_t id, uint32_t bytes, const void* records) {
//       return s_backEnd.Execute(id, bytes, records, GlDdiDispatch);
//   }
// where the dispatch switches on record->command: DDI_CMD_CREATE calls
// CopyCallbacks and SetContext, DDI_CMD_DESTROY ClearContext,
// DDI_CMD_PROBE_CAPS Trim, and DDI_CMD_DRAW_BATCH sets *step to the batch's
// total. The Record back-end is a complete small example.
#pragma once

#include "Base/Rtl/TArray.h"
#include "Engine/Gr/GrDdi.h"
#include "Engine/Gr/GrDdiCallbacks.h"

#include <cstdint>
#include <thread>

class CDdiBackEnd;

// Runs one record for a context (null while its slot is empty). *step holds
// the record's size on entry; a draw batch sets it to the batch's total.
using DdiDispatchFunc = int32_t (*)(CDdiBackEnd* backEnd, uint32_t contextId, void* context,
                                    const GrDdiCommand* record, uint32_t* step);

class CDdiBackEnd {
public:
    CDdiBackEnd() = default;
    CDdiBackEnd(const CDdiBackEnd&) = delete;
    CDdiBackEnd& operator=(const CDdiBackEnd&) = delete;

    // A call from a thread other than the bound one is an assertion; an empty
    // buffer answers 0.
    int32_t Execute(uint32_t contextId, uint32_t bytes, const void* records, DdiDispatchFunc dispatch);

    // The context of an id, null for an empty or missing slot.
    void* GetContext(uint32_t contextId) const;
    // DDI_CMD_CREATE: fills the slot (the table already covers the id).
    void SetContext(uint32_t contextId, void* context);
    // DDI_CMD_DESTROY: empties the slot, then Trim.
    void ClearContext(uint32_t contextId);
    // Drops empty slots from the end; an empty table unbinds the thread, so
    // the next call binds whichever thread makes it. DDI_CMD_PROBE_CAPS
    // calls it too.
    void Trim();

    // Copies the renderer's table from a DDI_CMD_CREATE record.
    void CopyCallbacks(const GrDdiCommand* createRecord);
    const GrDdiCallbacks& Callbacks() const { return m_callbacks; }

    bool IsBound() const { return m_bound; }
    unsigned ContextSlots() const { return m_contexts.Count(); }

private:
    std::thread::id m_threadId;
    bool m_bound = false;
    TArray<void*> m_contexts;
    GrDdiCallbacks m_callbacks = {};
};

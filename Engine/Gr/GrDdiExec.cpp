// The record walk shared by the back-ends.
#include "Engine/Gr/GrDdiExec.h"

#include "Base/Rtl/Assert.h"

// Walks a command buffer record by record and passes each one to the back-end's dispatch function.
// The first call binds the thread, and the context table grows to cover the id before any record
// runs, even for an empty buffer. Dispatch may change the table through the methods below and may
// enlarge the step to skip records it has run itself. Once trimming leaves the table empty, the
// thread binding goes with it.
int32_t CDdiBackEnd::Execute(uint32_t contextId, uint32_t bytes, const void* records, DdiDispatchFunc dispatch) {
    const std::thread::id threadId = std::this_thread::get_id();
    if (!m_bound) {
        m_threadId = threadId;
        m_bound = true;
    } else {
        ASSERTMSG(m_threadId == threadId, "s_threadId == threadId");
    }

    if (contextId >= m_contexts.Count()) {
        const unsigned old = m_contexts.Count();
        m_contexts.SetCount(contextId + 1);
        for (unsigned i = old; i <= contextId; ++i)
            m_contexts[i] = nullptr;
    }

    int32_t result = DDI_RESULT_OK;
    const uint8_t* at = static_cast<const uint8_t*>(records);
    uint32_t remaining = bytes;
    while (remaining) {
        const GrDdiCommand* record = reinterpret_cast<const GrDdiCommand*>(at);
        ASSERTMSG(remaining >= sizeof(GrDdiCommand) && record->bytes >= sizeof(GrDdiCommand) &&
                      !(record->bytes & 3),
                  "cmd.bytes >= sizeof(GrDdiCommand)");
        uint32_t step = record->bytes;
        // The context is looked up per record: CREATE and DESTROY change it.
        result = dispatch(this, contextId, GetContext(contextId), record, &step);
        if (result == DDI_RESULT_DEVICE_LOST || result == DDI_RESULT_NEEDS_RESET)
            result = DDI_RESULT_OK;
        ASSERTMSG(step >= sizeof(GrDdiCommand), "step");
        if (remaining <= step)
            break;
        at += step;
        remaining -= step;
    }
    return result;
}

void* CDdiBackEnd::GetContext(uint32_t contextId) const {
    // Trim can shrink the table below the current id in the middle of a walk, so the bound is
    // tested again for each record.
    return contextId < m_contexts.Count() ? m_contexts[contextId] : nullptr;
}

void CDdiBackEnd::SetContext(uint32_t contextId, void* context) {
    ASSERT(contextId < m_contexts.Count());
    m_contexts[contextId] = context;
}

void CDdiBackEnd::ClearContext(uint32_t contextId) {
    if (contextId < m_contexts.Count())
        m_contexts[contextId] = nullptr;
    Trim();
}

void CDdiBackEnd::Trim() {
    unsigned count = m_contexts.Count();
    // Stops at the last live context, because ids are indices and cannot move: with contexts in
    // slots 1 and 3, emptying 3 leaves two slots.
    while (count && !m_contexts[count - 1])
        --count;
    m_contexts.ShrinkCount(count);
    if (!count)
        m_bound = false;
}

void CDdiBackEnd::CopyCallbacks(const GrDdiCommand* createRecord) {
    ASSERT(createRecord->command == DDI_CMD_CREATE);
    const DdiCmdCreate create = DdiRead<DdiCmdCreate>(createRecord);
    const GrDdiCallbacks* table = create.callbacks.Get<const GrDdiCallbacks>();
    ASSERT(table);
    // Copied by value, so the renderer's table need not outlive the record.
    m_callbacks = *table;
}

// The recording back-end.
#include "Engine/Gr/Record/RecDdi.h"

#include "Base/Rtl/Assert.h"
#include "Engine/Gr/GrDdiExec.h"

#include <cstdarg>
#include <cstdio>

namespace {

// What matters is the pointer, not the content: RecDdiHasContext reports a device as present while
// its slot holds a non-null address.
struct RecContext {
    uint32_t id;
};

// One instance serves all context ids, so a result, hook or capture source set here applies to
// every recording device. Reset leaves backEnd alone.
struct RecState {
    CDdiBackEnd backEnd;
    std::vector<RecCall> calls;
    size_t taken = 0;  // calls already returned by RecDdiTakeLines
    int32_t results[DDI_CMDS];
    uint32_t probeCaps = 0;
    void* window = nullptr;
    const void* captureBits = nullptr;
    uint32_t captureFormat = 0;
    uint32_t captureSize[2] = {};
    uint32_t capturePitch = 0;
    RecDdiHook hook;

    RecState() { Reset(); }
    void Reset() {
        calls.clear();
        // Must go back to zero along with calls, or calls.begin() + taken in RecDdiTakeCalls would
        // lie past the end of the emptied vector.
        taken = 0;
        for (int32_t& result : results)
            result = DDI_RESULT_OK;
        // OK for every query would tell a caller that walks the modes until none is left to go on
        // without end.
        results[DDI_CMD_ENUM_MODES] = DDI_RESULT_NO_MORE;
        probeCaps = 0;
        window = nullptr;
        captureBits = nullptr;
        hook = nullptr;
    }
};

// Created on the first call and never deleted, so code that runs during static destruction can
// still use it.
RecState& State() {
    static RecState* const s_state = new RecState;
    return *s_state;
}

// Cuts its text at 511 characters. The limit holds per call, not per line: RecDdiDecode appends
// planes, words and values one at a time, so a long list is kept whole.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* format, ...) {
    char text[512];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    return text;
}

std::string DecodeDraw(const DdiCmdDraw& d) {
    return Format(" model=%u sub=%u geometry=%u transform=%u flags=0x%x color=0x%08x run=%u lights=0x%x table=%u",
                  d.modelId, d.submodel, d.geometryId, d.transformId, d.renderFlags, d.color, d.run, d.lightMask,
                  d.tableCount);
}

// Each return of RecDdiDispatch passes through here, so a hook has the last word even over fixed
// failures. A negative hook value keeps the given answer: with a set result of 6, a hook returning
// -1 yields 6 and one returning 0 yields 0.
int32_t Answer(RecState& state, uint32_t contextId, const GrDdiCommand* record, int32_t result) {
    if (state.hook) {
        const int32_t hooked = state.hook(contextId, record, state.backEnd.Callbacks());
        if (hooked >= 0)
            return hooked;
    }
    return result;
}

int32_t RecDdiDispatch(CDdiBackEnd* backEnd, uint32_t contextId, void* context, const GrDdiCommand* record,
                       uint32_t* step) {
    RecState& state = State();
    // Relies on RecDdiExecute having pushed the entry for this call. Do not use the reference once
    // a hook or capture callback has run: a nested RecDdiExecute grows calls, which may move its
    // elements.
    std::vector<std::string>& lines = state.calls.back().lines;
    const uint32_t command = record->command;
    lines.push_back(RecDdiDecode(record, &backEnd->Callbacks()));

    // Numbers without a name leave here, before they could index results.
    if (!GrDdiCommandName(command))
        return Answer(state, contextId, record, DDI_RESULT_FAILED);
    switch (command) {
        case DDI_CMD_SET_COLLAGE:
        case DDI_CMD_DRAW:
        case DDI_CMD_DRAW_INDEXED:
            FATAL("Encountered draw command outside of draw batch");
        // Fails whatever RecDdiSetResult says; only a hook can change the answer.
        case DDI_CMD_SELECT_SHADER:
            return Answer(state, contextId, record, DDI_RESULT_FAILED);
        case DDI_CMD_CREATE: {
            // Copied before Answer, so a hook that runs for this very CREATE already gets the new
            // table. A CREATE told to fail still copies the callbacks and leaves a context.
            backEnd->CopyCallbacks(record);
            if (!context)
                backEnd->SetContext(contextId, new RecContext{contextId});
            break;
        }
        case DDI_CMD_DESTROY: {
            // Answered first, while the context still exists, so that a hook can look it up. The
            // context goes even when the result is a failure.
            const int32_t result = Answer(state, contextId, record, state.results[command]);
            delete static_cast<RecContext*>(context);
            backEnd->ClearContext(contextId);
            return result;
        }
        case DDI_CMD_PROBE_CAPS: {
            const DdiCmdProbeCaps probe = DdiRead<DdiCmdProbeCaps>(record);
            if (uint32_t* caps = probe.caps.Get<uint32_t>())
                *caps = state.probeCaps;
            backEnd->Trim();
            break;
        }
        case DDI_CMD_GET_WINDOW:
            *DdiRead<DdiCmdGetWindow>(record).window.Get<void*>() = state.window;
            break;
        case DDI_CMD_CAPTURE: {
            // Used in place, not through a copy. The address of width is handed over as a size,
            // the counterpart of the two-element captureSize, so height has to follow width
            // directly in the record.
            const DdiCmdCapture* capture = reinterpret_cast<const DdiCmdCapture*>(record);
            GrCaptureCallback callback = capture->callback.Get<void>() ? reinterpret_cast<GrCaptureCallback>(
                                                                             capture->callback.Get<void>())
                                                                       : nullptr;
            if (callback)
                callback(capture->bits.Get<void>(), capture->format, &capture->width, state.captureBits,
                         state.captureFormat, state.captureSize, state.capturePitch);
            break;
        }
        case DDI_CMD_WINDOW_OP: {
            // The recording keeps no window pictures.
            const uint32_t op = DdiRead<DdiCmdWindowOp>(record).op;
            if (op == DDI_WINDOW_OP_KEEP_PICTURE || op == DDI_WINDOW_OP_PUT_PICTURE)
                return Answer(state, contextId, record, DDI_RESULT_UNSUPPORTED);
            break;
        }
        case DDI_CMD_DRAW_BATCH: {
            // The step covers the header and all sub-records, which the loop below walks itself;
            // dispatched one by one, the draws among them would reach the FATAL above. The hook
            // likewise runs once for the batch, not for its parts.
            const DdiCmdDrawBatch batch = DdiRead<DdiCmdDrawBatch>(record);
            *step = batch.total;
            const uint8_t* at = reinterpret_cast<const uint8_t*>(record) + sizeof(DdiCmdDrawBatch);
            const uint8_t* end = reinterpret_cast<const uint8_t*>(record) + batch.total;
            // With sub-records of 24 and 40 bytes, total is the header size plus 64 and at meets
            // end after two passes.
            while (at < end) {
                const GrDdiCommand* sub = reinterpret_cast<const GrDdiCommand*>(at);
                // A size of zero would keep at in place forever, and one that is too large would
                // read past the batch.
                ASSERT(sub->bytes >= sizeof(GrDdiCommand) && at + sub->bytes <= end);
                lines.push_back("  " + RecDdiDecode(sub, &backEnd->Callbacks()));
                at += sub->bytes;
            }
            break;
        }
        default:
            break;
    }
    return Answer(state, contextId, record, state.results[command]);
}

}  // namespace

int32_t RecDdiExecute(uint32_t contextId, uint32_t bytes, const void* records) {
    RecState& state = State();
    // The entry must exist before Execute runs, because RecDdiDispatch adds its lines to
    // calls.back().
    state.calls.push_back(RecCall{contextId, {}});
    return state.backEnd.Execute(contextId, bytes, records, RecDdiDispatch);
}

const std::vector<RecCall>& RecDdiCalls() {
    return State().calls;
}

std::vector<RecCall> RecDdiTakeCalls() {
    RecState& state = State();
    // Copies the tail and then moves the mark: with five calls and taken at 3, the last two are
    // returned and taken becomes 5. RecDdiCalls still shows all five.
    std::vector<RecCall> calls(state.calls.begin() + ptrdiff_t(state.taken), state.calls.end());
    state.taken = state.calls.size();
    return calls;
}

std::vector<std::string> RecDdiTakeLines() {
    std::vector<std::string> lines;
    for (const RecCall& call : RecDdiTakeCalls())
        lines.insert(lines.end(), call.lines.begin(), call.lines.end());
    return lines;
}

void RecDdiReset() {
    State().Reset();
}

void RecDdiSetResult(uint32_t command, int32_t result) {
    ASSERT(command < DDI_CMDS);
    State().results[command] = result;
}

void RecDdiSetProbeCaps(uint32_t caps) {
    State().probeCaps = caps;
}

void RecDdiSetWindow(void* window) {
    State().window = window;
}

// Keeps the pointer, not a copy of the pixels: bits must stay valid until a reset or another
// source replaces them, or no further CAPTURE comes.
void RecDdiSetCaptureSource(const void* bits, uint32_t format, uint32_t width, uint32_t height, uint32_t pitch) {
    RecState& state = State();
    state.captureBits = bits;
    state.captureFormat = format;
    state.captureSize[0] = width;
    state.captureSize[1] = height;
    state.capturePitch = pitch;
}

void RecDdiSetHook(RecDdiHook hook) {
    State().hook = std::move(hook);
}

bool RecDdiHasContext(uint32_t contextId) {
    return State().backEnd.GetContext(contextId) != nullptr;
}

unsigned RecDdiContextSlots() {
    return State().backEnd.ContextSlots();
}

bool RecDdiIsBound() {
    return State().backEnd.IsBound();
}

// Changes no recorder state, so it also works on a record that was never submitted. The callbacks
// are used for PERF_GRAPH alone and may be null.
std::string RecDdiDecode(const GrDdiCommand* record, const GrDdiCallbacks* callbacks) {
    const char* name = GrDdiCommandName(record->command);
    if (!name)
        return Format("UNKNOWN %u bytes=%u", record->command, record->bytes);
    std::string line = name;
    switch (record->command) {
        case DDI_CMD_CLEAR: {
            const auto r = DdiRead<DdiCmdClear>(record);
            return line + Format(" flags=%u color=0x%08x", r.flags, r.color);
        }
        case DDI_CMD_SET_CLIP_PLANES: {
            const auto* r = reinterpret_cast<const DdiCmdSetClipPlanes*>(record);
            line += Format(" apply=%u count=%u", r->applyNow, r->count);
            for (uint32_t i = 0; i < r->count; ++i) {
                const float* p = r->Planes()[i];
                // The %g format drops trailing zeros and keeps six significant digits: 1.0f
                // becomes 1 and 0.1f becomes 0.1. Floats that differ further down give equal text.
                line += Format(" (%g %g %g %g)", p[0], p[1], p[2], p[3]);
            }
            return line;
        }
        case DDI_CMD_COPY_BACKBUFFER:
            return line + Format(" texture=%u", DdiRead<DdiCmdCopyBackBuffer>(record).textureId);
        case DDI_CMD_SET_CURSOR: {
            const auto r = DdiRead<DdiCmdSetCursor>(record);
            // Shown signed, so an id with all bits set reads as -1 rather than 4294967295.
            return line + Format(" texture=%d hot=%d,%d", int32_t(r.textureId), r.hotX, r.hotY);
        }
        case DDI_CMD_DISABLE_CAPS:
            return line + Format(" caps=0x%x", DdiRead<DdiCmdDisableCaps>(record).caps);
        case DDI_CMD_GET_INFO:
            return line + Format(" chars=%u", DdiRead<DdiCmdGetInfo>(record).chars);
        case DDI_CMD_SET_FOG: {
            const auto r = DdiRead<DdiCmdSetFog>(record);
            return line + Format(" color=0x%08x start=%g end=%g apply=%u", r.color, r.start, r.end, r.applyNow);
        }
        case DDI_CMD_SET_HAZE: {
            const auto r = DdiRead<DdiCmdSetHaze>(record);
            return line + Format(" start=%g end=%g apply=%u", r.start, r.end, r.applyNow);
        }
        case DDI_CMD_WINDOW_OP: {
            const auto r = DdiRead<DdiCmdWindowOp>(record);
            return line + Format(" op=%u a=%u b=%u", r.op, r.a, r.b);
        }
        case DDI_CMD_CREATE:
            return line + Format(" adapter=%u", DdiRead<DdiCmdCreate>(record).adapter);
        case DDI_CMD_SET_PERF_HUD:
            return line + Format(" on=%u", DdiRead<DdiCmdSetPerfHud>(record).on);
        case DDI_CMD_END_FRAME:
            return line + Format(" skip=%u", DdiRead<DdiCmdEndFrame>(record).skipPresent);
        case DDI_CMD_CAPTURE: {
            const auto r = DdiRead<DdiCmdCapture>(record);
            return line + Format(" format=%u size=%ux%u", r.format, r.width, r.height);
        }
        case DDI_CMD_UPDATE:
            return line + Format(" mask=0x%x", DdiRead<DdiCmdUpdate>(record).mask);
        case DDI_CMD_SET_RENDER_TARGET: {
            const auto r = DdiRead<DdiCmdSetRenderTarget>(record);
            return line + Format(" color=%d depth=%d depthBuffer=%u", int32_t(r.colorId), int32_t(r.depthId),
                                 r.useDepthBuffer);
        }
        case DDI_CMD_SET_VIEWPORT: {
            const auto r = DdiRead<DdiCmdSetViewport>(record);
            return line + Format(" %g,%g,%g,%g apply=%u", r.x0, r.y0, r.x1, r.y1, r.applyNow);
        }
        case DDI_CMD_DRAW_BATCH: {
            const auto r = DdiRead<DdiCmdDrawBatch>(record);
            return line + Format(" ambient=0x%08x total=%u", r.ambient, r.total);
        }
        case DDI_CMD_SET_COLLAGE: {
            const auto r = DdiRead<DdiCmdSetCollage>(record);
            return line + Format(" collage=%u depth=%g", r.collageId, r.nearestDepth);
        }
        case DDI_CMD_DRAW:
        case DDI_CMD_DRAW_INDEXED:
            return line + DecodeDraw(DdiRead<DdiCmdDraw>(record));
        case DDI_CMD_SELECT_SHADER: {
            const auto r = DdiRead<DdiCmdSelectShader>(record);
            return line + Format(" shader=%u flags=0x%x", r.shaderId, r.shaderFlags);
        }
        case DDI_CMD_PROBE_CAPS:
            return line + Format(" adapter=%u", DdiRead<DdiCmdProbeCaps>(record).adapter);
        case DDI_CMD_ENUM_MODES: {
            const auto r = DdiRead<DdiCmdEnumModes>(record);
            return line + Format(" adapter=%u mode=%u", r.adapter, r.mode);
        }
        case DDI_CMD_FREE: {
            const auto r = DdiRead<DdiCmdFree>(record);
            return line + Format(" type=%u id=%u", r.type, r.id);
        }
        case DDI_CMD_SET_LIGHT:
            return line + Format(" slot=%u", DdiRead<DdiCmdSetLight>(record).slot);
        case DDI_CMD_PERF_GRAPH: {
            const auto r = DdiRead<DdiCmdPerfGraph>(record);
            line += Format(" graph=%u", r.graphId);
            // The number of values comes from the renderer's callback, not from the record.
            // Without a callback desc stays zero and no values are printed. With seriesCount 3 and
            // values 1, 2.5 and 4 the line ends in "values=1,2.5,4".
            GrPerfGraphDesc desc = {};
            if (callbacks && callbacks->perfGraphDescribe)
                callbacks->perfGraphDescribe(r.graphId, &desc);
            const float* values = r.values.Get<const float>();
            for (uint32_t i = 0; i < desc.seriesCount && values; ++i)
                line += Format("%s%g", i ? "," : " values=", values[i]);
            return line;
        }
        case DDI_CMD_PREPARE_SHADER:
            return line + Format(" shader=%u", DdiRead<DdiCmdPrepareShader>(record).shaderId);
        case DDI_CMD_TOUCH_TEXTURES: {
            const auto* r = reinterpret_cast<const DdiCmdTouchTextures*>(record);
            line += Format(" words=%u", r->wordCount);
            for (uint32_t i = 0; i < r->wordCount; ++i)
                line += Format(" 0x%x", r->Words()[i]);
            return line;
        }
        case DDI_CMD_TEXTURE_REGION: {
            const auto r = DdiRead<DdiCmdTextureRegion>(record);
            return line + Format(" texture=%u rect=%u,%u,%u,%u", r.textureId, r.x0, r.y0, r.x1, r.y1);
        }
        // Commands without a case above, GET_WINDOW among them, show just their name.
        default:
            return line;
    }
}

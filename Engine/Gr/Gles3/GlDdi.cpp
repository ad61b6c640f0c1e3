// The OpenGL ES 3 back-end's entry and the dispatch of each record.
#include "Engine/Gr/Gles3/GlDdi.h"

#include <cstdlib>

#include "Base/Os/OsInput.h"
#include "Base/Os/OsWindow.h"
#include "Base/Rtl/Log.h"
#include "Engine/Gr/GrDdiEntry.h"
#include "Engine/Gr/GrDdiExec.h"
#include "Engine/Gr/GrId.h"
#include "Engine/Gr/Gles3/GlBind.h"
#include "Engine/Gr/Gles3/GlDev.h"
#include "Engine/Gr/Gles3/GlShaderDdi.h"

namespace {

// DDI_CMD_WINDOW_OP passes its operation number to OsInputImeCommand untranslated, so both
// enumerations must agree in their numbers and in their count.
static_assert(uint32_t(DDI_WINDOW_OP_IME_ON) == OS_IME_ENABLE &&
              uint32_t(DDI_WINDOW_OP_COMPLETE_COMPOSITION) == OS_IME_COMPLETE_COMPOSITION &&
              uint32_t(DDI_WINDOW_OPS) == OS_IME_COMMANDS);

using IGles3::GlContext;

bool s_headlessChosen;
bool s_headless;

// Made on first use and never deleted, so no destructor runs at program exit while something may
// still reach the contexts.
CDdiBackEnd& BackEnd() {
    static CDdiBackEnd* const s_backEnd = new CDdiBackEnd;
    return *s_backEnd;
}

int32_t GlNotImplemented(uint32_t command) {
    LogWrite(LOG_DEBUG, "GlES DDI command not implemented: %d", int(command));
    return DDI_RESULT_FAILED;
}

// Carries out one record. The slot holds the GlContext that DDI_CMD_CREATE stored for this id, or
// null, and the return value is the command's DDI_RESULT code.
int32_t GlDdiDispatch(CDdiBackEnd* backEnd, uint32_t contextId, void* slot, const GrDdiCommand* record,
                      uint32_t* step) {
    auto* context = static_cast<GlContext*>(slot);
    const uint32_t command = record->command;
    switch (command) {
        // Refused before the device check, so the answer is the same with or without a device.
        case DDI_CMD_GET_INFO:
        case DDI_CMD_SELECT_SHADER: return GlNotImplemented(command);
        default: break;
    }
    // Commands that need a device find none in an empty slot.
    const bool needsContext = command != DDI_CMD_CREATE && command != DDI_CMD_PROBE_CAPS &&
                              command != DDI_CMD_ENUM_MODES && command != DDI_CMD_GET_WINDOW;
    // When GrDdiCommandName gives nothing for the number, the record goes on to the switch, whose
    // default logs it as not implemented instead of blaming a lacking device.
    if (needsContext && !context && GrDdiCommandName(command))
        return DDI_RESULT_NO_DEVICE;
    switch (command) {
        case DDI_CMD_CREATE: {
            // The callbacks must be in place before GlDevCreate, which already asks them for the
            // window title. The context only points at the back-end's copy.
            backEnd->CopyCallbacks(record);
            auto* created = new GlContext;
            created->id = contextId;
            created->callbacks = &backEnd->Callbacks();
            // Stored before the device is made: when GlDevCreate fails, the context still sits in
            // the slot, and DDI_CMD_DESTROY is what deletes it.
            backEnd->SetContext(contextId, created);
            return IGles3::GlDevCreate(created, DdiRead<DdiCmdCreate>(record).adapter);
        }
        case DDI_CMD_DESTROY: {
            // Shaders go first, because GlDevDestroy ends the EGL context their GL objects belong
            // to. The slot is cleared last, and from then on commands for this id find no device.
            IGles3::GlShaderDestroyAll(context);
            int32_t result = IGles3::GlDevDestroy(context);
            delete context;
            backEnd->ClearContext(contextId);
            return result;
        }
        case DDI_CMD_PROBE_CAPS: {
            // Works without a device, so the flags are the general ones; the multisample flags a
            // created device adds from its EGL setup are not among them. Each output pointer may
            // be null.
            auto probe = DdiRead<DdiCmdProbeCaps>(record);
            if (auto* caps = probe.caps.Get<uint32_t>())
                *caps = GlDdiGetCaps();
            if (auto* videoMemory = probe.videoMemory.Get<uint32_t>())
                *videoMemory = GlDdiGetVideoMemory();
            backEnd->Trim();
            return DDI_RESULT_OK;
        }
        case DDI_CMD_ENUM_MODES: {
            // The desktop's display modes; off screen there are none.
            const auto enumModes = DdiRead<DdiCmdEnumModes>(record);
            OsDisplayMode mode;
            // A caller can count the mode index up from 0 until it gets DDI_RESULT_NO_MORE. The
            // headless choice is read at each call, not taken from a device.
            if (GlDdiIsHeadless() || !OsDisplayGetMode(int(enumModes.adapter), enumModes.mode, &mode))
                return DDI_RESULT_NO_MORE;
            if (auto* out = enumModes.width.Get<uint32_t>())
                *out = mode.width;
            if (auto* out = enumModes.height.Get<uint32_t>())
                *out = mode.height;
            if (auto* out = enumModes.colorBits.Get<uint32_t>())
                *out = mode.colorBits;
            if (auto* out = enumModes.refreshRate.Get<uint32_t>())
                *out = mode.refreshRate;
            return DDI_RESULT_OK;
        }
        case DDI_CMD_UPDATE: return IGles3::GlDevUpdate(context, DdiRead<DdiCmdUpdate>(record).mask);
        case DDI_CMD_RESET: return IGles3::GlDevReset(context);
        case DDI_CMD_DISABLE_CAPS:
            return IGles3::GlDevDisableCaps(context, DdiRead<DdiCmdDisableCaps>(record).caps);
        case DDI_CMD_CLEAR: return IGles3::GlDevClear(context, DdiRead<DdiCmdClear>(record));
        case DDI_CMD_END_FRAME: return IGles3::GlDevEndFrame(context, DdiRead<DdiCmdEndFrame>(record));
        case DDI_CMD_COPY_BACKBUFFER:
            return IGles3::GlDevCopyBackBuffer(context, DdiRead<DdiCmdCopyBackBuffer>(record));
        case DDI_CMD_CAPTURE: return IGles3::GlDevCapture(context, DdiRead<DdiCmdCapture>(record));
        case DDI_CMD_SET_RENDER_TARGET:
            return IGles3::GlDevSetRenderTarget(context, DdiRead<DdiCmdSetRenderTarget>(record));
        case DDI_CMD_SET_VIEWPORT: return IGles3::GlDevSetViewport(context, DdiRead<DdiCmdSetViewport>(record));
        // Passed on in place instead of as a copy, because the planes follow the fixed part of the
        // record, 16 bytes each; a copy of the struct alone would lose them.
        case DDI_CMD_SET_CLIP_PLANES:
            return IGles3::GlDevSetClipPlanes(context, reinterpret_cast<const DdiCmdSetClipPlanes*>(record));
        case DDI_CMD_SET_FOG: return IGles3::GlDevSetFog(context, DdiRead<DdiCmdSetFog>(record));
        case DDI_CMD_SET_HAZE: return IGles3::GlDevSetHaze(context, DdiRead<DdiCmdSetHaze>(record));
        case DDI_CMD_SET_CURSOR: return IGles3::GlDevSetCursor(context, DdiRead<DdiCmdSetCursor>(record));
        // Allowed with an empty slot: GlDevGetWindow takes a null context and reports a null
        // window.
        case DDI_CMD_GET_WINDOW: return IGles3::GlDevGetWindow(context, DdiRead<DdiCmdGetWindow>(record));
        case DDI_CMD_WINDOW_OP: {
            // The window operations are the kept window picture's and the
            // input method's commands; the desktop keeps one input method
            // for the program's window.
            const auto op = DdiRead<DdiCmdWindowOp>(record);
            if (op.op == DDI_WINDOW_OP_KEEP_PICTURE || op.op == DDI_WINDOW_OP_PUT_PICTURE) {
                // Keeping or putting back the picture works on the window's surface; the
                // input-method commands further down do not need one.
                if (context->egl.surface == EGL_NO_SURFACE)
                    return DDI_RESULT_NO_DEVICE;
                // Two 32-bit fields make the 64-bit fingerprint, b above a: a = 1 and b = 2 give
                // 0x200000001.
                const uint64_t fingerprint = uint64_t(op.b) << 32 | op.a;
                const bool done =
                    op.op == DDI_WINDOW_OP_KEEP_PICTURE
                        ? IGles3::GlWindowPictureKeepWindow(context, fingerprint, context->egl.width,
                                                            context->egl.height)
                        : IGles3::GlWindowPicturePut(context, fingerprint, context->egl.width, context->egl.height);
                return done ? DDI_RESULT_OK : DDI_RESULT_UNSUPPORTED;
            }
            // Bounds the number before it reaches the input layer; the static assertion at the top
            // keeps this limit equal to OS_IME_COMMANDS.
            if (op.op >= DDI_WINDOW_OPS)
                return DDI_RESULT_FAILED;
            OsInputImeCommand(op.op, op.a, op.b);
            return DDI_RESULT_OK;
        }
        case DDI_CMD_RELEASE_WINDOW: return IGles3::GlDevReleaseWindow(context);
        case DDI_CMD_TOUCH_TEXTURES:
            // Without a surface there is nothing for the texture's GL calls to work on.
            if (context->egl.surface == EGL_NO_SURFACE)
                return DDI_RESULT_NO_DEVICE;
            return IGles3::TextureTouch(context, reinterpret_cast<const DdiCmdTouchTextures*>(record));
        case DDI_CMD_TEXTURE_REGION:
            if (context->egl.surface == EGL_NO_SURFACE)
                return DDI_RESULT_NO_DEVICE;
            return IGles3::TextureRegion(context, DdiRead<DdiCmdTextureRegion>(record));
        case DDI_CMD_FREE: {
            const auto free = DdiRead<DdiCmdFree>(record);
            // Textures and geometry are freed only while a surface exists; a shader is freed
            // either way. Whatever the type, the answer is DDI_RESULT_OK, so a caller cannot tell
            // from it whether something was released.
            if (context->egl.surface != EGL_NO_SURFACE && free.type == DDI_ID_TEXTURE)
                IGles3::TextureFree(context, free.id);
            if (context->egl.surface != EGL_NO_SURFACE && free.type == 4)
                IGles3::BufferFreeGeometry(context, free.id);
            if (free.type == DDI_ID_SHADER)
                IGles3::GlShaderFree(context, free.id);
            return DDI_RESULT_OK;
        }
        case DDI_CMD_SET_LIGHT: return IGles3::DrawSetLight(context, DdiRead<DdiCmdSetLight>(record));
        // Accepted and ignored, so callers that send them see no failure.
        case DDI_CMD_SET_PERF_HUD:
        case DDI_CMD_PERF_GRAPH: return DDI_RESULT_OK;
        case DDI_CMD_PREPARE_SHADER:
            return IGles3::GlShaderPrepare(context, DdiRead<DdiCmdPrepareShader>(record).shaderId);
        // The one command that sets step: it reports the batch's own total. The record is passed
        // in place, not copied.
        case DDI_CMD_DRAW_BATCH:
            *step = DdiRead<DdiCmdDrawBatch>(record).total;
            return IGles3::DrawBatch(context, reinterpret_cast<const DdiCmdDrawBatch*>(record));
        default: return GlNotImplemented(command);
    }
}

}  // namespace

// The pointer stays good until DDI_CMD_DESTROY deletes the context, so it should not be kept
// across one.
IGles3::GlContext* GlDdiGetContext(uint32_t contextId) {
    return static_cast<GlContext*>(BackEnd().GetContext(contextId));
}

int32_t GlDdiExecute(uint32_t contextId, uint32_t bytes, const void* records) {
    return BackEnd().Execute(contextId, bytes, records, GlDdiDispatch);
}

void GlDdiInstall() {
    GrDdiSetEntry(DDI_INTERFACE_GLES3, GlDdiExecute);
    // Draws bind the material shaders the registry prepared.
    IGles3::GlShaderInstallDrawHooks();
}

// A device takes its kind from this at creation and keeps it, so living devices do not change.
void GlDdiSetHeadless(bool headless) {
    s_headlessChosen = true;
    s_headless = headless;
}

const char* GlDdiGetFailure() {
    return GlBindGetFailure();
}

// Passing false to GlDdiSetHeadless does not force a window: without a window system the answer is
// still true.
bool GlDdiIsHeadless() {
    if (s_headlessChosen && s_headless)
        return true;
    return !OsWindowSystemAvailable();
}

namespace {
uint32_t s_videoMemory = 0;  // 0: the environment's setting or the default
int s_readableDepth = -1;    // -1: the environment's setting
}

void GlDdiSetReadableDepth(int on) {
    s_readableDepth = on;
}

uint32_t GlDdiGetCaps() {
    bool depth = s_readableDepth > 0;
    // Only the exact text "0" turns the flag off; "00", "off" or an empty value leaves it on.
    if (s_readableDepth < 0) {
        const char* setting = getenv("HM_READABLE_DEPTH");
        depth = !(setting && setting[0] == '0' && !setting[1]);
    }
    // Clears the single bit when depth is off: 0x07F7C1F1 becomes 0x07B7C1F1.
    return IGles3::GL_DEVICE_CAPS & ~(depth ? 0u : IGles3::GL_CAPS_READABLE_DEPTH);
}

void GlDdiSetVideoMemory(uint32_t bytes) {
    s_videoMemory = bytes;
}

uint32_t GlDdiGetVideoMemory() {
    // A figure set by the program wins, and the environment is then not read.
    if (s_videoMemory)
        return s_videoMemory;
    // A figure past 4095 MB (or no number at all) keeps the default.
    if (const char* mb = getenv("HM_VIDEO_MEMORY_MB")) {
        char* end = nullptr;
        const unsigned long value = strtoul(mb, &end, 10);
        // The whole text must be a number: "64MB" leaves characters behind and "" has no digits.
        // The upper bound keeps the shift within 32 bits: 4095 MB is 4,293,918,720 bytes, while
        // 4096 would wrap to 0. It also catches "-1", which strtoul turns into a huge value.
        if (end != mb && !*end && value > 0 && value < 4096)
            return uint32_t(value) << 20;
        LogWrite(2, "HM_VIDEO_MEMORY_MB=\"%s\" is no size in megabytes below 4096; using %u MB", mb,
                 IGles3::GL_VIDEO_MEMORY_BYTES >> 20);
    }
    // Reached when the setting is absent and also, after the warning, when it is unusable.
    return IGles3::GL_VIDEO_MEMORY_BYTES;
}

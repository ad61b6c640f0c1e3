// Input event streams into the frame routers: any sequence of input events,
// as a replayed recording may hand them over, mixed with the frame calls
// that change routing (focus, drags, modal and ephemeral frames, hiding,
// disabling, destroying, the gamepad cursor's users and toggle) over a small
// frame tree must neither crash nor trip an assertion.
#include "Engine/Event/Event.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameInputObj.h"  // the routers' resets between inputs
#include "Engine/Frame/FrameObj.h"       // the render cache's draw list without a device
#include "Engine/Frame/FrameRect.h"
#include "Engine/Gr/GrTexture.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Answers 0 to every message. For a hit test on an odd frame id it also replaces a non-zero result
// with a value from 1 to 13, so a sum of 30 gives 1 + 30 % 13 = 5.
int32_t Proc(const FrameMsgHdr& hdr, void* data, void*) {
    // Some frames answer the hit test with non-client elements.
    if (hdr.msgId == FRAME_MSG_HIT_TEST && (hdr.frameId & 1)) {
        auto* rec = static_cast<FrameHitTestRec*>(data);
        // A zero result is left alone, so a miss stays a miss and a hit never turns into one.
        if (*rec->result)
            *rec->result = 1 + uint32_t(rec->x + rec->y) % 13;
    }
    return 0;
}

int32_t TipProc(const FrameMsgHdr&, void*, void*) {
    return 0;
}

// The input picks an entry by a byte modulo the 26 entries, so byte 27 gives EVENT_CHAR_POSTED.
// Adding or reordering entries changes what existing inputs replay.
const uint32_t kEvents[] = {
    EVENT_CHAR,           EVENT_CHAR_POSTED,     EVENT_PAD_CONNECTED, EVENT_PAD_DISCONNECTED,
    EVENT_PAD_AXIS,       EVENT_PAD_BUTTON_DOWN, EVENT_PAD_BUTTON_UP, EVENT_IME_CAND_CHANGE,
    EVENT_IME_CAND_CLOSE, EVENT_IME_CAND_OPEN,   EVENT_IME_READING,   EVENT_IME_READING_CLOSE,
    EVENT_IME_SELECTION,  EVENT_IME_COMPOSITION, EVENT_KEY_DOWN,      EVENT_KEY_UP,
    EVENT_MOUSE_DELTA,    EVENT_BUTTON_DOWN,     EVENT_MOUSE_LEAVE,   EVENT_MOUSE_MOVE,
    EVENT_BUTTON_UP,      EVENT_WHEEL,           EVENT_TOUCH_LIFTED,  EVENT_TOUCH_DOWN,
    EVENT_TOUCH_MOVE,     EVENT_TOUCH_UP};

// Past the end each read gives 0, so a step cut short still runs, with zero operands.
struct Reader {
    const uint8_t* at;
    const uint8_t* end;
    uint8_t Byte() { return at < end ? *at++ : 0; }
};

// Ids of destroyed frames stay in the list, so a pick is checked and becomes 0 when the frame is
// gone. The list must not be empty, because its size is the divisor.
FrameId Pick(const std::vector<FrameId>& frames, uint8_t index) {
    FrameId frame = frames[index % frames.size()];
    return FrameIsValid(frame) ? frame : 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Runs once per process, on the first input; later inputs rely on the resets at the end of
    // this function.
    static const bool installed = [] {
        FrameInputInstall();
        FrameCacheRegister();
        FrameEnableGamepad();
        return true;
    }();
    (void)installed;
    // The gamepad cursor's art (a texture the cursor keeps a reference to).
    static const HGrTexture art = GrTextureCreateRenderTarget({4, 4}, true);
    FrameRootCreate();
    FrameApplyScreenSize(1000, 1000, 1);
    FrameSetGamepadCursorArt(art, {32, 32}, {0, 0}, 16);
    std::vector<FrameId> frames;
    for (unsigned i = 0; i < 6; ++i) {
        // The first three frames have parent 0 and the next three sit under them in turn, so frame
        // 4 is a child of frame 1. Rectangles 300 wide placed 200 apart make neighbours overlap.
        const FrameId parent = i >= 3 ? frames[i - 3] : 0;
        const FrameId frame = FrameCreate(parent, 0, i + 1, Proc, 0, nullptr);
        FrameSetRect(frame, {float(i % 3) * 200, float(i / 3) * 50}, {300, 300});
        FrameSetMouseFlags(frame, 0x7F, 0);
        FrameSetTouchFlags(frame, FRAME_TOUCH_ENABLED | (i & 1 ? FRAME_TOUCH_MULTI : 0), 0);
        FrameSetTooltip(frame, 0, TipProc, 0, 0);
        FrameRegisterHotkey(frame, i * 7 % 117, i % 2 ? FRAME_HOTKEY_OVERRIDE : 0);
        FrameSetGamepadFlags(frame, 0xFF, 0);
        FrameRegisterGamepadInput(frame);
        frames.push_back(frame);
    }
    FrameSetCharHook(frames[4], FRAME_HOTKEY_REPEAT);
    FrameRectPass();

    Reader in = {data, data + size};
    uint8_t payload[96];
    // Each step takes at least two bytes, an operation and a frame index, so the loop ends with
    // the input.
    while (in.at < in.end) {
        const uint8_t op = in.Byte();
        const FrameId frame = Pick(frames, in.Byte());
        switch (op % 12) {
            case 0:
            case 1:
            case 2: {
                const uint32_t id = kEvents[in.Byte() % (sizeof(kEvents) / sizeof(kEvents[0]))];
                // The length is 0 to 95, which fits the buffer, and is chosen independently of the
                // event id.
                const uint32_t bytes = in.Byte() % sizeof(payload);
                for (uint32_t i = 0; i < bytes; ++i)
                    payload[i] = in.Byte();
                FrameInputDispatch(id, payload, bytes);
                break;
            }
            case 3:
                if (frame)
                    FrameSetFocus(frame);
                break;
            case 4:
                if (frame)
                    FrameDragBegin(frame, in.Byte() % 3, in.Byte() & 1, 1, payload, in.Byte() % 8);
                break;
            case 5:
                // A pick of 0 makes the new frame top-level. Its code starts at 106, clear of the
                // first six frames' 1 to 6, and later steps can pick it too.
                frames.push_back(FrameCreate(frame,
                                             (in.Byte() & 1) ? FRAME_STYLE_MODAL : FRAME_STYLE_EPHEMERAL,
                                             100 + uint32_t(frames.size()), Proc, 0, nullptr));
                FrameSetRect(frames.back(), {100, 100}, {200, 200});
                FrameSetMouseFlags(frames.back(), 0x7F, 0);
                FrameRectPass();
                break;
            case 6:
                // The first frame is never destroyed directly by a step.
                if (frame && frame != frames[0])
                    FrameDestroy(frame);
                break;
            case 7:
                if (frame)
                    FrameShow(frame, in.Byte() & 1);
                break;
            case 8:
                if (frame)
                    FrameEnable(frame, in.Byte() & 1);
                break;
            case 9:
                if (frame)
                    (in.Byte() & 1) ? FrameGamepadFocus(frame) : FrameReleaseGamepadFocus(frame);
                break;
            case 10:
                FrameToggleGamepadCursor();
                break;
            // Only remainder 11 lands here: a layout pass, then a post-tick with a value from 0 to
            // 1020.
            default:
                FrameRectPass();
                FrameInputPostTick(in.Byte() * 4);
                break;
        }
    }
    FrameRootDestroy();
    FrameReleaseDeadIds();
    FrameKbReset();
    FrameMouseReset();
    FrameGamepadReset();
    // The one-time setup does not run again, so the gamepad is enabled here for the next input,
    // after its router's reset.
    FrameEnableGamepad();
    return 0;
}

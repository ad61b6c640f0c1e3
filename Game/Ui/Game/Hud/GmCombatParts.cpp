// Stand-ins for the combat elements' small controls (see GmCombatParts.h).
#include "Game/Ui/Game/Hud/GmCombatParts.h"

#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameInput.h"

#include <algorithm>

namespace {

// Draws two placeholder controls out of flat rectangles, driven by frame messages. The image
// control keeps a heap state behind its frame's parameter word: setter messages store into it and
// invalidate the frame, and the next repaint turns it into a border, a coloured square and a
// strip. The floater keeps no state of its own; its timer decides when the parent is told of the
// end.
constexpr uint32_t kBorder = 0xFF101010, kStrip = 0xFFE0E0E0, kFloater = 0xFFF4F0DC;
constexpr uint32_t kTimerEnd = 1;

struct ImageState {
    uint32_t id = 0;
    uint32_t index = 0;
    float remaining = 0;
    float longest = 0;
};

// Needs a non-null hdr.param, and returns null once destroy has cleared the word.
ImageState* Image(const FrameMsgHdr& hdr) {
    return reinterpret_cast<ImageState*>(*hdr.param);
}

}  // namespace

// Each channel takes 7 hash bits above a floor of 64, so it lies in 64 to 191. For id 0 and index
// 0 the mixed hash is 0x3B06150B: red 75, green 85, blue 70, or 0xFF4B5546.
uint32_t GmPartColorOf(uint32_t id, uint32_t index) {
    // A stable, well-lit colour per id: a hash spread over the three channels.
    uint32_t h = (id + 0x9E37u * (index + 1)) * 2654435761u;
    h ^= h >> 15;
    const uint32_t r = 64 + (h & 0x7F), g = 64 + ((h >> 8) & 0x7F), b = 64 + ((h >> 16) & 0x7F);
    return 0xFF000000u | (r << 16) | (g << 8) | b;
}

int32_t GmPartImageProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (!hdr.param)
        return FrameCallBase(hdr, data, out);  // class messages
    ImageState* state = Image(hdr);
    switch (hdr.msgId) {
    case FRAME_MSG_CREATE:
        *hdr.param = reinterpret_cast<uintptr_t>(new ImageState);
        return 1;
    case FRAME_MSG_DESTROY:
        delete state;
        *hdr.param = 0;
        break;
    case GM_PART_IMAGE_MSG_SET_SKILL:
        if (state) {
            state->id = uint32_t(reinterpret_cast<uintptr_t>(data));
            // An index left by an earlier art message would otherwise change the skill's colour.
            state->index = 0;
            FrameInvalidate(hdr.frameId);
        }
        return 1;
    case GM_PART_IMAGE_MSG_SET_ART:
        if (state && data) {
            const auto* words = static_cast<const uint32_t*>(data);
            state->id = words[0];
            state->index = words[1];
            FrameInvalidate(hdr.frameId);
        }
        return 1;
    case GM_PART_IMAGE_MSG_SET_DURATION:
        if (state && data) {
            const auto* seconds = static_cast<const float*>(data);
            // Nothing here counts the time down: the strip keeps its length until the next
            // duration message.
            state->remaining = seconds[0];
            state->longest = seconds[1];
            FrameInvalidate(hdr.frameId);
        }
        return 1;
    case GM_PART_IMAGE_MSG_GET_IMAGE:
        if (state && out) {
            auto* words = static_cast<uint32_t*>(out);
            words[0] = state->id;
            words[1] = state->index;
        }
        return 1;
    case FRAME_MSG_REPAINT: {
        const auto* rec = static_cast<const FrameRepaintRec*>(data);
        if (!state || !rec || !(rec->layers & 1) || rec->width <= 0 || rec->height <= 0)
            return 0;
        // The border is 2 units wide for a 52 by 52 image, and 1 for a 20 by 20 one, where the
        // division gives less.
        const float w = rec->width, h = rec->height, edge = std::max(1.0f, std::min(w, h) / 26);
        FrameAddSolidModel(hdr.frameId, {0, 0, w, h}, kBorder, 0, nullptr);
        FrameAddSolidModel(hdr.frameId, {edge, edge, w - edge, h - edge}, GmPartColorOf(state->id, state->index), 0,
                           nullptr);
        if (state->longest > 0 && state->remaining > 0) {
            // With 5 of 10 seconds left on a 52 by 52 image the share is 0.5 and the strip runs
            // from x 2 to 26. A remaining time above the longest is cut to the full width.
            const float share = std::min(1.0f, state->remaining / state->longest);
            FrameAddSolidModel(hdr.frameId, {edge, edge, edge + (w - 2 * edge) * share, edge + h / 10}, kStrip, 0,
                               nullptr);
        }
        return 0;
    }
    default:
        break;
    }
    return FrameCallBase(hdr, data, out);
}

void GmPartImageGet(FrameId image, uint32_t out[2]) {
    // Cleared first, because neither a zero frame nor an image without state writes a result.
    out[0] = out[1] = 0;
    if (image)
        FrameSend(image, GM_PART_IMAGE_MSG_GET_IMAGE, nullptr, out);
}

int32_t GmPartFloaterProc(const FrameMsgHdr& hdr, void* data, void* out) {
    switch (hdr.msgId) {
    case FRAME_MSG_CREATE: {
        // A parameter of 1500 gives 1.5 seconds; zero or no parameter gives the default length.
        const uintptr_t ms = data ? *static_cast<uintptr_t*>(data) : 0;
        FrameSetMouseFlags(hdr.frameId, 0, 0xFFFFFFFF);
        FrameSetTimer(hdr.frameId, kTimerEnd, ms ? float(ms) / 1000 : GM_PART_FLOATER_SECONDS);
        return 1;
    }
    case FRAME_MSG_TIMER: {
        const auto* rec = static_cast<const FrameTimerRec*>(data);
        if (rec && rec->id == kTimerEnd) {
            // The parent may destroy the floater here: nothing follows.
            FrameNotify(hdr.frameId, GM_PART_FLOATER_NOTIFY_STATE, 1, nullptr);
            return 1;
        }
        break;
    }
    case FRAME_MSG_REPAINT: {
        const auto* rec = static_cast<const FrameRepaintRec*>(data);
        if (rec && (rec->layers & 1) && rec->width > 0 && rec->height > 0)
            FrameAddSolidModel(hdr.frameId, {0, 0, rec->width, rec->height}, kFloater, 0, nullptr);
        return 0;
    }
    default:
        break;
    }
    return FrameCallBase(hdr, data, out);
}

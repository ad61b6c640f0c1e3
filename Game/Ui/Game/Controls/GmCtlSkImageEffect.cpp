// The fill, recharge clock, requirement marks and flash burst procedures.
#include "Game/Ui/Game/Controls/GmCtlSkImageEffect.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Exe/File.h"
#include "Base/Rtl/Rand.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameSys.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float BURST_SECONDS = 3.0f;

template <class T>
T* StateOf(const FrameMsgHdr& hdr) {
    return hdr.param ? reinterpret_cast<T*>(*hdr.param) : nullptr;
}

// The common pattern: state made at create, freed at destroy, no input.
template <class T>
bool Lifecycle(const FrameMsgHdr& hdr) {
    if (hdr.msgId == FRAME_MSG_CREATE) {
        ASSERTMSG(hdr.param && !*hdr.param, "!*hdr.param");
        *hdr.param = reinterpret_cast<uintptr_t>(new T);
        FrameSetMouseFlags(hdr.frameId, 0, ~0u);
        FrameRegisterMsg(hdr.frameId, FRAME_MSG_TICK);
        return true;
    }
    if (hdr.msgId == FRAME_MSG_DESTROY) {
        FrameUnregisterMsg(hdr.frameId, FRAME_MSG_TICK);
        delete StateOf<T>(hdr);
        if (hdr.param)
            *hdr.param = 0;
        return true;
    }
    return false;
}

float TickSeconds(const void* data) {
    return data ? static_cast<const FrameTickRec*>(data)->smoothed : 0.0f;
}

struct FlashState {
    float t = 0;
};

constexpr float DOWNLOAD_POLL_SECONDS = 1.0f;
constexpr float DOWNLOAD_FADE_SECONDS = 1.5f;
constexpr uint32_t FADE_OUT = 1;

bool ArchiveHasFile(uint32_t fileId) {
    return fileId && FileExistsId(nullptr, fileId, 0);
}
GmCtlSkFileExistsFunc s_fileExists = ArchiveHasFile;

}  // namespace

int32_t GmCtlSkFillProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (Lifecycle<GmCtlSkFill>(hdr)) {
        if (hdr.msgId == FRAME_MSG_CREATE) {
            GmCtlSkFill* fill = StateOf<GmCtlSkFill>(hdr);
            fill->image = RandGetU32() & 15;
            fill->animClock = RandGetFloatRange(0, 1.0f / 16);
        }
        return FrameCallBase(hdr, data, out);
    }
    GmCtlSkFill* fill = StateOf<GmCtlSkFill>(hdr);
    if (!fill)
        return FrameCallBase(hdr, data, out);
    switch (hdr.msgId) {
    case FRAME_MSG_TICK:
        if (GmCtlSkFillTick(fill, TickSeconds(data)))
            FrameInvalidateLayers(hdr.frameId, 0x1);
        break;
    case GM_CTL_SK_FILL_MSG_SET_FRACTION:
        ASSERT(data);
        if (GmCtlSkFillSetFraction(fill, *static_cast<const float*>(data)))
            FrameInvalidateLayers(hdr.frameId, 0x1);
        return 1;
    case GM_CTL_SK_FILL_MSG_SET_TIMER:
        ASSERT(data);
        GmCtlSkFillSetTimer(fill, *static_cast<const float*>(data));
        return 1;
    case GM_CTL_SK_FILL_MSG_GET_STATE:
        if (out)
            *static_cast<GmCtlSkFill*>(out) = *fill;
        return 1;
    default:
        break;
    }
    return FrameCallBase(hdr, data, out);
}

int32_t GmCtlSkRechargeProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (Lifecycle<GmCtlSkRecharge>(hdr))
        return FrameCallBase(hdr, data, out);
    GmCtlSkRecharge* clock = StateOf<GmCtlSkRecharge>(hdr);
    if (!clock)
        return FrameCallBase(hdr, data, out);
    switch (hdr.msgId) {
    case FRAME_MSG_TICK:
        if (GmCtlSkRechargeAdvance(clock, TickSeconds(data))) {
            FrameUnregisterMsg(hdr.frameId, FRAME_MSG_TICK);
            FrameNotify(hdr.frameId, FRAME_NOTIFY_EX, 0, nullptr);  // the parent destroys us
            return 0;
        }
        FrameInvalidateLayers(hdr.frameId, 0x1);
        break;
    case GM_CTL_SK_RECHARGE_MSG_START: {
        ASSERT(data);
        const float* pair = static_cast<const float*>(data);
        GmCtlSkRechargeStart(clock, pair[0], pair[1]);
        FrameInvalidateLayers(hdr.frameId, 0x1);
        return 1;
    }
    case GM_CTL_SK_RECHARGE_MSG_GET_STATE:
        if (out)
            *static_cast<GmCtlSkRecharge*>(out) = *clock;
        return 1;
    default:
        break;
    }
    return FrameCallBase(hdr, data, out);
}

int32_t GmCtlSkMarksProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (hdr.msgId == FRAME_MSG_CREATE) {
        ASSERTMSG(hdr.param && !*hdr.param, "!*hdr.param");
        *hdr.param = reinterpret_cast<uintptr_t>(new GmCtlSkMarkRecord{6, 6, 9, 1});
        FrameSetMouseFlags(hdr.frameId, 0, ~0u);
        return FrameCallBase(hdr, data, out);
    }
    if (hdr.msgId == FRAME_MSG_DESTROY) {
        delete StateOf<GmCtlSkMarkRecord>(hdr);
        if (hdr.param)
            *hdr.param = 0;
        return FrameCallBase(hdr, data, out);
    }
    GmCtlSkMarkRecord* marks = StateOf<GmCtlSkMarkRecord>(hdr);
    if (!marks)
        return FrameCallBase(hdr, data, out);
    switch (hdr.msgId) {
    case GM_CTL_SK_MARKS_MSG_GET_FAILED:
        ASSERTMSG(out, "requirementsFailed");
        *static_cast<uint32_t*>(out) = marks->failed;
        return 1;
    case GM_CTL_SK_MARKS_MSG_SET: {
        ASSERT(data);
        const bool changed = GmCtlSkMarksSet(marks, *static_cast<const GmCtlSkMarkRecord*>(data));
        if (changed)
            FrameInvalidate(hdr.frameId);
        if (out)
            *static_cast<uint32_t*>(out) = changed ? 1 : 0;
        return 1;
    }
    default:
        break;
    }
    return FrameCallBase(hdr, data, out);
}

void GmCtlSkSetFileExistsFunc(GmCtlSkFileExistsFunc func) {
    s_fileExists = func ? func : ArchiveHasFile;
}

bool GmCtlSkFileExists(uint32_t fileId) {
    return s_fileExists(fileId);
}

int32_t GmCtlSkDownloadProc(const FrameMsgHdr& hdr, void* data, void* out) {
    switch (hdr.msgId) {
    case FRAME_MSG_CREATE: {
        ASSERTMSG(hdr.param && !*hdr.param, "!*hdr.param");
        const uint32_t fileId = uint32_t(data ? *static_cast<uintptr_t*>(data) : 0);
        ASSERTMSG(fileId, "m_pendingFileId");
        *hdr.param = fileId;
        FrameSetMouseFlags(hdr.frameId, 0, ~0u);
        FrameSetTimer(hdr.frameId, 0, DOWNLOAD_POLL_SECONDS);
        break;
    }
    case FRAME_MSG_DESTROY:
        if (hdr.param)
            *hdr.param = 0;
        break;
    case FRAME_MSG_TIMER:
        if (hdr.param && *hdr.param) {
            if (GmCtlSkFileExists(uint32_t(*hdr.param)))
                FrameFadeOpacity(hdr.frameId, 1, 0, DOWNLOAD_FADE_SECONDS, FADE_OUT);
            else
                FrameSetTimer(hdr.frameId, 0, DOWNLOAD_POLL_SECONDS);
            return 1;
        }
        break;
    default:
        break;
    }
    return FrameCallBase(hdr, data, out);
}

uint32_t GmCtlSkCaptureOpacity(float t) {
    const float u = std::min(std::max(t, 0.0f) / BURST_SECONDS, 1.0f);
    float a = u <= 0.1f ? u / 0.1f : u <= 0.9f ? 1.0f : 1.0f - (u - 0.9f) / 0.1f;
    a = std::clamp(a, 0.0f, 1.0f);
    return uint32_t(std::floor(a * 255));
}

void GmCtlSkCapturePartTransform(unsigned part, float t, float w, float h, float out[16]) {
    constexpr float PI = 3.1415927f;
    const float u = std::min(std::max(t, 0.0f) / BURST_SECONDS, 1.0f);
    float s = 1 - u * 0.25f;
    float theta = u * PI;
    if (part == 1) {
        theta = -(u * PI * 3 / 5);
    } else if (part == 2) {
        s = ((1 - u) * 0.5f + 0.5f) * 1.5f;
        theta = u * PI * 0.5f;
    }
    const float k = (w + h) * 0.5f * 0.8f * s;
    // A turn by theta about (0, 0, -1) is a turn by -theta about +z.
    const float c = std::cos(-theta), sn = std::sin(-theta);
    const float m[16] = {c * k, sn * k, 0, 0, -sn * k, c * k, 0, 0, 0, 0, k, 0, w * 0.5f, h * 0.5f, 0, 1};
    std::copy(m, m + 16, out);
}

int32_t GmCtlSkCaptureProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (Lifecycle<FlashState>(hdr))
        return FrameCallBase(hdr, data, out);
    FlashState* flash = StateOf<FlashState>(hdr);
    if (!flash)
        return FrameCallBase(hdr, data, out);
    switch (hdr.msgId) {
    case FRAME_MSG_TICK:
        flash->t += std::max(TickSeconds(data), 0.0f);
        if (flash->t > BURST_SECONDS) {
            FrameDestroy(hdr.frameId);
            return 0;
        }
        FrameInvalidateLayers(hdr.frameId, 0x10);
        break;
    case GM_CTL_SK_FLASH_MSG_GET_OPACITY:
        if (out)
            *static_cast<uint32_t*>(out) = GmCtlSkCaptureOpacity(flash->t);
        return 1;
    default:
        break;
    }
    return FrameCallBase(hdr, data, out);
}

// The store's flight into the cart (see StoreFlyToCart.h).
#include "Game/Ui/Store/StoreFlyToCart.h"

#include "Base/Rtl/FileId.h"
#include "Base/Rtl/SmoothDamp.h"
#include "Engine/Controls/CtlInstance.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameSys.h"

namespace {

constexpr float kPi = 3.14159265f;

// One picture in flight. Each prepare message advances m_progress and Place turns it into a
// rectangle; after landing the frame fades out and destroys itself.
class Flyer : public CtlInstance {
public:
    StoreFlyRecord m_fly = {};
    SmoothDamp m_progress = {0.25f, 0, 1, 0};
    bool m_landed = false;

    void OnCreate(const FrameMsgHdr& hdr, uintptr_t param) {
        // Copied, because the flight goes on long after the creator's record may be gone.
        if (param)
            m_fly = *reinterpret_cast<const StoreFlyRecord*>(param);
        FrameSetMouseFlags(hdr.frameId, 0, 0xFFFFFFFFu);
        FrameRegisterMsg(hdr.frameId, FRAME_MSG_PREPARE);
        Place();
    }
    void Place() {
        const StoreFlyPlace at = StoreFlyAt(m_fly, m_progress.value);
        // The frame is square, with its side taken from the width alone, and is kept at 1 or more
        // so that it never shrinks to nothing.
        FrameSetRect(m_frameId, {at.x, at.y}, {std::max(at.size, 1.0f), std::max(at.size, 1.0f)});
    }
    int32_t OnPrepare(const FrameMsgHdr& hdr, FramePrepareRec* rec) {
        if (rec && !m_landed) {
            SmoothDampStep(&m_progress, rec->elapsed);
            Place();
            // Damped motion closes in on 1 ever more slowly, so 0.98 counts as arrived. m_landed
            // keeps the fade from being started twice.
            if (m_progress.value > 0.98f) {
                m_landed = true;
                FrameUnregisterMsg(m_frameId, FRAME_MSG_PREPARE);
                FrameFadeOpacity(m_frameId, 1, 0, 0.25f, FRAME_FADE_DESTROY);
            }
        }
        return FrameCallBase(hdr, rec, nullptr);
    }
    int32_t OnRepaint(const FrameMsgHdr& hdr, FrameRepaintRec* rec) {
        if (rec && (rec->layers & 1) && m_fly.fileId) {
            char16_t path[FILE_ID_MAX_PATH];
            FileIdToPath(m_fly.fileId, path);
            FrameAddArtModel(m_frameId, {0, 0, rec->width, rec->height}, path, {256, 256}, {0, 0}, {256, 256}, 7, 0,
                             0, nullptr);
        }
        return FrameCallBase(hdr, rec, nullptr);
    }
};

float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

}  // namespace

// Both loop terms are zero at t = 0 and t = 1, so the path starts and ends exactly on the given
// points. With startX 100, endX 300 and startW 40, t = 0.25 gives 150 - 20 = 130.
StoreFlyPlace StoreFlyAt(const StoreFlyRecord& fly, float t) {
    const float size = Lerp(fly.startW, fly.endW, t);
    // One loop on the way: a circle of half the start size.
    const float x = Lerp(fly.startX, fly.endX, t) + std::cos(2 * kPi * t + kPi / 2) * fly.startW / 2;
    const float y = Lerp(fly.startY, fly.endY, t) + std::sin(2 * kPi * t) * fly.startH / 2;
    return {x, y, size};
}

int32_t StoreFlyToCartProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<Flyer>(hdr, data, out);
}

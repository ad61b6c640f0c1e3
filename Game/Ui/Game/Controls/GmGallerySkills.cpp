// The gallery's skill page (see GmGallerySkills.h).
#include "Game/Ui/Game/Controls/GmGallerySkills.h"

#include "Engine/Frame/FrameRect.h"
#include "Game/Ui/Game/Controls/GmCtlSkImage.h"
#include "Game/Ui/Game/Controls/GmCtlSkProgress.h"
#include "Game/Ui/Game/GmTipSkill.h"
#include "Game/Ui/UiGallery.h"

namespace {

FrameId s_page;

constexpr float ICON = 56, STEP = 64, LEFT = 16;

int32_t PageProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (hdr.msgId == FRAME_MSG_DESTROY && hdr.frameId == s_page)
        s_page = 0;
    return FrameCallBase(hdr, data, out);
}

class Builder {
public:
    Builder() : m_u(FrameGetUiScale()) {}

    // A frame at (x, y) pixels from the page's top left.
    FrameId Make(FrameProc proc, uint32_t styles, float x, float y, float w, float h, uintptr_t param = 0) {
        const FrameId frame = FrameCreate(s_page, styles, m_code++, proc, param, nullptr);
        FrameSetRect(frame, {0, 0}, {w * m_u, h * m_u});
        FrameMoveToFromTop(frame, x * m_u, y * m_u);
        return frame;
    }
    FrameId Image(uint32_t skill, float x, float y, uint32_t styles = 0) {
        const FrameId image = Make(GmCtlSkImageProc, styles, x, y, ICON, ICON);
        GmCtlSkImageSetSkill(image, skill);
        return image;
    }

private:
    float m_u;
    uint32_t m_code = 1;
};

void* Value(uintptr_t v) {
    return reinterpret_cast<void*>(v);
}

void Send(FrameId frame, uint32_t msg, uintptr_t value) {
    FrameSend(frame, msg, Value(value), nullptr);
}

}  // namespace

FrameId GmGallerySkillsCreate(const GmGallerySkills& s) {
    if (s_page)
        return s_page;
    s_page = FrameCreate(0, 0, 0x6A14, PageProc, 0, nullptr);
    const float u = FrameGetUiScale();
    FrameSetRect(s_page, {0, 0}, {UI_GALLERY_WIDTH * u, UI_GALLERY_HEIGHT * u});
    Builder b;

    // Every frame kind.
    for (unsigned i = 0; i < 12; ++i)
        b.Image(s.kinds[i], LEFT + STEP * float(i), 16, GM_CTL_SKILL_IMAGE_STYLE_TYPED_FRAME);

    // Recharge sweeps at a quarter, a half and three quarters of their time.
    const float remaining[3] = {750, 500, 250};
    for (unsigned i = 0; i < 3; ++i) {
        const FrameId image = b.Image(s.plain, LEFT + STEP * float(i), 96);
        float pair[2] = {remaining[i], 1000};
        FrameSend(image, GM_CTL_SKILL_IMAGE_MSG_SET_RECHARGE, pair, nullptr);
    }
    // The adrenaline fill at a quarter, a key cap, the veil, the pending mark.
    float x = LEFT + STEP * 3;
    const FrameId fill = b.Image(s.plain, x, 96);
    const uint32_t adrenaline[2] = {1, 4};
    FrameSend(fill, GM_CTL_SKILL_IMAGE_MSG_SET_ADRENALINE, const_cast<uint32_t*>(adrenaline), nullptr);
    Send(b.Image(s.plain, x += STEP, 96), GM_CTL_SKILL_IMAGE_MSG_SET_HOTKEY, s.keyAction);
    Send(b.Image(s.plain, x += STEP, 96), GM_CTL_SKILL_IMAGE_MSG_SHOW_NOT_ALLOWED, 1);
    Send(b.Image(s.plain, x += STEP, 96), GM_CTL_SKILL_IMAGE_MSG_SHOW_PENDING, 1);
    // The requirement marks: a combo the target lacks, a weapon the agent
    // lacks (both with the warning style), and the download mark.
    const uint32_t warn = GM_CTL_SKILL_IMAGE_STYLE_WARN_ON_FAILED_REQUIREMENTS;
    Send(b.Image(s.combo, x += STEP, 96, warn), GM_CTL_SKILL_IMAGE_MSG_SET_AGENT, s.agent);
    Send(b.Image(s.weapon, x += STEP, 96, warn), GM_CTL_SKILL_IMAGE_MSG_SET_AGENT, s.agent);
    b.Image(s.absentIcon, x += STEP, 96);

    // The static marks: hotkey disabled, mark 5, hover, activating,
    // clickable glow, highlight; and a greyed image.
    const uint32_t marks[] = {GM_CTL_SKILL_IMAGE_MSG_SHOW_HOTKEY_DISABLED, GM_CTL_SKILL_IMAGE_MSG_SHOW_MARK_5,
                              GM_CTL_SKILL_IMAGE_MSG_SHOW_HOVER,           GM_CTL_SKILL_IMAGE_MSG_SHOW_ACTIVATING,
                              GM_CTL_SKILL_IMAGE_MSG_SET_CLICKABLE,        GM_CTL_SKILL_IMAGE_MSG_SHOW_HIGHLIGHT,
                              GM_CTL_SKILL_IMAGE_MSG_SET_DESATURATED};
    x = LEFT;
    for (const uint32_t msg : marks) {
        Send(b.Image(s.plain, x, 176), msg, 1);
        x += STEP;
    }

    // A tooltip of the whole rank range, and a casting bar that started.
    const TipSkillMsgCreate tip = {s.plain, 0, GM_TIP_SKILL_POWER_RANGE, 0, 0};
    const FrameId tipFrame = b.Make(GmTipSkillProc, 0, LEFT, 256, 300, 140, reinterpret_cast<uintptr_t>(&tip));
    FrameSetSize(tipFrame, {0, 0});  // as large as it measures
    FrameMoveToFromTop(tipFrame, LEFT * u, 256 * u);
    const FrameId bar = b.Make(GmCtlSkProgressProc, 0, 560, 256, 300, 40);
    Send(bar, GM_CTL_SK_PROGRESS_MSG_SET_SKILL, s.plain);
    FrameSend(bar, GM_CTL_SK_PROGRESS_MSG_STARTED, nullptr, nullptr);
    const float seconds = 2;
    FrameSend(bar, GM_CTL_SK_PROGRESS_MSG_SET_TIME, const_cast<float*>(&seconds), nullptr);
    return s_page;
}

void GmGallerySkillsDestroy() {
    if (s_page)
        FrameDestroy(s_page);
    s_page = 0;
}

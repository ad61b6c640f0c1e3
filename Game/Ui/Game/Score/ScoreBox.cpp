// The score boxes (see ScoreBox.h).
#include "Game/Ui/Game/Score/ScoreBox.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/FileId.h"
#include "Base/Rtl/Log.h"
#include "Engine/Controls/CtlImage.h"
#include "Engine/Controls/CtlInstance.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Frame/FrameImageList.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Gr/GrTexture.h"
#include "Engine/Gr/GrTextureMod.h"
#include "Engine/Gr/Img/ImgFmt.h"
#include "Game/Const/ConstAccount.h"
#include "Game/Const/ConstTime.h"
#include "Game/Mission/MissionStores.h"
#include "Game/Ui/UiConstText.h"

#include <algorithm>
#include <cmath>

namespace {

// Shows a match's score lines as small boxes along a screen edge. The panel hears the mission
// client's score messages and creates, updates or destroys one child box for a line, with the
// line's index as the child's code, which later finds the box again and picks its slot. A box
// turns its record into child frames in Update, and Place then works purely from which children
// exist, once to measure and once to lay out. The boxes share one icon list, loaded when the box
// class is registered and closed when it is unregistered, so registration must come before icons
// can be drawn.
constexpr uint32_t kTimer = 0;
constexpr float kTickSeconds = 0.5f;
constexpr uint32_t kTextStyleLabel = 10, kTextStyleSmall = 8;
constexpr uint32_t kTextFlags = 8;
constexpr uint32_t kCountdownStyles = 0x80300, kLabelStyles = 0x20300, kSubLabelStyles = 0x4300;
constexpr uint32_t kIconStyles = 0x300;
constexpr uint32_t kBoxStyles = 0x100;
constexpr uint32_t kIconFormat = GR_FORMAT_A4R4G4B4, kIconTexOp = 7, kIconFlags = 18;
constexpr uint32_t kIconArtImages = 18;
constexpr FrameImageDims kIconArtDims = {512, 128}, kIconDims = {52, 52};

// Shared by the boxes and owned by ScoreBoxProc. While it is null, SetIcon stops before it copies
// a picture.
HFrameImageList s_iconImageList = nullptr;
// Boxes call through this pointer on every read, so a replacement takes effect at a running
// countdown's next tick.
uint32_t (*s_timerMs)(uint32_t) = MissionCliGetTimerMs;

void* Value(uintptr_t v) {
    return reinterpret_cast<void*>(v);
}

// Finds the child by its code or creates it. The text style is applied only on creation, so a
// caller whose style can change later, as the label's does, must set it again itself.
FrameId MakeText(FrameId parent, uint32_t code, uint32_t styles, uint32_t textStyle) {
    FrameId text = FrameGetChild(parent, code);
    if (!text) {
        text = FrameCreate(parent, styles, code, CtlTextProc, 0, nullptr);
        FrameSetTextStyle(text, textStyle);
        FrameSend(text, CTLTEXT_MSG_SET_TEXT_FLAGS, Value(kTextFlags), nullptr);
    }
    return text;
}

// Does nothing when the child is absent, so Update can call it for a part that was never shown.
void DestroyChild(FrameId parent, uint32_t code) {
    if (const FrameId child = FrameGetChild(parent, code))
        FrameDestroy(child);
}

TextCodedString DurationText(uint32_t seconds) {
    ConstCodedText coded;
    ConstTimeFormatHms(seconds, &coded);
    return UiConstTextEncode(coded);
}

class CScoreBox : public CtlInstance {
public:
    // Closes only the box's own tinted list; the shared icon list outlives the box.
    ~CScoreBox() override {
        if (m_tinted)
            FrameImageListClose(m_tinted);
    }

    // The create data is the address of a ScoreBoxUpdate that lives on the creator's stack. It is
    // read here and the pointer is not kept. Passing false to Update keeps the first label from
    // counting as a flash.
    void OnCreate(const FrameMsgHdr& hdr, uintptr_t createParam) {
        ASSERTMSG(createParam, "create.data");
        FrameSetMouseFlags(hdr.frameId, 0, 0xFFFFFFFF);
        const auto* update = reinterpret_cast<const ScoreBoxUpdate*>(createParam);
        m_boxId = update->boxId;
        Update(*update->record, false);
    }

    int32_t OnTimer(const FrameMsgHdr& hdr, FrameTimerRec* rec) {
        if (rec->id != kTimer)
            return FrameCallBase(hdr, rec, nullptr);
        // Division drops the fraction: 59999 ms shows as 59 s, and anything under 1000 ms shows as
        // 0.
        const uint32_t seconds = s_timerMs(m_boxId) / 1000;
        // Ticks come twice a second, so about every other one finds the same whole second and
        // leaves the text alone.
        if (seconds != m_shownSeconds) {
            m_shownSeconds = seconds;
            if (const FrameId countdown = FrameGetChild(hdr.frameId, SCORE_BOX_CODE_COUNTDOWN)) {
                CtlTextSetCodedText(countdown, DurationText(seconds));
                // The scripts that walk a match read the countdown here.
                LogWrite(LOG_DEBUG, "Score box %u: %u s left", m_boxId, seconds);
            }
        }
        // Setting the timer again on each tick keeps the countdown going; it ends when Update
        // kills the timer and does not set it again.
        FrameSetTimer(hdr.frameId, kTimer, kTickSeconds);
        return 1;
    }

    int32_t OnLayout(const FrameMsgHdr& hdr, FrameLayoutRec* rec) {
        MathRect r = {rec->x0, rec->y0, rec->x1, rec->y1};
        Place(hdr.frameId, &r, nullptr);
        return FrameCallBase(hdr, rec, nullptr);
    }

    // Runs the same Place walk as OnLayout, but with an accumulator, so that the size reported to
    // the panel matches what layout will use.
    int32_t OnMeasure(const FrameMsgHdr& hdr, FrameMeasureRec* rec) {
        MathRect r = {0, 0, rec->availableWidth, rec->availableHeight};
        MathVec2 occupied = {0, 0};
        Place(hdr.frameId, &r, &occupied);
        rec->desired[0] = occupied.x;
        rec->desired[1] = occupied.y;
        return 1;
    }

    // An update without data, or a flash query without an out pointer, falls through to the base
    // procedure.
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        if (hdr.msgId == SCORE_BOX_MSG_UPDATE && data) {
            const auto* update = static_cast<const ScoreBoxUpdate*>(data);
            m_boxId = update->boxId;
            Update(*update->record, true);
            return 1;
        }
        if (hdr.msgId == SCORE_BOX_MSG_GET_FLASHES && out) {
            *static_cast<uint32_t*>(out) = m_flashes;
            return 1;
        }
        return FrameCallBase(hdr, data, out);
    }

private:
    // Brings the children in line with the record. Each part is created or refreshed when the
    // record has it and destroyed when it does not, because Place reads the presence of a child as
    // the sign that the part is shown. Calling it again with the same record adds no flash.
    void Update(const ScoreBoxRecord& r, bool highlightAllowed) {
        const FrameId f = m_frameId;
        // A panel of the toolkit's tip art behind a box that has a tooltip.
        const bool tip = r.flags & SCORE_BOX_FLAG_TOOLTIP;
        // The flag matters to Place, which gives the label less room in a box with a tooltip.
        if (tip != m_hasTip) {
            m_hasTip = tip;
            FrameQueueLayout(f);
        }

        // Killed first in every case, so a box whose countdown flag has gone stops ticking and one
        // that still has it starts a fresh interval.
        FrameKillTimer(f, kTimer);
        if (r.flags & SCORE_BOX_FLAG_COUNTDOWN) {
            const FrameId countdown = MakeText(f, SCORE_BOX_CODE_COUNTDOWN, kCountdownStyles, kTextStyleSmall);
            // Storing the value just displayed keeps the first tick from writing the same second
            // again.
            m_shownSeconds = s_timerMs(m_boxId) / 1000;
            CtlTextSetCodedText(countdown, DurationText(m_shownSeconds));
            FrameSetTimer(f, kTimer, kTickSeconds);
            LogWrite(LOG_DEBUG, "Score box %u counts down from %u s", m_boxId, m_shownSeconds);
        } else {
            DestroyChild(f, SCORE_BOX_CODE_COUNTDOWN);
        }

        if (ScoreBoxHasText(r.label)) {
            // Must be asked before MakeText, which would create the label and hide that it was
            // missing. A label that returns after being removed therefore counts as changed, even
            // with its former text.
            bool changed = !FrameGetChild(f, SCORE_BOX_CODE_LABEL);
            const FrameId label = MakeText(f, SCORE_BOX_CODE_LABEL, kLabelStyles, 0);
            // Compared before the new text is set; afterwards the two would be equal.
            changed = changed || CtlTextGetCodedText(label) != r.label;
            CtlTextSetCodedText(label, r.label);
            CtlTextSetColor(label, r.labelColor);
            // Set on every update because the flag may differ from the last record, while MakeText
            // styles a new label only.
            FrameSetTextStyle(label, (r.flags & SCORE_BOX_FLAG_LABEL_STYLE) ? kTextStyleLabel : 0);
            // The quest burst stands in as a count until it exists.
            if (highlightAllowed && changed)
                ++m_flashes;
        } else {
            DestroyChild(f, SCORE_BOX_CODE_LABEL);
        }

        if (ScoreBoxIconShown(r.icon)) {
            // Comes before the control is given its image, since this call creates m_tinted on
            // first use.
            SetIcon(r.icon, r.teamColor);
            FrameId icon = FrameGetChild(f, SCORE_BOX_CODE_ICON);
            if (!icon)
                icon = FrameCreate(f, kIconStyles, SCORE_BOX_CODE_ICON, CtlImageListProc, 0, nullptr);
            CtlImageListSetImage(icon, m_tinted, 0);
        } else {
            DestroyChild(f, SCORE_BOX_CODE_ICON);
        }

        if (ScoreBoxHasText(r.subLabel)) {
            const FrameId sub = MakeText(f, SCORE_BOX_CODE_SUB_LABEL, kSubLabelStyles, kTextStyleSmall);
            CtlTextSetCodedText(sub, r.subLabel);
            CtlTextSetColor(sub, r.subLabelColor);
        } else {
            DestroyChild(f, SCORE_BOX_CODE_SUB_LABEL);
        }
        // Children may have come, gone or changed size above, so their places are worked out anew.
        FrameQueueLayout(f);
    }

    // The icon's picture tinted by the team colour into the box's own list.
    void SetIcon(uint32_t icon, uint32_t teamColor) {
        // The list is made once with a single entry; later updates overwrite image 0 instead of
        // adding pictures.
        if (!m_tinted) {
            m_tinted = FrameImageListCreateEmpty(GR_FORMAT_A8R8G8B8, kIconTexOp, kIconFlags, kIconDims);
            FrameImageListAllocIndex(m_tinted);
        }
        if (!s_iconImageList)
            return;
        MathVec2 texSize, texPos;
        HGrTexture image = FrameImageListGetImage(s_iconImageList, icon, &texSize, &texPos);
        if (!image)
            return;  // no textures (the recording back-end)
        // Team colour 0 is looked up as 7. If the lookup gives no adjustment, the picture is
        // copied with its colours as they are.
        if (const float* adjust = ConstColorGetTeamColorAdjust(teamColor ? teamColor : 7))
            GrTextureAdjustColors(image, adjust[0], adjust[1], adjust[2], adjust[3], adjust[4]);
        // The image's texture is the picture rounded up to 64 x 64; it sits
        // at its texture position there.
        const FrameImageDims at = {uint32_t(std::floor(texPos.x * 64)), uint32_t(std::floor(texPos.y * 64))};
        // The texture position is a fraction of the 64-pixel texture, so 0.125 becomes pixel 8 as
        // the corner to copy from.
        FrameImageListSetImage(m_tinted, 0, image, at, 0, 0);
        GrTextureClose(image);
    }

    // Places (or, with occupied, measures) the children in the rectangle,
    // from the top down: the second line, the row of icon and label (the
    // countdown when there is no label), then a countdown beside a label.
    void Place(FrameId f, MathRect* r, MathVec2* occupied) {
        // One helper for both modes, so that measuring and placing go through the same children
        // with the same flags.
        auto put = [&](FrameId child, uint32_t flags, FrameMarginsParams* params) {
            if (occupied)
                FrameMarginsMeasure(child, flags, r, occupied, params);
            else
                FramePlaceInMargins(child, flags, r, params);
        };
        constexpr uint32_t kTopRow = FRAME_MARGIN_CENTRE | FRAME_MARGIN_Y1 | FRAME_MARGIN_CONSUME_HEIGHT;
        FrameMarginsParams iconSize = {FrameMarginsParams::INPUT_WIDTH_EXACT | FrameMarginsParams::INPUT_HEIGHT_EXACT,
                                       SCORE_BOX_ICON_PX, SCORE_BOX_ICON_PX, 0, 0, 0, 0};
        if (const FrameId sub = FrameGetChild(f, SCORE_BOX_CODE_SUB_LABEL)) {
            put(sub, FRAME_MARGIN_Y1 | FRAME_MARGIN_FILL_WIDTH | FRAME_MARGIN_CONSUME_HEIGHT, nullptr);
            // The gap of 4 under the second line has to be added to the measured height as well,
            // or the box would report itself 4 too short.
            FrameMarginsInset(4, FRAME_MARGIN_EDGE_Y1, r);
            if (occupied)
                occupied->y += 4;
        }
        const FrameId countdown = FrameGetChild(f, SCORE_BOX_CODE_COUNTDOWN);
        FrameId label = FrameGetChild(f, SCORE_BOX_CODE_LABEL);
        // Decided before the countdown may take the label's place below; otherwise a box without a
        // label would place its countdown twice.
        const bool countdownBelow = label && countdown;
        if (!label)
            label = countdown;
        const FrameId icon = FrameGetChild(f, SCORE_BOX_CODE_ICON);
        if (!label) {
            if (icon)
                put(icon, kTopRow, &iconSize);
            return;
        }
        if (!icon) {
            put(label, kTopRow, nullptr);
        } else {
            // The icon beside the label, the pair centred across the box.
            const float width = r->x1 - r->x0;
            // The floor of 1 keeps the width offered to the label positive in a box narrower than
            // its icons.
            const float room = std::max(1.0f, width - SCORE_BOX_ICON_PX - (m_hasTip ? SCORE_BOX_ICON_PX : 0));
            const MathVec2 labelSize = FrameMeasure(label, {room, 0});
            // The taller of label and icon sets the row, so a label of several lines pushes the
            // countdown down.
            const float rowHeight = std::max(labelSize.y, SCORE_BOX_ICON_PX);
            if (occupied) {
                occupied->x = std::max(occupied->x, labelSize.x + SCORE_BOX_ICON_PX);
                occupied->y += rowHeight;
            } else {
                // A copy, because the icon uses up width from the row while a countdown below
                // still needs the full width of r.
                MathRect row = *r;
                // Half of the spare width goes to the left: if label and icon leave 100 free, the
                // pair starts 50 in. A pair too wide for the box starts at the edge.
                FrameMarginsInset(std::max(0.0f, (width - labelSize.x - SCORE_BOX_ICON_PX) / 2), FRAME_MARGIN_EDGE_X0,
                                  &row);
                FrameMarginsParams labelParams = {FrameMarginsParams::INPUT_WIDTH_MAX, room, 0, 0, 0, 0, 0};
                FramePlaceInMargins(icon, FRAME_MARGIN_X0 | FRAME_MARGIN_Y1 | FRAME_MARGIN_CONSUME_WIDTH, &row,
                                    &iconSize);
                FramePlaceInMargins(label, FRAME_MARGIN_X0 | FRAME_MARGIN_Y1, &row, &labelParams);
                FrameMarginsInset(rowHeight, FRAME_MARGIN_EDGE_Y1, r);
            }
        }
        if (countdownBelow)
            put(countdown, kTopRow, nullptr);
    }

    uint32_t m_boxId = 0;
    uint32_t m_shownSeconds = 0;
    uint32_t m_flashes = 0;
    bool m_hasTip = false;
    HFrameImageList m_tinted = nullptr;
};

// Keeps the boxes as children and arranges them; m_placement is the only state of its own.
class CScoreBoxPanel : public CtlInstance {
public:
    void OnCreate(const FrameMsgHdr& hdr, uintptr_t) {
        FrameSetMouseFlags(hdr.frameId, 0, 0xFFFFFFFF);
        FrameRegisterMsg(hdr.frameId, MISSION_MSG_SCORE_SET);
        FrameRegisterMsg(hdr.frameId, MISSION_MSG_SCORE_REMOVED);
    }

    int32_t OnLayout(const FrameMsgHdr& hdr, FrameLayoutRec* rec) {
        const MathVec2 size = {rec->clientWidth, rec->clientHeight};
        for (uint32_t id = 0; id < SCORE_BOX_SLOTS; ++id) {
            const FrameId box = FrameGetChild(hdr.frameId, id);
            MathRect slot;
            if (!box || !ScoreBoxSlot(id, m_placement, size, &slot))
                continue;
            // Asks the box for its height, which is then capped at the slot's, so a tall box
            // cannot reach into its neighbour.
            const MathVec2 measured = FrameMeasure(box, {SCORE_BOX_SLOT_W, SCORE_BOX_SLOT_H});
            const MathRect r = ScoreBoxRectInSlot(slot, std::min(measured.y, SCORE_BOX_SLOT_H));
            FrameSetRect(box, {r.x0, r.y0}, {r.x1 - r.x0, r.y1 - r.y0});
        }
        return FrameCallBase(hdr, rec, nullptr);
    }

    int32_t OnMeasure(const FrameMsgHdr&, FrameMeasureRec* rec) {
        const MathVec2 size = ScoreBoxPanelMeasure({rec->availableWidth, rec->availableHeight});
        rec->desired[0] = size.x;
        rec->desired[1] = size.y;
        return 1;
    }

    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        switch (hdr.msgId) {
        case MISSION_MSG_SCORE_SET:
            if (const auto* msg = static_cast<const MissionMsgScore*>(data); msg && msg->line)
                SetBox(hdr.frameId, msg->index, ScoreBoxRecordOf(*msg->line));
            return FrameCallBase(hdr, data, out);
        case MISSION_MSG_SCORE_REMOVED:
            if (const auto* msg = static_cast<const MissionMsgId*>(data))
                DestroyChild(hdr.frameId, msg->id);
            return FrameCallBase(hdr, data, out);
        case FRAME_MSG_LAYOUT_PRE: {
            const MathRect outer = FrameGetOuterRect(hdr.frameId);
            const uint32_t placement =
                ScoreBoxPlacement({(outer.x0 + outer.x1) / 2, (outer.y0 + outer.y1) / 2}, FrameGetScreenSize(),
                                  {outer.x1 - outer.x0, outer.y1 - outer.y0});
            // A new layout is queued only on a change; queuing one on each pass would make layouts
            // follow one another without end.
            if (placement != m_placement) {
                m_placement = placement;
                FrameQueueLayout(hdr.frameId);
            }
            return FrameCallBase(hdr, data, out);
        }
        case SCORE_BOX_PANEL_MSG_GET_PLACEMENT:
            if (out)
                *static_cast<uint32_t*>(out) = m_placement;
            return 1;
        default:
            return FrameCallBase(hdr, data, out);
        }
    }

private:
    static void SetBox(FrameId panel, uint32_t id, const ScoreBoxRecord& record) {
        // Lives only for this call, which is enough because the box reads it while handling its
        // creation or update and keeps no pointer to it.
        const ScoreBoxUpdate update = {id, &record};
        if (const FrameId box = FrameGetChild(panel, id)) {
            FrameSend(box, SCORE_BOX_MSG_UPDATE, const_cast<ScoreBoxUpdate*>(&update), nullptr);
            return;
        }
        const FrameId box = FrameCreate(panel, kBoxStyles, id, ScoreBoxProc, uintptr_t(&update), nullptr);
        // Ids past the two patterns have no slot: kept but not shown.
        if (id >= SCORE_BOX_SLOTS)
            FrameShow(box, false);
        FrameQueueLayout(panel);
    }

    uint32_t m_placement = 0;
};

}  // namespace

void ScoreBoxSetTimer(uint32_t (*timerMs)(uint32_t boxId)) {
    s_timerMs = timerMs ? timerMs : MissionCliGetTimerMs;
}

int32_t ScoreBoxPanelProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<CScoreBoxPanel>(hdr, data, out);
}

int32_t ScoreBoxProc(const FrameMsgHdr& hdr, void* data, void* out) {
    switch (hdr.msgId) {
    case FRAME_MSG_CLASS_REGISTER: {
        // Registering twice without unregistering would overwrite the open list, hence the check.
        ASSERTMSG(!s_iconImageList, "!s_iconImageList");
        char16_t path[FILE_ID_MAX_PATH];
        FileIdToPath(SCORE_BOX_ICON_ART, path);
        s_iconImageList =
            FrameImageListCreate(kIconFormat, kIconTexOp, kIconFlags, kIconDims, kIconArtDims, path, kIconArtImages);
        return FrameCallBase(hdr, data, out);
    }
    case FRAME_MSG_CLASS_UNREGISTER:
        if (s_iconImageList)
            FrameImageListClose(s_iconImageList);
        // Cleared so that the class can be registered again.
        s_iconImageList = nullptr;
        return FrameCallBase(hdr, data, out);
    default:
        return CtlInstanceProc<CScoreBox>(hdr, data, out);
    }
}

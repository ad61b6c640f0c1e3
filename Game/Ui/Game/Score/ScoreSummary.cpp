// The score summary (see ScoreSummary.h).
#include "Game/Ui/Game/Score/ScoreSummary.h"

#include "Base/Rtl/Assert.h"
#include "Engine/Controls/CtlInstance.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Frame/FrameRect.h"
#include "Game/Const/ConstAccount.h"

#include <algorithm>
#include <string>

namespace {

// Shows up to three coded texts in child frames made on demand and stacked from the top of the
// summary. A record, given at creation or by an update message, goes through Build, which picks
// the form and fills the children. Measuring and layout then ask the children for their heights,
// so no sizes are stored. Copies of the last two texts are kept, because an update counts a flash
// by comparing them with the new texts.
constexpr uint32_t kStylesText1 = 0xa2300, kStylesText2 = 0xa8300, kStylesSingle = 0xa4300;
constexpr uint32_t kTextStyleTeam = 10, kTextStyleSingle = 8;
constexpr uint32_t kTextFlags = 8;
constexpr uint32_t kWhite = 0xffffffff;

// Returns the child with this code, created on first use. Later records reuse the frame, so the
// styles matter only at creation.
FrameId Text(FrameId parent, uint32_t code, uint32_t styles) {
    FrameId text = FrameGetChild(parent, code);
    if (!text)
        text = FrameCreate(parent, styles, code, CtlTextProc, 0, nullptr);
    return text;
}

void Show(FrameId text, const char16_t* coded, uint32_t color, uint32_t textStyle) {
    if (coded && coded[0])
        CtlTextSetCodedText(text, coded);
    else
        CtlTextSetText(text, u"");
    CtlTextSetColor(text, color);
    FrameSetTextStyle(text, textStyle);
    // The flags travel by value inside the data pointer, not as an address.
    FrameSend(text, CTLTEXT_MSG_SET_TEXT_FLAGS, reinterpret_cast<void*>(uintptr_t(kTextFlags)), nullptr);
}

uint32_t LightColor(uint32_t team) {
    uint32_t argb = 0;
    return ConstColorGetTeamColorLight(&argb, team) ? argb : kWhite;
}

// A missing or hidden child counts as 0 high, so it takes no room in measuring or layout.
float Height(FrameId frame, float width) {
    return frame && FrameIsShown(frame) ? FrameMeasure(frame, {width, 0}).y : 0.0f;
}

class CScoreSummary : public CtlInstance {
public:
    void OnCreate(const FrameMsgHdr& hdr, uintptr_t createParam) {
        ASSERTMSG(createParam, "create.data");
        const auto* r = reinterpret_cast<const ScoreSummaryRecord*>(createParam);
        // Copied now so that the first update has texts to compare with.
        m_copy[0] = ScoreSummaryCopy(r->text1);
        m_copy[1] = ScoreSummaryCopy(r->text2);
        Build(*r);
        FrameSetMouseFlags(hdr.frameId, 0, 0xFFFFFFFF);
    }

    int32_t OnLayout(const FrameMsgHdr& hdr, FrameLayoutRec* rec) {
        const float w = rec->clientWidth, h = rec->clientHeight;
        const FrameId single = FrameGetChild(hdr.frameId, SCORE_SUMMARY_CODE_SINGLE);
        const float h4 = Height(single, w);
        if (single)
            FrameSetRect(single, {0, h - h4}, {w, h4});
        const FrameId t1 = FrameGetChild(hdr.frameId, SCORE_SUMMARY_CODE_TEXT1);
        const FrameId t2 = FrameGetChild(hdr.frameId, SCORE_SUMMARY_CODE_TEXT2);
        // Both team texts get the taller one's height. y grows upward: with w 400, h 60, a single
        // text 20 high and team texts 24 and 18 high, the single text spans y 40 to 60 and the
        // team texts y 16 to 40, starting at x 0 and 200.
        const float row = std::max(Height(t1, w / 2), Height(t2, w / 2));
        if (t1)
            FrameSetRect(t1, {0, h - h4 - row}, {w / 2, row});
        if (t2)
            FrameSetRect(t2, {w / 2, h - h4 - row}, {w / 2, row});
        return FrameCallBase(hdr, rec, nullptr);
    }

    int32_t OnMeasure(const FrameMsgHdr& hdr, FrameMeasureRec* rec) {
        const float w = rec->availableWidth;
        const float h4 = Height(FrameGetChild(hdr.frameId, SCORE_SUMMARY_CODE_SINGLE), w);
        // The widths must match those in OnLayout, or the height asked for here would not fit the
        // rows placed there.
        const float row = std::max(Height(FrameGetChild(hdr.frameId, SCORE_SUMMARY_CODE_TEXT1), w / 2),
                                   Height(FrameGetChild(hdr.frameId, SCORE_SUMMARY_CODE_TEXT2), w / 2));
        rec->desired[0] = w;
        rec->desired[1] = h4 + row;
        return 1;
    }

    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        if (hdr.msgId == SCORE_SUMMARY_MSG_UPDATE && data) {
            const auto* r = static_cast<const ScoreSummaryRecord*>(data);
            Build(*r);
            const bool twoTeam = ScoreSummaryIsTwoTeam(*r);
            const char16_t* next[2] = {r->text1, r->text2};
            // The quest burst stands in as a count until it exists.
            for (uint32_t a = 0; a < 2; ++a)
                if (ScoreSummaryFlashes(twoTeam, m_copy[a], next[a]))
                    ++m_flashes[a];
            // Replaced only after the comparison above, which needs the old texts. A null text
            // leaves an empty copy, so the value that follows it does not flash.
            m_copy[0] = ScoreSummaryCopy(r->text1);
            m_copy[1] = ScoreSummaryCopy(r->text2);
            FrameQueueLayout(hdr.frameId);
            return 1;
        }
        if (hdr.msgId == SCORE_SUMMARY_MSG_GET_FLASHES && out) {
            std::copy(m_flashes, m_flashes + 2, static_cast<uint32_t*>(out));
            return 1;
        }
        return FrameCallBase(hdr, data, out);
    }

private:
    // Going to two teams keeps a single text made earlier, above them; going to the single form
    // destroys both team texts, so their row measures 0. A null text leaves its child's content
    // alone, while an empty one clears it.
    void Build(const ScoreSummaryRecord& r) {
        const FrameId f = m_frameId;
        if (ScoreSummaryIsTwoTeam(r)) {
            const FrameId t1 = Text(f, SCORE_SUMMARY_CODE_TEXT1, kStylesText1);
            if (r.text1)
                Show(t1, r.text1, r.teamColor1 ? LightColor(r.teamColor1) : kWhite, kTextStyleTeam);
            const FrameId t2 = Text(f, SCORE_SUMMARY_CODE_TEXT2, kStylesText2);
            if (r.text2)
                Show(t2, r.text2, r.teamColor2 ? LightColor(r.teamColor2) : kWhite, kTextStyleTeam);
            return;
        }
        for (uint32_t code : {SCORE_SUMMARY_CODE_TEXT1, SCORE_SUMMARY_CODE_TEXT2})
            if (const FrameId t = FrameGetChild(f, code))
                FrameDestroy(t);
        const FrameId single = Text(f, SCORE_SUMMARY_CODE_SINGLE, kStylesSingle);
        if (r.text1)
            Show(single, r.text1, kWhite, kTextStyleSingle);
    }

    std::u16string m_copy[2];
    uint32_t m_flashes[2] = {};
};

}  // namespace

int32_t ScoreSummaryProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<CScoreSummary>(hdr, data, out);
}

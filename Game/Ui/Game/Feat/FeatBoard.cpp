// The feat board, its page lists and entry rows (see FeatBoard.h).
#include "Game/Ui/Game/Feat/FeatBoard.h"

#include "Base/Rtl/Log.h"
#include "Engine/Controls/CtlFrameList.h"
#include "Engine/Controls/CtlImage.h"
#include "Engine/Controls/CtlInstance.h"
#include "Engine/Controls/CtlPage.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Controls/CtlTextMlCtl.h"
#include "Engine/Controls/CtlView.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameFont.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameText.h"
#include "Engine/Text/Text.h"
#include "Game/Ui/Controls/UiCtlPages.h"
#include "Game/Ui/Controls/UiCtlSkins.h"
#include "Game/Ui/Game/Feat/FeatDetail.h"
#include "Game/Ui/Game/Feat/FeatModel.h"
#include "Game/Ui/Game/Feat/FeatWorld.h"
#include "Game/Ui/Game/View/GmWindows.h"
#include "Game/Ui/UiMissionImage.h"

#include <algorithm>

namespace {

// Shows one feat's ranking in three nested frame classes: the board, a list for each page, and a
// row for each entry. The board holds the current feat and asks the world for the page in front;
// the answer comes back later as a broadcast, on which the board empties that page's list and
// sends it one add message per entry. A row reads its entry while it is created and keeps only the
// place and its look, so it holds no pointer into the client's data. Opening, a page change and
// the timer all go through the same request step, which also sets the next refresh.
constexpr uint32_t kCaptionStyles = 0x300, kPagesStyles = 0x300, kPageStyles = 0x20000;
constexpr uint32_t kHeaderStyles = 0x24300, kRowsStyles = 0x4300, kEntryTextStyles = 0x84300;
constexpr uint32_t kEntryColor = 0xFFF0F0F0, kBandColor = 0x20FFFFFF;
constexpr uint32_t kTextNumber = 4;
constexpr float kRankColumn = 40, kScoreWidth = 90, kGap = 4, kInsetX = 20, kInsetY = 4;
constexpr float kRankArtWidth = 128, kRankArtSide = 32;
// As tall as the first place's medal with the insets.
constexpr float kRowMinHeight = kRankArtSide + 2 * kInsetY;

// Entry rows ---------------------------------------------------------------------

class FeatEntry : public CtlInstance {
public:
    // Counted from 0 and equal to the row's item code in the list; the number a player reads is
    // one higher.
    uint32_t m_rank = 0;
    // Kept because the layout has to pick the same child, picture or number, that creation made.
    FeatRankLook m_look{};

    void OnCreate(const FrameMsgHdr& hdr, uintptr_t param) {
        const auto* entry = reinterpret_cast<const MissionFeat*>(param);
        ASSERTMSG(entry, "data.createParam");
        const FrameId f = hdr.frameId;
        m_rank = entry->slot;
        m_look = FeatRankLookOf(m_rank);
        auto text = [&](uint32_t code, const std::u16string& coded) {
            const FrameId t = FrameCreate(f, kEntryTextStyles, code, CtlTextProc, 0, nullptr);
            CtlTextSetCodedText(t, coded.c_str());
            CtlTextSetColor(t, kEntryColor);
            FrameSetTextStyle(t, m_look.textStyle);
            // The children give up the mouse so that a pointer over a text or picture counts for
            // the row, which carries the hover flag and the tooltip.
            FrameSetMouseFlags(t, 0, 0xFFFFFFFF);
            return t;
        };
        // A row gets either the picture or the number, never both, under different child codes.
        if (m_look.image) {
            const FrameId image = FrameCreate(f, 0, FEAT_ENTRY_CODE_RANK_IMAGE, CtlImgProc, 0, nullptr);
            const uint32_t material = UiMaterialFromFileId(FEAT_ART_RANKS);
            // The pictures stand side by side in one strip. One takes 32 / 128 = 0.25 of its
            // width, so index 2 starts at 0.5 and runs to 0.75.
            const float u = kRankArtSide / kRankArtWidth;
            CtlImgSetImage(image, material, {m_look.imageSide, m_look.imageSide}, {u, 1},
                           {u * float(m_look.imageIndex), 0});
            // Both the material and the hook can be absent, so each is tested before the reference
            // taken above is given back.
            const FrameTextureHooks& hooks = FrameTextureHooksGet();
            if (material && hooks.releaseMaterial)
                hooks.releaseMaterial(material);  // the image holds its own
            FrameSetMouseFlags(image, 0, 0xFFFFFFFF);
        } else {
            // The sum is made in 64 bits because slot 4294967295 plus one would wrap to place 0;
            // here it stops at 4294967295. Slot 3 gives place 4.
            const uint32_t place = uint32_t(std::min<uint64_t>(uint64_t(m_rank) + 1, UINT32_MAX));
            text(FEAT_ENTRY_CODE_RANK_TEXT, TextEncode(FEAT_TEXT_RANK, {TextParam::Num(TEXT_PARAM_NUM1, place)}));
        }
        text(FEAT_ENTRY_CODE_SCORE, TextEncode(kTextNumber, {TextParam::Num(TEXT_PARAM_NUM1, entry->number)}));
        // The display name comes from the server: one that is no coded
        // text shows none.
        std::u16string name = entry->text ? std::u16string(entry->text) : std::u16string();
        // An empty name skips the check, so an entry that simply has no name writes no error. The
        // row is still built when the name is refused, with its place and score.
        if (!name.empty() && !TextValidateCoded(name.c_str())) {
            LogWrite(LOG_ERROR, "FeatBoard: the name of place %u is no valid text; shown without one", m_rank);
            name.clear();
        }
        text(FEAT_ENTRY_CODE_NAME, name);
        if (entry->value) {
            // The tooltip is given the entry's board, page and place instead of its address. The
            // detail looks the entry up when it opens, so one that has gone by then gives an empty
            // tooltip and not a stale pointer.
            const FeatDetailParam detail{entry->board, entry->page, m_rank};
            FrameSetTooltip(f, 0, FeatDetailProc, reinterpret_cast<uintptr_t>(&detail), sizeof detail);
            FrameSetMouseFlags(f, FRAME_MOUSE_HOVER, 0);
        }
    }
    // From the left: the place in its column, the score, the name filling
    // the rest.
    void BuildLayout(Ui::CLayout& layout) override {
        using Ui::CLayout;
        layout.BeginRow(CLayout::PLACE_FILL, CLayout::PLACE_FILL, true)->SetMargins(kInsetX, kInsetY, kInsetX, kInsetY);
        if (m_look.image) {
            // Centres the picture in the place column so that the scores line up in all rows. A
            // side of 32 gives 4 + 32 + 4 and a side of 24 gives 8 + 24 + 8, both 40 like the
            // number's fixed width, and each is followed by the same gap of 4.
            const float side = m_look.imageSide, pad = (kRankColumn - side) / 2;
            CLayout::SizeNode* image =
                layout.AddFrame(FEAT_ENTRY_CODE_RANK_IMAGE, CLayout::PLACE_NEAR, CLayout::PLACE_CENTER, true);
            image->SetMargins(pad, 0, pad + kGap, 0);
            image->SetDims({side, side}, CLayout::DIMS_FIXED);
        } else {
            CLayout::SizeNode* rank =
                layout.AddFrame(FEAT_ENTRY_CODE_RANK_TEXT, CLayout::PLACE_NEAR, CLayout::PLACE_CENTER, true);
            rank->SetMargins(0, 0, kGap, 0);
            rank->SetDims({kRankColumn, 0}, CLayout::DIMS_FIXED);
        }
        CLayout::SizeNode* score = layout.AddFrame(FEAT_ENTRY_CODE_SCORE, CLayout::PLACE_NEAR, CLayout::PLACE_CENTER, true);
        score->SetMargins(0, 0, kGap, 0);
        score->SetDims({kScoreWidth, 0}, CLayout::DIMS_FIXED);
        layout.AddFrame(FEAT_ENTRY_CODE_NAME, CLayout::PLACE_FILL, CLayout::PLACE_CENTER, true);
        layout.EndGroup();
    }
    int32_t OnMeasure(const FrameMsgHdr& hdr, FrameMeasureRec* rec) {
        // The base class works out the wanted size first, and only then is the height raised.
        // Without the minimum, rows with a number or a smaller medal could come out lower than the
        // first one; the floor is 32 + 2 * 4 = 40.
        const int32_t result = CtlInstance::OnMeasure(hdr, rec);
        if (rec && rec->desired)
            rec->desired[1] = std::max(rec->desired[1], kRowMinHeight);
        return result;
    }
    // The band over the row; the detail opens on the side that faces the
    // screen's centre.
    int32_t OnRepaint(const FrameMsgHdr& hdr, FrameRepaintRec* rec) {
        // The band is added only when bit 0 of the layers is asked for; painting then goes on in
        // the base either way.
        if (rec && (rec->layers & 0x1)) {
            const float* c = rec->clientRect;
            FrameAddSolidModel(m_frameId, {c[0], c[1], c[2], c[3]}, kBandColor, 0, nullptr);
        }
        return FrameCallBase(hdr, rec, nullptr);
    }
    int32_t OnLayout(const FrameMsgHdr& hdr, FrameLayoutRec* rec) {
        // Placement is worked out again on each layout because the side depends on where the row
        // now lies. Rows without details have no tooltip to place.
        if (FrameHasTooltip(m_frameId)) {
            const MathRect own = FrameGetOuterRect(m_frameId), screen = FrameGetOuterRect(0);
            // Comparing the sums of the edges compares the centres without halving. A row from 10
            // to 430 on a screen 1024 wide gives 440 < 1024, so it lies in the left half and its
            // tooltip opens to the right.
            const bool leftHalf = (own.x0 + own.x1) < (screen.x0 + screen.x1);
            if (leftHalf)
                FrameSetTooltipPlacement(m_frameId, FRAME_TIP_RIGHT | FRAME_TIP_TOP, FRAME_TIP_LEFT | FRAME_TIP_TOP, {0, 0});
            else
                FrameSetTooltipPlacement(m_frameId, FRAME_TIP_LEFT | FRAME_TIP_TOP, FRAME_TIP_RIGHT | FRAME_TIP_TOP, {0, 0});
        }
        return CtlInstance::OnLayout(hdr, rec);
    }
};

// Page lists ---------------------------------------------------------------------

class FeatPageList : public CtlInstance {
public:
    // The page code picks the header text and is not kept; the list does not know its page, so the
    // board must send entries to the right one.
    void OnCreate(const FrameMsgHdr& hdr, uintptr_t param) {
        const FrameId header = FrameCreate(hdr.frameId, kHeaderStyles, FEAT_PAGE_CODE_HEADER, CtlTextProc, 0, nullptr);
        CtlTextSetCodedText(header, TextEncodeId(FeatPageHeaderText(uint32_t(param))));
        FrameCreate(hdr.frameId, kRowsStyles, FEAT_PAGE_CODE_ROWS, CtlFrameListProc, 0, nullptr);
    }
    void BuildLayout(Ui::CLayout& layout) override {
        using Ui::CLayout;
        layout.BeginColumn(CLayout::PLACE_FILL, CLayout::PLACE_NEAR, true);
        layout.AddFrame(FEAT_PAGE_CODE_HEADER, CLayout::PLACE_FILL, CLayout::PLACE_NEAR, true);
        layout.AddFrame(FEAT_PAGE_CODE_ROWS, CLayout::PLACE_CENTER, CLayout::PLACE_NEAR, true);
        layout.EndGroup();
    }
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        const FrameId rows = FrameGetChild(m_frameId, FEAT_PAGE_CODE_ROWS);
        switch (hdr.msgId) {
        case FEAT_PAGE_MSG_ADD:
            // A null entry adds no row, but the message still counts as handled.
            if (const auto* entry = static_cast<const MissionFeat*>(data)) {
                // One row a place: a place the server sends twice keeps the last.
                if (CtlFrameListGetItemFrameId(rows, entry->slot))
                    CtlFrameListDestroyItem(rows, entry->slot);
                // The slot becomes the item code, which is what lets a later entry for the same
                // place find and replace this row.
                CtlFrameListAddItem(rows, 0, entry->slot, FeatEntryProc, reinterpret_cast<uintptr_t>(entry));
            }
            return 1;
        case FEAT_PAGE_MSG_CLEAR:
            CtlFrameListClear(rows);
            return 1;
        default:
            return FrameCallBase(hdr, data, out);
        }
    }
};

// The board ----------------------------------------------------------------------

class FeatBoard : public CtlInstance {
public:
    // The starting value is the first index past the valid feats, so Request asks for nothing and
    // sets no timer until a feat has been opened.
    uint32_t m_feat = FEAT_BOARD_NO_FEAT;

    FrameId Pages() const { return FrameGetChild(m_frameId, FEAT_BOARD_CODE_PAGES); }

    void OnCreate(const FrameMsgHdr& hdr, uintptr_t) {
        const FrameId f = hdr.frameId;
        FrameCreate(f, kCaptionStyles, FEAT_BOARD_CODE_CAPTION, CtlTextMlProc, 0, nullptr);
        const FrameId pages = FrameCreate(f, kPagesStyles, FEAT_BOARD_CODE_PAGES, UiCtlPageProc, 0, nullptr);
        for (uint32_t page = 0; page < FEAT_PAGES; ++page) {
            // The loop index becomes the page's code, so the pager's current page can go straight
            // into a request and a page number from the client finds its list.
            const FrameId view = CtlPageAddPage(pages, TextEncodeId(FeatPageTabText(page)), kPageStyles, int32_t(page),
                                                UiCtlViewProc, 0);
            CtlViewCreateContent(view, 0, FeatPageListProc, page);
        }
        // Both messages arrive as broadcasts, which reach this frame because it registers for them
        // here.
        FrameRegisterMsg(f, FEAT_MSG_BOARD_OPEN);
        FrameRegisterMsg(f, MISSION_MSG_FEAT_PAGE);
    }
    void BuildLayout(Ui::CLayout& layout) override {
        using Ui::CLayout;
        layout.BeginColumn(CLayout::PLACE_FILL, CLayout::PLACE_FILL, true);
        // The margin below the caption is the height of the window's font, so the gap above the
        // pages grows with the text.
        layout.AddFrame(FEAT_BOARD_CODE_CAPTION, CLayout::PLACE_FILL, CLayout::PLACE_NEAR, true)
            ->SetMargins(0, 0, 0, FrameGetFontHeight(m_frameId));
        layout.AddFrame(FEAT_BOARD_CODE_PAGES, CLayout::PLACE_FILL, CLayout::PLACE_FILL, true);
        layout.EndGroup();
    }
    // Asks for the shown page and asks again in 30 seconds.
    void Request() {
        // The pending timer is dropped first, so an opening or a page change starts the wait
        // afresh. With a page change 20 seconds after a request, the next refresh comes at 50
        // seconds and not at 30.
        FrameKillTimer(m_frameId, FEAT_BOARD_TIMER_REFRESH);
        if (m_feat >= FEAT_BOARD_FEATS)
            return;
        // A negative result means no current page. Nothing is asked for then, but the timer is
        // still set, so the next tick tries again.
        const int32_t page = CtlPageGetCurrent(Pages());
        if (page >= 0)
            FeatWorldGet().request(m_feat, uint32_t(page));
        FrameSetTimer(m_frameId, FEAT_BOARD_TIMER_REFRESH, FEAT_BOARD_REFRESH_SECONDS);
    }
    void Open(const FeatMsgBoardOpen& m) {
        // The index comes from the server: one the board has no feat for
        // is left out.
        if (m.feat >= FEAT_BOARD_FEATS) {
            // A refused index returns before anything is touched: the feat, title, caption and
            // running refresh stay as they were.
            LogWrite(LOG_ERROR, "FeatBoard: feat %u is past the board's %u feats; not shown", m.feat, FEAT_BOARD_FEATS);
            return;
        }
        // Has to be set before Request, which reads it. From here on, late page data for the feat
        // shown before no longer matches and is ignored.
        m_feat = m.feat;
        // An agent gone keeps the title the window had.
        if (const std::u16string name = FeatWorldGet().agentName(m.agent); !name.empty() && TextValidateCoded(name.c_str()))
            FrameSetTitle(m_frameId, name.c_str());
        CtlTextMlSetCodedText(FrameGetChild(m_frameId, FEAT_BOARD_CODE_CAPTION), TextEncodeId(FeatCaptionText(m_feat)));
        Request();
    }
    // Fills the list of the page named in the data, whether or not that page is in front, so an
    // answer that arrives after a page change still lands in its own list.
    void Fill(uint32_t page) {
        const FrameId list = FeatBoardGetPageList(m_frameId, page);
        // The page number comes with the message; one without a list ends here and no list is
        // touched.
        if (!list)
            return;
        // Emptying first removes rows whose entries are missing from the new data, which the adds
        // alone would leave standing.
        FrameSend(list, FEAT_PAGE_MSG_CLEAR, nullptr, nullptr);
        const FeatWorld& w = FeatWorldGet();
        for (uint32_t position = 0;; ++position) {
            // The first missing position ends the list. With entries at 0 to 4 and 6, five rows
            // are shown and the one at 6 is not reached.
            const MissionFeat* entry = w.entry(m_feat, page, position);
            if (!entry)
                break;
            // The cast is there only because a message carries a plain void pointer; the list
            // reads the entry as const.
            FrameSend(list, FEAT_PAGE_MSG_ADD, const_cast<MissionFeat*>(entry), nullptr);
        }
    }
    int32_t OnTimer(const FrameMsgHdr& hdr, FrameTimerRec* rec) {
        if (rec && rec->id == FEAT_BOARD_TIMER_REFRESH) {
            // Request sets the timer again itself, which keeps the refresh going.
            Request();
            return 1;
        }
        return FrameCallBase(hdr, rec, nullptr);
    }
    int32_t OnNotify(const FrameMsgHdr& hdr, FrameNotifyRec* rec, void* out) {
        if (rec && rec->childCode == FEAT_BOARD_CODE_PAGES && rec->notifyId == CTL_PAGE_NOTIFY_SELECT) {
            // The base handles the selection before Request reads the current page, and its result
            // is kept so that the pager's notification is answered as usual.
            const int32_t result = FrameCallBase(hdr, rec, out);
            Request();
            return result;
        }
        return FrameCallBase(hdr, rec, out);
    }
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        switch (hdr.msgId) {
        // The page list uses the same number, 84, for its add message. They do not clash because
        // each is sent straight to its own kind of frame.
        case FEAT_BOARD_MSG_GET_FEAT:
            if (out)
                *static_cast<uint32_t*>(out) = m_feat;
            return 1;
        case FEAT_MSG_BOARD_OPEN:
            if (data)
                Open(*static_cast<const FeatMsgBoardOpen*>(data));
            return FrameCallBase(hdr, data, out);
        case MISSION_MSG_FEAT_PAGE:
            // The broadcast carries data for whichever feat was asked about, so only data for the
            // shown one is used: with feat 2 open, a page of feat 3 changes nothing.
            if (const auto* m = static_cast<const MissionMsgFeatPage*>(data); m && m->board == m_feat)
                Fill(m->page);
            return FrameCallBase(hdr, data, out);
        default:
            return FrameCallBase(hdr, data, out);
        }
    }
};

}  // namespace

int32_t FeatBoardProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<FeatBoard>(hdr, data, out);
}

int32_t FeatPageListProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<FeatPageList>(hdr, data, out);
}

int32_t FeatEntryProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<FeatEntry>(hdr, data, out);
}

FrameId FeatBoardGetPageList(FrameId board, uint32_t page) {
    // The range is checked before the cast to a signed number, where a code such as 4294967295
    // would turn into -1. The caller gets 0 both for an unknown page and for a page with no frame.
    if (page >= FEAT_PAGES)
        return 0;
    const FrameId view = CtlPageGetPageFrame(FrameGetChild(board, FEAT_BOARD_CODE_PAGES), int32_t(page));
    return view ? CtlViewGetContentFrame(view) : 0;
}

void FeatInstall() {
    GmViewRegisterWindowProc(GM_WINDOW_FEAT_BOARD, FeatBoardProc);
}

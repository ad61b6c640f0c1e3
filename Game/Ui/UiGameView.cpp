// The world screen and its travel panel (see UiGameView.h).
#include "Game/Ui/UiGameView.h"

#include "Base/Rtl/Log.h"
#include "Engine/Controls/CtlInstance.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameRect.h"
#include "Game/Const/ConstMission.h"
#include "Game/Ui/Controls/UiCtlDistrict.h"
#include "Game/Ui/UiGame.h"
#include "Game/Ui/UiTabard.h"

#include <algorithm>

namespace {

// The selector's frame styles as the tests and other selectors make them,
// with the travel mode.
constexpr uint32_t kSelectorStyles = 0x300 | UI_CTL_DISTRICT_STYLE_TRAVEL;

// Builds the travel panel once, when the screen's frame is created, and places it again on each
// layout pass that brings a usable rectangle. The two children are looked up by child id whenever
// they are needed, so the class keeps no frame ids of its own. CtlInstanceProc routes the frame's
// messages here.
class GameView : public CtlInstance {
public:
    void OnCreate(const FrameMsgHdr& hdr, uintptr_t) {
        const FrameId view = hdr.frameId;
        const FrameId selector = FrameCreate(view, kSelectorStyles, UI_GAME_VIEW_CHILD_DISTRICT, UiCtlDistrictProc, 0,
                                             nullptr);
        // Starts as none, so if no district is filled in, the mission test below fails and the
        // selector is hidden.
        UiDistrict player = kUiDistrictNone;
        UiCtlDistrictGetPlayerDistrict(&player);
        if (player.mission < MISSIONS) {
            UiCtlDistrictSetCurrent(selector, player);
        } else {
            // Not in a map (a stand-in entry): there is nowhere to travel from.
            LogWrite(LOG_DEBUG, "Ui: the world screen opened outside a map; no district to travel from");
            FrameShow(selector, false);
        }
        FrameCreate(view, 0x300 | UI_TABARD_STYLE_OWN_GUILD, UI_GAME_VIEW_CHILD_TABARD, UiTabardProc, 0, nullptr);
    }

    int32_t OnLayout(const FrameMsgHdr& hdr, FrameLayoutRec* rec) {
        // A null, empty or inverted rectangle skips placement, but the base still gets the
        // message.
        if (rec && rec->x1 > rec->x0 && rec->y1 > rec->y0)
            Place(*rec);
        return FrameCallBase(hdr, rec, nullptr);
    }

private:
    // The frame system's y grows upwards: the top edge is y1.
    void Place(const FrameLayoutRec& rec) const {
        // For a rectangle from 0,0 to 800,600, top is 592 and right 792. The selector spans x 532
        // to 792, right drops to 524, and the tabard spans x 492 to 524.
        const float top = rec.y1 - UI_GAME_VIEW_MARGIN;
        float right = rec.x1 - UI_GAME_VIEW_MARGIN;
        if (const FrameId selector = FrameGetChild(m_frameId, UI_GAME_VIEW_CHILD_DISTRICT)) {
            const float width = std::min(UI_GAME_VIEW_DISTRICT_WIDTH, std::max(right - rec.x0, 0.0f));
            // The height is measured for the width just chosen, so the width must come first.
            const float height = FrameMeasure(selector, {width, top - rec.y0}).y;
            FrameSetRect(selector, {right - width, top - height}, {width, height});
            right -= width + UI_GAME_VIEW_MARGIN;
        }
        if (const FrameId tabard = FrameGetChild(m_frameId, UI_GAME_VIEW_CHILD_TABARD)) {
            const float height = UI_GAME_VIEW_TABARD_HEIGHT, width = height / 2;
            FrameSetRect(tabard, {std::max(right - width, rec.x0), top - height}, {width, height});
        }
    }
};

}  // namespace

int32_t UiGameViewProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<GameView>(hdr, data, out);
}

void UiGameViewInstall() {
    UiGameSetScreenProc(UI_GAME_CHILD_GAME_VIEW, UiGameViewProc);
}

// The world layer: the continent's map view under the window's camera, with
// the explored ground, the frontier and the active quest's marker following
// the character client's broadcasts.
#include "Game/Ui/Game/Map/GmMapWindowLayer.h"

#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameSys.h"
#include "Game/Char/CharQuest.h"
#include "Game/Ui/Game/Map/GmMapHelpers.h"
#include "Game/Ui/Game/Map/GmMapView.h"
#include "Game/Ui/Game/Map/GmMapWindowClient.h"

#include <cmath>

namespace {

constexpr uint32_t MSG_FRONTIER_CHANGED = 0x100000CB;
// The explored ground is refreshed this far round the focus (5000 world units).
constexpr float EXPLORED_REACH = 5000.0f / 96;

// Owns one map view from constructor to destructor and feeds it from two sides: Prepare and Draw
// push the camera's state, OnUiMessage pushes changes of ground, frontier and quest. The quest
// fields mirror what the view was last told, for Describe and for matching removals.
class LayerWorld final : public GmMapWindowLayer {
public:
    explicit LayerWorld(GmMapWindowCamera* camera) : GmMapWindowLayer(camera) {
        const GmMapWindowClient& client = GmMapWindowGetClient();
        m_view = GmMapViewCreate(camera->world, 0, nullptr);
        GmMapViewSetMissionRect(m_view, camera->mission);
        const uint32_t* b = camera->bounds;
        GmMapViewSetBoundsRect(m_view, {float(b[0]), float(b[1]), float(b[2]), float(b[3])});
        const ConstMissionData* record = GmMapGetRecord(GmMapGetCurrentMap());
        // A missing mapKind callback counts as kind 0 and a missing record as flags 0.
        GmMapViewSetTrailVisible(m_view,
                                 GmMapUsesTrail(client.mapKind ? client.mapKind() : 0, record ? record->flags : 0));
        GmMapViewSetAmount(m_view, 1.0f);
        GmMapViewSetTransparency(m_view, 1.0f);
        uint32_t quest = 0;
        // Messages only report later changes, so a quest that is already active has to be asked
        // for here.
        CharPoint point{};
        if (client.activeQuest && client.activeQuest(&quest, &point))
            SetQuestMarker(quest, point);
    }
    ~LayerWorld() override { GmMapViewDestroy(m_view); }

    void Prepare(float seconds) override {
        // The rectangles and the focus go in before the update, so that it works with this step's
        // camera.
        SetRects();
        GmMapViewSetPlayerPosition(m_view, m_camera->focus);
        GmMapViewUpdate(m_view, seconds);
    }

    void OnUiMessage(uint32_t id, const void* data) override {
        switch (id) {
            case CHAR_MSG_MAP_MARKED: {
                // The message's data is not read; only the ground round the focus is refreshed. A
                // focus of (864, 764) gives about 812 to 916 in x and 712 to 816 in y.
                const MathVec2 f = m_camera->focus;
                GmMapViewUpdateExplored(m_view, {f.x - EXPLORED_REACH, f.y - EXPLORED_REACH, f.x + EXPLORED_REACH,
                                                 f.y + EXPLORED_REACH});
                break;
            }
            case MSG_FRONTIER_CHANGED:
                GmMapViewRebuildFrontier(m_view);
                break;
            case CHAR_MSG_QUEST_ADDED:
            case CHAR_MSG_QUEST_MARKER:
            case CHAR_MSG_QUEST_CURRENT:
            case CHAR_MSG_QUEST_MARKER_SET:
                if (data) {
                    const auto* msg = static_cast<const CharMsgQuest*>(data);
                    uint32_t active = 0;
                    CharPoint point{};
                    const GmMapWindowClient& client = GmMapWindowGetClient();
                    // With quest 12 active, a message for 13 is dropped and one for 12 moves the
                    // marker. With no active quest, or no callback to ask, any quest's message is
                    // taken. The place comes from the message, not from the callback's point.
                    if (!client.activeQuest || !client.activeQuest(&active, &point) || active == msg->quest)
                        SetQuestMarker(msg->quest, msg->point);
                }
                break;
            case CHAR_MSG_QUEST_REMOVED:
                // Here data points to a bare quest number, not to a CharMsgQuest. It is compared
                // with the quest shown, not with the client's active one, and m_hasQuest keeps a
                // number left over from a cleared marker from matching.
                if (data && m_hasQuest && *static_cast<const uint32_t*>(data) == m_quest) {
                    GmMapViewClearQuestMarker(m_view);
                    m_hasQuest = false;
                }
                break;
            case CHAR_MSG_QUEST_CLEARED:
                GmMapViewClearQuestMarker(m_view);
                m_hasQuest = false;
                break;
            default:
                break;
        }
    }

    void Draw(HGrDevice device) override {
        SetRects();
        // A camera without a frame (a tool's or a test's) draws opaque.
        GmMapViewSetTransparency(m_view, m_camera->frame ? FrameGetOpacity(m_camera->frame) : 1.0f);
        GmMapViewDraw(m_view, device);
    }
    // Sets no rectangles or transparency of its own, so it relies on those last given to the view.
    void DrawOverlay(HGrDevice device) override { GmMapViewDrawQuestMarker(m_view, device); }
    void Describe(GmMapWindowLayerInfo* info) const override {
        info->kinds |= GM_MAP_WINDOW_LAYER_WORLD;
        // quest and questAt keep their old values after a clear, so they count only while
        // questShown is true.
        info->questShown = m_hasQuest;
        info->quest = m_quest;
        info->questAt = m_questAt;
    }

private:
    // The shown rectangle follows the camera (also before the first
    // prepare step, after a layout).
    void SetRects() {
        MathVec2 e, c;
        m_camera->View(&e, &c);
        // Map units with y not negated: a centre of (864, 764) and an extent of (200, 100) give
        // {764, 714, 964, 814}.
        const MathRect v = {c.x - e.x / 2, c.y - e.y / 2, c.x + e.x / 2, c.y + e.y / 2};
        GmMapViewSetVisibleRect(m_view, v);
        GmMapViewSetViewRect(m_view, v);
    }

    // A point of +infinity x is no point; so is any point from the server
    // that is not finite.
    void SetQuestMarker(uint32_t quest, const CharPoint& point) {
        const MathVec2 inf = {INFINITY, INFINITY};
        const bool finite = std::isfinite(point.x) && std::isfinite(point.y);
        // One bad coordinate discards both: (NAN, 5) becomes (+infinity, +infinity), so a NaN from
        // the message never reaches the view.
        const MathVec2 target = finite ? m_camera->WorldToMap({point.x, point.y}) : inf;
        GmMapViewSetQuestMarker(m_view, int32_t(quest), inf, target);
        m_quest = quest;
        m_questAt = target;
        // Set even for a point at infinity: the quest is still the current one, and its removal
        // must match later.
        m_hasQuest = true;
    }

    GmMapView* m_view = nullptr;
    uint32_t m_quest = 0;
    // In map units, or +infinity in both coordinates when the quest has no point.
    MathVec2 m_questAt = {0, 0};
    bool m_hasQuest = false;
};

}  // namespace

// The caller owns the layer, and the camera has to outlive it.
GmMapWindowLayer* GmMapWindowLayerWorldCreate(GmMapWindowCamera* camera) {
    return new LayerWorld(camera);
}

// The card carousel control (see UiCardSelect.h).
#include "Game/Ui/PreGame/UiCardSelect.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameFont.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameSys.h"
#include "Engine/Frame/FrameText.h"
#include "Engine/Gr/GrDdi.h"
#include "Engine/Gr/GrDev.h"
#include "Engine/Gr/GrDraw.h"
#include "Engine/Gr/GrMaterial.h"
#include "Engine/Gr/GrModel.h"
#include "Engine/Gr/GrModelScene.h"
#include "Engine/Gr/GrTexOp.h"
#include "Engine/Gr/GrTexture.h"
#include "Engine/Gr/GrTextureFile.h"
#include "Engine/Gr/GrTransform.h"
#include "Game/Ui/Controls/UiCtlInstance.h"
#include "Game/Ui/UiLanguage.h"
#include "Game/Ui/PreGame/UiCardSelectCaption.h"
#include "Game/Ui/PreGame/UiCardSelectModels.h"
#include "Game/Ui/PreGame/UiPregame.h"

namespace {

constexpr float PI = 3.14159265f;
constexpr float kPickTangent = 0.01f;
// Phase gained per unit of elapsed time: a border comes round after two units.
constexpr float kBorderSpeed = 0.5f;
// The depth of the plane on which SetCamera measures the view rectangle.
constexpr float kProjectDepth = 100.0f;
// Keys that step the choice: left/up go back, right/down go on.
constexpr uint32_t kKeys[] = {28, 29, 30, 31};
constexpr uint32_t kGamepadFlags = 184;
constexpr uint32_t kMouseFlags = FRAME_MOUSE_HWHEEL;
constexpr uint32_t kHotkeyAnyModifiers = 4;
constexpr uint32_t kFaceLayerFlags = 0x12;
constexpr uint32_t kFaceMaterialFlags = 0x20003E0;

// What one card draws. Its index in m_cards is also its index in UiCardSelectState, and
// CardSelect::Clear releases the models and the caption's glyphs.
struct Card {
    UiCardModels models;
    // Where the running border stands, from 0 up to 1.
    float phase = 0.0f;
    UiCardCaption caption;
};

constexpr uint32_t kCaptionColor = 0xFFFFFFFF;
constexpr uint32_t kCaptionColorGrey = 0xFFA0A0A0;
// The language whose vertical captions stack their characters.
constexpr int32_t kStackedLanguage = 7;

MathVec3 Cross(const MathVec3& a, const MathVec3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// Vectors shorter than 0.0001 (squared length under 1e-8) give the fallback, which keeps the
// division below away from zero.
MathVec3 Normalised(const MathVec3& v, const MathVec3& fallback) {
    const float len2 = v.x * v.x + v.y * v.y + v.z * v.z;
    if (len2 < 1e-8f)
        return fallback;
    const float r = 1.0f / std::sqrt(len2);
    return {v.x * r, v.y * r, v.z * r};
}

// The phase every border stands at (negative: they run), set by tests or,
// for scripts that take pictures of the running client, by
// HM_UI_BORDER_PHASE (a number from 0 up to 1), read when the first
// carousel is made.
float s_heldBorderPhase = -1.0f;
// Set once the phase has been decided, by the environment or by UiCardSelectHoldBorderPhase, so a
// carousel made later does not read the variable over a test's choice.
bool s_heldBorderPhaseSet = false;

void ReadHeldBorderPhase() {
    if (s_heldBorderPhaseSet)
        return;
    s_heldBorderPhaseSet = true;
    const char* text = getenv("HM_UI_BORDER_PHASE");
    if (!text || !*text)
        return;
    char* end = nullptr;
    const float phase = std::strtof(text, &end);
    // Anything left after the number refuses it, as in "0.25x". The negated range test also
    // refuses NaN, which fails every comparison.
    if (*end || !(phase >= 0.0f && phase < 1.0f)) {
        LogWrite(LOG_ERROR, "Card carousel: HM_UI_BORDER_PHASE is not a number from 0 up to 1; the borders run");
        return;
    }
    s_heldBorderPhase = phase;
}

// Declared ahead for the map below, which points at the carousels without owning them.
class CardSelect;
// The live carousels by frame, for the test helpers.
std::map<FrameId, CardSelect*> s_live;

// Ties the choice and movement kept in UiCardSelectState to the frame: input handlers feed the
// state, OnPrepare advances it and places the models, OnRender3d draws them, and Deliver sends out
// the events the state has gathered. The state knows cards by index alone, so m_cards and the
// state must grow and empty together.
class CardSelect : public UiCtlInstance {
public:
    // The same cleanup as OnDestroy. Running it twice does no harm: Clear leaves no cards behind,
    // and erasing an absent key from the map does nothing.
    ~CardSelect() override {
        Clear();
        s_live.erase(m_frameId);
    }

    void OnCreate(void* data) override {
        // The data points to a word that in turn holds the address of the parameters, hence the
        // two steps. The parameters are copied, so the creator's record need not outlive this
        // call.
        const auto* param = static_cast<const uintptr_t*>(data);
        ASSERTMSG(param && *param, "msg.createParam");
        m_params = *reinterpret_cast<const UiCardSelectParams*>(*param);
        ReadHeldBorderPhase();
        ASSERTMSG(m_params.visibleCards >= 2, "m_params.visibleCards >= 2");
        m_state = std::make_unique<UiCardSelectState>(m_params.visibleCards);
        // The card's rectangle is centred on the origin, so PlaceCards turns and scales it about
        // its middle. A card 2 wide runs from -1 to 1.
        const float w = m_params.cardWidth / 2.0f, h = m_params.cardHeight / 2.0f;
        m_card = {-w, -h, w, h};
        // The aspect ratio is not known yet; 1 stands in until OnLayout gives the frame a size.
        UiCardSelectSetPath(m_params, 1.0f, &m_path, &m_fov, &m_visibleWidth);
        FrameRegisterMsg(m_frameId, FRAME_MSG_TEXT_RELOAD);
        FrameRegisterMsg(m_frameId, FRAME_MSG_PREPARE);
        for (uint32_t key : kKeys)
            FrameRegisterHotkey(m_frameId, key, kHotkeyAnyModifiers);
        FrameSetGamepadFlags(m_frameId, kGamepadFlags, 0);
        FrameSetMouseFlags(m_frameId, kMouseFlags, 0);
        FrameEnableRender3D(m_frameId, true);
        // From here on the free functions below can find this carousel by its frame.
        s_live[m_frameId] = this;
    }

    void OnDestroy() override {
        Clear();
        s_live.erase(m_frameId);
    }

    bool HandleMessage(const FrameMsgHdr&, void* data, void* out, int32_t* result) override;

    void OnLayout(void* data) override {
        const auto* rec = static_cast<const FrameLayoutRec*>(data);
        m_width = rec->clientWidth;
        m_height = rec->clientHeight;
        // The path depends on the aspect ratio, so a resize computes it anew. A side of zero keeps
        // the previous path and avoids the division.
        if (m_width > 0.0f && m_height > 0.0f)
            UiCardSelectSetPath(m_params, m_width / m_height, &m_path, &m_fov, &m_visibleWidth);
        // The captions are laid out again only when their pixels change size.
        const UiCardCaptionSize before = m_captionSize;
        MeasureCaptions();
        if (m_captionSize.px == before.px && m_captionSize.py == before.py)
            return;
        LayoutCaptions();
    }

    void OnTextDecoded(void* data) override {
        const auto* rec = static_cast<const FrameTextDecodedRec*>(data);
        // The cookie is the card index handed to FrameDecodeText. The cards may have been cleared
        // since the request, so an index past the end is ignored.
        if (!rec || rec->cookie >= m_cards.size())
            return;
        UiCardCaption& caption = m_cards[rec->cookie].caption;
        // A failed decode comes as a null text; it leaves the caption empty and marked as not
        // decoded.
        caption.decoded = rec->text != nullptr;
        caption.text = rec->text ? rec->text : u"";
        LayoutCaption(rec->cookie);
    }

    // The language changed: every caption is decoded again.
    void OnTextReload(void*) override {
        for (unsigned i = 0; i < m_cards.size(); ++i) {
            UiCardCaption& caption = m_cards[i].caption;
            // A card that was never given a text has nothing to ask for.
            if (caption.coded.empty())
                continue;
            caption.decoded = false;
            caption.text.clear();
            // The old glyphs go at once, so the previous language does not stay on the card until
            // OnTextDecoded brings the new text.
            UiCardCaptionClose(&caption);
            FrameDecodeText(m_frameId, reinterpret_cast<TextCodedString>(caption.coded.c_str()), i);
        }
    }

    void OnMouseMove(void* data) override {
        const auto* rec = static_cast<const FrameMouseRec*>(data);
        // The coordinates are normalised, not client units, because UiCardSelectProc asks for
        // FRAME_STYLE_MOUSE_NDC; HitCard expects them that way.
        m_pointer = {rec->x, rec->y};
        m_held = (rec->buttonState & 1) != 0;
        m_over = rec->over != 0;
    }

    // The data is the flag itself, not a pointer to a record.
    void OnMouseOver(void* data) override { m_over = reinterpret_cast<uintptr_t>(data) != 0; }

    void OnMouseDown(void* data) override {
        const auto* rec = static_cast<const FrameMouseRec*>(data);
        m_pointer = {rec->x, rec->y};
        const int hit = HitCard(m_pointer);
        // A press beside the cards leaves the state alone. The second argument is true when either
        // of the two lowest click flags is set.
        if (hit >= 0)
            m_state->Click(hit, (rec->clickFlags & 3) != 0);
        Deliver();
    }

    // Keys other than the four in kKeys step nothing.
    void OnKeyDown(void* data) override {
        const uint32_t key = static_cast<const FrameKeyCodeRec*>(data)->key;
        if (key == 28 || key == 29)
            m_state->Step(-1);
        else if (key == 30 || key == 31)
            m_state->Step(1);
        Deliver();
    }

    void OnWheelHorizontal(void* data) override {
        const auto* rec = static_cast<const FrameMouseRec*>(data);
        float amount;
        // The wheel amount is a float whose bits travel in the integer field button; copying the
        // bytes keeps them, where a cast would convert the number.
        std::memcpy(&amount, &rec->button, sizeof(amount));
        // Nothing is delivered here: events from the wheel wait for the next OnPrepare.
        if (PointerOver())
            m_state->Wheel(amount);
    }

    // One frame's work, in an order that matters: the state moves first, captions are laid out
    // next, then PlaceCards puts models and glyphs where the state now has them. Notifications go
    // out last, when this pass no longer needs the cards.
    void OnPrepare(void* data) override {
        const float dt = data ? static_cast<const FramePrepareRec*>(data)->elapsed : 0.0f;
        const bool over = PointerOver();
        // With the pointer away no card is hit, which the state sees as -1.
        const int hit = over ? HitCard(m_pointer) : -1;
        if (over)
            m_state->EdgeScroll(m_pointer.x, dt);
        m_state->Prepare(dt, hit, over, m_held);
        // A new text size: every caption again. Text laid out while its font
        // range was on its way: again once the range is in.
        if (FrameGetFontHeight(m_frameId) != m_captionFontHeight)
            LayoutCaptions();
        for (unsigned i = 0; i < m_cards.size(); ++i)
            if (UiCardCaptionNeedsLayout(m_cards[i].caption))
                LayoutCaption(i);
        // This has to follow the layouts above: fresh glyphs start at alpha 0 and get their place
        // and alpha here, so they show in the same frame.
        PlaceCards(dt);
        Deliver();
    }

    void OnRender3d(void*) override {
        const HGrDevice device = FrameGetDevice();
        // The list is built in drawing order: for each card in view the glow, the face and the
        // caption, then the border if the card is the selected one.
        m_list.clear();
        for (unsigned i = 0; i < m_cards.size(); ++i) {
            if (!(m_state->Card(i).flags & UI_CARD_IN_VIEW))
                continue;
            const UiCardModels& m = m_cards[i].models;
            for (HGrModel model : {m.glow, m.face})
                if (model)
                    m_list.push_back(model);
            for (const UiCardCaptionGlyph& glyph : m_cards[i].caption.glyphs)
                m_list.push_back(glyph.model);
            if (int(i) == m_state->Selected() && m.border)
                m_list.push_back(m.border);
        }
        // Other code may have changed the camera since OnPrepare, so it is set again before the
        // models capture their transforms.
        SetCamera();
        for (HGrModel model : m_list)
            GrModelCaptureTransform(model);
        if (!device)
            return;
        // Only the depth is cleared: what was drawn before stays visible behind the cards but
        // cannot hide them.
        GrDevClear(device, DDI_CLEAR_DEPTH, 0);
        if (!m_list.empty())
            GrDevDrawModels(device, uint32_t(m_list.size()), m_list.data(), 0);
        m_list.clear();
    }

    const UiCardSelectState* State() const { return m_state.get(); }

    // Fills in what a caption shows: its text, the number of glyph models, the highest alpha among
    // them and the box around all glyph quads in client units. A caption without quads leaves the
    // box at zero. False only for an index past the last card.
    bool CaptionInfo(uint32_t index, UiCardSelectCaptionInfo* info) {
        if (index >= m_cards.size())
            return false;
        const UiCardCaption& caption = m_cards[index].caption;
        *info = {};
        info->text = caption.decoded ? caption.text : u"";
        info->glyphModels = uint32_t(caption.glyphs.size());
        // The first corner starts the box; joining it to the zeroed rectangle would stretch it to
        // the client origin.
        bool any = false;
        MathRect& b = info->bounds;
        SetCamera();
        // The loop overwrites the world matrix, so the caller's is saved here and restored by the
        // pop.
        GrTransformPush(GR_TRANSFORM_WORLD);
        for (const UiCardCaptionGlyph& glyph : caption.glyphs) {
            info->alpha = std::max(info->alpha, GrModelGetAlpha(glyph.model));
            GrTransformSetMatrix(GR_TRANSFORM_WORLD, glyph.placed);
            for (uint32_t q = 0; q < GrModelGetQuadCount(glyph.model); ++q) {
                const MathRect r = GrModelGetQuad(glyph.model, q).rect;
                MathVec3 corners[4] = {{r.x0, r.y0, 0}, {r.x1, r.y0, 0}, {r.x0, r.y1, 0}, {r.x1, r.y1, 0}};
                GrTransformPoints(GR_TRANSFORM_WORLD, false, 4, corners);
                for (const MathVec3& corner : corners) {
                    const MathVec2 p = GrTransformProjectPoint(corner);
                    // Projected points run from -1 to 1 and are mapped onto the client size: x =
                    // 0.5 in a frame 800 wide gives 1.5 / 2 * 800 = 600.
                    const MathVec2 c = {(p.x + 1.0f) / 2.0f * m_width, (p.y + 1.0f) / 2.0f * m_height};
                    if (!any)
                        b = {c.x, c.y, c.x, c.y};
                    any = true;
                    b = {std::min(b.x0, c.x), std::min(b.y0, c.y), std::max(b.x1, c.x), std::max(b.y1, c.y)};
                }
            }
        }
        GrTransformPop(GR_TRANSFORM_WORLD, 1);
        return true;
    }
    // Answers -1 for a card that does not exist, a value no real phase takes.
    float BorderPhase(uint32_t index) const { return index < m_cards.size() ? m_cards[index].phase : -1.0f; }

    // The gamepad cursor settles on the card whose place on the path is
    // nearest across to the cursor.
    void OnGamepadCursor(void* data, void* out) override {
        const auto* query = static_cast<const FrameGamepadPointQuery*>(data);
        auto* rec = static_cast<FrameGamepadPointRec*>(out);
        if (!query || !rec)
            return;
        // The query is in the root frame's coordinates, while CardPoint answers in this frame's;
        // the result is mapped back before it is stored.
        const MathVec2 at = FrameMapPoint(FrameGetRoot(), {query->x, query->y}, m_frameId);
        float best = 0.0f;
        bool found = false;
        MathVec2 point;
        for (unsigned i = 0; i < m_cards.size(); ++i) {
            MathVec2 p;
            if (!CardPoint(i, &p))
                continue;
            const float d = std::fabs(p.x - at.x);
            // With equal distances the card of lower index stays.
            if (!found || d < best) {
                found = true;
                best = d;
                point = p;
            }
        }
        // With no card well inside the view the record keeps what the caller put there.
        if (!found)
            return;
        const MathVec2 root = FrameMapPoint(m_frameId, point, FrameGetRoot());
        rec->x = root.x;
        rec->y = root.y;
    }

    // A push of the stick across: the cursor goes to the nearest card that
    // way which is not already under it. Answers whether it was handled.
    uint32_t GamepadDirection(const FrameGamepadDirectionRec& rec) {
        const float direction = rec.dx > 0.0f ? 1.0f : rec.dx < 0.0f ? -1.0f : 0.0f;
        // A push straight up or down is left to others.
        if (direction == 0.0f)
            return 0;
        // The cursor comes in client units, which suits the comparison with CardPoint; HitCard
        // needs it normalised.
        const MathVec2 norm = FrameClientToNorm(m_frameId, {rec.x, rec.y});
        const int under = HitCard(norm);
        float best = 0.0f;
        bool found = false;
        MathVec2 point;
        for (unsigned i = 0; i < m_cards.size(); ++i) {
            MathVec2 p;
            // The card under the cursor is skipped because its centre may still lie ahead and
            // would hold the cursor there. The product is positive only for cards on the pushed
            // side: pushing right from x = 300, a card at 340 counts and one at 250 does not.
            if (int(i) == under || !CardPoint(i, &p) || (p.x - rec.x) * direction <= 0.0f)
                continue;
            const float d = std::fabs(p.x - rec.x);
            if (!found || d < best) {
                found = true;
                best = d;
                point = p;
            }
        }
        if (found)
            FrameSetGamepadCursorPos(FrameMapPoint(m_frameId, point, FrameGetRoot()));
        // Counts as handled even when no card lies further that way, so the push does not go on
        // elsewhere.
        return 1;
    }

    // The index of the first in-view card whose face the normalised point
    // is over, or -1.
    int HitCard(MathVec2 point) {
        if (m_cards.empty() || m_width <= 0.0f || m_height <= 0.0f)
            return -1;
        // The ray is taken from the current transforms, so the carousel's camera must be in place
        // before the two calls below.
        SetCamera();
        const MathVec3 origin = GrTransformUnproject(point.x, point.y, false);
        const MathVec3 direction = GrTransformScreenDirection(point.x, point.y);
        // Where faces overlap the lowest index wins, not the nearest face; the distance is not
        // compared between cards.
        for (unsigned i = 0; i < m_cards.size(); ++i) {
            if (!UiCardSelectIsOnPath(m_state->PathPos(i)) || !m_cards[i].models.face)
                continue;
            float dist = 1e30f;
            if (GrModelIntersectRay(m_cards[i].models.face, origin, direction, kPickTangent, &dist, 0))
                return int(i);
        }
        return -1;
    }

private:
    // The pointer is over the frame: as the routers track it, or as the last
    // pointer record said.
    bool PointerOver() const { return m_over || FrameIsMouseOver(m_frameId); }

    // Releases what the cards hold before dropping them, then empties the state so that the
    // indices of both start again from 0. The state is missing if the control goes away before
    // OnCreate has made it.
    void Clear() {
        for (Card& card : m_cards) {
            UiCardModelsDestroy(&card.models);
            UiCardCaptionClose(&card.caption);
        }
        m_cards.clear();
        if (m_state)
            m_state->Clear();
    }

    // Where card i's place on the path shows, in client units; false unless
    // the card stands well inside the view (0.1 to 0.9 along the path).
    bool CardPoint(unsigned i, MathVec2* client) {
        const float t = m_state->PathPos(i);
        if (t < 0.1f || t > 0.9f || m_path.empty() || m_width <= 0.0f || m_height <= 0.0f)
            return false;
        MathVec3 position, tangent;
        UiCardSelectSplineEval(uint32_t(m_path.size()), m_path.data(), t, &position, &tangent);
        SetCamera();
        const MathVec2 p = GrTransformProjectPoint(position);
        *client = {(p.x + 1.0f) / 2.0f * m_width, (p.y + 1.0f) / 2.0f * m_height};
        return true;
    }

    // The carousel's own camera: from in front of the path looking along +z.
    void SetCamera() {
        // Before the first layout a square view is assumed.
        const float r = m_width > 0.0f && m_height > 0.0f ? m_width / m_height : 1.0f;
        // Half the width of the view rectangle at kProjectDepth, so the field of view is the
        // horizontal one. With 90 degrees a is 100, and a frame twice as wide as high gets a half
        // height of 50.
        const float a = kProjectDepth * std::tan(m_fov / 2.0f);
        GrTransformIdentity(GR_TRANSFORM_PROJECTION);
        GrTransformProjectRect(GR_TRANSFORM_PROJECTION, {-a, -a / r, a, a / r}, kProjectDepth);
        GrTransformIdentity(GR_TRANSFORM_VIEW);
        GrTransformLookAt(GR_TRANSFORM_VIEW, {0.0f, 0.0f, UI_CARD_SELECT_CAMERA_Z}, {0.0f, 0.0f, 0.0f},
                          {0.0f, 1.0f, 0.0f});
    }

    // Gives each card on the path its world matrix, alpha and border phase. The models and the
    // caption take theirs while that card's matrix is the current one, so the calls of one pass
    // through the loop must stay together.
    void PlaceCards(float dt) {
        SetCamera();
        for (unsigned i = 0; i < m_cards.size(); ++i) {
            const float t = m_state->PathPos(i);
            // A card off the path keeps its last transform, alpha and phase.
            if (!UiCardSelectIsOnPath(t))
                continue;
            Card& card = m_cards[i];
            const UiCardSelectCardState& state = m_state->Card(i);
            // A held phase replaces the running one. Otherwise it wraps at 1: 0.9 with an elapsed
            // time of 0.4 gives 1.1, which becomes 0.1.
            card.phase = s_heldBorderPhase >= 0.0f ? s_heldBorderPhase
                                                   : std::fmod(card.phase + kBorderSpeed * dt, 1.0f);
            UiCardModelsSetBorderPhase(card.models, card.phase);
            MathVec3 position, tangent;
            UiCardSelectSplineEval(uint32_t(m_path.size()), m_path.data(), t, &position, &tangent);
            // The card's width follows the path; a tangent too short to give a direction counts as
            // straight across.
            const MathVec3 x = Normalised(tangent, {1.0f, 0.0f, 0.0f});
            // The world up made orthogonal to the path's direction.
            const float d = x.y;
            // x.y is the part of the world up (0, 1, 0) that lies along x, and taking it away
            // leaves a right angle. For x = (1, 0, 0) nothing is taken away, y is (0, 1, 0) and z
            // becomes (0, 0, 1).
            const MathVec3 y = Normalised({-d * x.x, 1.0f - d * x.y, -d * x.z}, {0.0f, 1.0f, 0.0f});
            const MathVec3 z = Cross(x, y);
            // The axes are the columns, so each row takes one component of x, y and z and ends
            // with that component of the position.
            const GrMatrixRow row0 = {x.x, y.x, z.x, position.x};
            const GrMatrixRow row1 = {x.y, y.y, z.y, position.y};
            const GrMatrixRow row2 = {x.z, y.z, z.z, position.z};
            // The matrix is built from the identity by the calls that follow; each works on what
            // the one before left, so their order is part of the result.
            GrTransformIdentity(GR_TRANSFORM_WORLD);
            GrTransformMultiplyBasis(GR_TRANSFORM_WORLD, row0, row1, row2);
            // Lying flat before it fades in, upright once it has.
            GrTransformRotate(GR_TRANSFORM_WORLD, (state.fade.value - 1.0f) * PI / 2.0f, {1.0f, 0.0f, 0.0f});
            GrTransformScaleUniform(GR_TRANSFORM_WORLD, state.scale.value);
            for (HGrModel model : {card.models.face, card.models.border, card.models.glow})
                if (model)
                    GrModelSetTransform(model, 0);
            // Clamped because a fade beyond 1 would give an alpha above 255. Half faded in is
            // 127.5, which rounds to 128.
            const uint32_t alpha = uint32_t(std::lround(std::clamp(state.fade.value, 0.0f, 1.0f) * 255.0f));
            // The border takes the transform above but not this alpha.
            for (HGrModel model : {card.models.face, card.models.glow})
                if (model)
                    GrModelSetAlpha(model, alpha);
            UiCardCaptionPlace(&card.caption, m_captionSize.scale, alpha);
        }
        // Later drawing must not inherit the last card's matrix.
        GrTransformIdentity(GR_TRANSFORM_WORLD);
    }

    // How large the captions' pixels are: the face as it shows at the
    // path's far depth, in frame units, over the caption scale.
    void MeasureCaptions() {
        // Emptied first, so that each early return leaves no measured size instead of an outdated
        // one. The tests are written as !(x > 0) to turn NaN away as well.
        m_captionSize = {};
        if (!(m_width > 0.0f) || !(m_height > 0.0f) || !(m_params.captionScale > 0.0f))
            return;
        SetCamera();
        const MathRect face = UiCardFaceRect(m_card);
        const MathVec2 a = GrTransformProjectPoint({face.x0, face.y0, m_params.farDepth});
        const MathVec2 b = GrTransformProjectPoint({face.x1, face.y1, m_params.farDepth});
        // The projected view is 2 wide, hence the half. A face from -0.2 to 0.2 in a frame 1000
        // wide covers 200 units, and a caption scale of 2 makes that 100 caption pixels.
        const float px = (b.x - a.x) / 2.0f * m_width / m_params.captionScale;
        const float py = (b.y - a.y) / 2.0f * m_height / m_params.captionScale;
        if (!(px > 0.0f) || !(py > 0.0f))
            return;
        m_captionSize.px = px;
        m_captionSize.py = py;
        // The way back from caption pixels to the card's own units: a face 3 wide over 100 pixels
        // gives 0.03 for each.
        m_captionSize.scale = {(face.x1 - face.x0) / px, (face.y1 - face.y0) / py, 1.0f};
    }

    void LayoutCaptions() {
        // OnPrepare compares this height with the current one; without storing it here every frame
        // would lay out all captions again.
        m_captionFontHeight = FrameGetFontHeight(m_frameId);
        for (unsigned i = 0; i < m_cards.size(); ++i)
            LayoutCaption(i);
    }

    // Card i's caption laid out again, white on a selectable card, grey on
    // one that is not; nothing before the first layout gives the frame a
    // size.
    void LayoutCaption(unsigned index) {
        if (index >= m_cards.size() || !(m_width > 0.0f) || !(m_height > 0.0f))
            return;
        // The colour goes into the glyphs at layout, which is why enabling or disabling a card has
        // to lay its caption out again.
        const uint32_t color =
            (m_state->Card(index).flags & UI_CARD_SELECTABLE) ? kCaptionColor : kCaptionColorGrey;
        const bool stacked = UiLanguageGetEffective(UI_LANGUAGE_USE_TEXT) == kStackedLanguage;
        UiCardCaptionLayout(m_frameId, &m_cards[index].caption, m_captionSize, color, stacked);
        // The glyphs take the card's place at the next prepare pass.
        for (UiCardCaptionGlyph& glyph : m_cards[index].caption.glyphs)
            GrModelSetAlpha(glyph.model, 0);
    }

    // The notifications and sounds of what the state did.
    void Deliver() {
        // TakeEvents hands over what has gathered, and the events go out in the order they are
        // returned.
        for (const UiCardSelectEvent& e : m_state->TakeEvents()) {
            // Asked again before each event: a handler of the previous one may have destroyed the
            // frame, and the rest is then dropped.
            if (!FrameIsValid(m_frameId))
                return;
            if (e.kind == UiCardSelectEvent::Sound) {
                UiPregamePlayUiSound(e.id);
                continue;
            }
            // This notification carries the card index itself in place of a record's address.
            if (e.id == UI_CARD_SELECT_NOTIFY_CLICK_DISABLED) {
                FrameNotify(m_frameId, e.id, uintptr_t(e.index), nullptr);
            } else {
                // The record lives on the stack for this one notification, so a receiver has to
                // copy what it wants to keep.
                UiCardSelectNotifyRec rec = {e.value, uint32_t(e.index)};
                FrameNotify(m_frameId, e.id, reinterpret_cast<uintptr_t>(&rec), nullptr);
            }
        }
    }

    UiCardSelectParams m_params = {};
    // Made in OnCreate and kept until this object goes; Clear only empties it.
    std::unique_ptr<UiCardSelectState> m_state;
    MathRect m_card = {};
    std::vector<Card> m_cards;
    // The spline's points, replaced together with m_fov and m_visibleWidth whenever the aspect
    // ratio changes.
    std::vector<MathVec3> m_path;
    // Filled and emptied within OnRender3d; a member so that its storage is reused from frame to
    // frame.
    std::vector<HGrModel> m_list;
    float m_fov = 0.0f, m_visibleWidth = 0.0f;
    // The client size, zero until the first layout. Hit tests, card points and captions all wait
    // for it.
    float m_width = 0.0f, m_height = 0.0f;
    // The last pointer position, normalised. OnPrepare uses it again each frame, since cards can
    // move under a pointer that rests.
    MathVec2 m_pointer = {0.0f, 0.0f};
    bool m_held = false;
    bool m_over = false;
    UiCardCaptionSize m_captionSize;
    float m_captionFontHeight = 0.0f;  // of the frame's text style when the captions were laid out

};

// Takes the carousel's own messages. For any other the result is 0 and the answer false, which
// tells the caller that it was not handled here.
bool CardSelect::HandleMessage(const FrameMsgHdr& hdr, void* data, void* out, int32_t* result) {
    *result = 1;
    switch (hdr.msgId) {
        case UI_CARD_SELECT_MSG_ADD: {
            const auto* rec = static_cast<const UiCardSelectAddRec*>(data);
            Card card;
            card.models = UiCardModelsCreate(m_card, rec->material, rec->texRect);
            // The card and its state are added one after the other so that both get the same
            // index.
            m_cards.push_back(std::move(card));
            m_state->Add(rec->selectable != 0);
            return true;
        }
        case UI_CARD_SELECT_MSG_CLEAR:
            Clear();
            return true;
        case UI_CARD_SELECT_MSG_DISABLE:
            // The state changes first because LayoutCaption reads the selectable flag from it to
            // pick the colour. Events this causes are sent at once, while those of enabling wait
            // for the next OnPrepare.
            m_state->Disable(*static_cast<const uint32_t*>(data));
            LayoutCaption(*static_cast<const uint32_t*>(data));
            Deliver();
            return true;
        case UI_CARD_SELECT_MSG_ENABLE:
            m_state->Enable(*static_cast<const uint32_t*>(data));
            LayoutCaption(*static_cast<const uint32_t*>(data));
            return true;
        case UI_CARD_SELECT_MSG_GET_SELECTED:
            if (out)
                *static_cast<int32_t*>(out) = m_state->Selected();
            return true;
        case UI_CARD_SELECT_MSG_IS_IN_VIEW: {
            const uint32_t index = *static_cast<const uint32_t*>(data);
            ASSERTMSG(index < m_state->Count(), "index < m_count");
            // Answered from the current place on the path, not from the UI_CARD_IN_VIEW flag that
            // drawing goes by.
            if (out)
                *static_cast<uint32_t*>(out) = UiCardSelectIsOnPath(m_state->PathPos(index)) ? 1 : 0;
            return true;
        }
        case UI_CARD_SELECT_MSG_RESTART_FADE:
            m_state->RestartFade();
            return true;
        case UI_CARD_SELECT_MSG_SET_SELECTED:
            m_state->SetSelected(*static_cast<const int32_t*>(data));
            return true;
        case UI_CARD_SELECT_MSG_SET_MATERIAL: {
            const auto* rec = static_cast<const UiCardSelectMaterialRec*>(data);
            ASSERTMSG(rec->index < m_cards.size(), "msg.index < m_cards.Count()");
            // A null material leaves the face with the one it has.
            if (m_cards[rec->index].models.face && rec->material)
                GrModelSetMaterial(m_cards[rec->index].models.face, 0, rec->material);
            return true;
        }
        case UI_CARD_SELECT_MSG_SET_TEXT: {
            const auto* rec = static_cast<const UiCardSelectTextRec*>(data);
            ASSERTMSG(rec->index < m_cards.size(), "msg.index < m_cards.Count()");
            // Both the state and the caption keep the direction, so the two must be set together.
            m_state->SetVertical(rec->index, (rec->flags & 1) != 0);
            UiCardCaption& caption = m_cards[rec->index].caption;
            caption.vertical = (rec->flags & 1) != 0;
            // The old text and its glyphs go before the new text is asked for, so an empty text
            // simply leaves the card without a caption.
            caption.coded.clear();
            caption.decoded = false;
            caption.text.clear();
            UiCardCaptionClose(&caption);
            // The coded text is copied up to its closing zero and kept, because OnTextReload
            // decodes it again after a change of language.
            if (rec->coded)
                for (const TextWord* w = rec->coded; *w; ++w)
                    caption.coded.push_back(char16_t(*w));
            if (!caption.coded.empty())
                FrameDecodeText(m_frameId, reinterpret_cast<TextCodedString>(caption.coded.c_str()), rec->index);
            return true;
        }
        default:
            *result = 0;
            return false;
    }
}

// Null for a frame that has no live carousel; the functions below rely on this for frames of other
// kinds or already gone.
CardSelect* CardOf(FrameId frame) {
    const auto found = s_live.find(frame);
    return found == s_live.end() ? nullptr : found->second;
}

}  // namespace

int32_t UiCardSelectProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (hdr.msgId == FRAME_MSG_CLASS_CREATE) {
        *static_cast<FrameClassCreateRec*>(data)->styles |= FRAME_STYLE_MOUSE_NDC;
        return FrameCallBase(hdr, data, out);
    }
    // Answered here instead of in HandleMessage. The return value is 1 either way; whether the
    // push was used is told through out.
    if (hdr.msgId == FRAME_MSG_GAMEPAD_DIRECTION && data) {
        CardSelect* self = CardOf(hdr.frameId);
        const uint32_t handled = self ? self->GamepadDirection(*static_cast<const FrameGamepadDirectionRec*>(data)) : 0;
        if (out)
            *static_cast<uint32_t*>(out) = handled;
        return 1;
    }
    return UiCtlInstanceProc<CardSelect>(hdr, data, out);
}

// The four texture coordinates are copied into the record, so the caller's array is needed only
// during the call.
void UiCardSelectAdd(FrameId frame, bool selectable, HGrMaterial material, const float texRect[4]) {
    UiCardSelectAddRec rec = {selectable ? 1u : 0u, material, {texRect[0], texRect[1], texRect[2], texRect[3]}};
    FrameSend(frame, UI_CARD_SELECT_MSG_ADD, &rec, nullptr);
}

void UiCardSelectSetText(FrameId frame, uint32_t index, TextCodedString coded, bool vertical) {
    UiCardSelectTextRec rec = {index, vertical ? 1u : 0u, 0, coded};
    FrameSend(frame, UI_CARD_SELECT_MSG_SET_TEXT, &rec, nullptr);
}

int32_t UiCardSelectGetSelected(FrameId frame) {
    // Stays UI_CARD_SELECT_NONE if no carousel answers the message.
    int32_t selected = UI_CARD_SELECT_NONE;
    FrameSend(frame, UI_CARD_SELECT_MSG_GET_SELECTED, nullptr, &selected);
    return selected;
}

void UiCardSelectSetSelected(FrameId frame, int32_t index) {
    FrameSend(frame, UI_CARD_SELECT_MSG_SET_SELECTED, &index, nullptr);
}

HGrMaterial UiCardSelectMakeMaterialFromTexture(HGrTexture texture) {
    // No texture gives no material, which lets UiCardSelectMakeMaterial pass on a failed load
    // unchecked.
    if (!texture)
        return nullptr;
    const uint32_t op = GR_TEXOP_BLEND, layerFlags = kFaceLayerFlags;
    return GrMaterialCreate(1, &texture, &op, &layerFlags, nullptr, nullptr, kFaceMaterialFlags, 0);
}

HGrMaterial UiCardSelectMakeMaterial(const char16_t texturePath[], uint32_t textureFlags) {
    HGrTexture texture = GrTextureCreateFromFile(texturePath, textureFlags);
    HGrMaterial material = UiCardSelectMakeMaterialFromTexture(texture);
    // The handle opened here is closed whether or not a material came of it.
    if (texture)
        GrTextureClose(texture);
    return material;
}

uint32_t UiCardSelectLiveCards() {
    return UiCardModelsLive();
}

// The state belongs to the carousel, so the pointer is good only while the control lives.
const UiCardSelectState* UiCardSelectGetState(FrameId frame) {
    CardSelect* self = CardOf(frame);
    return self ? self->State() : nullptr;
}

bool UiCardSelectHitTest(FrameId frame, uint32_t index, float x, float y) {
    CardSelect* self = CardOf(frame);
    // True only for the card HitCard finds first: a card overlapped at that point by one of lower
    // index answers false.
    return self && self->HitCard({x, y}) == int(index);
}

// A negative phase lets the borders run again, and one above 1 keeps its fraction: 1.25 holds them
// at 0.25. Either way the environment variable is no longer read.
void UiCardSelectHoldBorderPhase(float phase) {
    s_heldBorderPhaseSet = true;
    s_heldBorderPhase = phase < 0.0f ? -1.0f : std::fmod(phase, 1.0f);
}

float UiCardSelectGetBorderPhase(FrameId frame, uint32_t index) {
    CardSelect* self = CardOf(frame);
    return self ? self->BorderPhase(index) : -1.0f;
}

bool UiCardSelectGetCaption(FrameId frame, uint32_t index, UiCardSelectCaptionInfo* info) {
    CardSelect* self = CardOf(frame);
    return self && self->CaptionInfo(index, info);
}

// A carousel that moves while its frame is hidden, itself or through a parent, does not count.
bool UiCardSelectAnyMoving() {
    for (const auto& [frame, self] : s_live)
        if (self->State() && self->State()->IsMoving() && FrameIsShownInTree(frame))
            return true;
    return false;
}

// Non-client areas: the caption, close and toggle elements and the eight
// resize edges and corners that a frame's hit test reports around or on its
// client area. The frame whose non-client part has the pointer (the mouse
// router's non-client focus) is moved by dragging its caption, resized by
// dragging an edge (never below its default size nor above its maximum),
// closed through its close element; the cursor takes the element's shape.
// Each frame may also carry a caption title and a hotkey text, given as
// coded texts and shown once the text system has decoded them.
#include "Engine/Frame/FrameInputObj.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameParts.h"
#include "Engine/Text/Text.h"

#include <algorithm>
#include <string>

namespace {

// One gesture state serves the whole process, since a single frame at a time has the non-client
// focus. Elements are numbers, with 0 for none.
struct NonClient {
    Frame* focus = nullptr;
    // The pressed element, kept until the release or until the frame loses the focus. It decides
    // what a pointer movement does.
    uint32_t click = 0;
    uint32_t track = 0;
    // The press position in fractions of the window, as the mouse events give it.
    MathVec2 clickPos = {};
    // Taken at the press and left alone during the drag, so every movement is computed from the
    // start and rounding does not add up.
    float savedX = 0, savedYDown = 0;  // from the parent's client left and top edges
    // A 0 here means the axis has no size of its own: Resize then leaves it 0 and the frame goes
    // on being measured on it.
    float savedW = 0, savedH = 0;
    // Set once the pointer has passed the threshold of Small. From then on the frame follows even
    // when the pointer comes back near the press.
    bool moving = false;
    uint32_t lastShape = 0;
};

NonClient& Nc() {
    static NonClient* nc = new NonClient;
    return *nc;
}

// Opposite corners and edges share a shape, as they are dragged along the same line. Elements that
// do not resize get shape 0.
uint32_t ShapeOf(uint32_t element) {
    switch (element) {
        case FRAME_NC_TOP_LEFT:
        case FRAME_NC_BOTTOM_RIGHT:
            return 5;
        case FRAME_NC_TOP_RIGHT:
        case FRAME_NC_BOTTOM_LEFT:
            return 4;
        case FRAME_NC_TOP:
        case FRAME_NC_BOTTOM:
            return 3;
        case FRAME_NC_RIGHT:
        case FRAME_NC_LEFT:
            return 2;
        default:
            return 0;
    }
}

// The test takes the whole number range from the top-left corner to the left edge, so an element
// that does not resize must not be numbered within it.
bool IsResize(uint32_t element) {
    return element >= FRAME_NC_TOP_LEFT && element <= FRAME_NC_LEFT;
}

void SetShape(uint32_t element) {
    NonClient& nc = Nc();
    const uint32_t shape = ShapeOf(element);
    if (shape == nc.lastShape)
        return;
    nc.lastShape = shape;
    if (FrameCursor().setShape)
        FrameCursor().setShape(shape);
}

// Stores the pressed and tracked elements and tells the frame, but only on a change, so callers
// may call it for each pointer event. The frame can die in the message; callers use it no further
// afterwards.
void ChangeElements(Frame* frame, uint32_t click, uint32_t track, uint32_t clickFlags) {
    NonClient& nc = Nc();
    if (click == nc.click && track == nc.track)
        return;
    // One bit for each element that gained or lost a role. When tracking goes from 0 to 12, bits 0
    // and 12 are set, giving 4097.
    uint32_t mask = 0;
    if (click != nc.click)
        mask |= (1u << nc.click) | (1u << click);
    if (track != nc.track)
        mask |= (1u << nc.track) | (1u << track);
    // Stored before the message goes out, so a handler that asks for the elements gets the new
    // ones.
    nc.click = click;
    nc.track = track;
    FrameNonClientRec rec = {clickFlags, mask, click, track};
    FrameMsgSend(frame, FRAME_MSG_NONCLIENT_STATE, &rec, nullptr);
}

MathRect ParentClient(const Frame* frame) {
    if (const Frame* parent = FrameRelParent(frame))
        return parent->rect.client;
    const MathVec2 screen = FrameGetScreenSize();
    return {0, 0, screen.x, screen.y};
}

void SavePosition(Frame* frame) {
    NonClient& nc = Nc();
    const MathRect parent = ParentClient(frame);
    // Distances from the top count downwards although y runs upwards: a parent top at 1000 and a
    // frame top at 200 give 800.
    nc.savedX = frame->rect.outer.x0 - parent.x0;
    nc.savedYDown = parent.y1 - frame->rect.outer.y1;
}

// The pointer's movement since the press in UI units (y upwards).
MathVec2 Delta(const EventMouseData& event) {
    const NonClient& nc = Nc();
    // Clamping keeps a drag inside the window: a press at 0.15 and a pointer at 2.0 give 0.85,
    // which is 850 units on a screen 1000 wide.
    const float x = std::clamp(event.x, 0.0f, 1.0f), y = std::clamp(event.y, 0.0f, 1.0f);
    const MathVec2 screen = FrameGetScreenSize();
    return {(x - nc.clickPos.x) * screen.x, (y - nc.clickPos.y) * screen.y};
}

// Compares squares, so the limit is 4 units in any direction and includes it: (4, 0) is still
// small, (3, 3) with 18 is not.
bool Small(MathVec2 d) {
    return d.x * d.x + d.y * d.y <= 16;
}

// Works out the new size from the size at the press, limits it, and only then derives the
// position, so the edge or corner opposite the dragged one stays in place.
void Resize(Frame* frame, uint32_t element, MathVec2 d) {
    NonClient& nc = Nc();
    if (!nc.moving && Small(d))
        return;
    const bool left = element == FRAME_NC_TOP_LEFT || element == FRAME_NC_BOTTOM_LEFT || element == FRAME_NC_LEFT;
    const bool right =
        element == FRAME_NC_TOP_RIGHT || element == FRAME_NC_BOTTOM_RIGHT || element == FRAME_NC_RIGHT;
    const bool bottom =
        element == FRAME_NC_BOTTOM_RIGHT || element == FRAME_NC_BOTTOM_LEFT || element == FRAME_NC_BOTTOM;
    const bool top = element == FRAME_NC_TOP_LEFT || element == FRAME_NC_TOP_RIGHT || element == FRAME_NC_TOP;
    float w = nc.savedW, h = nc.savedH;
    // Moving the left edge to the right makes the frame narrower, hence the minus. The floor of 10
    // keeps the size positive however far the pointer goes.
    if (left)
        w = std::max(nc.savedW - d.x, 10.0f);
    else if (right)
        w = std::max(nc.savedW + d.x, 10.0f);
    // With y upwards, pulling the bottom edge down gives a negative d.y and so a greater height.
    if (bottom)
        h = std::max(nc.savedH - d.y, 10.0f);
    else if (top)
        h = std::max(nc.savedH + d.y, 10.0f);
    const FrameId frameId = frame->id;
    const FrameSizeI minSize = FrameGetDefaultSize(frameId);
    // A zero on either side skips the limit: a measured axis has to stay 0, and a minimum of 0 is
    // none.
    if (w && minSize.width)
        w = std::max(w, float(minSize.width));
    if (h && minSize.height)
        h = std::max(h, float(minSize.height));
    // Applied after the minimum, so the maximum wins where the two contradict each other. A
    // maximum of 0 is none.
    if (w && frame->rect.maxWidth)
        w = std::min(w, float(frame->rect.maxWidth));
    if (h && frame->rect.maxHeight)
        h = std::min(h, float(frame->rect.maxHeight));
    // Uses the limited width, so pulling past the minimum does not push the frame along. From x
    // 100 and width 200, a width held at 50 gives x 250, and the right edge stays at 300.
    const float x = left ? nc.savedX - (w - nc.savedW) : nc.savedX;
    // The height lost at the top is added to the distance from the top: 800 with a height going
    // from 100 to 60 becomes 840.
    const float yDown = top ? nc.savedYDown + nc.savedH - h : nc.savedYDown;
    if (!nc.moving) {
        nc.moving = true;
        FrameStateChange(frame, FRAME_STATE_SIZING, 0, 0);
        FrameMsgSend(frame, FRAME_MSG_SIZE_BEGIN, nullptr, nullptr);
        // A handler of the begin message may have destroyed the frame or taken the focus away; the
        // drag then ends here.
        if (!FrameIsValid(frameId) || Nc().focus != frame)
            return;
    }
    // The move comes first because it anchors the frame to the left and top. FrameSetSize keeps
    // the anchors, so the size then grows to the right and down from that corner.
    FrameMoveToFromTop(frameId, x, yDown);
    FrameSetSize(frameId, {w, h});
}

// Title records, sorted by frame.
struct TitleRec {
    // The sort key. OnRelease removes the record with its frame, so the pointer does not outlive
    // it.
    Frame* frame;
    // Kept after decoding, so FrameReloadTitles can have the title decoded again.
    std::u16string coded[2];  // title, hotkey text
    std::u16string shown[2];
    bool decoded[2] = {false, false};
};

std::vector<TitleRec>& Titles() {
    static std::vector<TitleRec>* titles = new std::vector<TitleRec>;
    return *titles;
}

// While decode is null the text system does the decoding; cancel may be null on its own.
FrameTitleDecoder s_decoder = {};

std::vector<TitleRec>::iterator FindTitle(const Frame* frame) {
    std::vector<TitleRec>& titles = Titles();
    auto at = std::lower_bound(titles.begin(), titles.end(), frame,
                               [](const TitleRec& rec, const Frame* key) { return rec.frame < key; });
    return at != titles.end() && at->frame == frame ? at : titles.end();
}

// Packs the kind, 0 or 1, into the lowest bit of the frame's address, which is free because frames
// lie on even addresses.
uintptr_t Cookie(const Frame* frame, unsigned kind) {
    return reinterpret_cast<uintptr_t>(frame) | kind;
}

// Takes the answer of either decoder. The address from the cookie is only compared until a record
// is found, so an answer for a frame without a record is dropped.
void Decoded(uintptr_t cookie, const char16_t text[]) {
    const Frame* frame = reinterpret_cast<const Frame*>(cookie & ~uintptr_t(1));
    const unsigned kind = unsigned(cookie & 1);
    auto at = FindTitle(frame);
    if (at == Titles().end())
        return;
    at->shown[kind] = text ? text : u"";
    at->decoded[kind] = true;
    // The caption is drawn from the decoded text, which may arrive frames
    // after it was set. (A frame system without drawing has nothing to
    // draw again.)
    if (FramePartData(const_cast<Frame*>(frame), FRAME_PART_CONTENT))
        FrameInvalidate(frame->id);
}

// Without a decoder of its own the text system decodes, as it does every
// other coded text a frame shows.
void TextSystemDecoded(void* param, const char16_t* text) {
    Decoded(reinterpret_cast<uintptr_t>(param), text);
}

void TextSystemDecode(const char16_t codedText[], uintptr_t cookie) {
    // A coded text never reaches the screen as it is: its words would draw
    // as stray letters before the text they stand for.
    if (!TextValidateCoded(codedText)) {
        LogWrite(LOG_ERROR, "Frame: a caption text is not a valid coded text; none is shown");
        // Answering with an empty text, rather than not at all, also has the caption drawn again
        // without its former text.
        Decoded(cookie, u"");
        return;
    }
    TextDecode(codedText, TextSystemDecoded, reinterpret_cast<void*>(cookie));
}

// Follows the same choice of decoder as StartDecode. A decoder without a cancel function simply
// gets no call.
void CancelDecode(uintptr_t cookie) {
    if (s_decoder.cancel)
        s_decoder.cancel(cookie);
    else if (!s_decoder.decode)
        TextDecodeCancel(TextSystemDecoded, reinterpret_cast<void*>(cookie));
}

void StartDecode(TitleRec& rec, unsigned kind) {
    // Cleared before the decoder is called, since it may answer at once; clearing afterwards would
    // wipe out that answer.
    rec.decoded[kind] = false;
    rec.shown[kind].clear();
    if (s_decoder.decode)
        s_decoder.decode(rec.coded[kind].c_str(), Cookie(rec.frame, kind), Decoded);
    else
        TextSystemDecode(rec.coded[kind].c_str(), Cookie(rec.frame, kind));
}

void SetText(FrameId frameId, const char16_t text[], unsigned kind) {
    ASSERTMSG(text, "text");
    Frame* frame = FrameLookup(frameId);
    std::vector<TitleRec>& titles = Titles();
    auto at = std::lower_bound(titles.begin(), titles.end(), frame,
                               [](const TitleRec& rec, const Frame* key) { return rec.frame < key; });
    // The search gives the place where the record belongs, so inserting there keeps the order
    // FindTitle relies on. Inserting can move the other records.
    if (at == titles.end() || at->frame != frame)
        at = titles.insert(at, TitleRec{frame, {}, {}});
    // The old and the new request share a cookie, so the old one must go first or its answer would
    // be taken for the new text.
    CancelDecode(Cookie(frame, kind));
    at->coded[kind] = text;
    StartDecode(*at, kind);
}

// The pointer leads into the record and holds only until a title or hotkey text is next set,
// decoded or removed.
const char16_t* GetText(FrameId frameId, unsigned kind) {
    auto at = FindTitle(FrameLookup(frameId));
    if (at == Titles().end() || !at->decoded[kind])
        return u"";
    return at->shown[kind].c_str();
}

// The focus must have left the frame before its release. Both requests are cancelled before the
// record goes.
void OnRelease(Frame* frame) {
    ASSERTMSG(Nc().focus != frame, "this != s_focus");
    auto at = FindTitle(frame);
    if (at == Titles().end())
        return;
    CancelDecode(Cookie(frame, 0));
    CancelDecode(Cookie(frame, 1));
    Titles().erase(at);
}

}  // namespace

const FramePartHooks g_frameNonClientHooks = {nullptr, nullptr, nullptr, nullptr, OnRelease, nullptr, false};

void FrameNcEnter(Frame* frame) {
    Nc().focus = frame;
}

// Clears the pressed element too; otherwise the next frame to get the focus would inherit the
// gesture.
void FrameNcLeave(Frame* frame) {
    NonClient& nc = Nc();
    if (nc.focus != frame)
        return;
    ChangeElements(frame, 0, 0, 0);
    nc.focus = nullptr;
}

void FrameNcPress(Frame* frame, const EventMouseData& event, uint32_t element) {
    NonClient& nc = Nc();
    if (event.buttons != 1)
        return;  // the left button alone
    nc.clickPos = {event.x, event.y};
    nc.moving = false;
    if (IsResize(element)) {
        SavePosition(frame);
        const MathRect outer = frame->rect.outer;
        ASSERTMSG(outer.x0 <= outer.x1 && outer.y0 <= outer.y1, "MathRectIsValid(rect)");
        nc.savedW = outer.x1 - outer.x0;
        nc.savedH = outer.y1 - outer.y0;
        const FramePosition& pos = frame->rect.pos;
        // With one-sided anchors, equal offsets mean a width that was measured. An edge drag on
        // the other axis saves 0 so as not to freeze it, while a corner drag sets both axes.
        if ((element == FRAME_NC_TOP || element == FRAME_NC_BOTTOM) && pos.x0 == pos.x1)
            nc.savedW = 0;
        if ((element == FRAME_NC_RIGHT || element == FRAME_NC_LEFT) && pos.y0 == pos.y1)
            nc.savedH = 0;
    } else if (element == FRAME_NC_CAPTION) {
        SavePosition(frame);
    } else if (element != FRAME_NC_CLOSE && element != FRAME_NC_TOGGLE) {
        return;
    }
    // For a resize, caption or close press this shape stays until the release, as FrameNcMove sets
    // one only in its last branch.
    SetShape(element);
    ChangeElements(frame, element, element, event.flag);
}

// The pressed element chooses the branch, not the one under the pointer, so a drag goes on when
// the pointer leaves the edge or caption.
void FrameNcMove(Frame* frame, const EventMouseData& event, uint32_t element) {
    NonClient& nc = Nc();
    const uint32_t click = nc.click;
    const MathVec2 d = Delta(event);
    const FrameId frameId = frame->id;
    if (IsResize(click)) {
        Resize(frame, click, d);
        if (FrameIsValid(frameId) && nc.focus == frame)
            ChangeElements(frame, click, click, event.flag);
    } else if (click == FRAME_NC_CLOSE) {
        // The press is kept while tracking follows the pointer, so the frame can tell whether a
        // release now would close it.
        ChangeElements(frame, FRAME_NC_CLOSE, element, event.flag);
    } else if (click == FRAME_NC_CAPTION) {
        if (!nc.moving && Small(d)) {
            ChangeElements(frame, FRAME_NC_CAPTION, FRAME_NC_CAPTION, event.flag);
            return;
        }
        if (!nc.moving) {
            nc.moving = true;
            FrameStateChange(frame, FRAME_STATE_MOVING, 0, 0);
            FrameMsgSend(frame, FRAME_MSG_MOVE_BEGIN, nullptr, nullptr);
            if (!FrameIsValid(frameId) || nc.focus != frame)
                return;
        }
        // The saved distance counts down and d.y counts up, hence the minus: a pointer 5 units
        // lower puts the frame 5 units further from the top.
        FrameMoveToFromTop(frameId, nc.savedX + d.x, nc.savedYDown - d.y);
        ChangeElements(frame, FRAME_NC_CAPTION, FRAME_NC_CAPTION, event.flag);
    } else {
        SetShape(element);
        ChangeElements(frame, click, element, event.flag);
    }
}

void FrameNcRelease(Frame* frame, const EventMouseData& event, uint32_t element) {
    NonClient& nc = Nc();
    const uint32_t click = nc.click;
    const FrameId frameId = frame->id;
    // A press that never passed the threshold sent no begin message, so it gets no end message
    // either.
    if (IsResize(click) && nc.moving) {
        FrameStateChange(frame, 0, FRAME_STATE_SIZING, 0);
        FrameMsgSend(frame, FRAME_MSG_SIZE_END, nullptr, nullptr);
    } else if (click == FRAME_NC_CAPTION && nc.moving) {
        FrameStateChange(frame, 0, FRAME_STATE_MOVING, 0);
        FrameMsgSend(frame, FRAME_MSG_MOVE_END, nullptr, nullptr);
    } else if (click == FRAME_NC_TOGGLE) {
        // The toggle flips wherever the pointer is released. The position is stored before the
        // message, so a handler reads the new state.
        FramePosition pos = frame->rect.pos;
        pos.flags ^= FRAME_ANCHOR_TOGGLED;
        FrameSetPosition(frameId, pos);
        FrameToggleRec rec = {frameId, (pos.flags & FRAME_ANCHOR_TOGGLED) ? 1u : 0u};
        FrameMsgSend(frame, FRAME_MSG_TOGGLE, &rec, nullptr);
    } else if (click == FRAME_NC_CLOSE && element == FRAME_NC_CLOSE) {
        // After a close that went through, the frame must not be touched again. A refused close
        // goes on below and ends the press.
        if (FrameClose(frameId))
            return;
    }
    if (!FrameIsValid(frameId) || nc.focus != frame)
        return;
    // The gesture is over, so the cursor takes the shape of whatever lies under the pointer now.
    SetShape(element);
    ChangeElements(frame, 0, element, event.flag);
}

void FrameGetNonClientElements(FrameId frameId, uint32_t* click, uint32_t* track) {
    const NonClient& nc = Nc();
    const bool focus = nc.focus && nc.focus->id == frameId;
    *click = focus ? nc.click : 0;
    *track = focus ? nc.track : 0;
}

FrameId FrameGetNonClientFocus() {
    return Nc().focus ? Nc().focus->id : 0;
}

// The functions are copied, so the caller's structure need not live on. Titles already shown stay
// until they are set or reloaded.
void FrameSetTitleDecoder(const FrameTitleDecoder* decoder) {
    s_decoder = decoder ? *decoder : FrameTitleDecoder{};
}

void FrameSetTitle(FrameId frameId, const char16_t codedText[]) {
    SetText(frameId, codedText, 0);
}

void FrameSetHotkeyText(FrameId frameId, const char16_t codedText[]) {
    SetText(frameId, codedText, 1);
}

const char16_t* FrameGetTitle(FrameId frameId) {
    return GetText(frameId, 0);
}

const char16_t* FrameGetHotkeyText(FrameId frameId) {
    return GetText(frameId, 1);
}

void FrameReloadTitles() {
    for (TitleRec& rec : Titles()) {
        // A record made by a hotkey text alone has no title to decode. Hotkey texts are not
        // reloaded here.
        if (rec.coded[0].empty())
            continue;
        CancelDecode(Cookie(rec.frame, 0));
        StartDecode(rec, 0);
    }
}

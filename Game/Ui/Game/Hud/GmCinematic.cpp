// The cinematic frame (see GmCinematic.h).
#include "Game/Ui/Game/Hud/GmCinematic.h"

#include "Base/Rtl/Log.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Controls/CtlTextMlCtl.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameText.h"
#include "Engine/Text/Text.h"
#include "Game/Cinematic/CiCli.h"
#include "Game/Cinematic/CiPlay.h"
#include "Game/Mission/MissionCli.h"
#include "Game/Ui/Controls/UiCtlBtn.h"
#include "Game/Ui/Game/Hud/GmLabel.h"
#include "Game/Ui/Game/Hud/GmOverlay.h"

#include <algorithm>
#include <cmath>

namespace {

// Cinematic broadcasts reach GmCinematicEffectsProc, which builds, changes and removes child
// frames through helpers such as Start, Subtitle, FadeTo and End. The children hold nearly all the
// state: helpers find them by code, and a missing child means that its feature is off. A small
// Cine record in the frame's param slot remembers just the running start. Changes that need
// placing queue a layout, and Layout then positions the children that exist. The skip button has
// its own procedure, and its click returns to the frame as a notify that calls the replaceable
// s_world.
constexpr uint32_t kBarsKeyFlags = FRAME_HOTKEY_OVERRIDE | FRAME_HOTKEY_CTRL | FRAME_HOTKEY_SHIFT;
constexpr uint32_t kSkipButtonStyles = 0x442000;
// The count is laid out over the upper bar's whole width and centred in it,
// so that its place does not wait for its text's decode.
constexpr uint32_t kSkipCountStyles = 0x101 | CTLTEXT_STYLE_HCENTER | CTLTEXT_STYLE_VCENTER | CTLTEXT_STYLE_SINGLE_LINE;
constexpr uint32_t kSubtitleTextStyle = 11;
constexpr uint32_t kSubtitleOptions = 16;
// The numbers rise from fade through label and bars to text, so the subtitle and skip controls
// have a layer apart from the bars whose space they share.
constexpr int32_t kBarLayer = 1, kTextLayer = 2, kFadeLayer = -1, kLabelLayer = 0;
constexpr float kSubtitleWidthShare = 0.8f;

GmCinematicWorld s_world = GmCinematicDefaultWorld();

// The frame's own state, in its class slot.
struct Cine {
    bool started = false;  // a start came and no end yet
    // The data word of the last start, where 0 means a start without a script. End reads it while
    // started is set.
    uintptr_t startWord = 1;
};

Cine* CineOf(const FrameMsgHdr& hdr) {
    return hdr.param ? reinterpret_cast<Cine*>(*hdr.param) : nullptr;
}

// NaN, infinity, zero and negative times all become 0, which FadeTo takes as a change without a
// fade.
float Seconds(float seconds) {
    return std::isfinite(seconds) && seconds > 0 ? seconds : 0.0f;
}

// The root's size is used rather than this frame's, so the bars keep to the proportions of the
// whole screen.
float BarHeight() {
    const MathRect root = FrameGetClientRect(FrameGetRoot());
    return GmCinematicBarHeight(root.x1 - root.x0, root.y1 - root.y0);
}

// The subtitle's measure within 0.8 of the width and the bar's height,
// centred on the lower bar.
void PlaceSubtitle(FrameId subtitle, float width, float bar) {
    // With a width of 1000, a bar of 60 and a text measuring 400 by 20, the text goes to x 300 and
    // y 20.
    const MathVec2 size = FrameMeasure(subtitle, {width * kSubtitleWidthShare, bar});
    FrameSetRect(subtitle, {(width - size.x) / 2, bar / 2 - size.y / 2}, size);
}

// The colour travels in the data pointer's own value; there is no memory behind it to read.
void SetSolidColor(FrameId solid, uint32_t argb) {
    FrameSend(solid, GM_OVERLAY_MSG_SET_COLOR, reinterpret_cast<void*>(uintptr_t(argb)), nullptr);
}

FrameId MakeSolid(FrameId frame, uint32_t code, uint32_t styles, int32_t layer, uint32_t argb) {
    const FrameId solid = FrameCreate(frame, styles, code, GmOverlayProc, argb, nullptr);
    FrameSetLayer(solid, layer);
    return solid;
}

void DestroyChild(FrameId frame, uint32_t code) {
    if (const FrameId child = FrameGetChild(frame, code))
        FrameDestroy(child);
}

void BarsOn(FrameId frame) {
    // The lower bar stands for the pair here, as it does in the key's toggle.
    if (FrameGetChild(frame, GM_CINE_CHILD_BAR_BOTTOM))
        return;
    DestroyChild(frame, GM_CINE_CHILD_BAR_TOP);  // a lone top bar is made again with its pair
    MakeSolid(frame, GM_CINE_CHILD_BAR_BOTTOM, 0, kBarLayer, GM_CINE_BAR_COLOR);
    MakeSolid(frame, GM_CINE_CHILD_BAR_TOP, 0, kBarLayer, GM_CINE_BAR_COLOR);
    FrameQueueLayout(frame);
    LogWrite(LOG_DEBUG, "Cinematic frame: bars on");
}

void BarsOff(FrameId frame) {
    // Both bars are checked, so a lone upper bar is removed too, and a call with neither present
    // logs nothing.
    if (!FrameGetChild(frame, GM_CINE_CHILD_BAR_BOTTOM) && !FrameGetChild(frame, GM_CINE_CHILD_BAR_TOP))
        return;
    DestroyChild(frame, GM_CINE_CHILD_BAR_BOTTOM);
    DestroyChild(frame, GM_CINE_CHILD_BAR_TOP);
    LogWrite(LOG_DEBUG, "Cinematic frame: bars off");
}

// An existing fade comes back with its colour and opacity unchanged. A new one starts transparent,
// so making it does not alter the picture until the caller sets or fades it.
FrameId Overlay(FrameId frame) {
    if (const FrameId fade = FrameGetChild(frame, GM_CINE_CHILD_FADE))
        return fade;
    const FrameId fade = MakeSolid(frame, GM_CINE_CHILD_FADE, FRAME_STYLE_FILL_PARENT, kFadeLayer, GM_CINE_BAR_COLOR);
    FrameSetOpacity(fade, 0.0f);
    return fade;
}

// The timer goes with the text, so that the timeout of an old subtitle cannot remove the one that
// replaces it.
void HideSubtitle(FrameId frame) {
    DestroyChild(frame, GM_CINE_CHILD_SUBTITLE);
    FrameKillTimer(frame, GM_CINE_TIMER_SUBTITLE);
}

void ShowLabel(FrameId frame, TextCodedString title, TextCodedString sub, float seconds) {
    const FrameId label = GmLabelCreate(frame, GM_CINE_CHILD_LABEL, {title, sub, false, seconds, 0});
    FrameSetLayer(label, kLabelLayer);
}

void Start(FrameId frame, Cine& cine, uintptr_t word) {
    // A start while one runs (the server began another) replaces the button
    // and its count rather than stacking a second pair.
    DestroyChild(frame, GM_CINE_CHILD_SKIP);
    DestroyChild(frame, GM_CINE_CHILD_SKIP_COUNT);
    const FrameId skip = FrameCreate(frame, 0, GM_CINE_CHILD_SKIP, GmCinematicSkipProc, 0, nullptr);
    FrameSetLayer(skip, kTextLayer);
    // The count starts hidden, and SkipCount shows it once a nonzero vote count arrives.
    const FrameId count = FrameCreate(frame, kSkipCountStyles | FRAME_STYLE_HIDDEN, GM_CINE_CHILD_SKIP_COUNT,
                                      CtlTextProc, 0, nullptr);
    FrameSetMouseFlags(count, 0, FRAME_MOUSE_DEFAULT);
    FrameSetLayer(count, kTextLayer);
    BarsOn(frame);
    if (word == 0) {
        // Started without a script: black at once, with the opening title.
        const FrameId fade = Overlay(frame);
        SetSolidColor(fade, GM_CINE_BAR_COLOR);
        // Equal ends and no duration make the fade opaque at once.
        FrameFadeOpacity(fade, 1, 1, 0, FRAME_FADE_FROM_SOURCE);
        // The encoded strings are held in locals because ShowLabel gets bare pointers into them.
        const std::u16string title = TextEncodeId(GM_CINE_TEXT_OPENING_TITLE);
        const std::u16string sub = TextEncodeId(GM_CINE_TEXT_OPENING_SUB);
        ShowLabel(frame, title.c_str(), sub.c_str(), GM_CINE_OPENING_SECONDS);
    }
    cine.started = true;
    cine.startWord = word;
    // BarsOn queues a layout when it makes bars, but on a restart they already exist, and the new
    // button and count still have to be placed.
    FrameQueueLayout(frame);
    LogWrite(LOG_DEBUG, "Cinematic frame: started (data %u)", unsigned(word));
}

void End(FrameId frame, Cine& cine) {
    DestroyChild(frame, GM_CINE_CHILD_SKIP);
    DestroyChild(frame, GM_CINE_CHILD_SKIP_COUNT);
    BarsOff(frame);
    HideSubtitle(frame);
    // The fade child is kept after it has faded out, and Overlay finds it again for the next
    // cinematic.
    if (const FrameId fade = FrameGetChild(frame, GM_CINE_CHILD_FADE))
        FrameFadeOpacity(fade, 1, 0, GM_CINE_END_FADE_SECONDS, FRAME_FADE_FROM_SOURCE);
    // Just a start without a script has its label cut short here; after other starts the label is
    // left in place. This test must come before started is cleared.
    if (cine.started && cine.startWord == 0)
        DestroyChild(frame, GM_CINE_CHILD_LABEL);
    if (!cine.started)
        LogWrite(LOG_DEBUG, "Cinematic frame: an end without a start");
    cine.started = false;
    LogWrite(LOG_DEBUG, "Cinematic frame: ended");
}

void SkipCount(FrameId frame, const CineSkipCount& votes) {
    const FrameId count = FrameGetChild(frame, GM_CINE_CHILD_SKIP_COUNT);
    if (!count) {
        LogWrite(LOG_DEBUG, "Cinematic frame: a skip count (%u of %u) without a start dropped", votes.a, votes.b);
        return;
    }
    // No votes hides the count again, though its text is still updated below.
    FrameShow(count, votes.a != 0);
    CtlTextSetCodedText(count, TextEncode(GM_CINE_TEXT_SKIP_COUNT, {TextParam::Num(TEXT_PARAM_NUM1, votes.a),
                                                                    TextParam::Num(TEXT_PARAM_NUM1 + 1, votes.b)}));
    FrameQueueLayout(frame);
    LogWrite(LOG_DEBUG, "Cinematic frame: %u of %u voted to skip", votes.a, votes.b);
}

void Subtitle(FrameId frame, const CineSubtitle& rec) {
    // The old subtitle and its timer go first, so subtitles replace each other rather than stack.
    HideSubtitle(frame);
    const FrameId text = FrameCreate(frame, 0, GM_CINE_CHILD_SUBTITLE, CtlTextMlProc, 0, nullptr);
    FrameSetMouseFlags(text, 0, FRAME_MOUSE_DEFAULT);
    FrameSetLayer(text, kTextLayer);
    FrameSetTextStyle(text, kSubtitleTextStyle);
    CtlTextMlSetOptions(text, kSubtitleOptions);
    // A null or empty text leaves the new child blank, but its timer still runs, so it is removed
    // like any other subtitle.
    if (rec.text && rec.text[0])
        CtlTextMlSetCodedText(text, rec.text);
    // The conversion to float comes before the division, so 2500 ms gives 2.5 s and not 2.
    FrameSetTimer(frame, GM_CINE_TIMER_SUBTITLE, float(rec.ms) / 1000.0f);
    FrameQueueLayout(frame);
    LogWrite(LOG_DEBUG, "Cinematic frame: a subtitle for %u ms", rec.ms);
}

void FadeTo(FrameId frame, const CineFadeOut& rec) {
    const FrameId fade = Overlay(frame);
    // The colour is set before the opacity changes, so the fade runs in the requested colour from
    // its beginning.
    SetSolidColor(fade, rec.argb);
    const float seconds = Seconds(rec.seconds);
    // A timed fade begins at transparent whatever was shown before; without a usable time the
    // colour covers the screen at once.
    if (seconds > 0)
        FrameFadeOpacity(fade, 0, 1, seconds, FRAME_FADE_FROM_SOURCE);
    else
        FrameFadeOpacity(fade, 1, 1, 0, FRAME_FADE_FROM_SOURCE);
}

void RegisterBarsKey(FrameId frame) {
    // Clearing first keeps repeated flag messages from registering the key twice, and takes the
    // key away when the permission is gone.
    FrameUnregisterHotkeys(frame);
    if (s_world.barsKeyAllowed && s_world.barsKeyAllowed())
        FrameRegisterHotkey(frame, GM_CINE_BARS_KEY, kBarsKeyFlags);
}

// Heights count from the bottom edge: the lower bar starts at 0 and the upper at height - bar.
// Each child is looked up separately, since any of them may be absent. The fade is not placed here
// because its style fills the parent.
void Layout(FrameId frame, float width, float height) {
    const float bar = BarHeight();
    if (const FrameId lower = FrameGetChild(frame, GM_CINE_CHILD_BAR_BOTTOM))
        FrameSetRect(lower, {0, 0}, {width, bar});
    if (const FrameId upper = FrameGetChild(frame, GM_CINE_CHILD_BAR_TOP))
        FrameSetRect(upper, {0, height - bar}, {width, bar});
    if (const FrameId skip = FrameGetChild(frame, GM_CINE_CHILD_SKIP)) {
        // The button keeps its measured size and sits against the right end of the lower bar.
        const MathVec2 size = FrameMeasure(skip, {width, bar});
        FrameSetRect(skip, {width - size.x, 0}, size);
    }
    if (const FrameId count = FrameGetChild(frame, GM_CINE_CHILD_SKIP_COUNT))
        FrameSetRect(count, {0, height - bar}, {width, bar});
    if (const FrameId subtitle = FrameGetChild(frame, GM_CINE_CHILD_SUBTITLE))
        PlaceSubtitle(subtitle, width, bar);
}

bool DefaultSendSkip() {
    return CinematicCliSendSkip();
}

bool DefaultBarsKeyAllowed() {
    return MissionCliHasFlag2() != 0;
}

}  // namespace

float GmCinematicBarHeight(float rootWidth, float rootHeight) {
    // At 1024 x 768 the picture leaves about 214.5, so each bar is about 107. At 1920 x 1080 it
    // leaves about 42, less than an eighth of the height (135), so each bar is 67.5. At 600 x 1200
    // the upper limit of 600 applies and each bar is 300.
    return 0.5f * std::max(rootHeight / 8, std::min(rootHeight - rootWidth / 1.85f, rootHeight / 2));
}

GmCinematicWorld GmCinematicDefaultWorld() {
    return {DefaultSendSkip, DefaultBarsKeyAllowed};
}

void GmCinematicSetWorld(const GmCinematicWorld* world) {
    // The struct is copied, so the caller's may be temporary. A frame that already exists keeps
    // its key registration until RegisterBarsKey runs again.
    s_world = world ? *world : GmCinematicDefaultWorld();
}

int32_t GmCinematicEffectsProc(const FrameMsgHdr& hdr, void* data, void* out) {
    const FrameId frame = hdr.frameId;
    switch (hdr.msgId) {
    case FRAME_MSG_CLASS_CREATE:
        // The style is added to the caller's own, so the frame fills its parent whatever it was
        // created with.
        if (data)
            *static_cast<FrameClassCreateRec*>(data)->styles |= FRAME_STYLE_FILL_PARENT;
        return FrameCallBase(hdr, data, out);
    case FRAME_MSG_CREATE: {
        if (!hdr.param)
            return FrameCallBase(hdr, data, out);
        *hdr.param = reinterpret_cast<uintptr_t>(new Cine);
        FrameSetMouseFlags(frame, 0, FRAME_MOUSE_DEFAULT);
        RegisterBarsKey(frame);
        if (FrameTestStyles(frame, 0x1000)) {
            // With this style the frame starts covered: Overlay makes the fade transparent, and
            // the next call turns it opaque without a fade.
            const FrameId fade = Overlay(frame);
            FrameSetOpacity(fade, 1.0f);
        }
        // The casts give the braced list one element type, which the loop needs to deduce it.
        for (uint32_t msg : {uint32_t(UI_MSG_CINE_SKIP_COUNT), uint32_t(UI_MSG_CINE_START), uint32_t(UI_MSG_CINE_SUBTITLE),
                             uint32_t(UI_MSG_CINE_TITLE), GM_MSG_CINE_BARS, uint32_t(UI_MSG_CINE_END),
                             uint32_t(UI_MSG_CINE_NO_SKIP), uint32_t(UI_MSG_CINE_FADE_IN),
                             uint32_t(UI_MSG_CINE_FADE_OUT), uint32_t(MISSION_MSG_PLAYER_FLAGS)})
            FrameRegisterMsg(frame, msg);
        return 1;
    }
    case FRAME_MSG_DESTROY:
        // A missing Cine is harmless to delete. Clearing the slot sends later messages to the base
        // through the null check below.
        delete CineOf(hdr);
        if (hdr.param)
            *hdr.param = 0;
        return FrameCallBase(hdr, data, out);
    default:
        break;
    }
    // Creation and destruction are dealt with above, so the cases below can rely on a live Cine.
    Cine* cine = CineOf(hdr);
    if (!cine)
        return FrameCallBase(hdr, data, out);
    switch (hdr.msgId) {
    case FRAME_MSG_CHAR: {
        const auto* rec = static_cast<const FrameKeyCodeRec*>(data);
        // The permission is asked again at the key press, as it may have changed since the key was
        // registered. A refused key goes on to the base.
        if (!rec || rec->key != GM_CINE_BARS_KEY || !s_world.barsKeyAllowed || !s_world.barsKeyAllowed())
            break;
        if (FrameGetChild(frame, GM_CINE_CHILD_BAR_BOTTOM))
            BarsOff(frame);
        else
            BarsOn(frame);
        return 1;
    }
    case FRAME_MSG_NOTIFY: {
        const auto* rec = static_cast<const FrameNotifyRec*>(data);
        if (rec && rec->childCode == GM_CINE_CHILD_SKIP && rec->notifyId == CTL_BTN_NOTIFY_CLICK) {
            // The button is disabled before the vote goes out and stays so even if sending fails;
            // the next start makes a new, enabled one.
            FrameEnable(rec->childFrameId, false);
            const bool sent = s_world.sendSkip && s_world.sendSkip();
            LogWrite(LOG_DEBUG, "Cinematic frame: the skip button is disabled%s",
                     sent ? " and the vote sent" : ", no cinematic runs");
            return 1;
        }
        // The subtitle's text arrives after its decode: measured again.
        if (rec && rec->childCode == GM_CINE_CHILD_SUBTITLE && rec->notifyId == CTL_TEXTML_NOTIFY_TEXT) {
            FrameQueueLayout(frame);
            return 1;
        }
        break;
    }
    case FRAME_MSG_LAYOUT: {
        // The base lays out first, so the positions set by Layout are the last to be applied.
        const int32_t result = FrameCallBase(hdr, data, out);
        if (const auto* rec = static_cast<const FrameLayoutRec*>(data))
            Layout(frame, rec->clientWidth, rec->clientHeight);
        return result;
    }
    case FRAME_MSG_MEASURE: {
        auto* rec = static_cast<FrameMeasureRec*>(data);
        if (rec && rec->desired) {
            rec->desired[0] = rec->availableWidth;
            rec->desired[1] = rec->availableHeight;
        }
        return 1;
    }
    case FRAME_MSG_TIMER: {
        const auto* rec = static_cast<const FrameTimerRec*>(data);
        if (rec && rec->id == GM_CINE_TIMER_SUBTITLE) {
            HideSubtitle(frame);
            return 1;
        }
        break;
    }
    case UI_MSG_CINE_SKIP_COUNT:
        if (data)
            SkipCount(frame, *static_cast<const CineSkipCount*>(data));
        return 1;
    case UI_MSG_CINE_START:
        // The pointer value itself is the start word and is not dereferenced, so null is a real
        // start here, while the subtitle, title and fade messages ignore null data.
        Start(frame, *cine, reinterpret_cast<uintptr_t>(data));
        return 1;
    case UI_MSG_CINE_SUBTITLE:
        if (data)
            Subtitle(frame, *static_cast<const CineSubtitle*>(data));
        return 1;
    case UI_MSG_CINE_TITLE:
        if (const auto* rec = static_cast<const CineTitle*>(data))
            ShowLabel(frame, rec->title, rec->subtitle, float(rec->ms) / 1000.0f);
        return 1;
    case GM_MSG_CINE_BARS:
        // The pointer is read as a plain on or off value.
        if (data)
            BarsOn(frame);
        else
            BarsOff(frame);
        return 1;
    case UI_MSG_CINE_END:
        End(frame, *cine);
        return 1;
    case UI_MSG_CINE_NO_SKIP:
        // The button stays in place but disabled, which also stops its key action from clicking
        // it.
        if (const FrameId skip = FrameGetChild(frame, GM_CINE_CHILD_SKIP))
            FrameEnable(skip, false);
        return 1;
    case UI_MSG_CINE_FADE_IN:
        if (const auto* rec = static_cast<const CineFadeIn*>(data))
            if (const FrameId fade = FrameGetChild(frame, GM_CINE_CHILD_FADE))
                FrameFadeOpacity(fade, 1, 0, Seconds(rec->seconds), FRAME_FADE_FROM_SOURCE);
        return 1;
    case UI_MSG_CINE_FADE_OUT:
        if (data)
            FadeTo(frame, *static_cast<const CineFadeOut*>(data));
        return 1;
    case MISSION_MSG_PLAYER_FLAGS:
        // The mission flag behind the bars' key may have changed, so the registration is redone to
        // match.
        RegisterBarsKey(frame);
        return 1;
    default:
        break;
    }
    return FrameCallBase(hdr, data, out);
}

// The button's behaviour comes from UiCtlBtnProc, set as the base during class creation. This
// procedure adds the text and the key, and passes other messages down to that base.
int32_t GmCinematicSkipProc(const FrameMsgHdr& hdr, void* data, void* out) {
    switch (hdr.msgId) {
    case FRAME_MSG_CLASS_CREATE: {
        auto* rec = static_cast<FrameClassCreateRec*>(data);
        if (rec) {
            *rec->styles |= kSkipButtonStyles;
            *rec->baseProc = UiCtlBtnProc;
        }
        return 0;
    }
    case FRAME_MSG_CREATE: {
        // The base creates the button first, since the text set next is meant for a finished one.
        const int32_t result = FrameCallBase(hdr, data, out);
        CtlBtnSetCodedText(hdr.frameId, TextEncodeId(GM_CINE_TEXT_SKIP));
        FrameRegisterHotkey(hdr.frameId, GM_CINE_SKIP_ACTION, 0);
        return result;
    }
    case FRAME_MSG_CHAR: {
        const auto* rec = static_cast<const FrameKeyCodeRec*>(data);
        if (rec && rec->key == GM_CINE_SKIP_ACTION) {
            // A disabled button ignores the action but still reports it as handled. An enabled one
            // gets a click message, which leads to the same notify in the cinematic frame as a
            // mouse click.
            if (FrameIsEnabled(hdr.frameId))
                FrameSend(hdr.frameId, CTL_BTN_MSG_CLICK, nullptr, nullptr);
            return 1;
        }
        break;
    }
    default:
        break;
    }
    return FrameCallBase(hdr, data, out);
}

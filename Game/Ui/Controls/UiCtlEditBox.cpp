// The game edit box (see UiCtlEditBox.h).
#include "Game/Ui/Controls/UiCtlEditBox.h"

#include "Base/Os/Posix/Desktop/ImeInput.h"
#include "Base/Rtl/Assert.h"
#include "Base/Rtl/FileId.h"
#include "Base/Rtl/Log.h"
#include "Engine/Controls/Ctl.h"
#include "Engine/Controls/CtlEdit.h"
#include "Engine/Event/EvtOs.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameImageList.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameText.h"
#include "Engine/Text/Text.h"
#include "Game/Ui/Controls/UiCtlAutoComplete.h"
#include "Game/Ui/Controls/UiCtlSkins.h"
#include "Game/Ui/Controls/UiCtlTip.h"

namespace {

// Skins the engine's edit box by answering its paint and query messages and passing the rest on to
// the base. UiCtlEditProc names CtlEditProc as the base and, at creation, pushes UiCtlEditBoxProc
// over it, which hands paint requests to OnPaint. The input-mode pictures sit in one image list
// shared by the edit boxes: class registration creates it, class unregistration closes it, and
// OnPaint draws no indicator while it is null. UiCtlEditImeImage picks the picture from the
// system's language and state words.
HFrameImageList s_imeList = nullptr;
// Set once an unknown input mode has been logged, so that repainting does not fill the log; it is
// not reset, so later unknown modes stay unlogged too.
bool s_loggedImeState = false;

MathRect RectOf(const float r[4]) {
    return {r[0], r[1], r[2], r[3]};
}

int32_t OnPaint(const FrameMsgHdr& hdr, const FramePaintRec& rec, void* data, void* out) {
    const FrameId frameId = hdr.frameId;
    HGrModel* model = static_cast<HGrModel*>(rec.extra);
    switch (rec.kind) {
    case CTL_EDIT_PAINT_BACKGROUND: {
        const bool lit = FrameIsFocused(frameId) && !CtlEditIsReadOnly(frameId);
        char16_t path[FILE_ID_MAX_PATH];
        FileIdToPath(lit ? UI_CTL_EDIT_ART_FOCUS : UI_CTL_EDIT_ART, path);
        FrameAddArtModelThirds(frameId, UiCtlBodyRect(frameId), path, {32, 16}, 7, 0, rec.layer, model);
        return 1;
    }
    case CTL_EDIT_PAINT_CARET:
        FrameAddSolidModel(frameId, RectOf(rec.rect), UI_CTL_EDIT_CARET_COLOR, rec.layer, model);
        return 1;
    case CTL_EDIT_PAINT_SELECTION:
        FrameAddSolidModel(frameId, RectOf(rec.rect), UI_CTL_EDIT_SELECTION_COLOR, rec.layer, model);
        return 1;
    case CTL_EDIT_PAINT_IME_INDICATOR: {
        // The request ends here even when nothing is drawn; it does not go on to the base.
        if (!FrameIsFocused(frameId) || !s_imeList)
            return 1;
        const uint32_t language = EvtOsGetImeLanguage(), state = EvtOsGetImeMode();
        uint32_t image = 0;
        if (UiCtlEditImeImage(language, state, &image)) {
            FrameAddImageListModel(frameId, RectOf(rec.rect), s_imeList, image, rec.layer, model);
        } else if (language != 0 && language != 5 && !s_loggedImeState) {
            // Languages 0 and 5 have no picture by design, so they reach neither the log nor the
            // flag.
            s_loggedImeState = true;
            LogWrite(2, "edit box: no input-mode picture for language %u state 0x%x", language, state);
        }
        return 1;
    }
    default:
        break;
    }
    return FrameCallBase(hdr, data, out);
}

}  // namespace

bool UiCtlEditImeImage(uint32_t language, uint32_t state, uint32_t* image) {
    ASSERTMSG(image, "image");
    if (language == 0 || language == 5)
        return false;
    uint32_t index = 0;
    // A state below 0x10000 says closed or open: 0 gives picture 0, another value the picture
    // numbered like the language. Larger states carry a mode in the high word, mapped for two
    // languages: 0x30000 gives 3 + 4 = 7 for IME_LANG_CHT, and 0x20000 gives 2 + 15 = 17 for
    // IME_LANG_CHS.
    if (state < 0x10000)
        index = state ? language : 0;
    else if (language == IME_LANG_CHT)
        index = (state >> 16) + 4;
    else if (language == IME_LANG_CHS)
        index = (state >> 16) + 15;
    else
        return false;
    // Covers both paths: language 99 with state 1 gives 99, and IME_LANG_CHS with 0x90000 gives 9
    // + 15 = 24, one past the last picture. *image is left unwritten whenever the result is false.
    if (index >= UI_CTL_EDIT_IME_IMAGES)
        return false;
    *image = index;
    return true;
}

int32_t UiCtlEditBoxProc(const FrameMsgHdr& hdr, void* data, void* out) {
    const FrameId frameId = hdr.frameId;
    switch (hdr.msgId) {
    case FRAME_MSG_CLASS_REGISTER: {
        // Registration and unregistration must come in pairs; a second registration before the
        // list is closed trips this assertion.
        ASSERTMSG(!s_imeList, "!s_imeList");
        char16_t path[FILE_ID_MAX_PATH];
        FileIdToPath(UI_CTL_EDIT_ART_IME, path);
        s_imeList = FrameImageListCreate(17, 7, 0, {17, 17}, {128, 128}, path, UI_CTL_EDIT_IME_IMAGES);
        break;
    }
    case FRAME_MSG_CLASS_UNREGISTER:
        if (s_imeList)
            FrameImageListClose(s_imeList);
        s_imeList = nullptr;
        break;
    case FRAME_MSG_PAINT:
        if (data)
            return OnPaint(hdr, *static_cast<const FramePaintRec*>(data), data, out);
        break;
    case FRAME_MSG_ENABLE:
        // The text colour in CTL_EDIT_MSG_DRAW_TEXT depends on the enabled state, so the box must
        // be drawn anew when that changes.
        FrameInvalidate(frameId);
        break;
    case FRAME_MSG_GET_INSETS:
        if (float* insets = static_cast<float*>(out))
            insets[0] = 6, insets[1] = 3, insets[2] = 6, insets[3] = 3;
        return 1;
    case CTL_EDIT_MSG_DRAW_TEXT: {
        const auto* rec = static_cast<const FrameTextMsgRec*>(data);
        if (!rec)
            return 1;
        const uint32_t color = FrameIsEnabled(frameId) ? CTL_COLOR_TEXT : CTL_COLOR_TEXT_DISABLED;
        const CtlTextOptions opts = CtlTextOpts(rec->style, rec->flags, color, FrameGetTextStyle(frameId));
        FrameAddTextModels(frameId, rec->text, rec->length, RectOf(rec->rect), opts.words, nullptr, rec->models,
                           CTL_LAYER_TEXT);
        return 1;
    }
    case CTL_EDIT_MSG_GET_CAPS_WARNING:
        if (auto* rec = static_cast<CtlEditCapsWarning*>(out)) {
            rec->codedText = TextEncodeId(UI_CTL_EDIT_CAPS_TEXT);
            rec->proc = UiCtlTipProc;
        }
        break;
    case CTL_EDIT_MSG_GET_CHILD_PROCS: {
        auto* rec = static_cast<CtlEditChildProcs*>(out);
        ASSERTMSG(rec, "param");
        // The record is filled before the base is called, so the base receives these procedures
        // already in place.
        rec->candidates = UiCtlImeCandProc;
        rec->reading = UiCtlImeReadingProc;
        rec->scrollBar = UiCtlScrollBarProc;
        break;
    }
    default:
        break;
    }
    return FrameCallBase(hdr, data, out);
}

int32_t UiCtlEditProc(const FrameMsgHdr& hdr, void* data, void* out) {
    switch (hdr.msgId) {
    case FRAME_MSG_CLASS_CREATE:
        *static_cast<FrameClassCreateRec*>(data)->baseProc = CtlEditProc;
        return 0;
    case FRAME_MSG_CREATE:
        FrameSubclass(hdr.frameId, UiCtlEditBoxProc, 0);
        return 0;
    default:
        break;
    }
    return FrameCallBase(hdr, data, out);
}

// The game view's salvage flow (see GmViewSalvage.h).
#include "Game/Ui/Game/View/GmViewSalvage.h"

#include "Base/Rtl/Log.h"
#include "Engine/Frame/Frame.h"
#include "Game/Ui/Game/View/GmView.h"
#include "Game/Ui/Game/View/GmViewFlows.h"
#include "Game/Ui/Game/View/GmViewRoute.h"
#include "Game/Ui/Game/View/GmWindows.h"

namespace {

// Item flags: never salvaged (unless one of the salvageable flags says
// otherwise); salvageable into components; asks before a plain kit takes
// it; needs a question before a marked salvage.
constexpr uint32_t kFlagsNoSalvage = 0x1100, kFlagsSalvageable = 0x4110000, kFlagsKeepsComponents = 0x420000;
constexpr uint32_t kFlagMarked = 0x800000;
// A kit of this kind takes an item that keeps no components at once.
constexpr uint32_t kToolKindPlain = 3;
constexpr uint32_t kTextCannotSalvage = 2516, kTextConfirm = 31618, kTextConfirmMarked = 44178;
constexpr uint32_t kChannelErrors = 7;
constexpr uint32_t kConfirmStyles = 0x254030;
constexpr uint32_t kNotifyAccepted = 12, kNotifyDeclined = 10;

uint32_t s_target = 0, s_kit = 0;

const GmRouteEffects& E() {
    return GmViewGetRouteEffects();
}

void Answer(uint32_t answer) {
    if (E().salvageAnswer)
        E().salvageAnswer(answer);
}

void Ask(FrameId view, uint32_t code, uint32_t text, uint32_t item) {
    const char16_t* name = E().itemName ? E().itemName(item) : nullptr;
    const TextCodedString coded =
        name ? TextEncode(text, {TextParam::Str(TEXT_PARAM_LITERAL1, name)}) : TextEncodeId(text);
    if (!GmViewConfirm(view, code, kConfirmStyles, coded))
        Answer(GM_SALVAGE_CANCEL);
}

}  // namespace

void GmViewSalvageForget() {
    s_target = s_kit = 0;
}

void GmViewSalvageGetTarget(uint32_t* target, uint32_t* kit) {
    *target = s_target;
    *kit = s_kit;
}

void GmViewRouteOnSalvageTarget(FrameId, uint32_t, void* data, void*) {
    if (!data)
        return;
    const auto* words = static_cast<const uint32_t*>(data);
    s_target = words[0];
    s_kit = words[1];
}

void GmViewRouteOnSalvageYield(FrameId view, uint32_t msgId, void* data, void*) {
    if (!data)
        return;
    const auto* words = static_cast<const uint32_t*>(data);
    const uint32_t item = words[1];
    uint32_t flags = 0;
    bool hasFormula = false;
    // The server's answer can name an item the client no longer holds, or
    // come without a salvage begun here: the salvage is cancelled rather
    // than left waiting.
    if (!E().salvageFacts || !E().salvageFacts(item, &flags, &hasFormula)) {
        LogWrite(LOG_ERROR, "Game view: the salvage names item %u, which the client does not hold (broadcast 0x%08x); "
                 "cancelled", item, msgId);
        Answer(GM_SALVAGE_CANCEL);
        return;
    }
    if (!s_kit) {
        LogWrite(LOG_ERROR, "Game view: a salvage of item %u without a kit (broadcast 0x%08x); cancelled", item, msgId);
        Answer(GM_SALVAGE_CANCEL);
        return;
    }
    if ((!hasFormula || (flags & kFlagsNoSalvage)) && !(flags & kFlagsSalvageable)) {
        if (E().chatLine)
            E().chatLine(kChannelErrors, kTextCannotSalvage, TextEncodeId(kTextCannotSalvage));
        Answer(GM_SALVAGE_CANCEL);
        return;
    }
    const uint32_t kind = E().toolKind ? E().toolKind(s_kit) : 0;
    if (kind == kToolKindPlain) {
        if (!(flags & kFlagsKeepsComponents))
            Answer(GM_SALVAGE_CONFIRM);
        else
            Ask(view, GM_SALVAGE_CODE_CONFIRM, kTextConfirm, item);
        return;
    }
    if (flags & kFlagMarked) {
        Ask(view, GM_SALVAGE_CODE_CONFIRM_MARKED, kTextConfirmMarked, item);
        return;
    }
    if (!(flags & (kFlagsSalvageable | kFlagsKeepsComponents))) {
        Answer(GM_SALVAGE_CONFIRM);
        return;
    }
    GmSalvageWindowRecord record = {item, {words[2], words[3], words[4]}, s_target, s_kit};
    if (!DialogShow(view, GM_WINDOW_SALVAGE, true, reinterpret_cast<uintptr_t>(&record)))
        Answer(GM_SALVAGE_CANCEL);
}

bool GmViewSalvageNotify(FrameId, const FrameNotifyRec& rec) {
    if (rec.childCode != GM_SALVAGE_CODE_CONFIRM && rec.childCode != GM_SALVAGE_CODE_CONFIRM_MARKED)
        return false;
    if (rec.notifyId == kNotifyAccepted)
        Answer(rec.childCode == GM_SALVAGE_CODE_CONFIRM ? GM_SALVAGE_CONFIRM : GM_SALVAGE_CONFIRM_MARKED);
    else if (rec.notifyId == kNotifyDeclined)
        Answer(GM_SALVAGE_CANCEL);
    return true;
}

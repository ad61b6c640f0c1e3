// Installs the chat and the notices on the game view (see GmHud.h).
#include "Game/Ui/Game/Hud/GmHud.h"

#include "Game/Ui/Game/Chat/GmChat.h"
#include "Game/Ui/Game/Hud/GmEffect.h"
#include "Game/Ui/Game/Hud/GmLabel.h"
#include "Game/Ui/Game/Hud/GmNotice.h"
#include "Game/Ui/Game/View/GmViewHud.h"
#include "Game/Ui/Game/View/GmView.h"

void GmHudInstall() {
    GmChatInstall();
    GmViewRegisterHudProc(GM_HUD_CODE_EFFECTS, GmEffectBarProc);
    GmViewRegisterHudProc(GM_HUD_CODE_UPKEEP, GmEffectBarProc);
    GmViewRegisterHudProc(GM_NOTICE_QUEUE_NOTIFY, GmNoticeQueueProc);
    GmViewRegisterHudProc(GM_NOTICE_QUEUE_HINT, GmNoticeQueueProc);
    static const GmViewLabelHooks s_labels = {GmLabelShowMapName, GmLabelHideAll};
    GmViewSetLabelHooks(&s_labels);
}

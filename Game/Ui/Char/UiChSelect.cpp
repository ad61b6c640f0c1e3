// The character select screen's frame (see UiChSelect.h).
#include "Game/Ui/Char/UiChSelect.h"

#include "Base/Os/OsInput.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Str.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlDef.h"
#include "Engine/Controls/CtlDropList.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Dialog/DlgMsg.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameFont.h"
#include "Engine/Frame/FrameForm.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameSys.h"
#include "Engine/Frame/FrameText.h"
#include "Engine/Text/Text.h"
#include "Game/Ui/Account/ActCtlPromo.h"
#include "Game/Ui/Account/ActEdit.h"
#include "Game/Ui/Char/UiChDelete.h"
#include "Game/Ui/Char/UiChInfoFrame.h"
#include "Game/Ui/Char/UiChModel.h"
#include "Game/Ui/Char/UiChPlaces.h"
#include "Game/Ui/Char/UiChRename.h"
#include "Game/Ui/Char/UiChSelector.h"
#include "Game/Ui/Char/UiChShellHost.h"
#include "Game/Ui/Char/UiChSummary.h"
#include "Game/Ui/Controls/UiCtlBtn.h"
#include "Game/Ui/Controls/UiCtlDlg.h"
#include "Game/Ui/Controls/UiDlgNetCancel.h"
#include "Game/Ui/UiApi.h"
#include "Game/Ui/UiArt.h"
#include "Game/Ui/UiGame.h"
#include "Game/Ui/UiError.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// The form that places the named children. It is applied again whenever a child is made after
// Create, as the info and purchase panels are, because such a child was not there when the form
// was last applied.
constexpr char16_t kForm[] = u"UiCharSelect";
constexpr float kFadeSeconds = 0.25f;
constexpr uint32_t kTextSlotCount = 41843;
constexpr uint32_t kTextSortLabel = 36213;
// The index is the sort mode. UiChSortProc adds the texts in this order, selects by the stored
// mode and reports the picked row, which OnNotify hands to the logic as the mode, so moving an
// entry would change what a stored mode shows.
constexpr uint32_t kSortTexts[UI_CH_SORTS] = {33901, 33903, 34767};
// Keys of the buttons beside Enter (play) and Escape (log out): Delete
// deletes, F2 renames, Insert creates, F3 steps the sort order.
constexpr uint32_t kKeyF2 = KEY_F1 + 1;
constexpr uint32_t kKeyF3 = KEY_F1 + 2;
// OnKey holds the action for each of these. A key added here without a branch there only refreshes
// the buttons.
constexpr uint32_t kHotkeys[] = {KEY_DELETE, kKeyF2, KEY_INSERT, kKeyF3};

// One button of the screen. Play and create each have two rows with the same text: UpdateButtons
// shows one pair while the logic reports playShown and the other pair otherwise, and OnNotify
// treats both codes of an action alike.
struct ButtonRow {
    uint32_t code;
    const char16_t* name;
    uint32_t styles;
    uint32_t textId;
};
// In the order the screen creates them.
constexpr ButtonRow kButtons[] = {
    {CHSELECT_CHILD_PLAY, u"Play", 0xC40000, 451},
    {CHSELECT_CHILD_CREATE, u"CharCreate", 0x440000, 447},
    {CHSELECT_CHILD_PLAY_NO_CHAR, u"PlayNoChar", 0x440000, 451},
    {CHSELECT_CHILD_CREATE_NO_CHAR, u"CharCreateNoChar", 0xC40000, 447},
    {CHSELECT_CHILD_DELETE_BUTTON, u"CharDelete", 0x440002, 448},
    {CHSELECT_CHILD_LOGOUT, u"Logout", 0x442000, 450},
    {CHSELECT_CHILD_EDIT_ACCOUNT, u"EditAcct", 0x440000, 449},
    {CHSELECT_CHILD_RENAME_BUTTON, u"CharRename", 0x440002, 87533},
};
// The friend status to enter with: {text, status}, the first selected.
constexpr uint32_t kStatuses[4][2] = {{71971, 1}, {71968, 3}, {71969, 2}, {71970, 0}};

class FrameHost;

// The state behind one select frame, kept in the frame's parameter cell. It owns the host and the
// logic. Handlers that call the logic must hold a Busy and look at destroyed before they touch the
// frame again.
struct Screen {
    FrameHost* host;
    UiChSelectLogic* logic;
    bool infoShown = false;
    bool destroyed = false;
    unsigned busy = 0;                // calls into the logic under way
    std::vector<std::string> places;  // as last logged
};

// The logic goes first because it was built on a reference to the host. Call this only with
// destroyed set and busy at zero; nothing may use the screen afterwards.
void Free(Screen* screen) {
    delete screen->logic;
    // FrameHost is only declared at this point, so its pointer is reinterpreted as its base. This
    // holds only while UiChSelectHost stays its single base class.
    delete reinterpret_cast<UiChSelectHost*>(screen->host);
    delete screen;
}

// The parent may destroy the screen while the logic tells it something: the
// logic and its host then live until the outermost call returns.
class Busy {
public:
    explicit Busy(Screen* screen) : m_screen(screen) { ++m_screen->busy; }
    // Example: a click raises busy to 1 and the logic notifies the parent, which destroys the
    // frame. FRAME_MSG_DESTROY sets destroyed, sees busy at 1 and frees nothing. The handler can
    // still read screen->destroyed, and this destructor then drops busy to 0 and frees. With
    // nested calls the count goes 2, 1, 0 and only the last one frees.
    ~Busy() {
        if (--m_screen->busy == 0 && m_screen->destroyed)
            Free(m_screen);
    }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

private:
    Screen* m_screen;
};

// Gives 0 both for a missing child and for one already being destroyed. OnNotify depends on the
// second case: while one dialog reports its destruction, it asks whether a wait dialog is really
// still open.
FrameId Live(FrameId frame, uint32_t code) {
    const FrameId child = FrameGetChild(frame, code);
    return child && !FrameIsDestroying(child) ? child : 0;
}

void DestroyChild(FrameId frame, uint32_t code) {
    if (const FrameId child = Live(frame, code))
        FrameDestroy(child);
}

// Asked after each call that lets other frames run, since any of them may have ended the screen.
bool Alive(FrameId frame) {
    return FrameIsValid(frame) && !FrameIsDestroying(frame);
}

void UpdateButtons(FrameId frame, const UiChSelectLogic& logic);

// The frame half of the logic's host; the shell half is UiChShellGet's.
class FrameHost : public UiChSelectHost {
public:
    // The logic needs a host when it is constructed, so the host comes first and learns of the
    // screen and the logic later through Bind. Until then both pointers are null, which is why
    // several methods test them.
    explicit FrameHost(FrameId frame) : m_frame(frame) {}

    std::vector<NetCharacterSummary> ReadSummaries() override { return UiChShellGet().ReadSummaries(); }
    bool GetSummary(const char16_t name[], NetCharacterSummary* out) override {
        return UiChShellGet().GetSummary(name, out);
    }
    void GetCurrentCharacter(char16_t name[UI_CH_NAME_CHARS]) override {
        UiChShellGet().GetCurrentCharacter(name);
    }
    uint32_t GetFeatureCount(uint32_t feature) override { return UiChShellGet().GetFeatureCount(feature); }
    uint32_t GetRenamesUsed() override { return UiChShellGet().GetRenamesUsed(); }
    void RequestDelete(const char16_t name[]) override { UiChShellGet().RequestDelete(name); }
    // The broadcast, with two zero words, goes out before the shell is asked, so frames that
    // listen for it hear of the choice ahead of the request.
    void RequestChoose(const char16_t name[]) override {
        uint32_t words[2] = {0, 0};
        FrameBroadcast(0x10000050, words, nullptr);
        UiChShellGet().RequestChoose(name);
    }
    void RequestCancel(uint32_t kind) override { UiChShellGet().RequestCancel(kind); }
    uint32_t GetSortMode() override { return UiChShellGet().GetSortMode(); }
    void SetSortMode(uint32_t mode) override { UiChShellGet().SetSortMode(mode); }
    UiChSlotStore& SlotStore() override { return UiChShellGet().SlotStore(); }
    void RequestPromotionBits() override { UiChShellGet().RequestPromotionBits(); }

    // Logs the event, builds a figure when a character is announced, then passes the event to the
    // parent and the selector. False means the screen went away during the call, so the caller
    // must not go on using its frame.
    bool Notify(uint32_t code, const void* payload) override {
        LogEvent(code, payload);
        // The cast has a meaning only for CHSELECT_NOTIFY_MODEL. With other codes the payload is a
        // name, a rename record or null, and Tell neither reads nor sends this struct.
        UiChSelectModel model = {static_cast<const NetCharacterSummary*>(payload), nullptr};
        // Each character gets a figure: the parent and the selector take
        // their own references; the screen's goes once both were told.
        UiChModel* figure = code == CHSELECT_NOTIFY_MODEL && model.summary ? MakeFigure(*model.summary) : nullptr;
        model.model = figure;
        const bool alive = Tell(code, payload, model);
        // Runs on both outcomes of Tell, so the reference from MakeFigure is given back even when
        // the parent destroyed the screen.
        UiChModelRelease(figure);
        return alive;
    }

    // The caller owns the returned reference and must release it, as Notify does.
    static UiChModel* MakeFigure(const NetCharacterSummary& summary) {
        UiChModel* figure = UiChModelCreate();
        UiChSummary decoded;
        UiChSummaryDecodeRecord(&decoded, summary);  // an undecodable summary stands in the default appearance
        UiChModelSetAppearance(figure, decoded.appearance);
        return figure;
    }

    // Tells the parent, then the selector; false once the screen is gone.
    bool Tell(uint32_t code, const void* payload, const UiChSelectModel& model) {
        // For a new character the receivers get the summary together with its figure; for the
        // other codes they get the logic's payload unchanged. The model lives on Notify's stack,
        // so its address is good only during the call.
        const void* sent = code == CHSELECT_NOTIFY_MODEL ? &model : payload;
        FrameNotify(m_frame, code, reinterpret_cast<uintptr_t>(sent), nullptr);
        // The parent may have destroyed the frame in the notification above. The host and m_screen
        // can still be read because the handler that called the logic holds a Busy.
        if (!Alive(m_frame) || (m_screen && m_screen->destroyed))
            return false;
        // The selector follows what the parent was told.
        const FrameId selector = Live(m_frame, CHSELECT_CHILD_SELECTOR);
        // A missing selector is not a failure: the parent has been told and the screen still
        // stands.
        if (!selector)
            return true;
        switch (code) {
            case CHSELECT_NOTIFY_LIST:
                FrameSend(selector, CHSELECTOR_MSG_CLEAR, nullptr, nullptr);
                break;
            case CHSELECT_NOTIFY_MODEL: {
                UiChSelectorAdd add = {model.summary, model.model};
                FrameSend(selector, CHSELECTOR_MSG_ADD, &add, nullptr);
                break;
            }
            case CHSELECT_NOTIFY_SELECTED:
                FrameSend(selector, CHSELECTOR_MSG_SELECT, const_cast<void*>(payload), nullptr);
                break;
            case CHSELECT_NOTIFY_DELETED:
                FrameSend(selector, CHSELECTOR_MSG_REMOVE, const_cast<void*>(payload), nullptr);
                break;
            case CHSELECT_NOTIFY_RENAMED:
                FrameSend(selector, CHSELECTOR_MSG_RENAME, const_cast<void*>(payload), nullptr);
                break;
            case CHSELECT_NOTIFY_CREATE:
                // Going to creation with no characters clears the selector's selection. With
                // characters present the selection stays as it is.
                if (m_logic && m_logic->CharCount() == 0)
                    FrameSend(selector, CHSELECTOR_MSG_SELECT, nullptr, nullptr);
                break;
            default:
                break;
        }
        // The selector ran code of its own, so the screen is checked a second time.
        return Alive(m_frame) && !(m_screen && m_screen->destroyed);
    }

    // Shows the info panel for a character, or hides it for null. Hiding only fades the panel,
    // which is kept for the next name. Example: the first name creates it and fades it in, a
    // second name just changes its content, null fades it out, and another name reuses it with a
    // new fade from 0 to 1.
    void ShowInfo(const char16_t* name) override {
        if (!m_screen)
            return;
        const FrameId info = Live(m_frame, CHSELECT_CHILD_INFO);
        if (!name) {
            // infoShown keeps a repeated null from starting the fade out again on a panel that is
            // already hidden.
            if (info && m_screen->infoShown)
                FrameFadeOpacity(info, 1, 0, kFadeSeconds, 0);
            m_screen->infoShown = false;
            return;
        }
        if (info) {
            FrameSend(info, UI_CH_INFO_MSG_SHOW, const_cast<char16_t*>(name), nullptr);
            if (!m_screen->infoShown)
                FrameFadeOpacity(info, 0, 1, kFadeSeconds, 0);
        } else {
            // The first name travels as the create parameter; later ones are sent with
            // UI_CH_INFO_MSG_SHOW.
            const FrameId panel = FrameCreate(m_frame, 0, CHSELECT_CHILD_INFO, UiChInfoProc,
                                              reinterpret_cast<uintptr_t>(name), u"Info");
            FrameApplyForm(m_frame, kForm);
            FrameSubclass(panel, UiChInfoBackgroundProc, 0);
            FrameSetLayer(panel, 1);
            FrameFadeOpacity(panel, 0, 1, kFadeSeconds, 0);
        }
        m_screen->infoShown = true;
    }

    // Opens a dialog or a wait box under the given child code, replacing one that is still open
    // there. The dialogs' create and destroy notifications come back through OnNotify, which
    // disables and enables the screen.
    void OpenChild(uint32_t child, const char16_t name[]) override {
        DestroyChild(m_frame, child);
        // The dialogs take a pointer to a pointer to the name. Both the outer pointer and its
        // address belong to this call, so a dialog has to read them while it is being created.
        const char16_t* namePtr = name;
        const auto param = reinterpret_cast<uintptr_t>(&namePtr);
        FrameId dialog = 0;
        switch (child) {
            case CHSELECT_CHILD_DELETE:
                dialog = FrameCreate(m_frame, 0x30, child, UiChDeleteProc, param, u"DeleteDialog");
                break;
            case CHSELECT_CHILD_PAID_RENAME:
                dialog = FrameCreate(m_frame, 0x30, child, UiChPaidRenameProc, param, u"PaidRenameDialog");
                break;
            case CHSELECT_CHILD_RENAME:
                dialog = FrameCreate(m_frame, 0x30, child, UiChRenameProc, param, u"RenameDialog");
                break;
            // The wait boxes get no name and return before the subclassing below. Their cancel
            // reaches the logic through OnNotify with the same child code.
            case CHSELECT_CHILD_WAIT_DELETE:
            case CHSELECT_CHILD_WAIT_PLAY:
                FrameCreate(m_frame, 0, child, DlgNetCancelProc, 0, nullptr);
                return;
            default:
                LogWrite(LOG_ERROR, "Character select: no dialog %u", child);
                return;
        }
        FrameSubclass(dialog, UiCtlDlgProc, 0);
    }

    void CloseChild(uint32_t child) override { DestroyChild(m_frame, child); }

    // An error still on display is replaced, so there is at most one. The code is handed over by
    // address and size, not by value.
    void ShowError(uint32_t kind, uint32_t code) override {
        DestroyChild(m_frame, CHSELECT_CHILD_ERROR);
        UiErrorShow(m_frame, CHSELECT_CHILD_ERROR, kind, &code, sizeof(code));
    }

    // The argument is not read: UpdateButtons asks the logic for the state of every control, so
    // the logic must have changed its own state before it calls this.
    void SetEnabled(bool) override {
        if (m_logic)
            UpdateButtons(m_frame, *m_logic);
    }

    void ShowSlotCount(uint32_t totalSlots, uint32_t charCount) override {
        LogWrite(LOG_DEBUG, "Character select: %u of %u slots used", charCount, totalSlots);
        if (const FrameId text = Live(m_frame, CHSELECT_CHILD_SLOT_COUNT)) {
            // The text takes the total first and the used count second, while the log line above
            // prints them the other way round. With 3 characters in 8 slots the text gets 8 and 3,
            // and the log says 3 of 8.
            const std::u16string coded =
                TextEncode(kTextSlotCount, {TextParam::Num(TEXT_PARAM_NUM1, totalSlots),
                                            TextParam::Num(TEXT_PARAM_NUM1 + 1, charCount)});
            CtlTextSetCodedText(text, coded.c_str());
        }
    }

    // The store promotion panel "Purchase": made when the first bits come,
    // told every change, placed by the form.
    void ShowPromotion(uint32_t bits) override {
        FrameId panel = Live(m_frame, CHSELECT_CHILD_PURCHASE);
        if (!panel)
            panel = FrameCreate(m_frame, 0, CHSELECT_CHILD_PURCHASE, ActCtlPromoProc, 0, u"Purchase");
        // The bits are carried in the pointer value itself; the panel must not follow it as an
        // address.
        FrameSend(panel, ACT_CTL_PROMO_MSG_SET_BITS, reinterpret_cast<void*>(uintptr_t(bits)), nullptr);
        FrameApplyForm(m_frame, kForm);
        LogWrite(LOG_DEBUG, "Character select: store promotion 0x%x", bits);
    }

    // What the player did, for the log and the scripts that drive the screen.
    static void LogEvent(uint32_t code, const void* payload) {
        char first[64] = "", second[64] = "";
        switch (code) {
            // Null is a valid payload only for a selection, where it means that no character is
            // chosen. The deleted and renamed cases read their payload without a test.
            case CHSELECT_NOTIFY_SELECTED:
                if (payload)
                    StrToUtf8(first, static_cast<const char16_t*>(payload), sizeof(first));
                LogWrite(LOG_DEBUG, "Character select: chose %s", payload ? first : "none");
                break;
            case CHSELECT_NOTIFY_DELETED:
                StrToUtf8(first, static_cast<const char16_t*>(payload), sizeof(first));
                LogWrite(LOG_DEBUG, "Character select: deleted %s", first);
                break;
            case CHSELECT_NOTIFY_RENAMED: {
                const auto* names = static_cast<const UiChRenameRecord*>(payload);
                StrToUtf8(first, names->oldName, sizeof(first));
                StrToUtf8(second, names->newName, sizeof(second));
                LogWrite(LOG_DEBUG, "Character select: renamed %s to %s", first, second);
                break;
            }
            case CHSELECT_NOTIFY_LIST:
                LogWrite(LOG_DEBUG, "Character select: the cards are laid out afresh");
                break;
            default:
                break;
        }
    }

    void Bind(Screen* screen) {
        m_screen = screen;
        m_logic = screen->logic;
    }

private:
    FrameId m_frame;
    Screen* m_screen = nullptr;
    UiChSelectLogic* m_logic = nullptr;
};

// Null before Create has stored the record and again after FRAME_MSG_DESTROY has cleared the cell,
// so the message handlers must test the result.
Screen* Rec(const FrameMsgHdr& hdr) {
    return hdr.param ? reinterpret_cast<Screen*>(*hdr.param) : nullptr;
}

void Enable(FrameId frame, uint32_t code, bool enabled) {
    if (const FrameId child = Live(frame, code))
        FrameEnable(child, enabled);
}

void Show(FrameId frame, uint32_t code, bool shown) {
    if (const FrameId child = Live(frame, code))
        FrameShow(child, shown);
}

// Brings the controls in line with the logic's present state. It keeps nothing of its own and may
// be called as often as needed; handlers call it last, once the logic has settled.
void UpdateButtons(FrameId frame, const UiChSelectLogic& logic) {
    const UiChButtons b = logic.Buttons();
    Show(frame, CHSELECT_CHILD_PLAY, b.playShown);
    Show(frame, CHSELECT_CHILD_CREATE, b.playShown);
    Show(frame, CHSELECT_CHILD_PLAY_NO_CHAR, !b.playShown);
    Show(frame, CHSELECT_CHILD_CREATE_NO_CHAR, !b.playShown);
    Enable(frame, CHSELECT_CHILD_CREATE, b.createEnabled);
    Enable(frame, CHSELECT_CHILD_CREATE_NO_CHAR, b.createEnabled);
    Enable(frame, CHSELECT_CHILD_DELETE_BUTTON, b.deleteEnabled);
    // Renaming needs both a character that could be deleted now and a bought rename left. OnKey
    // makes the same test for F2, so change the two together.
    Enable(frame, CHSELECT_CHILD_RENAME_BUTTON, b.deleteEnabled && b.renameVisible);
    Enable(frame, CHSELECT_CHILD_EDIT_ACCOUNT, b.accountEnabled);
    Enable(frame, CHSELECT_CHILD_LOGOUT, b.accountEnabled);
    Enable(frame, CHSELECT_CHILD_PLAY, b.playEnabled);
    Enable(frame, CHSELECT_CHILD_PLAY_NO_CHAR, b.playEnabled);
    Enable(frame, CHSELECT_CHILD_STATUS, b.playEnabled);
    // While a dialog or a request holds the screen, the cards and the order
    // wait too.
    Enable(frame, CHSELECT_CHILD_SELECTOR, b.accountEnabled);
    Enable(frame, CHSELECT_CHILD_SORT, b.accountEnabled);
}

// "CharRename" is there only while bought renames are left.
void ShowRenameButton(FrameId frame, const UiChSelectLogic& logic) {
    const FrameId button = Live(frame, CHSELECT_CHILD_RENAME_BUTTON);
    if (!button)
        return;
    // UpdateButtons never shows or hides this button. Code that may have changed the number of
    // renames left must therefore call this function, which refreshes the other controls as well.
    const bool left = logic.Buttons().renameVisible;
    FrameSetOpacity(button, left ? 1.0f : 0.0f);
    FrameShow(button, left);
    UpdateButtons(frame, logic);
}

// Builds the children, then the record, and starts the logic last, because the logic may at once
// call back into the host and expects the controls to be there.
void Create(const FrameMsgHdr& hdr) {
    const FrameId frame = hdr.frameId;
    FrameSetMouseFlags(frame, 0, 0xFFFFFFFFu);
    for (const ButtonRow& row : kButtons) {
        const FrameId button = FrameCreate(frame, row.styles, row.code, UiCtlBtnProc, 0, row.name);
        CtlBtnSetCodedText(button, TextEncodeId(row.textId));
    }
    const FrameId status =
        FrameCreate(frame, 0, CHSELECT_CHILD_STATUS, CtlDropListProc, 0, u"StatusOverride");
    // The second value goes in as the item's data, but the list reports the row that was picked,
    // so OnNotify looks the status up in kStatuses again.
    for (const auto& entry : kStatuses)
        CtlDropListAddItem(status, TextEncodeId(entry[0]), entry[1]);
    CtlDropListSelect(status, 0);
    const FrameId selector = FrameCreate(frame, 0, CHSELECT_CHILD_SELECTOR, UiChSelectorProc, 0, u"Selector");
    FrameSetLayer(selector, -1);
    const FrameId sort = FrameCreate(frame, 0x300, CHSELECT_CHILD_SORT, UiChSortProc, 0, u"Sort");
    FrameSetLayer(sort, 2);
    const FrameId count = FrameCreate(frame, 0x4000, CHSELECT_CHILD_SLOT_COUNT, CtlTextProc, 0, u"SlotCount");
    (void)count;

    // The record is made after the children above. Anything they notify while being created finds
    // a null screen and goes to the base class instead of a logic that does not exist yet.
    auto* screen = new Screen{};
    screen->host = new FrameHost(frame);
    screen->logic = new UiChSelectLogic(*screen->host);
    // Must come before the first call into the logic: without it ShowInfo would return at once and
    // SetEnabled would do nothing.
    screen->host->Bind(screen);
    *hdr.param = reinterpret_cast<uintptr_t>(screen);
    ShowRenameButton(frame, *screen->logic);

    FrameApplyForm(frame, kForm);
    // The registrations stand before the start of the logic, so that answers to whatever it asks
    // for have a way back to UiChSelectProc.
    FrameRegisterMsg(frame, FRAME_MSG_APP_EVENT);
    FrameRegisterMsg(frame, FRAME_MSG_TICK);
    for (uint32_t key : kHotkeys)
        FrameRegisterHotkey(frame, key, 0);
    FrameRegisterMsg(frame, CHSELECT_UI_MSG_ACCOUNT_CHANGED);
    FrameRegisterMsg(frame, CHSELECT_UI_MSG_PROMOTION);
    FrameFadeOpacity(frame, 0, 1, kFadeSeconds, 0);
    // With no character the logic goes to creation at once (the parent may
    // destroy the screen then).
    Busy busy(screen);
    screen->logic->Create();
    if (!screen->destroyed)
        UpdateButtons(frame, *screen->logic);
}

// Turns a child's notification into a call on the logic or a notification to the parent. The
// caller holds a Busy, so logic and screen stay readable even when the parent destroys the frame
// in between.
void OnNotify(FrameId frame, Screen* screen, const FrameNotifyRec& n) {
    UiChSelectLogic& logic = *screen->logic;
    switch (n.childCode) {
        case CHSELECT_CHILD_LOGOUT:
            if (n.notifyId == CTL_BTN_NOTIFY_CLICK)
                FrameNotify(frame, CHSELECT_NOTIFY_LOGOUT, 0, nullptr);
            break;
        case CHSELECT_CHILD_PLAY:
        case CHSELECT_CHILD_PLAY_NO_CHAR:
            if (n.notifyId == CTL_BTN_NOTIFY_CLICK)
                logic.ClickPlay();
            break;
        case CHSELECT_CHILD_CREATE:
        case CHSELECT_CHILD_CREATE_NO_CHAR:
            if (n.notifyId == CTL_BTN_NOTIFY_CLICK)
                logic.ClickCreate();
            break;
        case CHSELECT_CHILD_DELETE_BUTTON:
            if (n.notifyId == CTL_BTN_NOTIFY_CLICK)
                logic.ClickDelete();
            break;
        case CHSELECT_CHILD_EDIT_ACCOUNT:
            if (n.notifyId == CTL_BTN_NOTIFY_CLICK)
                FrameNotify(frame, CHSELECT_NOTIFY_EDIT_ACCOUNT, 0, nullptr);
            break;
        case CHSELECT_CHILD_PURCHASE:
            // The panel's click opens the in-game store on its promotion
            // page, with the account's promotion bits as its offer flags.
            if (n.notifyId == CTL_BTN_NOTIFY_CLICK) {
                // The offer flags are read from the panel at the moment of the click. The record
                // is on the stack and is good only during the notification.
                ActCtlPromoState state{};
                FrameSend(n.childFrameId, ACT_CTL_PROMO_MSG_GET_STATE, nullptr, &state);
                const uint32_t record[3] = {0, state.bits, 1};
                FrameNotify(frame, CHSELECT_NOTIFY_STORE, reinterpret_cast<uintptr_t>(record), nullptr);
            }
            break;
        case CHSELECT_CHILD_RENAME_BUTTON:
            if (n.notifyId == CTL_BTN_NOTIFY_CLICK)
                logic.ClickRename();
            break;
        case CHSELECT_CHILD_DELETE:
        case CHSELECT_CHILD_PAID_RENAME:
        case CHSELECT_CHILD_RENAME:
            if (n.notifyId == FRAME_NOTIFY_CREATE) {
                // The screen is held for as long as the dialog lives. The enabling hangs on its
                // destruction rather than on its answer, so a cancelled dialog, which has no
                // branch of its own here, gives the screen back too.
                logic.SetEnabled(false);
            } else if (n.notifyId == FRAME_NOTIFY_DESTROY) {
                // A confirmed delete keeps the screen waiting for its answer.
                logic.SetEnabled(!Live(frame, CHSELECT_CHILD_WAIT_DELETE) &&
                                 !Live(frame, CHSELECT_CHILD_WAIT_PLAY));
                // A paid rename is counted once its dialog is done with it.
                if (!screen->destroyed)
                    ShowRenameButton(frame, logic);
            } else if (n.notifyId == 7 && n.param) {
                if (n.childCode == CHSELECT_CHILD_DELETE) {
                    char16_t name[UI_CH_NAME_CHARS];
                    // Copied before the logic runs: the parameter points into the dialog's data,
                    // and the logic can close the dialog through CloseChild.
                    StrCopy(name, reinterpret_cast<const char16_t*>(n.param), UI_CH_NAME_CHARS);
                    logic.DeleteConfirmed(name);
                } else {
                    UiChRenameRecord names;
                    // Taken as a copy for the same reason as the name above.
                    memcpy(&names, reinterpret_cast<const void*>(n.param), sizeof(names));
                    logic.Renamed(names);
                    if (!screen->destroyed)
                        ShowRenameButton(frame, logic);
                }
            }
            break;
        case CHSELECT_CHILD_SELECTOR:
            if (n.notifyId == CHSELECTOR_NOTIFY_CHOICE && n.param) {
                const auto& choice = *reinterpret_cast<const UiChSelectorChoice*>(n.param);
                logic.ChooseFromSelector(choice.index, choice.activated != 0);
            }
            break;
        case CHSELECT_CHILD_SORT:
            if (n.notifyId == CTL_DROPLIST_NOTIFY_SELECT) {
                LogWrite(LOG_DEBUG, "Character select: order %u", uint32_t(n.param));
                logic.ChangeSort(uint32_t(n.param));
            }
            break;
        case CHSELECT_CHILD_STATUS:
            // The parameter is the row picked in the list. The bound keeps the lookup inside
            // kStatuses; row 1, for example, gives status 3.
            if (n.notifyId == CTL_DROPLIST_NOTIFY_SELECT && n.param < 4)
                logic.SetFriendStatus(kStatuses[n.param][1]);
            break;
        case CHSELECT_CHILD_WAIT_DELETE:
        case CHSELECT_CHILD_WAIT_PLAY:
            // The child code tells the logic which of the two waits was given up.
            if (n.notifyId == DLG_MSG_NOTIFY_CANCEL)
                logic.WaitCancelled(n.childCode);
            break;
        // Notifications from other children, such as the info panel or the error, change nothing
        // in the logic, so the controls need no refresh.
        default:
            return;
    }
    if (!screen->destroyed)
        UpdateButtons(frame, logic);
}

// A key of the buttons: the button's action when the button could be
// clicked now.
void OnKey(FrameId frame, Screen* screen, uint32_t key) {
    UiChSelectLogic& logic = *screen->logic;
    const UiChButtons b = logic.Buttons();
    if (key == KEY_DELETE && b.deleteEnabled) {
        logic.ClickDelete();
    } else if (key == kKeyF2 && b.deleteEnabled && b.renameVisible) {
        logic.ClickRename();
    } else if (key == KEY_INSERT && b.createEnabled) {
        logic.ClickCreate();
    } else if (key == kKeyF3 && b.accountEnabled) {
        // Steps to the next order and wraps after the last: with three orders, mode 2 gives (2 +
        // 1) % 3 = 0.
        const uint32_t mode = (logic.SortMode() + 1) % UI_CH_SORTS;
        // Child 0 of the sort frame is the list that UiChSortProc creates; it is moved along so
        // that it shows the order set by the key.
        if (const FrameId list = FrameGetChild(FrameGetChild(frame, CHSELECT_CHILD_SORT), 0))
            CtlDropListSelect(list, mode);
        LogWrite(LOG_DEBUG, "Character select: order %u", mode);
        logic.ChangeSort(mode);
    }
    if (!screen->destroyed)
        UpdateButtons(frame, logic);
}

}  // namespace

// Returns null for a frame that is gone, is of another class or has no record. The class is
// checked first because 0x7FFFFF00 has its meaning only in UiChSelectProc. The screen keeps
// ownership, so do not hold the pointer beyond the frame's life.
UiChSelectLogic* UiChSelectGetLogic(FrameId frame) {
    if (!FrameIsValid(frame) || !FrameHasClass(frame, UiChSelectProc))
        return nullptr;
    uintptr_t cell = 0;
    FrameSend(frame, 0x7FFFFF00, nullptr, &cell);
    return reinterpret_cast<UiChSelectLogic*>(cell);
}

// Cases that return have answered the message; cases that break hand it on to the base class as
// well. Every case whose logic call may reach the parent wraps it in a Busy, since the screen
// could otherwise be freed under it.
int32_t UiChSelectProc(const FrameMsgHdr& hdr, void* data, void* out) {
    const FrameId frame = hdr.frameId;
    Screen* screen = Rec(hdr);
    switch (hdr.msgId) {
        case FRAME_MSG_CLASS_CREATE:
            // Enter plays (or creates) and Escape logs out, as dialogs do.
            *static_cast<FrameClassCreateRec*>(data)->baseProc = CtlDefDlgProc;
            return 0;
        case FRAME_MSG_CREATE:
            Create(hdr);
            return 1;
        case FRAME_MSG_DESTROY:
            if (screen) {
                // The flag is set before busy is looked at, so a logic call under way sees it and
                // its Busy does the freeing. The cell is cleared in either case, and messages that
                // still arrive find no screen.
                screen->destroyed = true;
                if (!screen->busy)
                    Free(screen);
            }
            *hdr.param = 0;
            break;
        case 0x7FFFFF00:
            if (screen && out)
                *static_cast<uintptr_t*>(out) = reinterpret_cast<uintptr_t>(screen->logic);
            return 1;
        case FRAME_MSG_ENABLE:
            if (screen)
                UpdateButtons(frame, *screen->logic);
            break;
        case FRAME_MSG_SHOW:
            if (const FrameId selector = Live(frame, CHSELECT_CHILD_SELECTOR))
                FrameShow(selector, data != nullptr);
            break;
        case FRAME_MSG_REPAINT: {
            const auto* rec = static_cast<const FrameRepaintRec*>(data);
            if (rec && (rec->layers & 1))
                UiArtAddBanner(frame, rec->width, 0);
            break;
        }
        case FRAME_MSG_NOTIFY: {
            const auto& n = *static_cast<const FrameNotifyRec*>(data);
            // Only direct children count here. What the frame itself or a deeper descendant sends
            // goes to the base class, because its child code could equal one of the codes OnNotify
            // knows.
            if (screen && n.childFrameId != frame && FrameGetParent(n.childFrameId) == frame) {
                Busy busy(screen);
                OnNotify(frame, screen, n);
                return 1;
            }
            break;
        }
        case FRAME_MSG_APP_EVENT:
            if (screen) {
                Busy busy(screen);
                const auto& event = *static_cast<const FrameAppEventRec*>(data);
                screen->logic->OnResult(event.code, static_cast<const uint8_t*>(event.data), event.bytes);
                if (!screen->destroyed)
                    UpdateButtons(frame, *screen->logic);
            }
            break;
        case CHSELECT_UI_MSG_ACCOUNT_CHANGED:
            if (screen) {
                Busy busy(screen);
                FrameApplyForm(frame, kForm);
                // The account data is refreshed before the rename button is judged, as the number
                // of bought renames may be what changed.
                screen->logic->RefreshAccount();
                if (!screen->destroyed)
                    ShowRenameButton(frame, *screen->logic);
            }
            break;
        case FRAME_MSG_CHAR:
            if (screen && data) {
                Busy busy(screen);
                OnKey(frame, screen, static_cast<const FrameKeyCodeRec*>(data)->key);
                return 1;
            }
            break;
        case FRAME_MSG_TICK:
            // The scripts that drive the screen read where its controls are.
            if (screen) {
                std::vector<std::string> places = UiChPlaces(frame);
                // Ticks keep coming, so the places are compared with the last ones and logged only
                // when a control has moved, appeared or gone.
                if (places != screen->places) {
                    screen->places = std::move(places);
                    UiChLogPlaces(frame);
                }
            }
            break;
        case CHSELECT_UI_MSG_PROMOTION:
            if (screen && out) {
                // The receiver's buffer must hold three 32-bit words; the promotion bits are the
                // middle one.
                uint32_t words[3] = {0, screen->logic->PromotionBits(), 0};
                memcpy(out, words, sizeof(words));
            }
            break;
        case CHSELECT_MSG_GET_SLOT:
            if (screen && out) {
                // Stays -1 when there is no selector to ask.
                int32_t slot = -1;
                if (const FrameId selector = Live(frame, CHSELECT_CHILD_SELECTOR))
                    FrameSend(selector, CHSELECTOR_MSG_GET_SELECTION, nullptr, &slot);
                *static_cast<int32_t*>(out) = slot;
            }
            return 1;
        case CHSELECT_MSG_SELECT:
        case CHSELECT_MSG_SELECT_2:
            if (screen) {
                Busy busy(screen);
                // The logic is told first and the selector after it. The selector is looked up
                // only then, because the logic's call may have led the parent to destroy the
                // screen.
                screen->logic->Select(static_cast<const char16_t*>(data), false);
                if (const FrameId selector = Live(frame, CHSELECT_CHILD_SELECTOR))
                    FrameSend(selector, CHSELECTOR_MSG_SELECT, data, nullptr);
                if (!screen->destroyed)
                    UpdateButtons(frame, *screen->logic);
            }
            return 1;
        default:
            break;
    }
    return FrameCallBase(hdr, data, out);
}

// A label and a drop list joined into one control. It passes the list's notifications on under its
// own child code, so the select screen deals with it as if it were the list itself.
int32_t UiChSortProc(const FrameMsgHdr& hdr, void* data, void* out) {
    const FrameId frame = hdr.frameId;
    switch (hdr.msgId) {
        case FRAME_MSG_CREATE: {
            const FrameId list = FrameCreate(frame, 0x300, 0, CtlDropListProc, 0, u"SortList");
            for (uint32_t mode = 0; mode < UI_CH_SORTS; ++mode)
                CtlDropListAddItem(list, TextEncodeId(kSortTexts[mode]), 0);
            // Selected after the loop, since the row for the stored mode has to exist first.
            CtlDropListSelect(list, UiChShellGet().GetSortMode());
            const FrameId label = FrameCreate(frame, 0x8300, 1, CtlTextProc, 0, u"SortLabel");
            CtlTextSetCodedText(label, TextEncodeId(kTextSortLabel));
            FrameSetTextStyle(label, 8);
            return 1;
        }
        case FRAME_MSG_NOTIFY: {
            const auto& n = *static_cast<const FrameNotifyRec*>(data);
            // Only the list, child 0, is passed on, and only with ids from FRAME_NOTIFY_EX up.
            // Lower ids stay with the base class.
            if (n.childCode == 0 && FrameGetParent(n.childFrameId) == frame &&
                n.notifyId >= FRAME_NOTIFY_EX) {
                FrameNotify(frame, n.notifyId, n.param, out);
                return 1;
            }
            break;
        }
        case FRAME_MSG_LAYOUT: {
            const auto* rec = static_cast<const FrameLayoutRec*>(data);
            if (!rec)
                return 0;
            // The margins are the space still free. The label is placed in them first, then a gap
            // of half the font height is cut off (8 for a height of 16), and the list goes into
            // what remains.
            MathRect margins = {0, 0, rec->clientWidth, rec->clientHeight};
            FramePlaceInMargins(FrameGetChild(frame, 1), 0x86, &margins, nullptr);
            FrameMarginsInset(FrameGetFontHeight(frame) / 2, FRAME_MARGIN_EDGE_X0, &margins);
            // The list takes the rest of the width: it measures no wider than
            // its arrow until its texts are decoded.
            FramePlaceInMargins(FrameGetChild(frame, 0), 0x94 | FRAME_MARGIN_FILL_WIDTH, &margins, nullptr);
            return 1;
        }
        case FRAME_MSG_MEASURE: {
            auto* rec = static_cast<FrameMeasureRec*>(data);
            if (!rec)
                return 0;
            // Follows the layout step by step with the same children, order, flags and gap, so
            // that the size asked for fits what is placed later; change both together. The list is
            // measured without FRAME_MARGIN_FILL_WIDTH, which keeps the result to its own width
            // instead of all that is available.
            MathRect margins = {0, 0, rec->availableWidth, rec->availableHeight};
            MathVec2 occupied = {0, 0};
            FrameMarginsMeasure(FrameGetChild(frame, 1), 0x86, &margins, &occupied, nullptr);
            FrameMarginsShrink(FrameGetFontHeight(frame) / 2, FRAME_MARGIN_EDGE_X0, &margins, &occupied);
            FrameMarginsMeasure(FrameGetChild(frame, 0), 0x94, &margins, &occupied, nullptr);
            rec->desired[0] = occupied.x;
            rec->desired[1] = occupied.y;
            return 1;
        }
        default:
            break;
    }
    return FrameCallBase(hdr, data, out);
}

// What this sets is the class of the account screen, ActEditProc; the select screen's own class is
// not registered here.
void UiChSelectInstall() {
    UiGameSetScreenProc(UI_GAME_CHILD_ACCOUNT, ActEditProc);
}

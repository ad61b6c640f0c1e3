// The key-binding page of the options window and its key capture field
// (see DlgOptPages.h). The working table maps each of the 117 keys to the
// action it triggers, or to itself when it triggers none, so a key can
// belong to one action only: assigning it to an action takes it from
// whatever action had it.
#include "Game/Ui/Dialog/DlgOptPages.h"

#include "Base/Os/OsInput.h"
#include "Base/Rtl/Assert.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlEdit.h"
#include "Engine/Controls/CtlFrameList.h"
#include "Engine/Controls/CtlInstance.h"
#include "Engine/Controls/CtlList.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Controls/CtlTextSelectable.h"
#include "Engine/Controls/CtlView.h"
#include "Engine/Frame/FrameFont.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Text/Text.h"
#include "Game/Const/ConstKey.h"
#include "Game/Pref/Pref.h"
#include "Game/Ui/Controls/UiCtlAutoComplete.h"
#include "Game/Ui/Controls/UiCtlBtn.h"
#include "Game/Ui/Controls/UiCtlEditBox.h"
#include "Game/Ui/Controls/UiCtlSkins.h"
#include "Game/Ui/Controls/UiCtlSmall.h"
#include "Game/Ui/UiConstText.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

// Lets the player pick an action, see its keys and capture a new key for it, editing a working
// copy of the key table. The capture procedure sits on top of the edit field and reports each key
// to the page, whose UpdateState then sets the buttons and the text about that key. Every edit
// changes m_keys, refreshes the controls and stores the whole table at once, so there is no
// separate apply step. The table copied at opening serves Undo. Only one page may exist at a time,
// because the sort function reads its names through a file-level pointer.
static_assert(KEYS == CONST_KEY_BINDINGS, "one key table");

namespace {

constexpr uint32_t kTextHeader = 38703;
constexpr uint32_t kTextActions = 167;
constexpr uint32_t kTextKeys = 169;
constexpr uint32_t kTextCapture = 168;
constexpr uint32_t kTextNoKey = 1;
constexpr uint32_t kTextNowBound = 164;
constexpr uint32_t kTextUnbound = 165;
constexpr uint32_t kTextAssign = 20;
constexpr uint32_t kTextRemove = 21;
constexpr uint32_t kTextDefaults = 41930;
constexpr uint32_t kTextUndo = 41982;
constexpr uint32_t kHighlight = 0xFFFFEAB8;
constexpr float kButtonWidth = 130;
constexpr float kMinColumnWidth = 162;
// Lies above KEYS, so it fails every range check made before the table is indexed.
constexpr uint32_t kNoKey = 0xFFFFFFFF;

uint32_t s_instance = 0;
// The names of the open page's action items, for its sort order.
// Indexed by action code less CONST_KEY_FIRST (the items' child codes).
const std::vector<std::u16string>* s_names = nullptr;

// The action list's order: by name as the selectable texts compare them.
uint32_t ByName(FrameId a, FrameId b) {
    // Static so that the lambda can return a reference to it when there is no name.
    static const std::u16string s_none;
    auto name = [](FrameId item) -> const std::u16string& {
        if (!s_names)
            return s_none;
        // A child code below CONST_KEY_FIRST wraps to a huge unsigned index and so ends at the
        // empty name too.
        const uint32_t index = FrameGetChildCode(item) - CONST_KEY_FIRST;
        return index < s_names->size() ? (*s_names)[index] : s_none;
    };
    // 1 only when a belongs after b; equal names give 0.
    return CtlTextSelectableCompareText(name(a).c_str(), name(b).c_str()) > 0 ? 1 : 0;
}

// The action list's item texts, encoded once: the actions and their names
// are fixed tables, and the page is built with all of them each time.
const std::vector<std::u16string>& ActionNames() {
    // Built on the first call and kept until the program ends. An action without a text keeps an
    // empty string, which the page tests for before it sets an item's text.
    static const std::vector<std::u16string> s_coded = [] {
        std::vector<std::u16string> coded(CONST_KEY_TERM - CONST_KEY_FIRST);
        for (uint32_t action = CONST_KEY_FIRST; action < CONST_KEY_TERM; ++action) {
            ConstCodedText name;
            if (ConstKeyGetText(action, &name))
                coded[action - CONST_KEY_FIRST] = UiConstTextEncode(name);
        }
        return coded;
    }();
    return s_coded;
}

// Empty when the key has no text. Actions take their short texts from the same lookup, so a table
// entry can be passed to it as it is.
std::u16string KeyName(uint32_t key) {
    ConstCodedText text;
    return ConstKeyGetText(key, &text) ? std::u16string(UiConstTextEncode(text)) : std::u16string();
}

// The longer description comes from ConstKeyGetName, while the short label comes from
// ConstKeyGetText.
std::u16string ActionDescription(uint32_t action) {
    ConstCodedText text;
    return ConstKeyGetName(action, &text) ? std::u16string(UiConstTextEncode(text)) : std::u16string();
}

// Three values drive the page: the working table, the captured key and the selected action. Code
// that changes the table must then call UpdateState with full set, and Store.
class KeyPage : public CtlInstance {
public:
    void OnCreate(const FrameMsgHdr& hdr, uintptr_t) {
        ASSERTMSG(!s_instance++, "!s_instance++");
        m_currKey = kNoKey;
        memcpy(m_keys, PrefGetKeys(), sizeof(m_keys));
        // Taken once and not written again, so Undo goes back to the bindings at opening however
        // many edits were stored since.
        memcpy(m_opening, m_keys, sizeof(m_keys));
        const FrameId f = hdr.frameId;

        struct Text {
            uint32_t code, styles, textId;
            bool highlight;
        };
        // Rows with text 0 get their words later, from ShowDescription and UpdateState.
        const Text texts[] = {
            {DLG_KEY_CODE_HEADER, 0x100, kTextHeader, false},
            {DLG_KEY_CODE_ACTION_LABEL, 0x100, kTextActions, true},
            {DLG_KEY_CODE_DESCRIPTION, 0x40100, 0, false},
            {DLG_KEY_CODE_KEYS_LABEL, 0x100, kTextKeys, true},
            {DLG_KEY_CODE_CAPTURE_LABEL, 0x100, kTextCapture, true},
            {DLG_KEY_CODE_CAPTURE_TEXT, 0x40100, 0, true},
        };
        for (const Text& t : texts) {
            const FrameId text = FrameCreate(f, t.styles, t.code, CtlTextProc, 0, nullptr);
            if (t.textId)
                CtlTextSetCodedText(text, TextEncodeId(t.textId));
            if (t.highlight)
                CtlTextSetColor(text, kHighlight);
        }
        FrameSetTextStyle(FrameGetChild(f, DLG_KEY_CODE_HEADER), 8);

        const FrameId view = FrameCreate(f, 0, DLG_KEY_CODE_ACTIONS, UiCtlViewProc, 0, nullptr);
        FrameSubclass(view, UiCtlBorderProc, 0);
        const FrameId actions = CtlViewCreateContent(view, 0, CtlFrameListSelProc, 0);
        m_actions = actions;
        const std::vector<std::u16string>& coded = ActionNames();
        for (uint32_t action = CONST_KEY_FIRST; action < CONST_KEY_TERM; ++action) {
            // The action number becomes the item's child code, from which the sort function and
            // OnNotify compute the index of its name.
            const FrameId item = CtlFrameListAddItem(actions, 0x4000, action, UiCtlAutoCompleteItemProc, 0);
            if (item && !coded[action - CONST_KEY_FIRST].empty())
                CtlTextSelectableSetCodedText(item, coded[action - CONST_KEY_FIRST].c_str());
        }
        // Sorted once now (setting the order sorts), and each item again
        // when its name arrives later. The order compares the names the
        // page keeps, read once when each arrives (names already known
        // arrived while the items were added, before there was an order).
        s_names = &m_names;
        CtlFrameListSetSortFunc(actions, ByName);
        // Until now OnNotify has only recorded arriving names; from here on it also moves the
        // item.
        m_sorted = true;

        const FrameId keys = FrameCreate(f, 0, DLG_KEY_CODE_KEYS, UiCtlListProc, 0, nullptr);
        FrameSubclass(keys, UiCtlBorderProc, 0);
        const FrameId capture = FrameCreate(f, 0x100, DLG_KEY_CODE_CAPTURE, UiCtlEditProc, 0, nullptr);
        // Subclassing puts the capture procedure in front of the edit control, so it sees the keys
        // first and passes on only what it doesn't use.
        FrameSubclass(capture, DlgKeyCaptureProc, 0);

        struct Button {
            uint32_t code, styles, textId;
        };
        // Undo starts disabled because the working table still equals the opening one.
        const Button buttons[] = {
            {DLG_KEY_CODE_ASSIGN, 0x444102, kTextAssign},
            {DLG_KEY_CODE_REMOVE, 0x440102, kTextRemove},
            {DLG_KEY_CODE_DEFAULTS, 0x440100, kTextDefaults},
            {DLG_KEY_CODE_UNDO, 0x440100 | FRAME_STYLE_DISABLED, kTextUndo},
        };
        for (const Button& b : buttons) {
            const FrameId button = FrameCreate(f, b.styles, b.code, UiCtlBtnProc, 0, nullptr);
            CtlBtnSetCodedText(button, TextEncodeId(b.textId));
        }

        CtlFrameListSelectItem(actions, CONST_KEY_FIRST);
        // Set directly, so the calls below don't depend on a selection notification;
        // RefreshKeyList asserts that it isn't zero.
        m_selected = CONST_KEY_FIRST;
        ShowDescription();
        RefreshKeyList();
        UpdateState(kNoKey, false);
        // The call above leaves Defaults and Undo alone, so Defaults gets its first state here:
        // disabled when the stored bindings already are the defaults.
        FrameEnable(Child(DLG_KEY_CODE_DEFAULTS), DiffersFrom(ConstKeyGetDefaultBindings()));
    }

    void OnDestroy(const FrameMsgHdr&) {
        ASSERTMSG(!--s_instance, "!--s_instance");
        // The names are a member of this page and die with it, so the pointer must not outlive
        // this call.
        s_names = nullptr;
    }

    int32_t OnNotify(const FrameMsgHdr& hdr, FrameNotifyRec* rec, void* out) {
        if (!rec)
            return FrameCallBase(hdr, rec, out);
        switch (rec->childCode) {
        case DLG_KEY_CODE_ACTIONS:
            if (rec->notifyId == CTL_FRAMELIST_NOTIFY_SELECTED) {
                SelectAction(uint32_t(rec->param));
                return 1;
            }
            if (rec->notifyId == CTL_FRAMELIST_NOTIFY_ITEM && rec->param) {
                // An item's text arrived: it moves to its sorted place.
                const auto* item = reinterpret_cast<const FrameNotifyRec*>(rec->param);
                if (item->notifyId == CTL_TEXTSEL_NOTIFY_TEXT_READY && item->param == 0) {
                    // Guards the index into m_names, which has one entry per action.
                    if (item->childCode >= CONST_KEY_FIRST && item->childCode < CONST_KEY_TERM)
                        m_names[item->childCode - CONST_KEY_FIRST] = CtlTextSelectableGetText(item->childFrameId);
                    if (m_sorted)
                        CtlFrameListResortItem(m_actions, item->childCode);
                }
                return 1;
            }
            break;
        case DLG_KEY_CODE_KEYS:
            if (rec->notifyId == CTL_LIST_NOTIFY_SELECT) {
                // Remove needs a selected row, since it asserts that there is one.
                FrameEnable(Child(DLG_KEY_CODE_REMOVE), uint32_t(rec->param) != CTL_LIST_INDEX_NULL);
                return 1;
            }
            break;
        case DLG_KEY_CODE_CAPTURE:
            if (rec->notifyId == DLG_KEY_NOTIFY_CAPTURED) {
                const uint32_t key = uint32_t(rec->param);
                // Clearing the field reports kNoKey; that and any other number from KEYS up ends
                // as kNoKey, so m_currKey is either a valid index or kNoKey.
                UpdateState(key < KEYS ? key : kNoKey, false);
                return 1;
            }
            break;
        case DLG_KEY_CODE_ASSIGN:
            if (rec->notifyId == CTL_BTN_NOTIFY_CLICK) {
                Assign();
                return 1;
            }
            break;
        case DLG_KEY_CODE_REMOVE:
            if (rec->notifyId == CTL_BTN_NOTIFY_CLICK) {
                Remove();
                return 1;
            }
            break;
        case DLG_KEY_CODE_DEFAULTS:
        case DLG_KEY_CODE_UNDO:
            if (rec->notifyId == CTL_BTN_NOTIFY_CLICK) {
                // Both buttons replace the whole table and differ only in its source.
                const uint32_t* table =
                    rec->childCode == DLG_KEY_CODE_DEFAULTS ? ConstKeyGetDefaultBindings() : m_opening;
                memcpy(m_keys, table, sizeof(m_keys));
                // Any key may have changed its action, so the list is rebuilt. The captured key is
                // kept, but its text and the Assign button are worked out anew.
                RefreshKeyList();
                UpdateState(m_currKey, true);
                Store();
                return 1;
            }
            break;
        default:
            break;
        }
        return FrameCallBase(hdr, rec, out);
    }

    int32_t OnLayout(const FrameMsgHdr& hdr, FrameLayoutRec* rec) {
        // An empty rectangle is not laid out; the base class still gets the message.
        if (rec && rec->x1 > rec->x0 && rec->y1 > rec->y0)
            Layout(*rec);
        return FrameCallBase(hdr, rec, nullptr);
    }

private:
    FrameId Child(uint32_t code) const { return FrameGetChild(m_frameId, code); }

    bool DiffersFrom(const uint32_t* table) const { return memcmp(m_keys, table, sizeof(m_keys)) != 0; }

    void Store() const { PrefSetKeys(KEYS, m_keys); }

    // An action outside the table's range is ignored and the previous selection stays.
    void SelectAction(uint32_t action) {
        if (action < CONST_KEY_FIRST || action >= CONST_KEY_TERM)
            return;
        m_selected = action;
        ShowDescription();
        RefreshKeyList();
        // The table is unchanged, so the two table comparisons are skipped, but Assign depends on
        // the action as well as on the key.
        UpdateState(m_currKey, false);
    }

    void ShowDescription() const {
        CtlTextSetCodedText(Child(DLG_KEY_CODE_DESCRIPTION), ActionDescription(m_selected).c_str());
    }

    void AddKeyItem(uint32_t key) const {
        std::u16string name = KeyName(key);
        CtlListItem item = {};
        item.fieldMask = CtlListItem::FIELD_VALUE | CtlListItem::FIELD_TEXT;
        // The row carries its key number, so Remove finds the key without relying on the order of
        // the rows.
        item.value = key;
        // Points into the local string, which lives only until this method returns.
        item.text = name.data();
        CtlListInsert(Child(DLG_KEY_CODE_KEYS), &item);
    }

    void RefreshKeyList() const {
        ASSERTMSG(m_selected, "actionSelected");
        // Clearing the list drops the selected row, so Remove is disabled until a row is chosen
        // again.
        FrameEnable(Child(DLG_KEY_CODE_REMOVE), false);
        CtlListClear(Child(DLG_KEY_CODE_KEYS));
        // An action can have several keys: if entries 3 and 7 both hold it, the list gets two
        // rows. An action without keys leaves the list empty.
        for (uint32_t key = 0; key < KEYS; ++key)
            if (m_keys[key] == m_selected)
                AddKeyItem(key);
    }

    // Makes capturedKey the current key and brings the dependent controls in line. Pass full after
    // m_keys has changed; it adds the comparisons that decide Defaults and Undo.
    void UpdateState(uint32_t capturedKey, bool full) {
        m_currKey = capturedKey;
        if (full) {
            FrameEnable(Child(DLG_KEY_CODE_DEFAULTS), DiffersFrom(ConstKeyGetDefaultBindings()));
            FrameEnable(Child(DLG_KEY_CODE_UNDO), DiffersFrom(m_opening));
        }
        // Assign needs a captured key that may be bound and doesn't trigger the selected action
        // yet. The range test comes first because the last one indexes the table.
        FrameEnable(Child(DLG_KEY_CODE_ASSIGN),
                    m_currKey < KEYS && m_currKey != DLG_KEY_UNBINDABLE && m_keys[m_currKey] != m_selected);
        const FrameId text = Child(DLG_KEY_CODE_CAPTURE_TEXT);
        if (m_currKey >= KEYS) {
            CtlTextSetCodedText(text, TextEncodeId(kTextNoKey));
            return;
        }
        const uint32_t bound = m_keys[m_currKey];
        std::u16string what;
        ConstCodedText name;
        // An entry equal to its own key means no action; without this test the key's own name
        // would be shown as its action.
        if (bound != m_currKey && ConstKeyGetText(bound, &name))
            what = UiConstTextEncode(name);
        else
            what = TextEncodeId(kTextUnbound);
        CtlTextSetCodedText(text, TextEncode(kTextNowBound, {TextParam::Coded(TEXT_PARAM_CODED1, what.c_str())}));
    }

    void Assign() {
        ASSERTMSG(m_currKey < KEYS, "s_currKey < arrsize(s_keys)");
        // This one write also takes the key from its former action, since the table has a single
        // entry per key.
        m_keys[m_currKey] = m_selected;
        // Adding a row is enough: Assign is enabled only when the key isn't already bound to this
        // action, so no duplicate can appear.
        AddKeyItem(m_currKey);
        CtlEditSetText(Child(DLG_KEY_CODE_CAPTURE), u"");
        // The field must forget its key along with its text, or the next Backspace would clear an
        // empty field instead of being captured.
        FrameSetUserData(Child(DLG_KEY_CODE_CAPTURE), 0);
        // Emptying the field from here sends no captured notification, so the page drops the key
        // itself, after the lines above have used it.
        UpdateState(kNoKey, true);
        Store();
    }

    void Remove() {
        const FrameId keys = Child(DLG_KEY_CODE_KEYS);
        const uint32_t row = CtlListGetSelection(keys);
        ASSERTMSG(row != CTL_LIST_INDEX_NULL, "item.index != CTL_LIST_INDEX_NULL");
        CtlListItem item = {};
        item.fieldMask = CtlListItem::FIELD_VALUE | CtlListItem::FIELD_INDEX;
        item.index = row;
        CtlListGetItem(keys, &item);
        ASSERTMSG(item.value < KEYS, "(unsigned)item.param < arrsize(s_keys)");
        // A key that holds its own number triggers nothing.
        m_keys[item.value] = item.value;
        CtlListDelete(keys, row);
        FrameEnable(Child(DLG_KEY_CODE_REMOVE), false);
        // The removed key may be the captured one; its text then changes to unbound and Assign
        // becomes available again.
        UpdateState(m_currKey, true);
        Store();
    }

    // Heights count upwards from y0 at the bottom. The header goes on top, the right column is
    // stacked from the bottom up, and the key and action lists take whatever height remains
    // between the fixed parts.
    void Layout(const FrameLayoutRec& rec) const {
        const float line = FrameGetFontHeight(m_frameId);
        const float width = rec.x1 - rec.x0;
        auto measure = [&](uint32_t code, float w) {
            const FrameId f = Child(code);
            return f ? FrameMeasure(f, {w, rec.y1 - rec.y0}) : MathVec2{0, 0};
        };
        auto place = [&](uint32_t code, float x, float y, float w, float h) {
            // In a small window the remaining sizes can turn negative; they are cut to zero here,
            // so the callers needn't check.
            if (const FrameId f = Child(code))
                FrameSetRect(f, {x, y}, {std::max(w, 0.0f), std::max(h, 0.0f)});
        };
        const float headerHeight = measure(DLG_KEY_CODE_HEADER, width).y;
        place(DLG_KEY_CODE_HEADER, rec.x0, rec.y1 - headerHeight, width, headerHeight);
        const float top = rec.y1 - headerHeight - line;

        // The right column grows with its widest label but not below the minimum: a label of 200
        // gives 200, one of 120 gives 162.
        float columnWidth = kMinColumnWidth;
        for (uint32_t code : {DLG_KEY_CODE_KEYS_LABEL, DLG_KEY_CODE_CAPTURE_TEXT, DLG_KEY_CODE_CAPTURE_LABEL})
            columnWidth = std::max(columnWidth, FrameMeasureUnconstrained(Child(code)).x);
        // A window narrower than the column gives it the full width; the left column's width then
        // comes out negative and is cut to zero.
        const float right = std::max(rec.x1 - columnWidth, rec.x0);
        const float rightWidth = rec.x1 - right;
        const float keysLabel = measure(DLG_KEY_CODE_KEYS_LABEL, rightWidth).y;
        place(DLG_KEY_CODE_KEYS_LABEL, right, top - keysLabel, rightWidth, keysLabel);

        float y = rec.y0;
        // Centres the buttons in the column: at the minimum width of 162 they start 16 from its
        // left edge.
        const float buttonX = right + (rightWidth - kButtonWidth) / 2;
        // Each call moves y up by the button's height, so the order of the calls is the order from
        // bottom to top, with Undo lowest.
        auto stackButton = [&](uint32_t code) {
            const float h = measure(code, kButtonWidth).y;
            place(code, buttonX, y, kButtonWidth, h);
            y += h;
        };
        stackButton(DLG_KEY_CODE_UNDO);
        stackButton(DLG_KEY_CODE_DEFAULTS);
        y += line / 2;
        stackButton(DLG_KEY_CODE_REMOVE);
        stackButton(DLG_KEY_CODE_ASSIGN);
        y += line / 2;
        // A fixed height, so a longer or shorter text about the captured key doesn't shift the
        // controls above it.
        place(DLG_KEY_CODE_CAPTURE_TEXT, right, y, rightWidth, line * 2.5f);
        y += line * 2.5f + line / 2;
        const float captureHeight = measure(DLG_KEY_CODE_CAPTURE, rightWidth).y;
        place(DLG_KEY_CODE_CAPTURE, right, y, rightWidth, captureHeight);
        y += captureHeight;
        const float captureLabel = measure(DLG_KEY_CODE_CAPTURE_LABEL, rightWidth).y;
        place(DLG_KEY_CODE_CAPTURE_LABEL, right, y, rightWidth, captureLabel);
        y += captureLabel + line / 2;
        // Takes the height left between the capture label and the label of the key list.
        place(DLG_KEY_CODE_KEYS, right, y, rightWidth, top - keysLabel - y);

        const float leftWidth = right - line - rec.x0;
        const float actionLabel = measure(DLG_KEY_CODE_ACTION_LABEL, leftWidth).y;
        place(DLG_KEY_CODE_ACTION_LABEL, rec.x0, top - actionLabel, leftWidth, actionLabel);
        place(DLG_KEY_CODE_DESCRIPTION, rec.x0, rec.y0, leftWidth, line * 4.5f);
        // The list starts one line above the description: with a line of 10 the description is 45
        // high and the list begins at 55.
        const float listBottom = rec.y0 + line * 4.5f + line;
        place(DLG_KEY_CODE_ACTIONS, rec.x0, listBottom, leftWidth, top - actionLabel - listBottom);
    }

    uint32_t m_keys[KEYS] = {};
    uint32_t m_opening[KEYS] = {};
    uint32_t m_currKey = kNoKey;
    // Zero only until OnCreate selects the first action; SelectAction accepts only numbers in the
    // action range.
    uint32_t m_selected = 0;
    FrameId m_actions = 0;  // the action list (the view's content)
    bool m_sorted = false;  // the action list has its order
    std::vector<std::u16string> m_names = std::vector<std::u16string>(CONST_KEY_TERM - CONST_KEY_FIRST);  // names that arrived
};

// The capture field keeps the key it shows as user data (key + 1; 0 none).
constexpr uint32_t kEscape = 9, kBackspace = 18, kEnter = 20, kTab = 22, kF1 = 32, kF12 = 43;

// Unregistering uses the same keys and flags as registering, so the two calls must stay paired.
void SetHotkeys(FrameId frameId, bool on) {
    auto set = [&](uint32_t key, uint32_t flags) {
        if (on)
            FrameRegisterHotkey(frameId, key, flags);
        else
            FrameUnregisterHotkey(frameId, key, flags);
    };
    set(kEscape, 1);
    // Both ends count, so this covers the twelve codes 32 to 43.
    for (uint32_t key = kF1; key <= kF12; ++key)
        set(key, 4);
}

void Capture(FrameId frameId, uint32_t key) {
    // Adding one tells key 0 from an empty field. It is stored before the decode starts, because
    // the decoded text is accepted only if it matches this value.
    FrameSetUserData(frameId, key + 1);
    // Drops the pending name of an earlier key before the new one is requested.
    FrameTextCancelDecodes(frameId);
    FrameDecodeText(frameId, KeyName(key).c_str(), key);
    FrameNotify(frameId, DLG_KEY_NOTIFY_CAPTURED, key, nullptr);
}

}  // namespace

int32_t DlgKeyProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<KeyPage>(hdr, data, out);
}

// Returning 1 keeps a message from the edit control below; leaving the switch passes it on.
int32_t DlgKeyCaptureProc(const FrameMsgHdr& hdr, void* data, void* out) {
    const FrameId frameId = hdr.frameId;
    switch (hdr.msgId) {
    case FRAME_MSG_KEY:  // a character: the field shows key names only
        return 1;
    case FRAME_MSG_CHAR: {
        const auto* rec = static_cast<const FrameKeyCodeRec*>(data);
        // Codes from DLG_KEY_UNBINDABLE up are not captured and go to the edit control.
        if (!rec || rec->key >= DLG_KEY_UNBINDABLE)
            break;
        const bool showsKey = FrameGetUserData(frameId) != 0;
        // Backspace clears the field only while it shows a key; in an empty field it falls through
        // and is captured like any other key.
        if (rec->key == kBackspace && showsKey) {
            FrameSetUserData(frameId, 0);
            FrameTextCancelDecodes(frameId);
            CtlEditSetText(frameId, u"");
            FrameNotify(frameId, DLG_KEY_NOTIFY_CAPTURED, kNoKey, nullptr);
            return 1;
        }
        // With a key already shown, these three go to the base class. In an empty field they are
        // captured, so they can be bound as well.
        if ((rec->key == kEscape || rec->key == kEnter || rec->key == kTab) && showsKey)
            break;
        Capture(frameId, rec->key);
        return 1;
    }
    case FRAME_MSG_FOCUS:
        // The hotkeys are held only while the field has the focus; non-zero data means it was
        // gained.
        SetHotkeys(frameId, reinterpret_cast<uintptr_t>(data) != 0);
        break;
    case FRAME_MSG_TEXT_DECODED: {
        const auto* rec = static_cast<const FrameTextDecodedRec*>(data);
        // Key 5 is stored as 6 and its name arrives with cookie 5, so 6 equals 5 + 1 and the name
        // is shown. A name that comes after the field was cleared or took another key doesn't
        // match.
        if (rec && rec->text && FrameGetUserData(frameId) == rec->cookie + 1) {
            CtlEditSetText(frameId, rec->text);
            return 1;
        }
        break;
    }
    default:
        break;
    }
    return FrameCallBase(hdr, data, out);
}

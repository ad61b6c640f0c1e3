// The name creator and its rule lines (see UiNameCreator.h).
#include "Game/Ui/UiNameCreator.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/FileId.h"
#include "Engine/Controls/CtlDropList.h"
#include "Engine/Controls/CtlEdit.h"
#include "Engine/Controls/CtlImage.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Controls/CtlTextMlCtl.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameFont.h"
#include "Engine/Frame/FrameImageList.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Text/Text.h"
#include "Game/Net/Cli/GcApi.h"
#include "Game/Ui/Controls/UiCtlEditBox.h"
#include "Game/Ui/Controls/UiCtlSkins.h"
#include "Net/GameLib/Name.h"

#include <vector>

namespace {

// The longest name read for a check, and the check's room for its copy.
constexpr uint32_t kCheckChars = 33;

// Builds a name entry from a mode list, an edit, a note, a status text and one child line per
// naming rule, and keeps a verdict on the name. A change of mode runs ShowRules, ShowModeNote and
// Validate and then tells the parent; a change of text needs only Validate and the notification.
// Both ShowRules and Validate get their lines from UiNameCreatorRuleLines, so the lines must be
// shown for a mode before a name is checked in it. The state of a creator or rule line hangs on
// its frame's parameter from create to destroy, and callers reach it by messages.
constexpr uint32_t kChildStyles = 0x300;
constexpr uint32_t kEditStyles = 0x92E300;     // letters, digits, single spaces, capitalised words, IME
constexpr uint32_t kTagEditStyles = 0x922300;  // the same without capitals forced
constexpr uint32_t kRuleTextStyles = 0x20300;
// For the creator's children, stacked downwards: each one placed takes its height from the
// rectangle that is left.
constexpr uint32_t kPlaceFlags = FRAME_MARGIN_CONSUME_HEIGHT | FRAME_MARGIN_Y1 | FRAME_MARGIN_X0;
// For the two parts of a rule line, side by side: the image takes its width first and the text
// gets the rest.
constexpr uint32_t kRulePlaceFlags = FRAME_MARGIN_CONSUME_WIDTH | FRAME_MARGIN_X0 | FRAME_MARGIN_CENTRE;
constexpr float kEditWidth = 250.0f;

// Each rule line answers for the first entry whose flags meet the flags not
// yet answered for, so the lines stand in this order.
struct RuleEntry {
    uint32_t flags;
    uint32_t rulesCheck;
};
// The second number is not the position in the table: it picks the line's texts and its child
// code. The last entry joins two flags, so foreign characters and digits share one line, and
// failing either fails it.
constexpr RuleEntry kRuleTable[] = {
    {NAME_RULE_FLAG_MAXIMUM_CHARS, 0},
    {NAME_RULE_FLAG_MINIMUM_CHARS, 1},
    {NAME_RULE_FLAG_NATIVE_CHAR, 3},
    {NAME_RULE_FLAG_TWO_WORDS, 4},
    {NAME_RULE_FLAG_NO_SPACES, 5},
    {NAME_RULE_FLAG_NO_FOREIGN_CHARS | NAME_RULE_FLAG_NO_DIGITS, 2},
};

// Replaces the network client as the source of the account's territory; null means the client is
// asked.
int32_t (*s_getAccountTerritory)() = nullptr;

// A negative territory becomes 0. Cast directly, -1 would turn into 4294967295.
uint32_t AccountTerritory() {
    const int32_t territory = s_getAccountTerritory ? s_getAccountTerritory() : NetGameClientGetAccountTerritory();
    return territory < 0 ? 0 : uint32_t(territory);
}

// Picks the same family of limits as the switch in Validate picks checks, with the guild tag as
// the default case. The two must stay in step, or the rule lines would show lengths that the check
// does not use.
void GetLengths(uint32_t creatorType, uint32_t nameMode, unsigned* shortest, unsigned* longest) {
    switch (creatorType) {
    case UI_NAME_CREATOR_TYPE_CHARACTER:
        NameGetLimits(nameMode, shortest, longest);
        return;
    case UI_NAME_CREATOR_TYPE_GUILD_NAME:
        NameGetLongLimits(nameMode, shortest, longest);
        return;
    default:
        NameGetShortLimits(nameMode, shortest, longest);
        return;
    }
}

// Rule lines -------------------------------------------------------------------

HFrameImageList s_ruleImages = nullptr;

// The defaults agree with what a new line shows: passed 0 goes with the failed image, and the mode
// stays "none" until the creator sends one.
struct RuleLine {
    uint32_t creatorType = 0;
    uint32_t rulesCheck = 0;
    uint32_t passed = 0;
    uint32_t nameMode = UI_NAME_RULE_MODE_NONE;
};

// Called whenever the mode or the result changes, since both choose the text. A parameter below 0
// means the text takes no number; 0 and above is put into it.
void RuleUpdateText(FrameId frameId, const RuleLine& line) {
    const uint32_t textId = UiNameRuleTextId(line.rulesCheck, line.nameMode, line.creatorType, line.passed != 0);
    const int32_t param = UiNameRuleTextParam(line.rulesCheck, line.nameMode, line.creatorType);
    const FrameId text = FrameGetChild(frameId, UI_NAME_RULE_CODE_TEXT);
    if (param < 0)
        CtlTextSetCodedText(text, TextEncodeId(textId));
    else
        CtlTextSetCodedText(text, TextEncode(textId, {TextParam::Num(TEXT_PARAM_NUM1, uint32_t(param))}));
}

// Creator ------------------------------------------------------------------

struct Creator {
    uint32_t creatorType = 0;
    // The result of the last Validate. A validity query returns it without checking the name
    // again.
    uint32_t nameIsValid = 0;
};

FrameId Child(FrameId frameId, uint32_t code) {
    return FrameGetChild(frameId, code);
}

// The mode is read from the item's data and not from its position, because the list holds only the
// territory's modes, in that territory's order. It needs a selected item, which Build provides.
uint32_t SelectedMode(FrameId frameId) {
    const FrameId modes = Child(frameId, UI_NAME_CREATOR_CODE_MODES);
    const uint32_t mode = CtlDropListGetItemData(modes, CtlDropListGetSelection(modes));
    ASSERTMSG(mode < NAME_MODES, "nameMode < NAME_MODES");
    return mode;
}

// Makes the children and fills the mode list, but neither rule lines nor verdict; the create
// message adds those afterwards.
void Build(FrameId frameId, Creator* creator, uintptr_t param) {
    creator->creatorType = uint32_t(param);
    ASSERTMSG(creator->creatorType < NAME_CREATOR_TYPES, "creatorType < NAME_CREATOR_TYPES");
    const FrameId modes = FrameCreate(frameId, kChildStyles, UI_NAME_CREATOR_CODE_MODES, UiCtlDropListProc, 0, nullptr);
    // Only the guild tag gets the edit styles that leave capitals to the player.
    const uint32_t editStyles = creator->creatorType == UI_NAME_CREATOR_TYPE_GUILD_TAG ? kTagEditStyles : kEditStyles;
    FrameCreate(frameId, editStyles, UI_NAME_CREATOR_CODE_EDIT, UiCtlEditProc, 0, nullptr);
    FrameCreate(frameId, kChildStyles, UI_NAME_CREATOR_CODE_NOTE, CtlTextProc, 0, nullptr);
    const FrameId label = FrameCreate(frameId, kChildStyles, UI_NAME_CREATOR_CODE_LABEL, CtlTextProc, 0, nullptr);
    CtlTextSetCodedText(label, TextEncodeId(UI_NAME_CREATOR_TEXT_LABEL));
    FrameCreate(frameId, kChildStyles, UI_NAME_CREATOR_CODE_STATUS, CtlTextMlProc, 0, nullptr);

    const uint32_t territory = AccountTerritory();
    unsigned count = 0;
    const unsigned* list = creator->creatorType == UI_NAME_CREATOR_TYPE_GUILD_TAG
                               ? NameGetShortModes(territory, &count)
                               : NameGetModes(territory, &count);
    ASSERTMSG(list, "nameModes");
    ASSERTMSG(count, "nameModeCount");
    for (unsigned i = 0; i < count; ++i) {
        ASSERTMSG(list[i] < NAME_MODES, "TEXTSTRS != nameModeTextStr");
        // The mode texts have consecutive ids: mode 2 takes the first id + 2. The mode is also
        // kept as the item's data for SelectedMode.
        CtlDropListAddItem(modes, TextEncodeId(UI_NAME_CREATOR_TEXT_MODE_FIRST + list[i]), list[i]);
    }
    CtlDropListSelect(modes, 0);
    // With a single mode there is nothing to choose, so list and label are hidden. The list still
    // exists with its selection, because SelectedMode goes on reading it.
    if (count == 1) {
        FrameShow(modes, false);
        FrameShow(label, false);
    }
}

// Hides the existing rule lines, then shows or creates those the current mode needs. Lines are
// kept for reuse, so going back to an earlier mode creates none anew. Their results are still
// those of the earlier check until Validate runs.
void ShowRules(FrameId frameId, const Creator& creator) {
    for (uint32_t code = UI_NAME_CREATOR_CODE_RULE_FIRST; code < UI_NAME_CREATOR_CODE_RULE_TERM; ++code) {
        // Lines are made on first need, so a code in this range may have no child yet.
        if (const FrameId line = Child(frameId, code))
            FrameShow(line, false);
    }
    const uint32_t mode = SelectedMode(frameId);
    UiNameRuleLine lines[UI_NAME_RULE_CHECKS];
    const uint32_t count = UiNameCreatorRuleLines(UiNameCreatorGetRuleFlags(creator.creatorType, mode), lines);
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t code = UI_NAME_CREATOR_CODE_RULE_FIRST + lines[i].rulesCheck;
        FrameId line = Child(frameId, code);
        if (line) {
            FrameShow(line, true);
            // WalkLayout places lines in sibling order, so a reused line is moved to keep the
            // order of the rule table among lines made at different times.
            FrameSetSibling(line, FRAME_SIBLING_BEFORE, 0);
        } else {
            // The address of this local goes along as create parameter. That works because
            // UiNameRuleProc copies both fields while it handles the create message.
            const UiNameRuleCreate create = {lines[i].rulesCheck, creator.creatorType};
            line = FrameCreate(frameId, kChildStyles, code, UiNameRuleProc, uintptr_t(&create), nullptr);
        }
        // Sent to new lines too, as they start without a mode and show a placeholder text until
        // now.
        FrameSend(line, UI_NAME_RULE_MSG_SET_MODE, reinterpret_cast<void*>(uintptr_t(mode)), nullptr);
    }
    FrameQueueLayout(frameId);
    FrameInvalidateLayout(frameId);
}

void ShowModeNote(FrameId frameId, const Creator& creator) {
    const FrameId note = Child(frameId, UI_NAME_CREATOR_CODE_NOTE);
    // Read before the note is changed, so that a new layout is asked for only when the note
    // appears or disappears.
    const bool wasShown = FrameIsShown(note);
    bool show = false;
    if (creator.creatorType != UI_NAME_CREATOR_TYPE_GUILD_TAG) {
        const uint32_t mode = SelectedMode(frameId);
        show = mode != NAME_MODE_CHS;
        // The note texts follow the modes, shifted by one: the formula gives mode 3 the first id +
        // 2. A mode without a note gets text 1, which stays hidden.
        CtlTextSetCodedText(note, TextEncodeId(show ? UI_NAME_CREATOR_TEXT_NOTE_FIRST + mode - 1 : 1));
    }
    FrameShow(note, show);
    if (show != wasShown) {
        FrameQueueLayout(frameId);
        FrameInvalidateLayout(frameId);
    }
}

// Checks the edit's text in the selected mode and spreads the result: marked characters, status
// text, rule lines and the validity flag. The rule lines of that mode must already exist.
void Validate(FrameId frameId, Creator* creator) {
    const uint32_t mode = SelectedMode(frameId);
    const FrameId edit = Child(frameId, UI_NAME_CREATOR_CODE_EDIT);
    // One more than the check's room, for the terminator: up to 33 characters are read and a
    // longer text is cut there.
    char16_t name[kCheckChars + 1] = {};
    CtlEditGetText(edit, name, kCheckChars + 1);
    char16_t copy[kCheckChars] = {};
    uint32_t failed = 0;
    unsigned vacant = 0;
    switch (creator->creatorType) {
    case UI_NAME_CREATOR_TYPE_CHARACTER:
        NameValidate(copy, name, kCheckChars, mode, &failed, &vacant);
        break;
    case UI_NAME_CREATOR_TYPE_GUILD_NAME:
        NameValidateLong(copy, name, kCheckChars, mode, &failed, &vacant);
        break;
    default:
        NameValidateShort(copy, name, kCheckChars, mode, &failed, &vacant);
        break;
    }

    // Style 1 marks what the check replaced and everything it cut off.
    const uint32_t length = CtlEditGetTextLength(edit);
    uint32_t copyLength = 0;
    // The bound comes first, so a copy that fills its room without a terminator is counted as 33
    // and not read past its end.
    while (copyLength < kCheckChars && copy[copyLength])
        ++copyLength;
    std::vector<uint32_t> styles(length);
    // The length is the edit's own, so characters past the part read are marked as well. With 20
    // characters typed and 19 in the copy, the character at index 19 gets style 1. The test
    // against copyLength stands first because it keeps copy[i] within the array.
    for (uint32_t i = 0; i < length; ++i)
        styles[i] = i >= copyLength || copy[i] == u'#' ? 1 : 0;
    CtlEditSetCharStyles(edit, length, styles.data());

    const FrameId status = Child(frameId, UI_NAME_CREATOR_CODE_STATUS);
    // A name that is too long is reported before the room left is looked at. Otherwise the status
    // gives the number of vacant places, or says the name is full when there are none.
    if (failed & NAME_RULE_FLAG_MAXIMUM_CHARS)
        CtlTextMlSetCodedText(status, TextEncodeId(UI_NAME_CREATOR_TEXT_BAD_LENGTH));
    else if (vacant)
        CtlTextMlSetCodedText(status, TextEncode(UI_NAME_CREATOR_TEXT_VACANT, {TextParam::Num(TEXT_PARAM_NUM1, vacant)}));
    else
        CtlTextMlSetCodedText(status, TextEncodeId(UI_NAME_CREATOR_TEXT_FULL));

    UiNameRuleLine lines[UI_NAME_RULE_CHECKS];
    // The same flags as in ShowRules give the same lines. Checking a mode whose lines were not yet
    // made stops at the assertion below.
    const uint32_t count = UiNameCreatorRuleLines(UiNameCreatorGetRuleFlags(creator->creatorType, mode), lines);
    for (uint32_t i = 0; i < count; ++i) {
        const FrameId line = Child(frameId, UI_NAME_CREATOR_CODE_RULE_FIRST + lines[i].rulesCheck);
        ASSERTMSG(line, "childFrameId");
        // One failed flag is enough to fail a line that answers for two. The result travels as the
        // pointer's value, 0 or 1.
        const uintptr_t passed = (lines[i].flags & failed) ? 0 : 1;
        FrameSend(line, UI_NAME_RULE_MSG_SET_PASSED, reinterpret_cast<void*>(passed), nullptr);
    }
    // Tests the whole set of failed flags, not just those that have a line.
    creator->nameIsValid = failed == 0;
}

// Walks the children in layout order; place is called with each shown
// child and the gap (in font heights) before it.
template <class Place, class Gap>
void WalkLayout(FrameId frameId, Place place, Gap gap) {
    const FrameId label = Child(frameId, UI_NAME_CREATOR_CODE_LABEL);
    // The label's visibility stands for the mode list too, since Build hides the two together.
    if (FrameIsShown(label)) {
        place(label, nullptr);
        place(Child(frameId, UI_NAME_CREATOR_CODE_MODES), nullptr);
        gap(0.25f);
    }
    FrameMarginsParams editParams = {};
    // The edit has a fixed width of 250, while the other children are placed without parameters of
    // their own.
    editParams.inputMask = FrameMarginsParams::INPUT_WIDTH_EXACT;
    editParams.width = kEditWidth;
    place(Child(frameId, UI_NAME_CREATOR_CODE_EDIT), &editParams);
    gap(0.5f);
    place(Child(frameId, UI_NAME_CREATOR_CODE_STATUS), nullptr);
    const FrameId note = Child(frameId, UI_NAME_CREATOR_CODE_NOTE);
    if (FrameIsShown(note)) {
        gap(1.0f);
        place(note, nullptr);
    }
    // Rule lines are recognised by their code range, and the sibling order decides their place.
    // Lines hidden by ShowRules are skipped along with their gap.
    for (FrameId child = FrameGetRelative(frameId, FRAME_REL_FIRST_CHILD, 0); child;
         child = FrameGetRelative(frameId, FRAME_REL_NEXT_CHILD, child)) {
        const uint32_t code = FrameGetChildCode(child);
        if (code < UI_NAME_CREATOR_CODE_RULE_FIRST || code >= UI_NAME_CREATOR_CODE_RULE_TERM || !FrameIsShown(child))
            continue;
        gap(0.5f);
        place(child, nullptr);
    }
}

// Uses the same walk as Measure, so the space asked for matches the space used. Both callbacks
// shorten the shared rectangle from the top, and each child lands below the one before.
void Layout(FrameId frameId, const FrameLayoutRec& rec) {
    const float h = FrameGetFontHeight(frameId);
    MathRect margins = {0, 0, rec.clientWidth, rec.clientHeight};
    WalkLayout(
        frameId, [&](FrameId child, FrameMarginsParams* params) { FramePlaceInMargins(child, kPlaceFlags, &margins, params); },
        [&](float lines) { FrameMarginsInset(h * lines, FRAME_MARGIN_EDGE_Y1, &margins); });
}

// The same walk as Layout, but it only adds up the occupied size and moves no child. A change of
// order or gap in WalkLayout reaches both.
void Measure(FrameId frameId, FrameMeasureRec* rec) {
    const float h = FrameGetFontHeight(frameId);
    MathRect margins = {0, 0, rec->availableWidth, rec->availableHeight};
    MathVec2 occupied = {0, 0};
    WalkLayout(
        frameId,
        [&](FrameId child, FrameMarginsParams* params) {
            FrameMarginsMeasure(child, kPlaceFlags, &margins, &occupied, params);
        },
        [&](float lines) { FrameMarginsShrink(h * lines, FRAME_MARGIN_EDGE_Y1, &margins, &occupied); });
    rec->desired[0] = occupied.x;
    rec->desired[1] = occupied.y;
}

// On a new mode ShowRules must come before Validate, which asserts that each rule of the mode has
// its line. The parent is told last, so a validity query made from its handler gets the new
// result.
void OnNotify(FrameId frameId, Creator* creator, const FrameNotifyRec& rec) {
    if (rec.childCode == UI_NAME_CREATOR_CODE_MODES && rec.notifyId == CTL_DROPLIST_NOTIFY_SELECT) {
        ShowRules(frameId, *creator);
        ShowModeNote(frameId, *creator);
        Validate(frameId, creator);
        FrameNotify(frameId, UI_NAME_CREATOR_NOTIFY_CHANGED, 0, nullptr);
    } else if (rec.childCode == UI_NAME_CREATOR_CODE_EDIT && rec.notifyId == CTL_EDIT_NOTIFY_CHANGED) {
        Validate(frameId, creator);
        FrameNotify(frameId, UI_NAME_CREATOR_NOTIFY_CHANGED, 0, nullptr);
    }
}

}  // namespace

// The guild tag's rules are the same in each mode, yet the mode must be in range for it as well.
uint32_t UiNameCreatorGetRuleFlags(uint32_t creatorType, uint32_t nameMode) {
    ASSERTMSG(creatorType < NAME_CREATOR_TYPES, "creatorType < NAME_CREATOR_TYPES");
    ASSERTMSG(nameMode < NAME_MODES, "nameMode < NAME_MODES");
    return creatorType == UI_NAME_CREATOR_TYPE_GUILD_TAG ? NameGetShortRules() : NameGetRules(nameMode);
}

// Turns rule flags into lines by taking the first table entry that meets the flags left and
// clearing all of that entry's flags. Maximum length with no digits gives two lines, check 0 and
// then check 2. Each turn clears at least one flag, so the loop ends; a flag without an entry
// stops at the assertion.
uint32_t UiNameCreatorRuleLines(uint32_t ruleFlags, UiNameRuleLine lines[UI_NAME_RULE_CHECKS]) {
    uint32_t count = 0;
    uint32_t remaining = ruleFlags;
    while (remaining) {
        const RuleEntry* found = nullptr;
        for (const RuleEntry& entry : kRuleTable) {
            if (entry.flags & remaining) {
                found = &entry;
                break;
            }
        }
        ASSERTMSG(found, "consumedNameRuleFlags");
        ASSERTMSG(found->rulesCheck < UI_NAME_RULE_CHECKS && count < UI_NAME_RULE_CHECKS, "rulesCheck < RULE_CHECKS");
        // The line carries the entry's full flags, also those not asked for. Validate compares
        // them with the failed flags.
        lines[count++] = {found->rulesCheck, found->flags};
        remaining &= ~found->flags;
    }
    return count;
}

// The texts come in pairs: the failed text and, at the next id, the passed one. Check 0 gives 1179
// when failed and 1180 when passed.
uint32_t UiNameRuleTextId(uint32_t rulesCheck, uint32_t nameMode, uint32_t creatorType, bool passed) {
    ASSERTMSG(rulesCheck < UI_NAME_RULE_CHECKS, "rulesCheck < RULE_CHECKS");
    ASSERTMSG(nameMode <= UI_NAME_RULE_MODE_NONE, "nameMode <= NAME_MODES");
    // Returns before the tables below are indexed, as they have no entry for "no mode".
    if (nameMode == UI_NAME_RULE_MODE_NONE)
        return UI_NAME_RULE_TEXT_NO_MODE;
    uint32_t failedId = 0;
    switch (rulesCheck) {
    case 0:
        failedId = 1179;
        break;
    case 1:
        failedId = 1181;
        break;
    case 2: {
        static constexpr uint32_t kByMode[NAME_MODES] = {1193, 1195, 1197, 1199, 1201};
        // The guild tag has one text for all modes; the other types take the mode's: mode 1 gives
        // 1195, or 1196 when passed.
        failedId = creatorType == UI_NAME_CREATOR_TYPE_GUILD_TAG ? 1203 : kByMode[nameMode];
        break;
    }
    case 3: {
        static constexpr uint32_t kByMode[NAME_MODES] = {18430, 1185, 0, 1187, 1189};
        // Mode 2 has no text for this check. Its 0 stops here, where adding 1 would otherwise make
        // it look like a real id.
        ASSERTMSG(kByMode[nameMode], "No valid case for switch variable 'm_nameMode'");
        failedId = kByMode[nameMode];
        break;
    }
    case 4:
        failedId = 1191;
        break;
    default:
        failedId = 1205;
        break;
    }
    return failedId + (passed ? 1 : 0);
}

// Only the two length checks have a number in their text: the longest length for check 0, the
// shortest for check 1. For the others, and without a mode, -1 tells RuleUpdateText to leave the
// number out.
int32_t UiNameRuleTextParam(uint32_t rulesCheck, uint32_t nameMode, uint32_t creatorType) {
    if (nameMode >= NAME_MODES || rulesCheck > 1)
        return -1;
    unsigned shortest = 0, longest = 0;
    GetLengths(creatorType, nameMode, &shortest, &longest);
    return int32_t(rulesCheck == 0 ? longest : shortest);
}

// Build reads the territory once, so a new source affects only creators made afterwards. Null goes
// back to the network client.
void UiNameCreatorSetTerritorySource(int32_t (*getAccountTerritory)()) {
    s_getAccountTerritory = getAccountTerritory;
}

int32_t UiNameRuleProc(const FrameMsgHdr& hdr, void* data, void* out) {
    const FrameId frameId = hdr.frameId;
    switch (hdr.msgId) {
    case FRAME_MSG_CLASS_REGISTER: {
        // One image list serves the rule lines of all creators. It is made when the class is
        // registered and closed when it is unregistered, and the assertions catch either happening
        // twice in a row.
        ASSERTMSG(!s_ruleImages, "!sm_imageList");
        char16_t path[FILE_ID_MAX_PATH];
        FileIdToPath(UI_NAME_RULE_ART, path);
        s_ruleImages = FrameImageListCreate(0, 7, 26, {32, 32}, {64, 64}, path, 4);
        return 0;
    }
    case FRAME_MSG_CLASS_UNREGISTER:
        ASSERTMSG(s_ruleImages, "sm_imageList");
        FrameImageListClose(s_ruleImages);
        s_ruleImages = nullptr;
        return 0;
    case FRAME_MSG_CREATE: {
        ASSERTMSG(hdr.param && !*hdr.param, "!*hdr.param");
        // The data points at the parameter, which in turn is the address of a UiNameRuleCreate.
        // That is read only here, so it need not outlive the call.
        const uintptr_t param = data ? *static_cast<uintptr_t*>(data) : 0;
        ASSERTMSG(param, "createParam");
        const auto* create = reinterpret_cast<const UiNameRuleCreate*>(param);
        ASSERTMSG(create->creatorType < NAME_CREATOR_TYPES, "creatorType < NAME_CREATOR_TYPES");
        ASSERTMSG(create->rulesCheck < UI_NAME_RULE_CHECKS, "rulesCheck < RULE_CHECKS");
        RuleLine* line = new RuleLine();
        line->creatorType = create->creatorType;
        line->rulesCheck = create->rulesCheck;
        *hdr.param = reinterpret_cast<uintptr_t>(line);
        const FrameId image = FrameCreate(frameId, 0, UI_NAME_RULE_CODE_IMAGE, CtlImageListProc, 0, nullptr);
        // Must show the failed image to match passed = 0: the result message changes the image
        // only when the value differs, so a different start would stay on screen after a failed
        // check.
        CtlImageListSetImage(image, s_ruleImages, UI_NAME_RULE_IMAGE_FAILED);
        FrameCreate(frameId, kRuleTextStyles, UI_NAME_RULE_CODE_TEXT, CtlTextProc, 0, nullptr);
        RuleUpdateText(frameId, *line);
        return 0;
    }
    default:
        break;
    }
    // Before the create message and after the destroy message there is no state, and the base
    // handles everything.
    RuleLine* line = hdr.param && *hdr.param ? reinterpret_cast<RuleLine*>(*hdr.param) : nullptr;
    if (!line)
        return FrameCallBase(hdr, data, out);
    switch (hdr.msgId) {
    case FRAME_MSG_DESTROY:
        delete line;
        *hdr.param = 0;
        return 0;
    case FRAME_MSG_LAYOUT: {
        const auto* rec = static_cast<const FrameLayoutRec*>(data);
        MathRect margins = {0, 0, rec->clientWidth, rec->clientHeight};
        // The image is placed first and takes its width from the margins, so the text follows
        // beside it. The measure case below keeps the same order.
        FramePlaceInMargins(FrameGetChild(frameId, UI_NAME_RULE_CODE_IMAGE), kRulePlaceFlags, &margins, nullptr);
        FramePlaceInMargins(FrameGetChild(frameId, UI_NAME_RULE_CODE_TEXT), kRulePlaceFlags, &margins, nullptr);
        return 1;
    }
    case FRAME_MSG_MEASURE: {
        auto* rec = static_cast<FrameMeasureRec*>(data);
        MathRect margins = {0, 0, rec->availableWidth, rec->availableHeight};
        MathVec2 occupied = {0, 0};
        FrameMarginsMeasure(FrameGetChild(frameId, UI_NAME_RULE_CODE_IMAGE), kRulePlaceFlags, &margins, &occupied, nullptr);
        FrameMarginsMeasure(FrameGetChild(frameId, UI_NAME_RULE_CODE_TEXT), kRulePlaceFlags, &margins, &occupied, nullptr);
        rec->desired[0] = occupied.x;
        rec->desired[1] = occupied.y;
        return 1;
    }
    case UI_NAME_RULE_MSG_SET_MODE: {
        const uint32_t mode = uint32_t(uintptr_t(data));
        ASSERTMSG(mode <= UI_NAME_RULE_MODE_NONE, "nameMode <= NAME_MODES");
        // The creator sends the mode on each ShowRules, so an unchanged one is dropped here
        // without encoding the text again.
        if (mode != line->nameMode) {
            line->nameMode = mode;
            RuleUpdateText(frameId, *line);
        }
        return 1;
    }
    case UI_NAME_RULE_MSG_SET_PASSED: {
        // The data is a value and not a pointer: null is failed, anything else passed.
        const uint32_t passed = data ? 1 : 0;
        if (passed != line->passed) {
            line->passed = passed;
            CtlImageListSetIndex(FrameGetChild(frameId, UI_NAME_RULE_CODE_IMAGE),
                                 passed ? UI_NAME_RULE_IMAGE_PASSED : UI_NAME_RULE_IMAGE_FAILED);
            RuleUpdateText(frameId, *line);
        }
        return 1;
    }
    default:
        break;
    }
    return FrameCallBase(hdr, data, out);
}

int32_t UiNameCreatorProc(const FrameMsgHdr& hdr, void* data, void* out) {
    const FrameId frameId = hdr.frameId;
    if (hdr.msgId == FRAME_MSG_CREATE) {
        ASSERTMSG(hdr.param && !*hdr.param, "!*hdr.param");
        Creator* creator = new Creator();
        *hdr.param = reinterpret_cast<uintptr_t>(creator);
        // The state hangs on the frame before Build makes the children, so a message reaching this
        // frame meanwhile finds it. The rules then come before the check, which needs their lines.
        Build(frameId, creator, data ? *static_cast<uintptr_t*>(data) : 0);
        ShowRules(frameId, *creator);
        ShowModeNote(frameId, *creator);
        Validate(frameId, creator);
        return 0;
    }
    Creator* creator = hdr.param && *hdr.param ? reinterpret_cast<Creator*>(*hdr.param) : nullptr;
    if (!creator)
        return FrameCallBase(hdr, data, out);
    switch (hdr.msgId) {
    case FRAME_MSG_DESTROY:
        delete creator;
        *hdr.param = 0;
        return 0;
    case FRAME_MSG_ENABLE:
        // Enabling is passed on to the direct children, hidden rule lines included, so they are
        // right when shown later. Non-null data means enabled. The base still gets the message.
        for (FrameId child = FrameGetRelative(frameId, FRAME_REL_FIRST_CHILD, 0); child;
             child = FrameGetRelative(frameId, FRAME_REL_NEXT_CHILD, child))
            FrameEnable(child, data != nullptr);
        break;
    case FRAME_MSG_FOCUS:
        // The creator hands focus on to its edit, so focusing the whole control lets the player
        // type at once.
        if (data)
            FrameSetFocus(Child(frameId, UI_NAME_CREATOR_CODE_EDIT));
        break;
    case FRAME_MSG_NOTIFY:
        if (data)
            OnNotify(frameId, creator, *static_cast<const FrameNotifyRec*>(data));
        break;
    case FRAME_MSG_LAYOUT:
        if (data) {
            Layout(frameId, *static_cast<const FrameLayoutRec*>(data));
            return 1;
        }
        break;
    case FRAME_MSG_MEASURE: {
        auto* rec = static_cast<FrameMeasureRec*>(data);
        // Without room for the answer the message goes on to the base.
        if (rec && rec->desired) {
            Measure(frameId, rec);
            return 1;
        }
        break;
    }
    case UI_NAME_CREATOR_MSG_GET_NAME:
        ASSERTMSG(out, "dest");
        // The roles are split: out is the caller's buffer and data carries its capacity as a
        // value.
        CtlEditGetText(Child(frameId, UI_NAME_CREATOR_CODE_EDIT), static_cast<char16_t*>(out), uint32_t(uintptr_t(data)));
        return 1;
    case UI_NAME_CREATOR_MSG_GET_NAME_LENGTH:
        ASSERTMSG(out, "textLen");
        *static_cast<uint32_t*>(out) = CtlEditGetTextLength(Child(frameId, UI_NAME_CREATOR_CODE_EDIT));
        return 1;
    case UI_NAME_CREATOR_MSG_IS_VALID:
        ASSERTMSG(out, "nameIsValid");
        *static_cast<uint32_t*>(out) = creator->nameIsValid;
        return 1;
    case UI_NAME_CREATOR_MSG_RELEASE_FOCUS:
        // Clears the focus only when the edit has it, so the focus of some other frame is left
        // alone.
        if (FrameIsFocused(Child(frameId, UI_NAME_CREATOR_CODE_EDIT)))
            FrameSetFocus(0);
        return 1;
    default:
        break;
    }
    return FrameCallBase(hdr, data, out);
}

// The capacity counts characters, not bytes. The text is the edit's own, whether or not it passed
// the check.
void UiNameCreatorGetName(FrameId frameId, char16_t* name, uint32_t capacity) {
    ASSERTMSG(frameId, "frameId");
    ASSERTMSG(name, "dest");
    FrameSend(frameId, UI_NAME_CREATOR_MSG_GET_NAME, reinterpret_cast<void*>(uintptr_t(capacity)), name);
}

uint32_t UiNameCreatorGetNameLength(FrameId frameId) {
    ASSERTMSG(frameId, "frameId");
    // Starts at 0, so a frame that does not answer the message counts as having an empty name.
    uint32_t length = 0;
    FrameSend(frameId, UI_NAME_CREATOR_MSG_GET_NAME_LENGTH, nullptr, &length);
    return length;
}

// Returns the verdict kept since the last change of text or mode. A frame that does not answer
// counts as not valid.
bool UiNameCreatorIsNameValid(FrameId frameId) {
    ASSERTMSG(frameId, "frameId");
    uint32_t valid = 0;
    FrameSend(frameId, UI_NAME_CREATOR_MSG_IS_VALID, nullptr, &valid);
    return valid != 0;
}

void UiNameCreatorReleaseFocus(FrameId frameId) {
    ASSERTMSG(frameId, "frameId");
    FrameSend(frameId, UI_NAME_CREATOR_MSG_RELEASE_FOCUS, nullptr, nullptr);
}

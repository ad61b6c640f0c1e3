/*
 * Implements the fake host by answering reads from public fields that a test sets directly and by
 * writing requests, notifications and dialog calls to a log as text. Nothing here answers a
 * request: a test posts the result to the logic itself. The wording of the lines is what the tests
 * compare, so changing a format here means changing their expectations too.
 */
#include "Game/Ui/Char/UiChSelectTestUtil.h"

#include "Base/Rtl/Str.h"
#include "Game/Ui/Char/UiChSummary.h"

#include <cstring>

// Works on UTF-16 units, not characters: a unit of 0x80 or more becomes one '?', so a surrogate
// pair gives two. Null gives "(none)", which keeps it apart from an empty name.
std::string UiChNarrow(const char16_t* text) {
    if (!text)
        return "(none)";
    std::string out;
    for (; *text; ++text)
        out += *text < 0x80 ? static_cast<char>(*text) : '?';
    return out;
}

void UiChFakeHost::AddCharacter(const std::u16string& name, uint32_t playStatus, bool pvp) {
    NetCharacterSummary s{};
    StrCopy(s.name, name.c_str(), UI_CH_NAME_CHARS);
    s.value = playStatus;
    // Numbers the characters from 1, so the first 255 have distinct, nonzero ids.
    s.guid[0] = static_cast<uint8_t>(characters.size() + 1);
    UiChSummary decoded;
    decoded.pvp = pvp;
    std::vector<uint8_t> data;
    // The PvP mark goes through the summary encoder because the logic receives it only inside the
    // encoded bytes.
    UiChSummaryEncode(decoded, &data);
    std::memcpy(s.summary, data.data(), data.size());
    s.summaryBytes = static_cast<uint32_t>(data.size());
    characters.push_back(s);
}

std::vector<NetCharacterSummary> UiChFakeHost::ReadSummaries() {
    return characters;
}

// The first character with the name wins; without a match the output is left untouched.
bool UiChFakeHost::GetSummary(const char16_t name[], NetCharacterSummary* out) {
    for (const NetCharacterSummary& s : characters)
        if (StrCmp(s.name, name, UI_CH_NAME_CHARS) == 0) {
            *out = s;
            return true;
        }
    return false;
}

void UiChFakeHost::GetCurrentCharacter(char16_t name[UI_CH_NAME_CHARS]) {
    StrCopy(name, current.c_str(), UI_CH_NAME_CHARS);
}

uint32_t UiChFakeHost::GetFeatureCount(uint32_t feature) {
    // Only slots beyond the basic two are counted here: extraSlots = 2 gives a total of 4.
    // Features other than these two count as 0.
    return feature == CHSELECT_ACCOUNT_FEATURE_SLOTS     ? extraSlots
           : feature == CHSELECT_ACCOUNT_FEATURE_RENAMES ? renamesBought
                                                         : 0;
}

void UiChFakeHost::RequestDelete(const char16_t name[]) {
    log.push_back("request delete " + UiChNarrow(name));
}

void UiChFakeHost::RequestChoose(const char16_t name[]) {
    log.push_back("request choose " + UiChNarrow(name));
}

void UiChFakeHost::RequestCancel(uint32_t kind) {
    log.push_back("request cancel " + std::to_string(kind));
}

void UiChFakeHost::Save(const std::u16string& value) {
    // Load returns this same string, so a later rebuild reads back what was saved.
    slotOrder = value;
    log.push_back("save order");
}

// The code decides how the payload is read. Null is accepted for a model notice, where it means an
// empty slot and is logged as "-"; the other codes that read a payload need a real one.
bool UiChFakeHost::Notify(uint32_t code, const void* payload) {
    std::string line = "notify " + std::to_string(code);
    switch (code) {
        case CHSELECT_NOTIFY_MODEL:
            line +=
                " " + (payload ? UiChNarrow(static_cast<const NetCharacterSummary*>(payload)->name) : "-");
            break;
        case CHSELECT_NOTIFY_CREATE:
            line += " " + std::to_string(*static_cast<const uint32_t*>(payload));
            break;
        case CHSELECT_NOTIFY_DELETED:
        case CHSELECT_NOTIFY_SELECTED:
            line += " " + UiChNarrow(static_cast<const char16_t*>(payload));
            break;
        case CHSELECT_NOTIFY_RENAMED: {
            auto r = static_cast<const UiChRenameRecord*>(payload);
            line += " " + UiChNarrow(r->oldName) + ">" + UiChNarrow(r->newName);
            break;
        }
        case CHSELECT_NOTIFY_PLAY: {
            auto r = static_cast<const UiChPlayRecord*>(payload);
            line += " " + UiChNarrow(r->name);
            auto bytes = static_cast<const uint8_t*>(payload);
            // Copies the record's bytes so that a test can inspect them after the call has
            // returned.
            lastPlay.assign(bytes, bytes + sizeof(UiChPlayRecord));
            break;
        }
        default:
            break;
    }
    log.push_back(line);
    // The line is logged before the refusal, so the notice that destroys the screen still shows up
    // in the log.
    return !(destroyOn && code == destroyCode);
}

void UiChFakeHost::ShowInfo(const char16_t* name) {
    log.push_back("info " + UiChNarrow(name));
}

void UiChFakeHost::OpenChild(uint32_t child, const char16_t name[]) {
    log.push_back("open " + std::to_string(child) + " " + UiChNarrow(name));
}

void UiChFakeHost::CloseChild(uint32_t child) {
    log.push_back("close " + std::to_string(child));
}

void UiChFakeHost::ShowError(uint32_t kind, uint32_t code) {
    log.push_back("error " + std::to_string(kind) + " " + std::to_string(code));
}

void UiChFakeHost::SetEnabled(bool value) {
    // Leaves no log line; tests read the flag instead.
    enabled = value;
}

void UiChFakeHost::ShowSlotCount(uint32_t totalSlots, uint32_t charCount) {
    // The count comes first, against the order of the parameters: 4 slots and 3 characters give
    // "slots 3/4".
    log.push_back("slots " + std::to_string(charCount) + "/" + std::to_string(totalSlots));
}

std::vector<std::string> UiChFakeHost::Take() {
    std::vector<std::string> out;
    // The swap leaves the log empty, so the next call returns only newer lines.
    out.swap(log);
    return out;
}

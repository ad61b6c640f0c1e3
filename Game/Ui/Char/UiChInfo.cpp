// The info panel's lines from a character summary.
#include "Game/Ui/Char/UiChInfo.h"

#include "Base/Rtl/Log.h"
#include "Base/Rtl/Str.h"
#include "Engine/Text/Text.h"
#include "Game/Const/CharData.h"
#include "Game/Const/ConstChar.h"
#include "Game/Const/ConstMission.h"
#include "Game/Ui/Char/UiChSummary.h"

// Child codes from top to bottom: name, professions, role, campaign, level, location, and the
// invalid line last. UiChInfoProc creates its children from this table and Walk stacks them by it,
// so a code left out here gets no text frame at all.
const unsigned UI_CH_INFO_LINE_ORDER[UI_CH_INFO_LINES] = {3, 4, 6, 0, 1, 2, 5};

namespace {

constexpr uint32_t kTextName = 8;
constexpr uint32_t kTextSuffixPlain = 11;
constexpr uint32_t kTextSuffixOther = 10;
constexpr uint32_t kTextNoProfession = 3;
constexpr uint32_t kTextLocation = 455;
constexpr uint32_t kTextRole = 456;
constexpr uint32_t kTextPvp = 457;
constexpr uint32_t kTextLevel = 458;
constexpr uint32_t kTextInvalid = 460;
constexpr uint32_t kTextGuildHall = 511;
constexpr uint32_t kTextTwoProfessions = 767;
// Exclusive upper bound: 1 to 10 are real professions, 0 is none, and
// UI_CH_INFO_PROFESSION_UNKNOWN (11) already falls outside.
constexpr uint32_t kProfessions = 11;

// Returns an owned string, because the coded text is pooled and the line has to outlast it.
std::u16string WithSuffix(TextCodedString coded, uint32_t suffix) {
    return std::u16string(TextConcatId(coded, suffix));
}

// Values out of range use the text of profession 0, so 11 does not index past the professions.
uint32_t ProfessionText(uint32_t profession) {
    return ConstCharGetProfessionTextId(profession < kProfessions ? profession : 0);
}

}  // namespace

// Updates info in place. Lines that are not written here keep their earlier text, so one UiChInfo
// can serve one character after another.
void UiChInfoShow(UiChInfo* info, const char16_t name[], const NetCharacterSummary& summary) {
    StrCopy(info->characterName, name ? name : u"", UI_CH_NAME_CHARS);
    UiChSummary s;
    bool valid = UiChSummaryDecodeRecord(&s, summary);
    // The name check comes after the decode so that it can overrule a summary that decodes well
    // but belongs to someone else.
    if (StrCmp(summary.name, info->characterName, UI_CH_NAME_CHARS) != 0) {
        LogWrite(LOG_ERROR, "Info panel: no summary for the character shown");
        valid = false;
    }
    // Chosen before the validity branch because the invalid line carries the suffix too.
    // Appearance field 6 at 0 gives suffix 11, any other value gives 10.
    uint32_t suffix = CharDataAppearanceGet(6, s.appearance) == 0 ? kTextSuffixPlain : kTextSuffixOther;

    // Cleaned in a copy, so characterName keeps the exact name.
    char16_t literal[UI_CH_NAME_CHARS];
    StrCopy(literal, info->characterName, UI_CH_NAME_CHARS);
    TextCleanLiteral(literal);
    info->lines[UI_CH_INFO_NAME] = TextEncode(kTextName, {TextParam::Str(TEXT_PARAM_LITERAL1, literal)});
    info->shown[UI_CH_INFO_NAME] = true;
    for (unsigned line : {UI_CH_INFO_CAMPAIGN, UI_CH_INFO_LEVEL, UI_CH_INFO_LOCATION, UI_CH_INFO_PROFESSIONS,
                          UI_CH_INFO_ROLE})
        info->shown[line] = valid;
    info->shown[UI_CH_INFO_INVALID] = !valid;

    // The early return leaves the other lines' texts alone; their shown flags are already false.
    if (!valid) {
        info->chapter = -1;
        info->profPrimary = info->profSecondary = UI_CH_INFO_PROFESSION_UNKNOWN;
        info->flags = 0;
        info->lines[UI_CH_INFO_INVALID] = WithSuffix(TextEncodeId(kTextInvalid), suffix);
        return;
    }
    info->chapter = static_cast<int32_t>(s.chapter);
    info->profPrimary = UiChSummaryGetPrimaryProfession(s);
    info->profSecondary = s.secondaryProfession;
    info->flags =
        UI_CH_INFO_FLAG_VALID | (s.pvp ? UI_CH_INFO_FLAG_PVP : 0) | (s.flag14 ? UI_CH_INFO_FLAG_14 : 0);

    // A location key wins over the map id. With neither, the location line is not rewritten.
    if (UiChSummaryHasLocationKey(s)) {
        info->lines[UI_CH_INFO_LOCATION] =
            TextEncode(kTextLocation, {TextParam::Coded(TEXT_PARAM_CODED1, TextEncodeId(kTextGuildHall))});
    } else if (s.mapId != 0) {
        // The id is checked against the table size before the lookup; an unknown map is logged and
        // the line is not rewritten.
        const ConstMissionData* map =
            s.mapId < UI_CH_SUMMARY_TABLE_MAPS ? ConstMissionGetClientData(s.mapId) : nullptr;
        if (map)
            info->lines[UI_CH_INFO_LOCATION] = TextEncode(
                kTextLocation, {TextParam::Coded(TEXT_PARAM_CODED1, TextEncodeId(map->nameTextId))});
        else
            LogWrite(LOG_ERROR, "Info panel: map %u is not in the tables", s.mapId);
    }

    // A PvP character loses the campaign line, but info->chapter still reports its chapter.
    if (s.pvp) {
        info->lines[UI_CH_INFO_ROLE] = WithSuffix(TextEncodeId(kTextPvp), suffix);
        info->shown[UI_CH_INFO_CAMPAIGN] = false;
    } else {
        info->lines[UI_CH_INFO_ROLE] = WithSuffix(TextEncodeId(kTextRole), suffix);
        if (s.chapter >= 1 && s.chapter <= 5)
            info->lines[UI_CH_INFO_CAMPAIGN] =
                WithSuffix(TextEncodeId(ConstChapterGetTextId(s.chapter)), suffix);
    }
    info->lines[UI_CH_INFO_LEVEL] =
        WithSuffix(TextEncode(kTextLevel, {TextParam::Num(TEXT_PARAM_NUM1, s.level)}), suffix);

    uint32_t primary = info->profPrimary;
    TextCodedString professions;
    // With primary 4, a secondary of 7 gives text 767 holding both names, while a secondary of 0
    // gives the name of profession 4 alone. With primary 0 and no secondary the result is text 3.
    if (s.secondaryProfession >= 1 && s.secondaryProfession <= 10) {
        // Both names are pooled until the encoding below copies them.
        std::u16string first = TextEncodeId(ProfessionText(primary));
        professions = TextEncode(
            kTextTwoProfessions,
            {TextParam::Coded(TEXT_PARAM_CODED1, first.c_str()),
             TextParam::Coded(TEXT_PARAM_CODED1 + 1, TextEncodeId(ProfessionText(s.secondaryProfession)))});
    } else {
        professions = TextEncodeId(primary == 0 || primary >= kProfessions ? kTextNoProfession
                                                                           : ProfessionText(primary));
    }
    info->lines[UI_CH_INFO_PROFESSIONS] = WithSuffix(professions, suffix);
}

// The tournament window's rules (see AtnRules.h).
#include "Game/Ui/Game/AutoTourn/AtnRules.h"

#include <cstdio>
#include <memory>
#include <string>
#include <unordered_map>

#include "Base/Os/OsDate.h"
#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Time.h"
#include "Game/Const/ConstAccount.h"
#include "Game/Const/ConstTime.h"
#include "Game/Ui/UiConstText.h"

namespace {

// Turns tournament and party records into encoded text, colours, list order and row lists, with no
// frame involved. AtnStage reduces a record to a number from 0 to 3, the number AtnPlanCategories
// takes; its category and match flag are in turn what AtnPlaceRows takes to lay out a party list.
// The text functions wrap small coded strings in larger ones, with Clock, Date and AtnProgressText
// as the inner pieces. The one state kept between calls is s_context, which must be created before
// anything can be remembered. Out-of-range types and periods give an empty line or a fallback.
constexpr uint32_t kTextTitle = 61756, kTextSummaryType0 = 59856, kTextSummaryType1 = 61748;
constexpr uint32_t kTextRegistration = 59861, kTextStarts = 59862, kTextRunning = 73510, kTextFinal = 73511,
                   kTextFinished = 59879, kTextScheduleWrap = 62465;
constexpr uint32_t kTextLongInner = 88057;
constexpr uint32_t kLongFixed[3] = {76871, 76873, 76875};
constexpr uint32_t kTextStatusOpen = 59860, kTextStatusWaiting = 59858, kTextStatusProgress = 73505;
constexpr uint32_t kTextNameTag = 2654, kTextPlain = 8, kTextRanked = 61757, kTextEntered = 64873;
constexpr uint32_t kTextSeed = 4, kTextNoSeed = 63455, kTextRecord = 59857, kTextScore = 59855;
constexpr uint32_t kClockFlags = CONST_CLOCK_AM_PM;

// a, b, c, d, e per month; row 0 for any other month.
constexpr uint32_t kLongNames[13][5] = {
    {10666, 10666, 10666, 10666, 10666}, {10666, 10690, 10696, 41160, 39732},
    {10696, 22078, 22072, 39738, 22084}, {10690, 39732, 41564, 10660, 10666},
    {39738, 22084, 22078, 10702, 41564}, {10666, 10690, 22072, 39738, 22078},
    {39732, 22078, 10690, 22066, 22084}, {39738, 41564, 39732, 10660, 22078},
    {41160, 10666, 22072, 10702, 10690}, {39732, 22066, 41160, 41564, 10696},
    {41564, 10702, 22084, 22072, 39732}, {22084, 22072, 10678, 41160, 22078},
    {39732, 10666, 10690, 10660, 10696},
};
// Indexed by a party's status, so the order is fixed. Statuses 0 and 11 hold a place but have no
// text.
constexpr uint32_t kStatusText[14] = {ATN_TEXT_NONE, 61760, 61761, 61762, 61763,         63121, 63126,
                                      61764,         61765, 63123, 63122, ATN_TEXT_NONE, 63125, 63247};

uint64_t FileTime(uint32_t seconds) {
    return TimeSecondsToFileTime(seconds);
}

TextCodedString Clock(uint32_t seconds) {
    ConstCodedText coded;
    ConstTimeFormatClock(FileTime(seconds), kClockFlags, &coded);
    return UiConstTextEncode(coded);
}

TextCodedString Date(uint32_t seconds, bool pattern1) {
    ConstCodedText coded;
    ConstTimeFormatDate(FileTime(seconds), pattern1, &coded);
    return UiConstTextEncode(coded);
}

// The slot n counts from 0, so Coded(2, x) fills the third coded parameter of the surrounding
// text.
TextParam Coded(unsigned n, TextCodedString text) {
    return TextParam::Coded(TEXT_PARAM_CODED1 + n, text);
}

// A server's text made fit for a literal parameter.
std::u16string Literal(const char16_t* text) {
    // A null pointer becomes an empty string, so AtnRowName can test for an empty tag without a
    // null check.
    std::u16string out(text ? text : u"");
    // The cleaning writes into the buffer, which is why it runs on this copy and not on the
    // record's own text.
    TextCleanLiteral(out.data());
    return out;
}

}  // namespace

struct AtnContext {
    std::unordered_map<uint32_t, uint32_t> remembered;  // tournament id -> instance
};

namespace {
// Null until AtnContextCreate and again after AtnContextDestroy. Reading and remembering accept
// that state; AtnContextReset asserts against it.
std::unique_ptr<AtnContext> s_context;
}  // namespace

uint32_t AtnStage(const MissionTournRecord& t) {
    // Period 1 decides before the rounds are looked at: period 1 with round 3 of 4 is still stage
    // 0.
    if (t.period == 1)
        return 0;
    // Must come before the comparison below, or a record with 0 rounds and round 0 would count as
    // finished.
    if (t.round == 0)
        return 1;
    // The comparison is "at least", so round 4 of 4 and an overshoot such as round 9 of 4 both
    // give 3, while round 1 of 4 gives 2.
    return t.round >= t.rounds ? 3 : 2;
}

TextCodedString AtnProgressText(const MissionTournRecord& t) {
    ConstCodedText coded;
    ConstTournamentFormatRecord({t.rounds, t.round, t.progressKind}, &coded);
    return UiConstTextEncode(coded);
}

void AtnLongNameIds(int32_t month, uint32_t ids[5]) {
    // A month outside 1 to 12 picks row 0, so the table index stays in range even for a zero or
    // negative month.
    const uint32_t row = month >= 1 && month <= 12 ? uint32_t(month) : 0;
    for (unsigned i = 0; i < 5; ++i)
        ids[i] = kLongNames[row][i];
}

TextCodedString AtnLongName(const MissionTournRecord& t) {
    // Tested before the type, so a record without a format has no long name whatever its type is.
    if (t.nameFormat == ATN_TEXT_NONE)
        return nullptr;
    if (t.type == 0) {
        return TextEncode(t.nameFormat,
                          {Coded(0, TextEncodeId(kLongFixed[0])), Coded(1, TextEncodeId(kLongFixed[1])),
                           Coded(2, TextEncodeId(kLongFixed[2]))});
    }
    if (t.type != 1)
        return nullptr;
    // Only the month of time2 matters here; the start time plays no part in the name.
    OsDate date = {};
    OsFileTimeToDate(FileTime(t.time2), &date);
    uint32_t ids[5];
    AtnLongNameIds(date.month, ids);
    // Two levels of text: e, c and b fill the inner one, then d, the inner text and a fill the
    // record's own format. For March the inner text gets 10666, 41564 and 39732, and the outer one
    // gets 10660, the inner text and 10690.
    const TextCodedString inner = TextEncode(
        kTextLongInner,
        {Coded(0, TextEncodeId(ids[4])), Coded(1, TextEncodeId(ids[2])), Coded(2, TextEncodeId(ids[1]))});
    return TextEncode(t.nameFormat,
                      {Coded(0, TextEncodeId(ids[3])), Coded(1, inner), Coded(2, TextEncodeId(ids[0]))});
}

TextCodedString AtnSummaryText(const MissionTournRecord& t) {
    if (t.type > 1) {
        // Server data: the line stays empty instead of stopping the program.
        LogWrite(LOG_ERROR, "AutoTourn: tournament %u has type %u; its summary is left empty", t.tournamentId,
                 t.type);
        return nullptr;
    }
    return TextEncode(
        t.type == 0 ? kTextSummaryType0 : kTextSummaryType1,
        {TextParam::Num(TEXT_PARAM_NUM1, t.value1), TextParam::Num(TEXT_PARAM_NUM1 + 1, t.value2)});
}

TextCodedString AtnScheduleText(const MissionTournRecord& t) {
    TextCodedString line = nullptr;
    switch (t.period) {
        case 0:
            // The date belongs to the start alone; time2 is given as a clock time without a date.
            line = TextEncode(kTextRegistration, {Coded(0, Clock(t.start)), Coded(1, Date(t.start, true)),
                                                  Coded(2, Clock(t.time2))});
            break;
        case 1:
            line = TextEncode(kTextStarts, {Coded(0, Clock(t.time3)), Coded(1, Date(t.time3, true))});
            break;
        case 2:
        case 3:
            line = TextEncode(kTextRunning, {Coded(0, AtnProgressText(t))});
            break;
        case 4:
            line = TextEncode(kTextFinal, {Coded(0, AtnProgressText(t))});
            break;
        case 5:
            line = TextEncodeId(kTextFinished);
            break;
        default:
            LogWrite(LOG_ERROR, "AutoTourn: tournament %u has period %u; its schedule is left empty",
                     t.tournamentId, t.period);
            // Returns here and does not break, so that a null line is never put inside the
            // wrapping text.
            return nullptr;
    }
    return TextEncode(kTextScheduleWrap, {Coded(0, line)});
}

TextCodedString AtnTitleText(const MissionTournRecord& t) {
    return TextEncode(kTextTitle, {Coded(0, TextEncodeId(t.nameText)), Coded(1, Date(t.start, false))});
}

TextCodedString AtnStatusLine(const MissionTournRecord& t) {
    // Periods 0 and 5 share one text. Whatever is not 0, 1 or 5 ends at the progress text,
    // including a period above 5, which is not logged here as it is in AtnScheduleText.
    if (t.period == 0 || t.period == 5)
        return TextEncodeId(kTextStatusOpen);
    if (t.period == 1)
        return TextEncodeId(kTextStatusWaiting);
    return TextEncode(kTextStatusProgress, {Coded(0, AtnProgressText(t))});
}

// Usable as a sort predicate: an element never goes after itself, and two ids that are both gone
// compare as equal. With starts 500, 100 and 500 for ids 1, 2 and 3 the order is 2, 1, 3.
bool AtnGoesAfter(uint32_t a, uint32_t b, AtnFindTourn find) {
    MissionTournRecord ta = {}, tb = {};
    const bool haveA = find(a, &ta), haveB = find(b, &tb);
    // True only when a is gone and b is still there, which pushes missing tournaments to the end.
    if (!haveA || !haveB)
        return !haveA && haveB;
    if (ta.start != tb.start)
        return ta.start > tb.start;
    return ta.tournamentId > tb.tournamentId;
}

AtnContext* AtnContextCreate() {
    // One context at a time: a second create without a destroy between them trips this assert.
    ASSERTMSG(!s_context, "!s_context");
    s_context = std::make_unique<AtnContext>();
    return s_context.get();
}

void AtnContextDestroy() {
    // Harmless when no context exists. Pointers handed out by AtnContextCreate or AtnContextGet
    // dangle afterwards.
    s_context.reset();
}

void AtnContextReset() {
    ASSERTMSG(s_context, "s_context");
    s_context->remembered.clear();
}

AtnContext* AtnContextGet() {
    return s_context.get();
}

// 0 stands for "nothing remembered", and AtnChooseInstance reads it that way.
uint32_t AtnContextRemembered(uint32_t tournamentId) {
    if (!s_context)
        return 0;
    auto it = s_context->remembered.find(tournamentId);
    return it == s_context->remembered.end() ? 0 : it->second;
}

void AtnContextRemember(uint32_t tournamentId, uint32_t instance) {
    // The id limit also bounds the map, which can never hold more than MISSION_TOURNS_MAX entries.
    if (!s_context || tournamentId >= MISSION_TOURNS_MAX)
        return;
    s_context->remembered[tournamentId] = instance;
}

// Instances count from 1 and 0 means none, so a remembered instance equal to the count is still
// accepted: 4 of 4 is kept, 5 of 4 is not. Only the remembered value is checked against the count;
// the asked and the player's instances are returned as they are.
uint32_t AtnChooseInstance(uint32_t asked, uint32_t remembered, uint32_t instanceCount,
                           uint32_t playerInstance) {
    if (asked)
        return asked;
    if (remembered && remembered <= instanceCount)
        return remembered;
    return playerInstance ? playerInstance : 1;
}

std::vector<AtnCategoryPlan> AtnPlanCategories(uint32_t stage, uint32_t filter) {
    // A nonzero filter turns off pairing for the categories that would otherwise pair. Category 0
    // in stage 0 and category 2 in stage 2 never pair, with or without it.
    const bool all = filter != 0;
    switch (stage) {
        case 0:
            return {{0, false}};
        case 1:
            return {{1, !all}};
        case 2:
            return {{1, !all}, {2, false}};
        case 3:
            return {{2, !all}};
        default:
            return {};
    }
}

// Works in two passes: the first emits matches as adjacent pairs of rows, the second emits every
// party left over, in index order. Unpaired parties therefore follow all matches, even when their
// index is lower.
std::vector<AtnRow> AtnPlaceRows(const std::vector<MissionTournParty>& parties, uint32_t category,
                                 bool matches) {
    const size_t n = parties.size();
    std::vector<AtnRow> rows;
    std::vector<bool> placed(n, false);
    auto skipped = [&](size_t i) { return category == 1 && !parties[i].active; };
    if (matches) {
        uint32_t kind = ATN_ROW_MATCH_A_FIRST;
        for (size_t p = 0; p < n; ++p) {
            // An opponent of -1 is the normal "none" and passes silently; other bad indexes are
            // logged below.
            if (skipped(p) || placed[p] || parties[p].opponent == -1)
                continue;
            const int32_t o = parties[p].opponent;
            // The sign is tested first because a negative value cast to size_t would become huge;
            // the self test stops a party from filling both rows of a match.
            if (o < 0 || size_t(o) >= n || size_t(o) == p) {
                LogWrite(LOG_ERROR, "AutoTourn: party %zu names opponent %d of %zu parties; listed unpaired",
                         p, o, n);
                continue;
            }
            const MissionTournParty& other = parties[size_t(o)];
            if (other.opponent != int32_t(p) || placed[size_t(o)])
                continue;
            // A single ATN_STATUS_UNPAIRED does not break a match; it takes both sides.
            if (parties[p].status == ATN_STATUS_UNPAIRED && other.status == ATN_STATUS_UNPAIRED)
                continue;
            rows.push_back({kind, uint32_t(p)});
            rows.push_back({kind + 1, uint32_t(o)});
            placed[p] = placed[size_t(o)] = true;
            // Flips between 0 and 2, and the second row is kind + 1, so successive matches get
            // kinds 0, 1, then 2, 3, then 0, 1 again. This relies on the values in AtnRowKind.
            // Skipped pairs do not advance it.
            kind = kind == ATN_ROW_MATCH_A_FIRST ? ATN_ROW_MATCH_B_FIRST : ATN_ROW_MATCH_A_FIRST;
        }
    }
    for (size_t p = 0; p < n; ++p) {
        if (!skipped(p) && !placed[p])
            rows.push_back({ATN_ROW_UNPAIRED, uint32_t(p)});
    }
    return rows;
}

TextCodedString AtnRowName(const MissionTournParty& p, uint32_t stage) {
    // Both copies must live until the encoding below is done, since the parameters point into
    // them.
    const std::u16string name = Literal(p.name), tag = Literal(p.tag);
    const TextCodedString base =
        tag.empty() ? TextEncode(kTextPlain, {TextParam::Str(TEXT_PARAM_LITERAL1, name.c_str())})
                    : TextEncode(kTextNameTag, {TextParam::Str(TEXT_PARAM_LITERAL1, name.c_str()),
                                                TextParam::Str(TEXT_PARAM_LITERAL1 + 1, tag.c_str())});
    // A rank wins over the stage: a ranked party gets the ranked text in any stage, and the
    // entered text is for unranked parties past stage 0.
    if (p.rank)
        return TextEncode(kTextRanked, {Coded(0, base), TextParam::Num(TEXT_PARAM_NUM1, p.rank)});
    if (stage)
        return TextEncode(kTextEntered, {Coded(0, base)});
    return base;
}

TextCodedString AtnRowSeed(const MissionTournParty& p) {
    if (!p.seed)
        return TextEncodeId(kTextNoSeed);
    return TextEncode(kTextSeed, {TextParam::Num(TEXT_PARAM_NUM1, p.seed)});
}

TextCodedString AtnRowRecord(const MissionTournParty& p, uint32_t category) {
    // Category 1 reads the second row of stats and every other category the first; AtnRowScore
    // chooses the same way.
    const uint32_t* w = p.stats[category == 1 ? 1 : 0];
    return TextEncode(
        kTextRecord, {TextParam::Num(TEXT_PARAM_NUM1, w[3] + w[0]), TextParam::Num(TEXT_PARAM_NUM1 + 1, w[1]),
                      TextParam::Num(TEXT_PARAM_NUM1 + 2, w[2])});
}

TextCodedString AtnRowScore(const MissionTournParty& p, uint32_t category) {
    const uint32_t* w = p.stats[category == 1 ? 1 : 0];
    char digits[16];
    // Zero padding keeps the place value of the fraction, so 5 reads as "005" and not "5". That is
    // why it travels as a literal string and not as a number. Sixteen chars hold any 32-bit value,
    // so nothing is cut even above 999.
    std::snprintf(digits, sizeof(digits), "%03u", w[4]);
    std::u16string fraction(digits, digits + std::char_traits<char>::length(digits));
    return TextEncode(kTextScore, {TextParam::Num(TEXT_PARAM_NUM1, w[5]),
                                   TextParam::Str(TEXT_PARAM_LITERAL1, fraction.c_str())});
}

uint32_t AtnStatusTextId(uint32_t status) {
    // The limit must equal the length of kStatusText; a status past it reads as "no text".
    return status < 14 ? kStatusText[status] : ATN_TEXT_NONE;
}

uint32_t AtnRowColor(uint32_t category, uint32_t stage) {
    return category == 2 && stage == 2 ? ATN_ROW_COLOR_DIM : ATN_ROW_COLOR;
}

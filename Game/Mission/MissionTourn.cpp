// Tournaments: the double table with its batches, labels, stages and their
// matches, the stage requests, and the notice.
#include <algorithm>
#include <cstring>

#include "Base/Rtl/Log.h"
#include "Base/Rtl/Str.h"
#include "Engine/Text/Text.h"
#include "Game/Const/ConstMission.h"
#include "Game/Mission/MissionCliInt.h"
#include "Game/Mission/MissionProto.h"

namespace {

// Keeps two tournament tables and switches between them: the message handlers write to the
// building table, while the read functions and the notice use the current one. Outside a batch
// both indexes name the same table, so a change shows at once; a batch points building at the
// other table, and its end makes that one current. Labels and pending matches exist only once and
// are shared by both tables. Matches gather in the pending list until a commit moves them into a
// stage. Several handlers finish by recomputing the notice, which does nothing while a batch is
// open.
MissionTournTable& Current() {
    MissionTourns& t = MissionCtx().tourns;
    return t.tables[t.current];
}
MissionTournTable& Building() {
    MissionTourns& t = MissionCtx().tourns;
    return t.tables[t.building];
}
// A batch is open exactly while the two indexes differ; no separate flag records it.
bool Batching() {
    const MissionTourns& t = MissionCtx().tourns;
    return t.current != t.building;
}

void EmptyTable(MissionTournTable& table) {
    table.entries.clear();
    table.live = 0;
}

// Null for an index past the end and also for an empty slot, since removals leave gaps in the
// table.
MissionTourn* Find(MissionTournTable& table, uint32_t index) {
    return index < table.entries.size() ? table.entries[index].get() : nullptr;
}

// The result has no stages, so adding over an entry or replacing it drops the stages it had.
std::unique_ptr<MissionTourn> MakeEntry(const uint32_t f[23]) {
    auto e = std::make_unique<MissionTourn>();
    e->id = f[0];
    e->kind = f[1];
    e->nameText = f[2];
    e->value4 = f[3];
    // Turns an elapsed time into a start on the local clock: f[4] = 100 at second 5000 gives 4900.
    e->startTime = MissionSys().seconds() - f[4];
    e->value6 = f[5];
    e->value7 = f[6];
    e->delay = f[7];
    for (unsigned i = 0; i < 5; ++i) {
        e->bytes9to13[i] = f[8 + i];
        e->words14to18[i] = f[13 + i];
    }
    e->value19 = f[18];
    e->byte20 = f[19];
    e->byte21 = f[20];
    e->value22 = f[21];
    e->phase = f[22];
    return e;
}

// Silent during a batch, because readers still see the old table; the batch end broadcasts once
// for all its changes.
void EntriesChanged() {
    if (!Batching())
        MissionBroadcast(MISSION_MSG_TOURN_ENTRIES, nullptr);
}

// A null name becomes an empty one, and the copy is bounded by the label's 32 units.
void CopyName(char16_t out[32], const char16_t in[]) {
    StrCopy(out, in ? in : u"", 32);
}

// Removes the first label with the key (and the value when key2 is not 0):
// the last label takes its place. False when none matches.
bool RemoveLabel(uint32_t key, uint32_t key2) {
    std::vector<MissionTournLabel>& labels = MissionCtx().tourns.labels;
    for (size_t i = 0; i < labels.size(); ++i) {
        if (labels[i].key == key && (!key2 || labels[i].value == key2)) {
            // Order is not kept: removing key 7 from keys 7, 9, 4 leaves 4, 9. If the match is the
            // last label, it is assigned to itself and then popped.
            labels[i] = labels.back();
            labels.pop_back();
            return true;
        }
    }
    return false;
}

// A second key of 0 matches any value, so the loop stops once no label has the key.
void RemoveLabelsOf(uint32_t key) {
    while (RemoveLabel(key, 0)) {
    }
}

// With duplicate keys the first in list order wins. The pointer leads into the vector, so it must
// not be kept across a label change.
const MissionTournLabel* FindLabel(uint32_t key) {
    for (const MissionTournLabel& label : MissionCtx().tourns.labels)
        if (label.key == key)
            return &label;
    return nullptr;
}

TextCodedString ScheduleText(const MissionTourn& e) {
    static const uint32_t s_texts[] = {73504, 73499, 73500, 73501, 73497};
    const uint32_t which = e.bytes9to13[3];
    // Values 0 to 4 have a text of their own and larger ones share a fallback: 1 gives 73499, 7
    // gives 73496.
    const uint32_t text = which < 5 ? s_texts[which] : 73496;
    return TextEncode(text, {TextParam::Num(TEXT_PARAM_NUM1, e.bytes9to13[2]),
                             TextParam::Num(TEXT_PARAM_NUM1 + 1, e.bytes9to13[4])});
}

}  // namespace

void MissionTournsReset(MissionTourns& t) {
    EmptyTable(t.tables[0]);
    EmptyTable(t.tables[1]);
    // Equal indexes also end a batch that was still open.
    t.current = t.building = 0;
    t.labels.clear();
    t.pending.clear();
    t.notice = false;
}

void MissionTournBatchBegin() {
    MissionTourns& t = MissionCtx().tourns;
    if (Batching()) {
        LogWrite(LOG_ERROR, "MissionCli: a tournament batch begins inside a batch; dropped");
        return;
    }
    // From here on Building() and Current() differ: with current 0, handlers write to table 1 and
    // readers stay on table 0.
    t.building = 1 - t.current;
    EmptyTable(t.tables[t.building]);
    // Labels are not doubled, so the old ones are gone for readers too as soon as the batch
    // begins.
    t.labels.clear();
}

void MissionTournBatchEnd() {
    MissionTourns& t = MissionCtx().tourns;
    if (!Batching()) {
        LogWrite(LOG_ERROR, "MissionCli: a tournament batch ends outside a batch; dropped");
        return;
    }
    // Frees the old entries, so pointers that readers got from the old table end here.
    EmptyTable(t.tables[t.current]);
    // The switch must come before the broadcasts, so that receivers read the new table, and before
    // the notice update, which returns early while a batch is open.
    t.current = t.building;
    MissionBroadcast(MISSION_MSG_TOURN_CHANGED, nullptr);
    MissionBroadcast(MISSION_MSG_TOURN_ENTRIES, nullptr);
    MissionCliUpdateTournamentNotice();
}

void MissionTournAdd(const uint32_t fields[23]) {
    const uint32_t id = fields[0];
    if (id >= MISSION_TOURNS_MAX) {
        LogWrite(LOG_ERROR, "MissionCli: tournament index %u is beyond %u; dropped", id, MISSION_TOURNS_MAX);
        return;
    }
    MissionTournTable& table = Building();
    // Ids are used as slot indexes: a first id of 3 grows the table to four slots, with 0 to 2
    // left null.
    if (table.entries.size() <= id)
        table.entries.resize(id + 1);
    // Only a slot that was empty raises the count; adding an id again overwrites its entry.
    if (!table.entries[id])
        ++table.live;
    table.entries[id] = MakeEntry(fields);
    EntriesChanged();
    MissionCliUpdateTournamentNotice();
}

// Unlike an add, this needs an existing entry, so neither the table size nor the live count
// changes.
void MissionTournReplace(const uint32_t fields[23]) {
    MissionTournTable& table = Building();
    if (!Find(table, fields[0])) {
        LogWrite(LOG_ERROR, "MissionCli: replace of tournament %u, which does not exist; dropped", fields[0]);
        return;
    }
    table.entries[fields[0]] = MakeEntry(fields);
    EntriesChanged();
    MissionCliUpdateTournamentNotice();
}

void MissionTournRemove(uint32_t index) {
    MissionTournTable& table = Building();
    if (!Find(table, index)) {
        LogWrite(LOG_ERROR, "MissionCli: removal of tournament %u, which does not exist; dropped", index);
        return;
    }
    RemoveLabelsOf(index);
    // The slot is emptied but not erased, which keeps the other tournaments at their indexes.
    table.entries[index].reset();
    --table.live;
    EntriesChanged();
}

void MissionTournClearStages(uint32_t index) {
    MissionTourn* entry = Find(Building(), index);
    if (!entry) {
        LogWrite(LOG_ERROR, "MissionCli: stage clear of tournament %u, which does not exist; dropped", index);
        return;
    }
    entry->stages.clear();
    // The tournament's labels go with its stages, so it can't supply a notice until a label is
    // added again.
    RemoveLabelsOf(index);
    EntriesChanged();
    MissionCliUpdateTournamentNotice();
}

// Labels with the same key may coexist; nothing here looks for an earlier one. The change is
// broadcast even during a batch.
void MissionTournLabelAdd(uint32_t key, uint32_t value, uint32_t kind, const char16_t name[]) {
    std::vector<MissionTournLabel>& labels = MissionCtx().tourns.labels;
    if (labels.size() >= MISSION_TOURN_LABELS_MAX) {
        LogWrite(LOG_ERROR, "MissionCli: more than %u tournament labels; dropped", MISSION_TOURN_LABELS_MAX);
        return;
    }
    MissionTournLabel label{key, value, kind, {}};
    CopyName(label.name, name);
    labels.push_back(label);
    MissionBroadcast(MISSION_MSG_TOURN_CHANGED, nullptr);
    MissionCliUpdateTournamentNotice();
}

// A key2 of 0 accepts any value. When nothing matches, the call ends without a log line or
// broadcast.
void MissionTournLabelRemove(uint32_t key, uint32_t key2) {
    if (!RemoveLabel(key, key2))
        return;
    MissionBroadcast(MISSION_MSG_TOURN_CHANGED, nullptr);
    MissionCliUpdateTournamentNotice();
}

// Changes only the first label with the key; an unknown key is ignored silently.
void MissionTournLabelChange(uint32_t key, uint32_t value, uint32_t kind, const char16_t name[]) {
    for (MissionTournLabel& label : MissionCtx().tourns.labels) {
        if (label.key != key)
            continue;
        label.value = value;
        label.kind = kind;
        CopyName(label.name, name);
        MissionBroadcast(MISSION_MSG_TOURN_CHANGED, nullptr);
        MissionCliUpdateTournamentNotice();
        return;
    }
}

// Matches carry no tournament or stage here; the next commit decides where the whole pending list
// goes.
void MissionTournMatchAdd(const MissionTournMatch& match) {
    auto& pending = MissionCtx().tourns.pending;
    if (pending.size() >= MISSION_TOURN_PENDING_MAX) {
        LogWrite(LOG_ERROR, "MissionCli: more than %u tournament matches wait for a commit; dropped",
                 MISSION_TOURN_PENDING_MAX);
        return;
    }
    pending.push_back(std::make_unique<MissionTournMatch>(match));
}

void MissionTournCommit(uint32_t index, uint32_t stage, uint32_t value) {
    MissionTourns& t = MissionCtx().tourns;
    MissionTourn* entry = Find(Building(), index);
    if (!entry || stage >= MISSION_TOURN_STAGES_MAX) {
        if (entry)
            LogWrite(LOG_ERROR, "MissionCli: tournament stage %u is beyond %u; dropped", stage,
                     MISSION_TOURN_STAGES_MAX);
        // The waiting matches are discarded on failure too, otherwise they would end up in the
        // next commit's stage.
        t.pending.clear();
        return;
    }
    // Stages may arrive out of order: committing stage 2 first leaves 0 and 1 as null slots, which
    // readers treat as absent.
    if (entry->stages.size() <= stage)
        entry->stages.resize(stage + 1);
    if (!entry->stages[stage])
        entry->stages[stage] = std::make_unique<MissionTournStage>();
    MissionTournStage& s = *entry->stages[stage];
    // The request throttle counts from this time, so a freshly committed stage isn't asked for
    // again at once.
    s.time = MissionSys().nowMs();
    s.value = value;
    s.matches.clear();
    uint32_t sequence = 0;
    for (std::unique_ptr<MissionTournMatch>& match : t.pending) {
        // Numbers the matches from 1 in arrival order, replacing any sequence the caller had set.
        match->sequence = ++sequence;
        s.matches.push_back(std::move(match));
    }
    // The moves left null pointers behind, which must not stay for the next commit.
    t.pending.clear();
    MissionMsgTournStage msg{index, stage};
    MissionBroadcast(MISSION_MSG_TOURN_STAGE, &msg);
}

const MissionTourn* MissionCliGetTournament(uint32_t index) {
    return Find(Current(), index);
}

// Start with *index at 0 and pass the same variable back each time. It is left one past the
// returned entry: with entries in slots 1 and 4, the calls leave 2, then 5.
const MissionTourn* MissionCliNextTournament(uint32_t* index) {
    MissionTournTable& table = Current();
    for (uint32_t i = *index; i < table.entries.size(); ++i) {
        if (table.entries[i]) {
            *index = i + 1;
            return table.entries[i].get();
        }
    }
    *index = uint32_t(table.entries.size());
    return nullptr;
}

uint32_t MissionCliGetTournamentCount() {
    return Current().live;
}

uint32_t MissionCliGetTournamentLabelValue(uint32_t key) {
    const MissionTournLabel* label = FindLabel(key);
    return label ? label->value : 0;
}

namespace {

// Null for an unknown tournament, a stage past the end or a stage slot never committed.
MissionTournStage* FindStage(uint32_t index, uint32_t stage) {
    MissionTourn* entry = Find(Current(), index);
    if (!entry || stage >= entry->stages.size())
        return nullptr;
    return entry->stages[stage].get();
}

}  // namespace

const MissionTournMatch* MissionCliGetTournamentMatch(uint32_t index, uint32_t stage, uint32_t n) {
    MissionTournStage* s = FindStage(index, stage);
    return s && n < s->matches.size() ? s->matches[n].get() : nullptr;
}

uint32_t MissionCliGetTournamentMatchCount(uint32_t index, uint32_t stage) {
    MissionTournStage* s = FindStage(index, stage);
    return s ? uint32_t(s->matches.size()) : 0;
}

// Returns 0 when the request was sent, ~0u for an unknown tournament, and otherwise the
// milliseconds since the stage's last commit or request.
uint32_t MissionCliRequestTournamentStage(uint32_t index, uint32_t stage) {
    if (!Find(Current(), index))
        return ~0u;
    MissionTournStage* s = FindStage(index, stage);
    const uint32_t now = MissionSys().nowMs();
    uint32_t known = 0;
    if (s) {
        // Unsigned subtraction stays right when the millisecond clock wraps. With time 5000, a
        // call at 5800 returns 800 and sends nothing, while one at 7000 sends. A difference of 0
        // is returned as 1, because 0 means sent.
        const uint32_t since = now - s->time;
        if (since < MISSION_TOURN_REQUEST_MS)
            return since ? since : 1;
        if (since < MISSION_TOURN_KNOWN_MS)
            known = s->value;
        // A stage not held yet has nowhere to keep this time, so requests for it are not
        // throttled.
        s->time = now;
    }
    const uint32_t msg[4] = {MISSION_CLI_TOURN_STAGE, index, stage & 0xffff, known & 0xff};
    MissionSend(msg, sizeof(msg));
    return 0;
}

bool MissionCliIsTournamentBatching() {
    return Batching();
}

// Picks the labelled tournament with the least time remaining among those that fit the map type,
// label kind and phase, then broadcasts it.
void MissionCliUpdateTournamentNotice() {
    MissionCliContext& c = MissionCtx();
    MissionTourns& t = c.tourns;
    if (Batching() || !Current().live)
        return;
    const uint32_t mapType = MissionMapRecordType(c.mission);
    if (mapType != 4 && mapType != 15)
        return;
    const uint32_t now = MissionSys().seconds();
    const MissionCliWorld& w = MissionWorld();
    uint32_t best = 0xffffffffu;
    MissionMsgTournNotice notice{nullptr, 0, 0, 0};
    for (const std::unique_ptr<MissionTourn>& slot : Current().entries) {
        if (!slot)
            continue;
        const MissionTourn& e = *slot;
        const MissionTournLabel* label = FindLabel(e.id);
        if (!label)
            continue;
        // Kind 1 counts only on map type 4 and kind 0 only on 15; other kinds pass on both.
        if ((e.kind == 1 && mapType != 4) || (e.kind == 0 && mapType != 15))
            continue;
        // Signed 64-bit arithmetic lets an overdue event go negative and become 0. Start 4900 and
        // delay 160 at second 5000 leave 60. The cap stays below the initial best, so a first
        // candidate can always win.
        const int64_t left = int64_t(e.startTime) + int64_t(e.delay) - int64_t(now);
        const uint32_t remaining = left > 0 ? uint32_t(std::min<int64_t>(left, 0xfffffffe)) : 0;
        // On a tie the lower index stays.
        if (remaining >= best)
            continue;
        switch (label->kind) {
            case 1: case 4: case 6: case 7: case 8: case 9: case 10: case 11: case 12:
                break;
            default:
                continue;
        }
        const TextCodedString name = TextEncodeId(e.nameText);
        TextCodedString text = nullptr;
        // Kind 4 is the default; phase 2 can change it to 5 when the entry isn't ready, or to 6
        // for a ready party with entry state whose player leads it. A callback that isn't set
        // counts as no.
        uint32_t kind = 4;
        if (e.phase == 2) {
            uint32_t textId;
            if (label->kind == 1) {
                textId = 63053;
            } else if (w.partyIsEntryReady && w.partyIsEntryReady()) {
                textId = 59885;
                if (w.partyHasEntryState && w.partyHasEntryState() && w.partyIsLeader && w.partyIsLeader())
                    kind = 6;
            } else {
                textId = 61782;
                kind = 5;
            }
            // Cleaned in a copy, since the cleaning works in place and the label must keep its
            // name.
            std::u16string literal(label->name);
            TextCleanLiteral(literal.data());
            text = TextEncode(textId, {TextParam::Num(TEXT_PARAM_NUM1, e.bytes9to13[2]),
                                       TextParam::Num(TEXT_PARAM_NUM1 + 1, e.bytes9to13[4]),
                                       TextParam::Coded(TEXT_PARAM_CODED1, name),
                                       TextParam::Str(TEXT_PARAM_LITERAL1 + 1, literal.c_str()),
                                       TextParam::Coded(TEXT_PARAM_CODED1 + 2, ScheduleText(e))});
        } else if (e.phase == 3) {
            text = TextEncode(59901, {TextParam::Coded(TEXT_PARAM_CODED1, name),
                                      TextParam::Coded(TEXT_PARAM_CODED1 + 1, ScheduleText(e)),
                                      TextParam::Num(TEXT_PARAM_NUM1, e.bytes9to13[2]),
                                      TextParam::Num(TEXT_PARAM_NUM1 + 1, e.bytes9to13[4])});
        } else if (e.phase == 1) {
            text = TextEncode(59884, {TextParam::Coded(TEXT_PARAM_CODED1, name)});
        } else {
            // Leaves before best is updated, so a tournament in another phase can't displace one
            // that has a text.
            continue;
        }
        best = remaining;
        notice = MissionMsgTournNotice{text, kind, e.id, remaining};
    }
    if (notice.text) {
        MissionBroadcast(MISSION_MSG_TOURN_NOTICE, &notice);
        t.notice = true;
    } else if (t.notice) {
        // The flag makes the withdrawal go out once, and only after a notice was shown.
        MissionMsgTournNotice none{nullptr, 0, 0, 0};
        MissionBroadcast(MISSION_MSG_TOURN_NOTICE, &none);
        t.notice = false;
    }
}

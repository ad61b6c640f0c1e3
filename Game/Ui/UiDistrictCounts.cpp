// District counts (see UiDistrictCounts.h).
#include "Game/Ui/UiDistrictCounts.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/ByteOrder.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Prop.h"
#include "Base/Rtl/Time.h"
#include "Engine/Event/Event.h"
#include "Engine/Frame/Frame.h"
#include "Game/Mission/MissionCli.h"
#include "Game/Net/Cli/GcApi.h"

#include <cstring>
#include <memory>
#include <vector>

namespace {

// Keeps one record per mission and territory inside a context that lives from
// UiDistrictCountsCreate to UiDistrictCountsDestroy. A request finds or adds the record, sends the
// query and marks it pending; the posted answer passes through OnPosted into
// UiDistrictCountsOnResult, which stores the counts, clears the pending mark and broadcasts the
// update. The state and count getters read the same records, and age is measured on one clock that
// the hooks can replace. Create must come before a request, and a count may be read only for a
// record that exists.
constexpr uint32_t kNoTime = 0xFFFFFFFF;

// Identified by mission and territory together. received stays 1 after the first good answer, so a
// record asked again is both received and pending and its old counts stay readable meanwhile.
struct QueryRecord {
    uint32_t mission;
    uint32_t territory;
    uint32_t districtCounts[UI_DISTRICT_LANGUAGES];
    uint32_t received;
    uint32_t pending;
    uint32_t receivedTime;  // TimeGetMs of the last answer, kNoTime before the first
};

struct Context {
    std::vector<QueryRecord> records;
};

std::unique_ptr<Context> s_context;
UiDistrictCountsHooks s_hooks;
bool s_handlerAdded;

// The posted result: {error, game type, mission, territory, total, counts}.
constexpr uint32_t kResultBytes = 5 * 4 + UI_DISTRICT_LANGUAGES * 4;

// The pointer leads into the vector, so it holds only until a record is added or erased. Null
// means no such record or no context.
QueryRecord* Find(uint32_t mission, uint32_t territory) {
    if (!s_context)
        return nullptr;
    for (QueryRecord& record : s_context->records)
        if (record.mission == mission && record.territory == territory)
            return &record;
    return nullptr;
}

uint32_t NowMs() {
    return s_hooks.nowMs ? s_hooks.nowMs() : TimeGetMs();
}

// Ticks wrap: the age is their wrapping difference.
uint32_t AgeMs(const QueryRecord& record) {
    // A record answered at 0xFFFFFF00 and looked at when the clock reads 0x100 is 0x200, or 512
    // ms, old. Meaningful only once received is set.
    return NowMs() - record.receivedTime;
}

void OnPosted(const EventInfo& info, const void* data) {
    EventMsgHdr hdr;
    if (info.bytes < sizeof(hdr))
        return;
    memcpy(&hdr, data, sizeof(hdr));
    if (hdr.code != NET_EVENT_DISTRICTS)
        return;
    // Cannot underflow after the size check above. The smaller of delivered and declared size is
    // passed on, so a header declaring 64 bytes with 40 delivered yields 40, which the result's
    // length check then refuses.
    const uint32_t bytes = uint32_t(info.bytes - sizeof(hdr));
    UiDistrictCountsOnResult(static_cast<const uint8_t*>(data) + sizeof(hdr), bytes < hdr.bytes ? bytes : hdr.bytes);
}

}  // namespace

void UiDistrictCountsSetHooks(const UiDistrictCountsHooks* hooks) {
    s_hooks = hooks ? *hooks : UiDistrictCountsHooks{};
}

void UiDistrictCountsCreate() {
    ASSERTMSG(!s_context, "!DistrictCounts::s_context");
    s_context = std::make_unique<Context>();
    // Posted results reach the live context's handlers; without a context
    // (tools, tests) results are handed to UiDistrictCountsOnResult. Ahead
    // of the handlers of plain priority, so that anyone told of the result
    // finds the counts already stored.
    s_handlerAdded = PropContextGet() && EventContextGetActive();
    if (s_handlerAdded)
        EventAddHandler(EVENT_APP_MSG, OnPosted, 1);
}

void UiDistrictCountsDestroy() {
    if (!s_context)
        return;
    // Removes the handler only if Create added one, whatever contexts are active by now.
    if (s_handlerAdded)
        EventRemoveHandler(EVENT_APP_MSG, OnPosted);
    s_handlerAdded = false;
    s_context.reset();
}

bool UiDistrictCountsExists() {
    return s_context != nullptr;
}

void UiDistrictCountsReset() {
    if (s_context)
        s_context->records.clear();
}

void UiDistrictCountsPrune() {
    if (!s_context)
        return;
    std::vector<QueryRecord>& records = s_context->records;
    // Walks backwards because an erase shifts only the later records, which are already checked.
    // Age 300999 stays and 301000 goes; a record never answered is not dropped here.
    for (size_t i = records.size(); i-- > 0;)
        if (records[i].received && AgeMs(records[i]) > UI_DISTRICT_KEEP_MS)
            records.erase(records.begin() + ptrdiff_t(i));
}

void UiDistrictCountsRequest(uint32_t mission, uint32_t territory) {
    ASSERTMSG(s_context, "DistrictCounts::s_context");
    QueryRecord* record = Find(mission, territory);
    if (!record) {
        // The counts start at zero, which is what a reader gets before the first answer.
        s_context->records.push_back({mission, territory, {}, 0, 0, kNoTime});
        record = &s_context->records.back();
    }
    if (record->pending)
        return;
    // An answer aged 30999 ms stops the request; at 31000 ms a new one goes out.
    if (record->received && AgeMs(*record) < UI_DISTRICT_FRESH_MS)
        return;
    const bool loggedIn = s_hooks.isLoggedIn ? s_hooks.isLoggedIn() : NetGameClientIsLoggedIn();
    // The login is only started here; the request below follows at once without waiting for its
    // outcome.
    if (!loggedIn) {
        if (s_hooks.startLogin)
            s_hooks.startLogin();
        else
            NetGameClientPortalLogin(nullptr, nullptr, nullptr);
    }
    const uint32_t gameType = s_hooks.gameTypeOf ? s_hooks.gameTypeOf(mission) : MissionCliGetMapGameType(mission, 0);
    if (s_hooks.sendRequest)
        s_hooks.sendRequest(gameType, mission, territory);
    else
        NetGameClientDistrictCounts(gameType, mission, territory);
    record->pending = 1;
}

uint32_t UiDistrictCountsGetState(uint32_t mission, uint32_t territory) {
    const QueryRecord* record = Find(mission, territory);
    if (!record)
        return UI_DISTRICT_COUNTS_NONE;
    // Tested before the age, so an old record that was asked again reads as fresh while it waits.
    if (record->pending)
        return UI_DISTRICT_COUNTS_FRESH;
    if (record->received && AgeMs(*record) < UI_DISTRICT_FRESH_MS)
        return UI_DISTRICT_COUNTS_FRESH;
    // Also the state of a record whose only request failed: neither pending nor received.
    return UI_DISTRICT_COUNTS_OLD;
}

uint32_t UiDistrictCountsGet(uint32_t mission, uint32_t territory, uint32_t language) {
    const QueryRecord* record = Find(mission, territory);
    ASSERTMSG(record, "queryRecord");
    ASSERTMSG(language < UI_DISTRICT_LANGUAGES, "language < marrsize(DistrictCounts::QueryRecord, districtCounts)");
    return record->districtCounts[language];
}

void UiDistrictCountsOnResult(const void* data, uint32_t bytes) {
    if (bytes < kResultBytes) {
        LogWrite(LOG_ERROR, "DistrictCounts: a result of %u bytes is too short; ignored", bytes);
        return;
    }
    const auto* p = static_cast<const uint8_t*>(data);
    const uint32_t error = ByteGetLe32(p);
    // The game type at offset 4 and the total at 16 are not read; mission and territory alone
    // select the record.
    const uint32_t mission = ByteGetLe32(p + 8), territory = ByteGetLe32(p + 12);
    QueryRecord* record = Find(mission, territory);
    if (!record) {
        // Nobody asked (or the records were reset since): nothing to keep.
        LogWrite(LOG_DEBUG, "DistrictCounts: an answer for mission %u, territory %d that was not asked for",
                 mission, int32_t(territory));
        return;
    }
    UiDistrictCountsUpdated updated = {mission, territory};
    if (error) {
        // The request failed: no longer pending, so the next look asks
        // again, and whoever waits for the answer stops waiting (the counts
        // it finds are the old ones or none).
        LogWrite(LOG_ERROR, "DistrictCounts: mission %u, territory %d: the request failed with error %u", mission,
                 int32_t(territory), error);
        // The received mark and time stay as they were, so earlier counts keep their true age.
        record->pending = 0;
        FrameBroadcast(UI_MSG_DISTRICT_COUNTS_UPDATED, &updated, nullptr);
        return;
    }
    for (uint32_t language = 0; language < UI_DISTRICT_LANGUAGES; ++language) {
        // The last language, 10, is read at offset 60 and ends exactly at the 64 bytes required
        // above.
        uint32_t count = ByteGetLe32(p + 20 + 4 * language);
        if (count > UI_DISTRICT_COUNT_MAX) {
            LogWrite(LOG_ERROR, "DistrictCounts: mission %u, territory %d, language %u: %u districts cut to %u",
                     mission, int32_t(territory), language, count, UI_DISTRICT_COUNT_MAX);
            count = UI_DISTRICT_COUNT_MAX;
        }
        record->districtCounts[language] = count;
    }
    record->received = 1;
    record->pending = 0;
    // Freshness runs from the answer's arrival, not from the request. The broadcast comes last so
    // that listeners read finished counts.
    record->receivedTime = NowMs();
    FrameBroadcast(UI_MSG_DISTRICT_COUNTS_UPDATED, &updated, nullptr);
}

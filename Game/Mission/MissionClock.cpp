// The map's on-screen clock and the progress bars.
#include <cstring>

#include "Base/Rtl/Log.h"
#include "Game/Mission/MissionCliInt.h"
#include "Game/Mission/MissionTeams.h"

namespace {

void BroadcastClock(const MissionClock& clock) {
    MissionMsgClock msg{clock.flags & 1, (clock.flags >> 1) & 1, clock.text.c_str()};
    MissionBroadcast(MISSION_MSG_CLOCK, &msg);
}

float FromBits(uint32_t bits) {
    float value;
    memcpy(&value, &bits, 4);
    return value;
}

void SetText(std::u16string* text, bool* has, const char16_t value[]) {
    *has = value && value[0];
    *text = *has ? value : u"";
}

MissionBar* FindBar(uint32_t id, const char* what) {
    if (id >= MISSION_BARS || !MissionCtx().stores.bars[id]) {
        LogWrite(LOG_ERROR, "MissionCli: %s of progress bar %u, which does not exist; dropped", what, id);
        return nullptr;
    }
    return MissionCtx().stores.bars[id].get();
}

}  // namespace

void MissionClockStart(const char16_t text[], uint32_t flags, uint32_t elapsed, uint32_t limit) {
    MissionStores& s = MissionCtx().stores;
    if (s.clock)
        MissionClockRemove();
    s.clock = std::make_unique<MissionClock>();
    s.clock->limit = limit;
    s.clock->flags = flags | MISSION_CLOCK_RUNNING;
    s.clock->time = MissionSys().nowMs() - elapsed;
    s.clock->text = text;
    BroadcastClock(*s.clock);
}

void MissionClockSetTime(uint32_t time) {
    MissionClock* clock = MissionCtx().stores.clock.get();
    if (!clock)
        return;
    if (clock->flags & MISSION_CLOCK_RUNNING) {
        const uint32_t start = MissionSys().nowMs() - time;
        if (start > clock->time) {
            clock->time = start;
            BroadcastClock(*clock);
        }
    } else if (time != clock->time) {
        clock->time = time;
        BroadcastClock(*clock);
    }
}

void MissionClockStop(uint32_t value) {
    MissionClock* clock = MissionCtx().stores.clock.get();
    if (!clock)
        return;
    clock->flags &= ~MISSION_CLOCK_RUNNING;
    clock->time = value;
}

void MissionClockSetText(const char16_t text[], uint32_t flag) {
    MissionClock* clock = MissionCtx().stores.clock.get();
    if (!clock)
        return;
    clock->flags = (clock->flags & ~1u) | (flag ? 1u : 0u);
    clock->text = text;
    BroadcastClock(*clock);
}

void MissionClockRemove() {
    MissionStores& s = MissionCtx().stores;
    if (!s.clock)
        return;
    s.clock.reset();
    MissionBroadcast(MISSION_MSG_CLOCK_REMOVED, nullptr);
}

uint32_t MissionCliGetClock(uint32_t* out) {
    const MissionClock* clock = MissionCtx().stores.clock.get();
    if (!clock) {
        *out = 0;
        return 0;
    }
    const uint32_t elapsed =
        (clock->flags & MISSION_CLOCK_RUNNING) ? MissionSys().nowMs() - clock->time : clock->time;
    if (clock->limit)
        *out = elapsed < clock->limit ? clock->limit - elapsed : 0;
    else
        *out = elapsed;
    return 1;
}

void MissionBarAdd(uint32_t id, const char16_t text1[], const char16_t text2[], uint32_t value, uint32_t rateBits,
                   uint32_t fractionBits, uint32_t a, uint32_t b) {
    MissionStores& s = MissionCtx().stores;
    if (id >= MISSION_BARS || s.bars[id]) {
        LogWrite(LOG_ERROR, "MissionCli: progress bar %u cannot be added (out of range or in use); dropped", id);
        return;
    }
    auto bar = std::make_unique<MissionBar>();
    bar->id = id;
    bar->value = int32_t(int8_t(uint8_t(value)));
    bar->rate = FromBits(rateBits);
    bar->fraction = FromBits(fractionBits);
    bar->a = a;
    bar->b = b;
    SetText(&bar->text1, &bar->hasText1, text1);
    SetText(&bar->text2, &bar->hasText2, text2);
    s.bars[id] = std::move(bar);
    MissionMsgId msg{id};
    MissionBroadcast(MISSION_MSG_BAR_ADDED, &msg);
}

void MissionBarRemove(uint32_t id) {
    if (!FindBar(id, "removal"))
        return;
    MissionMsgId msg{id};
    MissionBroadcast(MISSION_MSG_BAR_REMOVED, &msg);
    MissionCtx().stores.bars[id].reset();
}

void MissionBarChange(uint32_t id, uint32_t value, uint32_t rateBits, uint32_t fractionBits, uint32_t a,
                      uint32_t b) {
    MissionBar* bar = FindBar(id, "a change");
    if (!bar)
        return;
    bar->value = int32_t(int8_t(uint8_t(value)));
    bar->rate = FromBits(rateBits);
    bar->fraction = FromBits(fractionBits);
    bar->a = a;
    bar->b = b;
    MissionMsgId msg{id};
    MissionBroadcast(MISSION_MSG_BAR_CHANGED, &msg);
}

void MissionBarSetTexts(uint32_t id, const char16_t text1[], const char16_t text2[]) {
    MissionBar* bar = FindBar(id, "new texts");
    if (!bar)
        return;
    SetText(&bar->text1, &bar->hasText1, text1);
    SetText(&bar->text2, &bar->hasText2, text2);
    MissionMsgId msg{id};
    MissionBroadcast(MISSION_MSG_BAR_CHANGED, &msg);
}

uint32_t MissionCliGetBar(uint32_t id, MissionBarInfo* out) {
    *out = MissionBarInfo{};
    if (id >= MISSION_BARS || !MissionCtx().stores.bars[id])
        return 0;
    const MissionBar& bar = *MissionCtx().stores.bars[id];
    *out = MissionBarInfo{id,       bar.hasText1 ? bar.text1.c_str() : nullptr,
                          bar.hasText2 ? bar.text2.c_str() : nullptr,
                          bar.value, bar.rate, bar.fraction, bar.a, bar.b};
    return 1;
}

void MissionCliUpdateBars(float seconds) {
    for (std::unique_ptr<MissionBar>& bar : MissionCtx().stores.bars) {
        if (!bar)
            continue;
        float f = bar->fraction + seconds * bar->rate;
        // NaN from a server's bits stays out of the windows: it becomes 0.
        if (!(f > 0.0f))
            f = 0.0f;
        if (f > 1.0f)
            f = 1.0f;
        bar->fraction = f;
    }
}

uint32_t MissionCliGetTimerMs(uint32_t id) {
    return MissionCliGetScoreTime(id);
}

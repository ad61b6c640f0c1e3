// Counters with per-frame snapshots, and performance graphs.
#include "Engine/Gr/GrPerf.h"

#include "Base/Rtl/Str.h"
#include "Base/Rtl/TArray.h"
#include "Base/Rtl/Time.h"
#include "Engine/Gr/GrDev.h"
#include "Engine/Gr/GrDevQueue.h"
#include "Engine/Gr/Img/ImgFmt.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// A snapshot taken at an end of frame. The counters are running totals, not per-frame amounts, so
// the work of a stretch of frames is the difference between two records.
struct FrameRec {
    uint32_t counter[GR_COUNTERS];
    uint32_t ms;
};

// The frame list is a run of records in a reused array, oldest at `first`.
struct PerfState {
    // Running totals, zeroed only by Restart. Unsigned subtraction keeps differences right even
    // when a total wraps past its maximum.
    uint32_t live[GR_COUNTERS] = {};
    TArray<FrameRec> frames;
    // Records before this index are already trimmed but still occupy the array until
    // GrPerfFrameStep moves the rest down.
    unsigned first = 0;
    uint32_t (*clock)() = TimeGetMs;

    // The default member initializers run before this body, so the clock is already set when
    // Restart calls it.
    PerfState() { Restart(); }
    void Restart() {
        for (uint32_t& c : live)
            c = 0;
        // One zeroed baseline record stays in the list, so Oldest and Latest have something to
        // return before the first frame ends. It is cleared explicitly because the array's storage
        // is reused.
        frames.SetCount(1);
        first = 0;
        frames[0] = FrameRec{};
        frames[0].ms = clock();
    }
    unsigned Count() const { return frames.Count() - first; }
    const FrameRec& Oldest() const { return frames[first]; }
    const FrameRec& Latest() const { return frames.Last(); }
};

PerfState& State() {
    // Built on first use and never deleted, so counters can still be used by code that runs during
    // static construction or destruction.
    static PerfState* const s_state = new PerfState;
    return *s_state;
}

}  // namespace

class CGrPerfGraph : public CGrIdObject {
public:
    CGrPerfGraph() : CGrIdObject(DDI_ID_PERF_GRAPH) {}

    std::u16string m_title;
    std::vector<std::u16string> m_seriesNames;
    // Points into the strings of m_seriesNames, which must therefore not change once these
    // pointers are taken. The toggle names are paired the same way.
    std::vector<const char16_t*> m_seriesNamePtrs;
    std::vector<uint32_t> m_seriesColors;
    float m_range[2] = {};
    std::vector<std::u16string> m_toggleNames;
    std::vector<const char16_t*> m_toggleNamePtrs;
    // UINTPTR_MAX means that no handle has been set.
    uintptr_t m_backEndHandle = UINTPTR_MAX;
    // Holds one value per series. Its size fixes how many floats are copied from a caller's array.
    std::vector<float> m_values;
};

// Takes any counter in range, while GrPerfAddCounter accepts only the listed ones.
void GrPerfAdd(uint32_t counter, uint32_t amount) {
    ASSERTMSG(counter < GR_COUNTERS, "counter < GR_COUNTERS");
    State().live[counter] += amount;
}

void GrPerfAddCounter(uint32_t counter, uint32_t amount) {
    ASSERTMSG(counter == GR_COUNTER_DRAW_CALLS || counter == GR_COUNTER_MATERIALS ||
                  counter == GR_COUNTER_MATERIAL_PASSES || counter == GR_COUNTER_VERTICES_HARDWARE_TRANSFORM ||
                  counter == GR_COUNTER_VERTICES_SOFTWARE_TRANSFORM || counter == GR_COUNTER_VIDMEM_RESOURCES ||
                  counter == GR_COUNTER_VIDMEM_TOTAL,
              "(counter == GR_COUNTER_DRAW_CALLS) || (counter == GR_COUNTER_MATERIALS) || "
              "(counter == GR_COUNTER_MATERIAL_PASSES) || (counter == GR_COUNTER_VERTICES_HARDWARE_TRANSFORM) || "
              "(counter == GR_COUNTER_VERTICES_SOFTWARE_TRANSFORM) || (counter == GR_COUNTER_VIDMEM_RESOURCES) || "
              "(counter == GR_COUNTER_VIDMEM_TOTAL)");
    State().live[counter] += amount;
}

uint32_t GrPerfGetCounter(uint32_t counter, uint32_t period) {
    ASSERTMSG(counter < GR_COUNTERS, "counter < GR_COUNTERS");
    ASSERTMSG(period < GR_PERIODS, "period < GR_PERIODS");
    PerfState& state = State();
    const FrameRec& latest = state.Latest();
    const FrameRec& oldest = state.Oldest();
    switch (period) {
        case GR_PERIOD_FRAME_AVERAGE: {
            // Before the first end of frame the window holds no frame: 0.
            const uint32_t frames = latest.counter[GR_COUNTER_FRAMES] - oldest.counter[GR_COUNTER_FRAMES];
            if (!frames)
                return 0;
            // Adding half the divisor rounds to the nearest whole number: 10 draws over 4 frames
            // give (10 + 2) / 4 = 3, not 2.
            return (latest.counter[counter] - oldest.counter[counter] + frames / 2) / frames;
        }
        case GR_PERIOD_CURRENT:
            // What has been added since the last end of frame, which no record holds yet.
            return state.live[counter] - latest.counter[counter];
        case GR_PERIOD_LAST_FRAME:
            // Only the zeroed baseline exists before the first frame ends, so this returns 0.
            if (state.Count() < 2)
                return latest.counter[counter];
            return latest.counter[counter] - state.frames[state.frames.Count() - 2].counter[counter];
        case GR_PERIOD_SECOND:
            // The window reaches back at least a second once enough frames exist; before that it
            // covers the time since the restart.
            return latest.counter[counter] - oldest.counter[counter];
        default:
            // The total up to the last end of frame, without the amounts of the frame in progress.
            return latest.counter[counter];
    }
}

void GrPerfFrameStep() {
    PerfState& state = State();
    // Counted before the snapshot is taken, so the new record includes the frame that is ending.
    ++state.live[GR_COUNTER_FRAMES];
    const uint32_t now = state.clock();

    // Reuse the space of trimmed records before the array grows.
    if (state.first && state.first * 2 >= state.frames.Count()) {
        // This runs only when trimmed records fill at least half the array: with 10 records and
        // first at 5, the 5 live ones move to the front. No more records are moved than were
        // trimmed, which keeps the cost per frame low.
        const unsigned count = state.Count();
        memmove(state.frames.Ptr(), state.frames.Ptr() + state.first, count * sizeof(FrameRec));
        state.frames.ShrinkCount(count);
        state.first = 0;
    }
    FrameRec rec;
    memcpy(rec.counter, state.live, sizeof(rec.counter));
    rec.ms = now;
    // Holds only if GR_COUNTER_FRAMES is advanced here and nowhere else; the frame average divides
    // by its difference.
    ASSERTMSG(rec.counter[GR_COUNTER_FRAMES] == state.Latest().counter[GR_COUNTER_FRAMES] + 1,
              "counter[GR_COUNTER_FRAMES] == m_frameList.Tail()->counter[GR_COUNTER_FRAMES] + 1");
    // Added before trimming, so the loop below stops at the latest at this record, whose age is 0.
    // With records at 0, 400, 900 and 1500 ms and now at 1950, the one at 900 becomes the oldest.
    // The signed difference survives a wrap of the millisecond clock.
    state.frames.Add(rec);

    // Keep the newest record that is at least a second old as the oldest.
    while (state.Count() >= 2 && int32_t(now - state.frames[state.first + 1].ms) >= 1000)
        ++state.first;
}

void GrPerfReset() {
    State().Restart();
}

// Null restores TimeGetMs. Existing records keep the times of the previous clock; GrPerfReset
// starts again with a baseline stamped by the new one.
void GrPerfSetClock(uint32_t (*msClock)()) {
    State().clock = msClock ? msClock : TimeGetMs;
}

CGrPerfGraph* GrPerfGraphCreateObject(const char16_t title[], uint32_t seriesCount,
                                      const char16_t* const seriesNames[], const uint32_t seriesColors[],
                                      const float range[2], uint32_t toggleCount,
                                      const char16_t* const toggleNames[]) {
    ASSERT(title);
    ASSERT(seriesCount);
    ASSERTMSG(seriesNames, "seriesName");
    ASSERTMSG(seriesColors, "seriesColor");
    ASSERT(toggleCount <= 32);
    ASSERT(!toggleCount || toggleNames);
    CGrPerfGraph* graph = new CGrPerfGraph;
    graph->m_title = title;
    for (uint32_t i = 0; i < seriesCount; ++i) {
        ASSERTMSG(seriesNames[i], "seriesName");
        graph->m_seriesNames.emplace_back(seriesNames[i]);
        graph->m_seriesColors.push_back(seriesColors[i]);
    }
    // Taken only after all names are stored: growing the vector moves the strings, and a short
    // string keeps its text inside itself, so earlier pointers would dangle.
    for (const std::u16string& name : graph->m_seriesNames)
        graph->m_seriesNamePtrs.push_back(name.c_str());
    // Null entries are allowed here, unlike in seriesNames, and are replaced because a string
    // cannot be built from a null pointer.
    for (uint32_t i = 0; i < toggleCount; ++i)
        graph->m_toggleNames.emplace_back(toggleNames[i] ? toggleNames[i] : u"");
    for (const std::u16string& name : graph->m_toggleNames)
        graph->m_toggleNamePtrs.push_back(name.c_str());
    // Without a range both limits stay 0.
    if (range) {
        graph->m_range[0] = range[0];
        graph->m_range[1] = range[1];
    }
    graph->m_values.assign(seriesCount, 0.0f);
    return graph;
}

uint32_t GrPerfGraphGetId(const CGrPerfGraph* graph) {
    return graph->m_id;
}

void GrPerfGraphAddRef(CGrPerfGraph* graph) {
    GrIdObjectAddRef(graph);
}

void GrPerfGraphRelease(CGrPerfGraph* graph) {
    GrIdObjectRelease(graph);
}

// The array must hold at least one float per series. The graph's stored values are updated first,
// and the command is filled from them rather than from the caller's array.
void GrPerfGraphQueueValues(CGrPerfGraph* graph, uint32_t deviceId, const float values[]) {
    memcpy(graph->m_values.data(), values, graph->m_values.size() * sizeof(float));
    DdiCmdPerfGraph* cmd = GrDevQueueRecordById<DdiCmdPerfGraph>(deviceId, GR_QUEUE_FRAME, DDI_CMD_PERF_GRAPH);
    cmd->graphId = graph->m_id;
    cmd->values.Set(graph->m_values.data());
}

HGrPerfGraph GrPerfGraphCreate(const char16_t title[], uint32_t seriesCount, const char16_t* const seriesNames[],
                               const uint32_t seriesColors[], const float range[2], uint32_t toggleCount,
                               const char16_t* const toggleNames[]) {
    CGrPerfGraph* graph =
        GrPerfGraphCreateObject(title, seriesCount, seriesNames, seriesColors, range, toggleCount, toggleNames);
    // The key given here is the one GrPerfGraphAddValues passes to turn the handle back into the
    // graph.
    return HandleFromRec<HGrPerfGraph>(HandleCreate(graph, "HGrPerfGraph", GR_KEY_PERF_GRAPH));
}

void GrPerfGraphClose(HGrPerfGraph graph) {
    HandleClose(HandleRecOf(graph));
}

void GrPerfGraphAddValues(HGrPerfGraph graph, const float values[]) {
    CGrPerfGraph* object =
        static_cast<CGrPerfGraph*>(GrIdDerefHandle(HandleRecOf(graph), GR_KEY_PERF_GRAPH, DDI_ID_PERF_GRAPH));
    ASSERTMSG(object, "ptr");
    const uint32_t deviceId = GrDevGetDefaultId();
    // With no default device there is no queue to record into, so the values are only stored in
    // the graph.
    if (deviceId == DDI_INVALID_ID) {
        memcpy(object->m_values.data(), values, object->m_values.size() * sizeof(float));
        return;
    }
    GrPerfGraphQueueValues(object, deviceId, values);
}

void GrPerfGraphDescribe(uint32_t graphId, GrPerfGraphDesc* desc) {
    *desc = GrPerfGraphDesc{};
    // Set before the lookup, so an unknown id still yields the "no handle" value.
    desc->backEndHandle = UINTPTR_MAX;
    CGrIdObject* object = IdMgrFind(DDI_ID_PERF_GRAPH, graphId);
    if (!object)
        return;
    const CGrPerfGraph* graph = static_cast<const CGrPerfGraph*>(object);
    // The description borrows the graph's strings and arrays instead of copying them, so its
    // pointers are valid only while the graph exists.
    desc->title = graph->m_title.c_str();
    desc->seriesCount = uint32_t(graph->m_seriesNames.size());
    desc->seriesNames = graph->m_seriesNamePtrs.data();
    desc->seriesColors = graph->m_seriesColors.data();
    desc->rangeMin = graph->m_range[0];
    desc->rangeMax = graph->m_range[1];
    desc->toggleCount = uint32_t(graph->m_toggleNames.size());
    desc->toggleNames = graph->m_toggleNamePtrs.data();
    desc->backEndHandle = graph->m_backEndHandle;
}

// Needs the id of an existing graph, whereas GrPerfGraphDescribe accepts an unknown one.
void GrPerfGraphSetBackEndHandle(uint32_t graphId, uintptr_t handle) {
    static_cast<CGrPerfGraph*>(GrIdDeref(DDI_ID_PERF_GRAPH, graphId))->m_backEndHandle = handle;
}

void GrPerfWarning(const char*, int, const char*) {}

// The destination format comes before the source in the parameters, but the text names the source
// first.
void GrPerfWarnConversion(const char file[], int line, const char operation[], uint32_t destFormat,
                          uint32_t sourceFormat, uint32_t flags) {
    char source[64], dest[64], text[256];
    StrToUtf8(source, ImgFmtGetName(sourceFormat), sizeof(source));
    StrToUtf8(dest, ImgFmtGetName(destFormat), sizeof(dest));
    // Each flag bit adds its own suffix: flags 3 gives " (blending) (preserve alpha)". Text that
    // does not fit the buffer is cut off.
    snprintf(text, sizeof(text), "%s: No direct blitter for conversion from %s to %s%s%s%s", operation, source,
             dest, (flags & 1) ? " (blending)" : "", (flags & 4) ? " (preserve rgb)" : "",
             (flags & 2) ? " (preserve alpha)" : "");
    GrPerfWarning(file, line, text);
}

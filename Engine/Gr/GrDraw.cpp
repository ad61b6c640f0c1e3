// Sorting the draw lists and writing the draw batches.
#include "Engine/Gr/GrDraw.h"

#include "Engine/Gr/GrDevPrivate.h"
#include "Engine/Gr/GrPerf.h"

#include <algorithm>
#include <limits>

namespace {

// Turns models into draw records by passing render item pointers through shared state: the scene
// hooks fill one list per sort group, nearest depths are gathered per shader and per collage, the
// lists are sorted and joined into one chain, and the chain is cut into batches. The order
// matters, because the sort and the batch writer index the depth tables without a check and rely
// on the gathering pass having grown them. Lists and chain are emptied before they are filled,
// while the depth tables can carry over into the next call.
constexpr uint8_t kSortType[GR_SORTS] = {0, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 2, 2};

// The lists and depth tables are shared by every call (game thread only) and
// keep their storage between calls.
struct DrawState {
    GrDrawList lists[GR_SORTS];
    // Indexed by shader id. After a call without GR_DRAW_KEEP_DEPTHS an entry is the smallest
    // depth of that shader's items over all groups, and infinity for an id that call did not use.
    TArray<float> shaderDepth{64};
    TArray<float> collageDepth{64};
    TArray<GrRenderItem*> chain{256};
    GrDrawSceneHooks hooks = {};

    DrawState() {
        for (GrDrawList& list : lists)
            list.SetChunk(64);
    }
};

DrawState& State() {
    // Allocated on first use and never deleted, so no destructor runs at exit.
    static DrawState* const s_state = new DrawState;
    return *s_state;
}

// Makes table[key] valid and leaves existing entries alone. With 3 entries and key 5 the table
// grows to 6 and entries 3, 4 and 5 get the fill, so the ids skipped on the way are initialised
// too.
void Cover(TArray<float>* table, uint32_t key, float fill) {
    if (key < table->Count())
        return;
    const unsigned old = table->Count();
    table->SetCount(key + 1);
    for (unsigned i = old; i <= key; ++i)
        (*table)[i] = fill;
}

void Lower(TArray<float>* table, uint32_t key, float depth) {
    // New entries start at infinity, so the first finite depth for a key always replaces the fill.
    Cover(table, key, std::numeric_limits<float>::infinity());
    if (depth < (*table)[key])
        (*table)[key] = depth;
}

// Strict "a before b" of each sort type; every chain of keys ends in ids.
struct NearStateOrder {
    const float* shaderDepth;
    const float* collageDepth;
    bool operator()(const GrRenderItem* a, const GrRenderItem* b) const {
        // Compares the nearest depth of the shader, not of the item, which keeps a shader's items
        // together. With shader 9 at depths 10 and 2 and shader 4 at depth 8, the table holds 2
        // and 8, so both items of shader 9 come before the one of shader 4.
        if (shaderDepth[a->shaderId] != shaderDepth[b->shaderId])
            return shaderDepth[a->shaderId] < shaderDepth[b->shaderId];
        // Two shaders may share a nearest depth; without the id as tie-break their items could
        // interleave and cost extra shader records.
        if (a->shaderId != b->shaderId)
            return a->shaderId < b->shaderId;
        if (collageDepth[a->collageId] != collageDepth[b->collageId])
            return collageDepth[a->collageId] < collageDepth[b->collageId];
        if (a->collageId != b->collageId)
            return a->collageId < b->collageId;
        return a->transformId < b->transformId;
    }
};

bool StateBefore(const GrRenderItem* a, const GrRenderItem* b) {
    if (a->shaderId != b->shaderId)
        return a->shaderId < b->shaderId;
    if (a->collageId != b->collageId)
        return a->collageId < b->collageId;
    return a->transformId < b->transformId;
}

bool BackToFrontBefore(const GrRenderItem* a, const GrRenderItem* b) {
    if (a->depth != b->depth)
        return a->depth > b->depth;
    // Ids decide only between exactly equal depths, where grouping by state cannot upset the
    // far-to-near order.
    return StateBefore(a, b);
}

void SortList(GrDrawList* list, uint32_t group, const DrawState& state) {
    GrRenderItem** first = list->begin();
    GrRenderItem** last = list->end();
    // Items equal in every key may come out in either order.
    switch (kSortType[group]) {
        case GR_SORT_TYPE_NEAR_STATE:
            std::sort(first, last, NearStateOrder{state.shaderDepth.Ptr(), state.collageDepth.Ptr()});
            break;
        case GR_SORT_TYPE_BACK_TO_FRONT:
            std::sort(first, last, BackToFrontBefore);
            break;
        case GR_SORT_TYPE_STATE:
            std::sort(first, last, StateBefore);
            break;
        default:
            FATAL("No valid case for switch variable 's_sortType[sortGroup]'");
    }
}

bool HasNormals(const DrawState& state, const GrRenderItem* item) {
    // Geosets count as having normals. A dynaset is asked for its format, and without that hook it
    // counts as having none and stays unlit.
    if (item->dynasetId == DDI_INVALID_ID)
        return true;
    return state.hooks.dynasetGetFormat && (state.hooks.dynasetGetFormat(item->dynasetId) & GR_FVF_NORMAL);
}

// Writes the batch of chain[first .. end - 1] in one record run.
void WriteBatch(CGrDevice* device, const DrawState& state, unsigned first, unsigned end, uint32_t ambient) {
    // The batch's size first, so it is appended in one piece.
    uint32_t total = sizeof(DdiCmdDrawBatch);
    // This pass must use the same conditions as the writing pass below; if they differ, the
    // records no longer fill exactly the space that was appended.
    for (unsigned i = first; i < end; ++i) {
        const GrRenderItem* item = state.chain[i];
        const GrRenderItem* prev = i > first ? state.chain[i - 1] : nullptr;
        if (!prev || prev->shaderId != item->shaderId)
            total += sizeof(DdiCmdSelectShader);
        if (!prev || prev->collageId != item->collageId)
            total += sizeof(DdiCmdSetCollage);
        total += sizeof(DdiCmdDraw);
    }
    uint8_t* at = static_cast<uint8_t*>(GrDevAppend(device, GR_QUEUE_FRAME, total));
    const DdiCmdDrawBatch header = {{sizeof(DdiCmdDrawBatch), DDI_CMD_DRAW_BATCH}, ambient, total};
    memcpy(at, &header, sizeof(header));
    at += sizeof(header);

    uint32_t run = 1;
    for (unsigned i = first; i < end; ++i) {
        const GrRenderItem* item = state.chain[i];
        // The first item of a batch has no predecessor, so each batch states its shader and
        // collage again and does not lean on the batch before it.
        const GrRenderItem* prev = i > first ? state.chain[i - 1] : nullptr;
        if (!prev || prev->shaderId != item->shaderId) {
            const DdiCmdSelectShader shader = {{sizeof(DdiCmdSelectShader), DDI_CMD_SELECT_SHADER}, item->shaderId,
                                               item->shaderFlags};
            memcpy(at, &shader, sizeof(shader));
            at += sizeof(shader);
        }
        if (!prev || prev->collageId != item->collageId) {
            const DdiCmdSetCollage collage = {{sizeof(DdiCmdSetCollage), DDI_CMD_SET_COLLAGE}, item->collageId,
                                              state.collageDepth[item->collageId]};
            memcpy(at, &collage, sizeof(collage));
            at += sizeof(collage);
        }
        // Items share a run number while they stay in one group that is not drawn back to front;
        // there, each item gets its own. Two items of group 2, one of group 3 and two of group 5
        // give runs 1, 1, 2, 3, 4.
        if (prev && (prev->sortGroup != item->sortGroup || kSortType[item->sortGroup] == GR_SORT_TYPE_BACK_TO_FRONT))
            ++run;
        DdiCmdDraw draw = {};
        draw.bytes = sizeof(DdiCmdDraw);
        const bool dynaset = item->dynasetId != DDI_INVALID_ID;
        draw.command = dynaset ? DDI_CMD_DRAW : DDI_CMD_DRAW_INDEXED;
        draw.modelId = item->modelId;
        draw.submodel = item->submodel;
        draw.geometryId = dynaset ? item->dynasetId : item->geosetId;
        draw.transformId = item->transformId;
        draw.renderFlags = item->renderFlags;
        // Halves all four bytes at once; the mask clears the bit each byte receives from its
        // higher neighbour. 0xff808080 shifts to 0x7fc04040 and is masked to 0x7f404040.
        draw.color = (item->renderFlags & GR_RENDER_HALF_COLOR) ? (item->color >> 1) & 0x7f7f7f7f : item->color;
        draw.run = run;
        draw.lightMask = item->lightMask;
        draw.table.Set(item->drawTable);
        draw.tableCount = item->drawTableCount;
        memcpy(at, &draw, sizeof(draw));
        at += sizeof(draw);
    }
}

}  // namespace

uint32_t GrDrawGetSortType(uint32_t sortGroup) {
    ASSERT(sortGroup < GR_SORTS);
    return kSortType[sortGroup];
}

void GrDrawSetSceneHooks(const GrDrawSceneHooks* hooks) {
    // The struct is copied, so the caller's may be a local.
    State().hooks = hooks ? *hooks : GrDrawSceneHooks{};
}

void GrDevDrawModels(HGrDevice device, uint32_t count, const HGrModel models[], uint32_t flags) {
    CGrDevice* ptr = GrDevLookup(device);
    GrDevOpen(ptr);
    GrPerfAdd(GR_COUNTER_DRAW_MODEL_CALLS, 1);
    GrPerfAdd(GR_COUNTER_MODELS, count);
    DrawState& state = State();
    // The lists still point at the items of the previous call, which their owner may have replaced
    // since.
    for (GrDrawList& list : state.lists)
        list.ShrinkCount(0);

    for (uint32_t i = 0; i < count; ++i) {
        CGrIdObject* model = GrIdDerefHandle(HandleRecOf(models[i]), GR_KEY_MODEL, DDI_ID_MODEL);
        ASSERTMSG(model, "ptr");
        if (state.hooks.queueModel)
            state.hooks.queueModel(ptr->m_id, model, ptr->m_triangleTally, 0xFFFFFFFF, flags & 0xFF, state.lists);
    }

    if (!(flags & GR_DRAW_KEEP_DEPTHS)) {
        for (float& depth : state.shaderDepth)
            depth = std::numeric_limits<float>::infinity();
        for (float& depth : state.collageDepth)
            depth = std::numeric_limits<float>::infinity();
        // Takes in the items of all groups, so a near item in a back-to-front group also moves its
        // shader forward in the near-state groups.
        for (const GrDrawList& list : state.lists) {
            for (const GrRenderItem* item : list) {
                Lower(&state.shaderDepth, item->shaderId, item->depth);
                Lower(&state.collageDepth, item->collageId, item->depth);
            }
        }
    } else {
        for (const GrDrawList& list : state.lists) {
            for (const GrRenderItem* item : list) {
                // Ids already in the table keep their old depth even if the items have moved. An
                // id beyond its end gets 0 and so sorts as nearest.
                Cover(&state.shaderDepth, item->shaderId, 0.0f);
                Cover(&state.collageDepth, item->collageId, 0.0f);
            }
        }
    }

    ASSERTMSG(!state.lists[GR_SORT_DEFAULT].Count(), "!array[GR_SORT_DEFAULT].Count()");
    state.chain.ShrinkCount(0);
    for (uint32_t group = 1; group < GR_SORTS; ++group) {
        GrDrawList& list = state.lists[group];
        if (list.Count() >= 2)
            SortList(&list, group, state);
        // Joining the lists in group order lets batches and shared shader or collage state run
        // across group borders.
        if (list.Count())
            state.chain.Add(list.Ptr(), list.Count());
    }
    if (!state.chain.Count())
        return;

    const uint32_t ambient = state.hooks.getAmbient ? state.hooks.getAmbient() : 0;
    const bool debugLit = ptr->m_debug != nullptr;
    unsigned first = 0;
    while (first < state.chain.Count()) {
        // Each batch starts with all light slots free.
        uint32_t slotMask = 0;
        unsigned end = first;
        for (; end < state.chain.Count(); ++end) {
            GrRenderItem* item = state.chain[end];
            const bool lit = HasNormals(state, item) && ((item->shaderFlags & GR_SHADER_LIT) || debugLit);
            if (!lit) {
                // Items outlive the call, so a mask from an earlier draw has to be cleared.
                item->lightMask = 0;
                continue;
            }
            // A refused item closes the batch and is offered again as the first of the next one,
            // with an empty slot mask. placeItem can therefore run twice for one item, and the
            // second answer's light mask is the one written.
            const bool placed = !state.hooks.placeItem || state.hooks.placeItem(ptr->m_id, item, &slotMask);
            // The first item of a batch is taken whatever the answer.
            if (!placed && end > first)
                break;
        }
        WriteBatch(ptr, state, first, end, ambient);
        first = end;
    }
}

// Monster composites built from files.
#include "Game/Composite/CpsMonster.h"

#include "Base/Rtl/Log.h"
#include "Engine/Gr/GrTexture.h"
#include "Engine/Gr/GrTextureMod.h"
#include "Game/Composite/CpsCache.h"
#include "Game/Composite/CpsModelOps.h"
#include "Game/Char/CharAgent.h"
#include "Game/Composite/Data/CpsData.h"

// Builds a figure's model either from a skeleton file with at most one piece or from an agent's
// class record. Both ways try a composite model first, fall back to the plain model file when
// there is nothing to combine or creation fails, and put the result on layer 1. The class way also
// finds a skin, in the cache or in a file, and recolours a fresh one by the agent's look word. The
// first model made with a skin hands it to the cache, which later models of the class read. Class
// records and look words come through s_classSource, which tests can replace.
CICompositeMonster::CICompositeMonster(uint32_t skeletonFileId, uint32_t compositeId, const MathVec3& position) {
    const CompositeModelOps& ops = CompositeModel();
    if (compositeId) {
        const CompositeItem* item = CompositeDataGetItem(compositeId);
        const uint32_t geometry = item ? CompositeItemGeometry(*item, 0) : 0;
        if (!geometry) {
            LogWrite(LOG_ERROR, "Composite: monster piece %u has no geometry; skeleton %u shown alone", compositeId,
                     skeletonFileId);
        } else {
            m_model = ops.createComposite(skeletonFileId, position, 0, nullptr);
            if (m_model)
                ops.combine(m_model, 1, &geometry, nullptr);
        }
    }
    // Reached without a model when no piece was asked for, the piece has no geometry, or the
    // composite could not be created.
    if (!m_model)
        m_model = ops.create(skeletonFileId, position, 0, nullptr);
    if (m_model)
        ops.setLayer(m_model, 1);
}

namespace {

constexpr unsigned kClassGeometryMax = 7;
constexpr uint32_t kClassFlagComposite = 0x4;

}  // namespace

std::vector<uint32_t> CompositeAgentGeometry(uint32_t agentId) {
    std::vector<uint32_t> ids;
    uint32_t cursor = 0, id = 0;
    while (CharCliCharacterEnumCompositeData(agentId, &cursor, &id)) {
        // Tested before the id is added, so exactly seven ids pass silently and an eighth is what
        // logs and ends the loop.
        if (ids.size() == kClassGeometryMax) {
            LogWrite(LOG_PERF,
                     "CharCliCharacterEnumCompositeData() returned more than %u composite ids and the model geometry "
                     "was truncated.",
                     kClassGeometryMax);
            break;
        }
        ids.push_back(id);
    }
    return ids;
}

namespace {

const CompositeClassSource kCharClient = {CharCliClassGetData, CharCliAgentGetScaleWord};
const CompositeClassSource* s_classSource = &kCharClient;

// The bytes are signed: for look 0x0000F0E2 the hue is 0xE2 = -30, giving -1.884, the saturation
// 0xF0 = -16, giving a factor of 0.84, and the lightness 0, giving 1.
void ApplyHue(HGrTexture skin, uint32_t look) {
    const float hue = float(int8_t(look & 0xFF)), saturation = float(int8_t((look >> 8) & 0xFF)),
                lightness = float(int8_t((look >> 16) & 0xFF));
    GrTextureAdjustColors(skin, 0, 1, hue * 0.0628f, 1 + saturation * 0.01f, 1 + lightness * 0.01f);
}

}  // namespace

// The pointer is kept, not the table, so the source must outlive its use.
void CompositeSetClassSource(const CompositeClassSource* source) {
    s_classSource = source ? source : &kCharClient;
}

CICompositeMonster::CICompositeMonster(uint32_t agentId, uint32_t classId, const MathVec3& position, float* scale) {
    const CompositeModelOps& ops = CompositeModel();
    const uint32_t* data = s_classSource->classData(classId);
    const uint32_t modelFile = data[0];
    const uint32_t look = s_classSource->look(agentId);
    // The size byte is masked out: 0x64000000 changes the size word but asks for no recolouring.
    const bool hueShift = (look & 0xFFFFFF) != 0;
    // The class's skin: the one its first model fixed, else its own file,
    // recoloured before any model holds it.
    HGrTexture skin = CompositeCacheGetMonsterSkin(classId);
    // A cached skin already has its colours and must not be recoloured; the flag also decides at
    // the end who keeps the handle.
    const bool cached = skin != nullptr;
    if (!cached && data[1] && modelFile) {
        skin = ops.loadTexture(data[1]);
        if (skin && hueShift)
            ApplyHue(skin, look);
    }
    if (!modelFile) {
        LogWrite(LOG_ERROR, "Composite: class %u of agent %u names no model", classId, agentId);
    } else {
        HGrTexture blits[MODEL_NUM_TEX_BLITIDS] = {skin};
        if (data[4] & kClassFlagComposite) {
            std::vector<uint32_t> geometry;
            for (uint32_t id : CompositeAgentGeometry(agentId)) {
                const CompositeItem* item = CompositeDataGetItem(id);
                const uint32_t file = item ? CompositeItemGeometry(*item, 0) : 0;
                if (file)
                    geometry.push_back(file);
                else
                    LogWrite(LOG_ERROR, "Composite: class %u lists composite %u without geometry", classId, id);
            }
            // When no listed id has geometry, the class falls through to the plain model below.
            if (!geometry.empty()) {
                m_model = ops.createComposite(modelFile, position, 0, blits);
                if (m_model)
                    ops.combine(m_model, uint32_t(geometry.size()), geometry.data(), nullptr);
            }
        }
        if (!m_model)
            m_model = ops.create(modelFile, position, 0, blits);
        if (m_model)
            ops.setLayer(m_model, 1);
        // A class without a skin file of its own recolours the skin its
        // model file names, when the model has one.
        if (m_model && !cached && !skin && hueShift) {
            HGrTexture own = ops.getBlitTexture(m_model, 0);
            if (!own) {
                LogWrite(LOG_ERROR,
                         "Monster class %u specifies a hue shift but model does not use MODEL_TEX_BLITID_SKIN.  "
                         "FileId=%x.",
                         classId, modelFile);
            } else {
                ApplyHue(own, look);
                ops.setBlitTexture(m_model, 0, own);
                // From here the recoloured texture counts as the class's skin, so the code below
                // caches it like one read from a file.
                skin = own;
            }
        }
    }
    if (skin) {
        // A skin whose model could not be made is closed too, so a failed attempt does not fix the
        // class's colours.
        if (cached || !m_model)
            GrTextureClose(skin);
        else
            CompositeCacheSetMonsterSkin(classId, skin);  // the cache keeps the handle
    }
    // The look's top byte is the size in percent; 0 means normal size. The
    // views draw only sizes above 5 %, so 1..5 % become the smallest size
    // they take.
    const uint32_t percent = look >> 24;
    float s = percent ? float(percent) / 100.0f : 1.0f;
    // The limit itself is included: 5 % is raised to 0.06 and logged, while 6 % passes unchanged
    // and unlogged.
    if (percent && s <= COMPOSITE_MONSTER_SCALE_MIN) {
        LOG_ONCE(LOG_ERROR, "Composite: agent %u is sized %u%%; drawn at %g", agentId, percent,
                 double(COMPOSITE_MONSTER_SCALE_MIN_SHOWN));
        s = COMPOSITE_MONSTER_SCALE_MIN_SHOWN;
    }
    if (m_model && percent && percent != 100)
        ops.setScale(m_model, s);
    if (scale)
        *scale = s;
}

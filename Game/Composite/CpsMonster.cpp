// Monster composites built from files.
#include "Game/Composite/CpsMonster.h"

#include "Base/Rtl/Log.h"
#include "Game/Composite/CpsModelOps.h"
#include "Game/Char/CharAgent.h"
#include "Game/Composite/Data/CpsData.h"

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
    if (!m_model)
        m_model = ops.create(skeletonFileId, position, 0);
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

CICompositeMonster::CICompositeMonster(uint32_t agentId, uint32_t classId, const MathVec3& position, float* scale) {
    const CompositeModelOps& ops = CompositeModel();
    const uint32_t* data = CharCliClassGetData(classId);
    const uint32_t modelFile = data[0];
    if (!modelFile) {
        LogWrite(LOG_ERROR, "Composite: class %u of agent %u names no model", classId, agentId);
    } else {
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
            if (!geometry.empty()) {
                m_model = ops.createComposite(modelFile, position, 0, nullptr);
                if (m_model)
                    ops.combine(m_model, uint32_t(geometry.size()), geometry.data(), nullptr);
            }
        }
        if (!m_model)
            m_model = ops.create(modelFile, position, 0);
        if (m_model)
            ops.setLayer(m_model, 1);
    }
    const uint32_t percent = CharCliAgentGetScaleWord(agentId) >> 24;
    const float s = percent ? float(percent) / 100.0f : 1.0f;
    if (m_model && percent && percent != 100)
        ops.setScale(m_model, s);
    if (scale)
        *scale = s;
}

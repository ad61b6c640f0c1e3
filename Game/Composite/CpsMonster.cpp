// Monster composites built from files.
#include "Game/Composite/CpsMonster.h"

#include "Base/Rtl/Log.h"
#include "Game/Composite/CpsModelOps.h"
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

// Components of player composites.
#include "Game/Composite/CpsComponent.h"

#include "Game/Composite/Data/CpsData.h"

bool CompositeComponent::SetId(uint32_t compositeId, unsigned sex) {
    const CompositeItem* item = CompositeDataGetItem(compositeId);
    if (!item) {
        Clear();
        return false;
    }
    id = compositeId;
    geometry = CompositeItemGeometry(*item, sex);
    if (!geometry)
        geometry = item->file[COMPOSITE_FILE_SHARED_GEOMETRY];
    overlay = (item->header & COMPOSITE_HEADER_OVERLAY) != 0;
    return true;
}

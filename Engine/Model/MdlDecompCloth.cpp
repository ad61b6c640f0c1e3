// Cloth records of a model geometry: the compact records of a cloth section
// expanded with the edge constraints of the cloth and a coarse second level.
#include "Engine/Model/MdlExpandInt.h"

#include "Base/Rtl/Log.h"

bool MdlDecompCloth(const uint8_t*, uint32_t, uint32_t, std::vector<uint8_t>*) {
    LogWrite(LOG_ERROR, "Model geometry: cloth records are not expanded by this build");
    return false;
}

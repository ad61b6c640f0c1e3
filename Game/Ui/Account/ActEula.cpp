// The licence agreement table.
#include "Game/Ui/Account/ActEula.h"

namespace {

// Every text language reads the shared text except French (2), German (3)
// and Spanish (5), which have files of their own.
constexpr uint32_t kShared = 381417;
constexpr uint32_t kVersion = 25;

#define ACT_EULA_ROW(t) {t, kVersion, {kShared, kShared, 381418, 381419, kShared, 381420, kShared, kShared, kShared, kShared, kShared}}
const ActEulaRow kRows[ACT_EULA_TERRITORIES] = {
    ACT_EULA_ROW(0), ACT_EULA_ROW(1), ACT_EULA_ROW(2), ACT_EULA_ROW(3),
    ACT_EULA_ROW(4), ACT_EULA_ROW(5), ACT_EULA_ROW(6),
};
#undef ACT_EULA_ROW

}  // namespace

const ActEulaRow* ActEulaGet(int32_t territory) {
    if (territory < 0 || uint32_t(territory) >= ACT_EULA_TERRITORIES)
        return nullptr;
    return &kRows[territory];
}

// The account-name rule and the record field reader of the login screens.
#include "Game/Ui/Account/ActLogin.h"

#include <cstring>

// Tests account names unit by unit and copies record fields into terminated strings.
bool ActAccountCharIsValid(char16_t unit) {
    if (unit >= 'A' && unit <= 'Z')
        unit = char16_t(unit - 'A' + 'a');
    if ((unit >= 'a' && unit <= 'z') || (unit >= '0' && unit <= '9'))
        return true;
    static const char16_t kOthers[] = u"@\\.-_+!#$%&'*/=?^`{|}~";
    for (const char16_t* p = kOthers; *p; ++p)
        if (*p == unit)
            return true;
    return false;
}

bool ActAccountNameIsValid(const char16_t name[]) {
    if (!name || !name[0])
        return false;
    bool at = false;
    // Stops after 64 units, so a full-length name needs no terminator.
    for (uint32_t i = 0; i < ACT_ACCOUNT_CHARS && name[i]; ++i) {
        if (!ActAccountCharIsValid(name[i]))
            return false;
        // One such unit anywhere is enough: a lone "@" passes.
        if (name[i] == '@' || name[i] == '\\')
            at = true;
    }
    return at;
}

void ActReadField(char16_t out[], const void* field, size_t units) {
    const auto* bytes = static_cast<const uint8_t*>(field);
    size_t i = 0;
    for (; i < units; ++i) {
        char16_t unit;
        // Copied bytewise because the field may not be aligned for char16_t.
        memcpy(&unit, bytes + 2 * i, 2);
        if (!unit)
            break;
        out[i] = unit;
    }
    // Without a zero in a 64-unit field, i is 64 here and out[64] is written.
    out[i] = 0;
}

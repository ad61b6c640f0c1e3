/*
 * Maps steps, chapters, professions, sexes and slots to text ids, picture files, forms and
 * cameras. Nearly all of it is stateless lookup; the step bar camera alone changes something, a
 * flag that the caller owns. Chapter and profession numbers start at 1 and give 0 outside their
 * range, while a bad step or label slot asserts.
 */
#include "Game/Ui/Game/CharCreate/CrPanels.h"

#include "Base/Rtl/Assert.h"

namespace {

constexpr uint32_t kMarkerText[CREATE_STATES] = {348, 349, 351, 346, 347, 350};
// Indexed by profession - 1. The ids are not one run, so they cannot be computed: profession 6
// gives 432, 7 gives 426 and 9 gives 31546.
constexpr uint32_t kDescriptionText[10] = {425, 428, 429, 430, 431, 432, 426, 427, 31546, 31547};
constexpr uint32_t kChapterCardText[3] = {41845, 41846, 41847};
constexpr uint32_t kProfessionCardText[10] = {2059, 2060, 2061, 2062, 2063, 2064, 2065, 2066, 31556, 34524};

// Decides both the group's and the head slot's form, so the two always switch together.
bool HeadTakesNoDye(uint32_t profession) {
    return profession == 6 || profession == 9;
}

}  // namespace

uint32_t CrStepMarkerTextId(unsigned step) {
    ASSERTMSG(step < CREATE_STATES, "state < CREATE_STATES");
    return kMarkerText[step];
}

// The flag is set here and never cleared, so the caller must start it at false and keep it between
// calls. Going back from step 3 to step 1 then gives camera 3, where a first visit to step 1 gave
// 0.
uint32_t CrStepBarCamera(unsigned step, bool* reached) {
    switch (step) {
    case 3:
        *reached = true;
        return 2;
    case 4:
        *reached = true;
        return 1;
    case 5:
        *reached = true;
        return 3;
    default:
        return *reached ? 3 : 0;
    }
}

// Asks the context about each profession in ascending number, which fixes the order of the cards.
// The result is empty if none is allowed.
std::vector<uint32_t> CrProfessionCards(const CrContext& ctx) {
    std::vector<uint32_t> cards;
    for (uint32_t p = 1; p <= 10; ++p)
        if (CrContextIsProfessionAllowed(ctx, p))
            cards.push_back(p);
    return cards;
}

uint32_t CrProfessionDescriptionTextId(uint32_t profession) {
    return profession >= 1 && profession <= 10 ? kDescriptionText[profession - 1] : 0;
}

uint32_t CrChapterCardTextId(uint32_t chapter) {
    return chapter >= 1 && chapter <= 3 ? kChapterCardText[chapter - 1] : 0;
}

uint32_t CrProfessionCardTextId(uint32_t profession) {
    return profession >= 1 && profession <= 10 ? kProfessionCardText[profession - 1] : 0;
}

// The kit's creation card pictures: chapters, then professions, then the
// two sexes, one file each from this id on.
constexpr uint32_t kPictureFirst = 420100;

// Chapters 1 to 3 take files 420100 to 420102.
uint32_t CrChapterPictureFile(uint32_t chapter) {
    return chapter >= 1 && chapter <= 3 ? kPictureFirst + chapter - 1 : 0;
}

// The 3 skips the chapter pictures: profession 1 is 420103 and profession 10 is 420112.
uint32_t CrProfessionPictureFile(uint32_t profession) {
    return profession >= 1 && profession <= 10 ? kPictureFirst + 3 + profession - 1 : 0;
}

// The 13 skips 3 chapters and 10 professions, so the sexes are 420113 and 420114.
uint32_t CrSexPictureFile(uint32_t sex) {
    return sex <= 1 ? kPictureFirst + 13 + sex : 0;
}

// Any value other than 1 gets 421; there is no 0 result here as in the picture lookup.
uint32_t CrSexCardTextId(uint32_t sex) {
    return sex == 1 ? 420 : 421;
}

unsigned CrItemColorEmphasisedSlot(uint32_t profession) {
    return profession == 6 ? 1 : 0;
}

const char* CrItemColorGroupForm(uint32_t profession) {
    return HeadTakesNoDye(profession) ? "CharCreate-ItemColorGroupNoHelmColor" : "CharCreate-ItemColorGroup";
}

// The profession matters for slot 0 alone; the other slots share one form.
const char* CrItemColorSlotForm(unsigned slot, uint32_t profession) {
    if (slot != 0)
        return "CharCreate-ItemColorPick";
    return HeadTakesNoDye(profession) ? "CharCreate-ItemColorNoHelmColor" : "CharCreate-ItemColorPickHead";
}

uint32_t CrItemColorLabelTextId(unsigned slot) {
    ASSERTMSG(slot < EQUIPMENT_SLOTS, "m_slot < EQUIPMENT_SLOTS");
    return 385 + slot;
}

// Inverse of ConstDyeGetCreationColor by linear search. Colour index 0 is a valid result, so
// callers must test for a negative value, not for zero.
int32_t CrCreationColorIndex(uint32_t dye) {
    for (unsigned i = 0; i < CR_CREATION_DYES; ++i)
        if (ConstDyeGetCreationColor(i) == dye)
            return static_cast<int32_t>(i);
    return -1;
}

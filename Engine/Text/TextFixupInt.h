// The fix-up table's inside: what each row's tag does.
#pragma once

#include "Engine/Text/TextFixup.h"

constexpr unsigned TEXT_FIXUP_ROWS = 59;

enum : uint32_t {
    // Markers.
    FIXUP_MARK_M,
    FIXUP_MARK_F,
    FIXUP_MARK_N,
    FIXUP_MARK_PM,
    FIXUP_MARK_PF,
    FIXUP_MARK_PN,
    FIXUP_MARK_P,
    FIXUP_MARK_PLUR,
    FIXUP_MARK_SING,
    FIXUP_MARK_U,
    FIXUP_MARK_PROPER,
    FIXUP_MARK_NOSEP,
    FIXUP_MARK_BASE_FORM,
    FIXUP_MARK_ALT_FORM,
    // Escapes and the boundary.
    FIXUP_ESCAPE_LBRACKET,
    FIXUP_ESCAPE_RBRACKET,
    FIXUP_ESCAPE_NULL,
    FIXUP_ESCAPE_AUTO_DIGIT_SEPARATOR,
    FIXUP_BOUNDARY,
    // Forms with quoted text.
    FIXUP_GENDER_FORM,
    FIXUP_QUOTE_FORM,
    FIXUP_PLURAL_FORM,
    // Plurals: the tag's own name after a plural; French "al"; Italian endings.
    FIXUP_SUFFIX,
    FIXUP_FR_AL,
    FIXUP_IT_E,
    FIXUP_IT_A,
    FIXUP_IT_I,
    FIXUP_IT_HI,
    FIXUP_IT_NONE,
    // Articles.
    FIXUP_EN_AN,
    FIXUP_EN_THE,
    FIXUP_FR_UN,
    FIXUP_FR_LE,
    FIXUP_DE_EIN,
    FIXUP_DE_EINEN,
    FIXUP_DE_EINEM,
    FIXUP_DE_EINES,
    FIXUP_DE_DER,
    FIXUP_DE_DEN,
    FIXUP_DE_DEM,
    FIXUP_DE_DES,
    FIXUP_IT_UN,
    FIXUP_IT_IL,
    FIXUP_ES_UN,
    FIXUP_ES_EL,
    // Korean particles.
    FIXUP_KO_IGA,
    FIXUP_KO_EUN,
    FIXUP_KO_EUL,
    FIXUP_KO_GWA,
    FIXUP_KO_EURO,
};

const TextFixupRow* TextFixupRows();

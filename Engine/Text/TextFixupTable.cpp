// The fix-up rows, searched in this order: a tag's rows are tried top to
// bottom, so where one name has rows for several languages or positions the
// first that fits wins.
#include "Base/Rtl/Str.h"
#include "Engine/Text/TextFixupInt.h"

namespace {

constexpr uint32_t ANY = FIXUP_LANG_ANY;
constexpr uint32_t EN = TEXT_LANG_ENGLISH;
constexpr uint32_t KO = TEXT_LANG_KOREAN;
constexpr uint32_t FR = TEXT_LANG_FRENCH;
constexpr uint32_t DE = TEXT_LANG_GERMAN;
constexpr uint32_t IT = TEXT_LANG_ITALIAN;
constexpr uint32_t ES = TEXT_LANG_SPANISH;
// A lookup asks for AFTER or ALONE: the tag in "apple[s]" follows its word, the one in "[m]Mann"
// stands alone.
constexpr uint32_t AFTER = FIXUP_POS_AFTER_WORD;
constexpr uint32_t ALONE = FIXUP_POS_STANDALONE;
// EITHER belongs to the row, not the request. A lookup that asks for EITHER matches just the rows
// marked so, and one that asks for ANY as its language matches just the ANY rows.
constexpr uint32_t EITHER = FIXUP_POS_EITHER;

// The written form of a row. The hash column is read when name is null and ignored otherwise,
// which is why the named rows hold 0 there. The field order differs from TextFixupRow, so the two
// can't be copied member by member in sequence.
struct RowSource {
    const char16_t* name;  // null: known by hash only
    uint32_t hash;
    uint32_t language;
    uint32_t type;
    uint32_t position;
    uint32_t fixup;
};

// Rows that share a name differ in language or position: "n" is a German plural ending after a
// word and a marker for any language when standing alone. A new row that overlaps an older one on
// both counts is hidden if it comes later. The markers plur and sing are EITHER because they are
// written straight after a number, as in "3[plur]"; the other markers are ALONE, so "word[m]"
// finds no row. A new row also needs TEXT_FIXUP_ROWS raised: too many rows won't compile, too few
// leave zeroed rows at the end.
const RowSource kRows[TEXT_FIXUP_ROWS] = {
    {nullptr, FIXUP_HASH_BASE_FORM, ANY, FIXUP_TYPE_MARKER, ALONE, FIXUP_MARK_BASE_FORM},
    {u"m", 0, ANY, FIXUP_TYPE_MARKER, ALONE, FIXUP_MARK_M},
    {u"proper", 0, ANY, FIXUP_TYPE_MARKER, ALONE, FIXUP_MARK_PROPER},
    {u"u", 0, ANY, FIXUP_TYPE_MARKER, ALONE, FIXUP_MARK_U},
    {u"e", 0, IT, FIXUP_TYPE_PLURAL, AFTER, FIXUP_IT_E},
    {u"e", 0, DE, FIXUP_TYPE_PLURAL, AFTER, FIXUP_SUFFIX},
    {u"과와", 0, KO, FIXUP_TYPE_PARTICLE, EITHER, FIXUP_KO_GWA},
    {u"einem", 0, DE, FIXUP_TYPE_ARTICLE, EITHER, FIXUP_DE_EINEM},
    {u"pn", 0, ANY, FIXUP_TYPE_MARKER, ALONE, FIXUP_MARK_PN},
    {u"pf", 0, ANY, FIXUP_TYPE_MARKER, ALONE, FIXUP_MARK_PF},
    {u"den", 0, DE, FIXUP_TYPE_ARTICLE, EITHER, FIXUP_DE_DEN},
    {u"an", 0, EN, FIXUP_TYPE_ARTICLE, EITHER, FIXUP_EN_AN},
    {u"nosep", 0, ANY, FIXUP_TYPE_MARKER, ALONE, FIXUP_MARK_NOSEP},
    {u"s", 0, ES, FIXUP_TYPE_PLURAL, AFTER, FIXUP_SUFFIX},
    {u"s", 0, EN, FIXUP_TYPE_PLURAL, AFTER, FIXUP_SUFFIX},
    {u"s", 0, FR, FIXUP_TYPE_PLURAL, AFTER, FIXUP_SUFFIX},
    {u"s", 0, DE, FIXUP_TYPE_PLURAL, AFTER, FIXUP_SUFFIX},
    {u"_", 0, IT, FIXUP_TYPE_PLURAL, AFTER, FIXUP_IT_NONE},
    {u"f", 0, ANY, FIXUP_TYPE_MARKER, ALONE, FIXUP_MARK_F},
    {u"rbracket", 0, ANY, FIXUP_TYPE_ESCAPE, EITHER, FIXUP_ESCAPE_RBRACKET},
    {u"은는", 0, KO, FIXUP_TYPE_PARTICLE, EITHER, FIXUP_KO_EUN},
    {u"en", 0, DE, FIXUP_TYPE_PLURAL, AFTER, FIXUP_SUFFIX},
    {u"un", 0, ES, FIXUP_TYPE_ARTICLE, EITHER, FIXUP_ES_UN},
    {u"un", 0, FR, FIXUP_TYPE_ARTICLE, EITHER, FIXUP_FR_UN},
    {u"un", 0, IT, FIXUP_TYPE_ARTICLE, EITHER, FIXUP_IT_UN},
    {u"plur", 0, ANY, FIXUP_TYPE_MARKER, EITHER, FIXUP_MARK_PLUR},
    {u"a", 0, IT, FIXUP_TYPE_PLURAL, AFTER, FIXUP_IT_A},
    {u"eines", 0, DE, FIXUP_TYPE_ARTICLE, EITHER, FIXUP_DE_EINES},
    {u"el", 0, ES, FIXUP_TYPE_ARTICLE, EITHER, FIXUP_ES_EL},
    {u"lbracket", 0, ANY, FIXUP_TYPE_ESCAPE, EITHER, FIXUP_ESCAPE_LBRACKET},
    {u"hi", 0, IT, FIXUP_TYPE_PLURAL, AFTER, FIXUP_IT_HI},
    {u"i", 0, IT, FIXUP_TYPE_PLURAL, AFTER, FIXUP_IT_I},
    {u"으로로", 0, KO, FIXUP_TYPE_PARTICLE, EITHER, FIXUP_KO_EURO},
    {u"er", 0, DE, FIXUP_TYPE_PLURAL, AFTER, FIXUP_SUFFIX},
    {u"sep", 0, ANY, FIXUP_TYPE_ESCAPE, EITHER, FIXUP_ESCAPE_AUTO_DIGIT_SEPARATOR},
    {u"der", 0, DE, FIXUP_TYPE_ARTICLE, EITHER, FIXUP_DE_DER},
    {nullptr, FIXUP_HASH_ALT_FORM, ANY, FIXUP_TYPE_MARKER, ALONE, FIXUP_MARK_ALT_FORM},
    {nullptr, FIXUP_HASH_GENDER_FORM, ANY, FIXUP_TYPE_GENDER, AFTER, FIXUP_GENDER_FORM},
    {u"des", 0, DE, FIXUP_TYPE_ARTICLE, EITHER, FIXUP_DE_DES},
    {u"einen", 0, DE, FIXUP_TYPE_ARTICLE, EITHER, FIXUP_DE_EINEN},
    {u"null", 0, ANY, FIXUP_TYPE_ESCAPE, EITHER, FIXUP_ESCAPE_NULL},
    {u"n", 0, DE, FIXUP_TYPE_PLURAL, AFTER, FIXUP_SUFFIX},
    {u"n", 0, ANY, FIXUP_TYPE_MARKER, ALONE, FIXUP_MARK_N},
    {u"sing", 0, ANY, FIXUP_TYPE_MARKER, EITHER, FIXUP_MARK_SING},
    {u"le", 0, FR, FIXUP_TYPE_ARTICLE, EITHER, FIXUP_FR_LE},
    {u"p", 0, ANY, FIXUP_TYPE_MARKER, ALONE, FIXUP_MARK_P},
    {u"es", 0, ES, FIXUP_TYPE_PLURAL, AFTER, FIXUP_SUFFIX},
    {u"ein", 0, DE, FIXUP_TYPE_ARTICLE, EITHER, FIXUP_DE_EIN},
    {u"the", 0, EN, FIXUP_TYPE_ARTICLE, EITHER, FIXUP_EN_THE},
    {u"al", 0, FR, FIXUP_TYPE_PLURAL, AFTER, FIXUP_FR_AL},
    {u"pm", 0, ANY, FIXUP_TYPE_MARKER, ALONE, FIXUP_MARK_PM},
    {u"dem", 0, DE, FIXUP_TYPE_ARTICLE, EITHER, FIXUP_DE_DEM},
    {u"이가", 0, KO, FIXUP_TYPE_PARTICLE, EITHER, FIXUP_KO_IGA},
    {u"il", 0, IT, FIXUP_TYPE_ARTICLE, EITHER, FIXUP_IT_IL},
    {u"\"", 0, ANY, FIXUP_TYPE_PLURAL, AFTER, FIXUP_QUOTE_FORM},
    {u"b", 0, ANY, FIXUP_TYPE_BOUNDARY, EITHER, FIXUP_BOUNDARY},
    {u"을를", 0, KO, FIXUP_TYPE_PARTICLE, EITHER, FIXUP_KO_EUL},
    {nullptr, FIXUP_HASH_PLURAL_FORM, ANY, FIXUP_TYPE_PLURAL, AFTER, FIXUP_PLURAL_FORM},
    {u"x", 0, FR, FIXUP_TYPE_PLURAL, AFTER, FIXUP_SUFFIX},
};

// Hashes the names once, so that a lookup compares numbers and not strings. Row i here is row i of
// kRows, which keeps the search order.
struct Table {
    TextFixupRow rows[TEXT_FIXUP_ROWS];
    Table() {
        for (unsigned i = 0; i < TEXT_FIXUP_ROWS; ++i) {
            const RowSource& source = kRows[i];
            // The initialiser follows the field order of TextFixupRow; most fields are uint32_t,
            // so a swapped pair would still compile.
            rows[i] = {source.language, source.type, source.name ? StrHashI(source.name) : source.hash,
                       source.position, source.fixup, source.name};
        }
    }
};

}  // namespace

// The table is built on the first call, under the language's guarantee that a local static is
// initialised once even with several threads. It is const and lives until the program ends, so row
// pointers such as TextSpan::fixupData may be kept.
const TextFixupRow* TextFixupRows() {
    static const Table s_table;
    return s_table.rows;
}

// Returns null when no row fits. There is no fallback to another language here: "s" after a word
// finds the English row for English, but nothing for Korean, so a caller that wants English rows
// must ask again with English.
const TextFixupRow* TextFixupFind(uint32_t nameHash, uint32_t language, uint32_t position) {
    const TextFixupRow* rows = TextFixupRows();
    for (unsigned i = 0; i < TEXT_FIXUP_ROWS; ++i) {
        const TextFixupRow& row = rows[i];
        if (row.nameHash == nameHash && (row.language == language || row.language == FIXUP_LANG_ANY) &&
            (row.position == position || row.position == FIXUP_POS_EITHER))
            return &row;
    }
    return nullptr;
}

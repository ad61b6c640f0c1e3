// Error texts: codes, contexts and result records to coded texts (see
// UiError.h). Every field of a record is read within the record's size; a
// record shorter than a field gives that field as zero or empty.
#include "Game/Ui/UiError.h"

#include "Base/Os/ExeAddr.h"
#include "Game/Pref/Pref.h"
#include "Game/Ui/UiApi.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Turns an error code, or a raw result record that starts with one, into a coded text that can be
// nested in further texts. UiErrorGetText wraps the bytes in a bounds-checked Record, lets the
// context choose the wording and which offsets to read, and appends the server address last. Codes
// without wording of their own in a context fall back to the shared table through
// UiErrorGetCodeText. The code suffix is not part of the result: the caller adds it with
// UiErrorAddCodeSuffix and the returned shownCode. Partial texts are kept as owned strings because
// the encoder is handed pointers into them.
constexpr uint32_t kTextDefault = 1272;
constexpr uint32_t kTextLiteral = 8;  // "%str1%": a literal as a coded text
constexpr uint32_t kTextCodeSuffix = 1240;
constexpr uint32_t kTextWithAddress = 1241;
constexpr uint32_t kPrefFlagHideAccountName = 107;
constexpr size_t kAddressBytes = 24;
constexpr char16_t kHiddenName[] = u"********";

// A nonzero paramId names a second text that fills the first coded parameter: code 128 shows 81872
// with 81862 inside it. Zero means the text is used alone.
struct CodeRow {
    uint32_t code, textId, paramId;
};
// Codes with a text of their own; every other code shows the default text.
constexpr CodeRow kCodeTexts[] = {
    {3, 1262, 0},      {4, 1262, 0},      {5, 1258, 0},      {6, 1255, 0},      {7, 1257, 0},
    {9, 1283, 0},      {10, 1262, 0},     {11, 1265, 0},     {12, 1256, 0},     {13, 1262, 0},
    {15, 1262, 0},     {16, 1262, 0},     {17, 1279, 0},     {19, 1262, 0},     {20, 1262, 0},
    {24, 1262, 0},     {26, 1264, 0},     {34, 1302, 0},     {35, 1282, 0},     {40, 1262, 0},
    {41, 1266, 0},     {42, 1262, 0},     {43, 1267, 0},     {44, 1268, 0},     {45, 1271, 0},
    {46, 1262, 0},     {47, 1281, 0},     {48, 1262, 0},     {49, 1263, 0},     {50, 1262, 0},
    {56, 1262, 0},     {57, 1262, 0},     {58, 79601, 0},    {72, 1262, 0},     {93, 1284, 0},
    {94, 1299, 0},     {95, 1300, 0},     {102, 1244, 0},    {103, 1243, 0},    {104, 1246, 0},
    {105, 1247, 0},    {107, 1254, 0},    {109, 1262, 0},    {116, 1288, 0},    {119, 1250, 0},
    {120, 1248, 0},    {121, 1249, 0},    {122, 1251, 0},    {125, 1297, 0},    {126, 1298, 0},
    {127, 1262, 0},    {128, 81872, 81862}, {133, 1245, 0},  {140, 1306, 0},    {141, 1305, 0},
    {164, 1259, 0},    {165, 1260, 0},    {167, 31413, 31412}, {180, 61773, 0}, {181, 41983, 0},
    {186, 47358, 0},   {207, 59815, 0},   {223, 81475, 0},   {241, 1262, 0},    {247, 99707, 0},
    {253, 79604, 0},
};

// Both ends are inclusive and textId belongs to first, so sub-code 1008 in the first row gives
// 39379 + 7 = 39386. The ranges do not overlap; a new row must keep that, as the first match wins.
struct StoreRange {
    uint32_t first, last, textId;
};
// Store sub-codes: a range maps element by element onto its texts.
constexpr StoreRange kStoreTexts[] = {
    {1001, 1008, 39379}, {1009, 1021, 39388}, {1022, 1022, 38529}, {1023, 1032, 39401}, {1036, 1049, 39411},
    {1051, 1071, 39425}, {1072, 1072, 40463}, {1073, 1078, 39446}, {1079, 1080, 38534}, {1081, 1082, 39452},
    {1083, 1087, 39372}, {1088, 1089, 39454}, {1090, 1090, 39377}, {1091, 1092, 39456}, {1093, 1093, 39378},
    {1094, 1110, 39458}, {1111, 1111, 39387}, {1112, 1125, 39475}, {1126, 1126, 40833}, {1129, 1129, 78168},
    {1131, 1131, 38529}, {1132, 1132, 77601}, {1133, 1133, 77643}, {1175, 1175, 58887}, {1187, 1187, 68153},
    {1188, 1188, 77602}, {1189, 1189, 81086}, {1190, 1203, 81326}, {1204, 1204, 81088}, {1205, 1238, 81340},
    {1239, 1240, 81089}, {1241, 1252, 81374}, {1253, 1253, 81091}, {1254, 1255, 81386}, {1256, 1257, 81092},
    {1258, 1288, 81388}, {1289, 1289, 81094}, {1290, 1296, 81419}, {1297, 1297, 81095}, {1298, 1322, 81426},
    {1323, 1323, 81096}, {1324, 1338, 81451}, {1339, 1339, 81087}, {1340, 1346, 81466},
};

// Maps a ban type to its wording. The duration decides which of the two tables is searched, and a
// type missing from one gets that table's general text.
struct BanRow {
    uint32_t type, textId;
};
constexpr BanRow kBanPermanent[] = {
    {4, 1315},  {5, 1309},  {6, 1308},  {7, 1307},  {16, 1311}, {17, 1312}, {18, 1313},
    {19, 1314}, {20, 81870}, {26, 81875}, {27, 81874}, {29, 88053}, {30, 88053},
};
constexpr BanRow kBanTimed[] = {
    {1, 1319},  {2, 1321},  {4, 1322},  {5, 1318},  {6, 1317},  {7, 1316},   {10, 1320},
    {12, 1324}, {13, 1325}, {14, 1326}, {15, 1327}, {16, 1328}, {17, 1329},  {18, 1330},
    {19, 1331}, {21, 1333}, {22, 1334}, {28, 85985}, {29, 88053}, {30, 88053},
};

// A read-only view of a record whose fields lie at fixed offsets.
struct Record {
    const uint8_t* bytes;
    size_t size;

    uint32_t U32(size_t offset) const {
        uint32_t value = 0;
        // The offset is compared first because size - offset is unsigned and would wrap for an
        // offset past the end. With 6 bytes, offset 4 leaves 2, too few for a word, and the value
        // stays 0. memcpy avoids any alignment demand on the record.
        if (bytes && offset <= size && size - offset >= 4)
            memcpy(&value, bytes + offset, 4);
        return value;
    }
    uint16_t U16(size_t offset) const {
        uint16_t value = 0;
        if (bytes && offset <= size && size - offset >= 2)
            memcpy(&value, bytes + offset, 2);
        return value;
    }
    // UTF-16 text from the offset to its terminator or the record's end,
    // made fit for a literal parameter.
    std::u16string Literal(size_t offset) const {
        std::u16string text;
        // Steps in whole units, so a last odd byte is dropped: from offset 68, a record of 70
        // bytes gives one unit and one of 69 gives none. A missing terminator is therefore
        // harmless.
        for (size_t at = offset; bytes && at <= size && size - at >= 2; at += 2) {
            char16_t unit;
            memcpy(&unit, bytes + at, 2);
            if (!unit)
                break;
            text.push_back(unit);
        }
        // Works in place on the copy; the record itself is never changed.
        TextCleanLiteral(text.data());
        return text;
    }
    // A 24-byte server address; false when it is missing or all zero.
    bool Address(size_t offset, uint8_t out[kAddressBytes]) const {
        if (!bytes || offset > size || size - offset < kAddressBytes)
            return false;
        // out is overwritten even when the address turns out to be all zero, so callers must go by
        // the result and not by the buffer.
        memcpy(out, bytes + offset, kAddressBytes);
        for (size_t i = 0; i < kAddressBytes; ++i)
            if (out[i])
                return true;
        return false;
    }
};

// Copies the encoder's result into a string that the caller owns; a null result becomes an empty
// text.
std::u16string Coded(TextCodedString coded) {
    return coded ? std::u16string(coded) : std::u16string();
}

std::u16string Id(uint32_t textId) {
    return Coded(TextEncodeId(textId));
}

std::u16string WithLiteral(uint32_t textId, const std::u16string& literal) {
    return Coded(TextEncode(textId, {TextParam::Str(TEXT_PARAM_LITERAL1, literal.c_str())}));
}

// Makes plain characters usable where a coded text is expected, such as a coded parameter or a
// concatenation.
std::u16string LiteralText(const std::u16string& literal) {
    return WithLiteral(kTextLiteral, literal);
}

std::u16string AddressText(const uint8_t address[kAddressBytes]) {
    ExeAddr addr;
    // The record's bytes are copied straight over the structure, so the two sizes must stay equal;
    // a change to ExeAddr stops the build here.
    static_assert(sizeof(addr) == kAddressBytes);
    memcpy(&addr, address, sizeof(addr));
    char16_t text[64] = {};
    ExeAddrToString(&addr, text, 64, 0);
    return LiteralText(text);
}

std::u16string AccountName(const Record& record) {
    // The preference is asked only once preferences are initialised. Before that, the name from
    // the record is shown.
    const bool hide = PrefIsInitialized() && PrefGetFlag(kPrefFlagHideAccountName);
    return hide ? std::u16string(kHiddenName) : record.Literal(68);
}

// Names the territory and, if there is an address, works it into the sentence. usedAddress reports
// that, so the caller can drop the address before AddAddress would print it a second time.
std::u16string TerritoryText(int32_t territory, const uint8_t* address, bool* usedAddress) {
    const std::u16string name = Id(UiGetTerritoryTextId(territory));
    const std::u16string more = Id(17);
    if (address) {
        *usedAddress = true;
        const std::u16string where = AddressText(address);
        // The address takes the middle slot here, which moves the closing text from the second
        // parameter to the third. The two text ids are therefore not interchangeable.
        return Coded(TextEncode(1296, {TextParam::Coded(TEXT_PARAM_CODED1, name.c_str()),
                                       TextParam::Coded(TEXT_PARAM_CODED1 + 1, where.c_str()),
                                       TextParam::Coded(TEXT_PARAM_CODED1 + 2, more.c_str())}));
    }
    *usedAddress = false;
    return Coded(TextEncode(1295, {TextParam::Coded(TEXT_PARAM_CODED1, name.c_str()),
                                   TextParam::Coded(TEXT_PARAM_CODED1 + 1, more.c_str())}));
}

std::u16string AddAddress(const std::u16string& text, const uint8_t* address) {
    if (!address)
        return text;
    const std::u16string where = AddressText(address);
    return Coded(TextEncode(kTextWithAddress, {TextParam::Coded(TEXT_PARAM_CODED1, text.c_str()),
                                               TextParam::Coded(TEXT_PARAM_CODED1 + 1, where.c_str())}));
}

// For codes whose text names something: the listed rows take the literal at byte 4, the rest get
// the code's shared text. The rows' paramId is not used here.
std::u16string NamedLiteral(uint32_t code, const Record& record, std::initializer_list<CodeRow> rows) {
    for (const CodeRow& row : rows)
        if (row.code == code)
            return WithLiteral(row.textId, record.Literal(4));
    return UiErrorGetCodeText(code);
}

// Wording that applies to login results alone. Codes 21 and 32, for example, have no row in the
// shared table and would show the default text in another context. The address is passed by
// reference because code 8 may consume it.
std::u16string LoginText(uint32_t code, const Record& record, const uint8_t** address) {
    switch (code) {
        case 8: {
            bool used = false;
            const int32_t territory = int32_t(record.U32(260));
            std::u16string text = TerritoryText(territory, *address, &used);
            if (used)
                *address = nullptr;
            return text;
        }
        case 18: return Id(1280);
        case 21: return WithLiteral(1277, AccountName(record));
        case 32: return Id(1261);
        // The portal's refusal of the account name or password (its error
        // 42 on the login's first step): the same words as the
        // authentication server's refusal, not an unexpected error.
        case 242: return Id(1261);
        // Byte 344 holds the duration and byte 348 the ban type. A record too short for them reads
        // as duration 0, which gives text 1271, the same text the shared table has for code 45.
        case 45: return UiErrorGetBanText(record.U32(344), record.U32(348));
        case 128: {
            const std::u16string more = Id(81862);
            return Coded(TextEncode(81872, {TextParam::Coded(TEXT_PARAM_CODED1, more.c_str())}));
        }
        case 224: return Id(81871);
        case 225: {
            const std::u16string more = Id(81864);
            return Coded(TextEncode(81873, {TextParam::Coded(TEXT_PARAM_CODED1, more.c_str())}));
        }
        case 226: return Id(82873);
        case 227: return Id(89055);
        case 244: return WithLiteral(99708, AccountName(record));
        case 249: return Id(1272);
        case 250: return Id(79602);
        case 252: return Id(79603);
        default: return UiErrorGetCodeText(code);
    }
}

}  // namespace

// Gives the id alone. A text that needs a parameter, such as 81872 for code 128, is complete only
// when built by UiErrorGetCodeText.
uint32_t UiErrorGetCodeTextId(uint32_t code) {
    for (const CodeRow& row : kCodeTexts)
        if (row.code == code)
            return row.textId;
    return kTextDefault;
}

std::u16string UiErrorGetCodeText(uint32_t code) {
    for (const CodeRow& row : kCodeTexts) {
        if (row.code != code)
            continue;
        if (!row.paramId)
            return Id(row.textId);
        const std::u16string more = Id(row.paramId);
        return Coded(TextEncode(row.textId, {TextParam::Coded(TEXT_PARAM_CODED1, more.c_str())}));
    }
    return Id(kTextDefault);
}

// Duration 0 gives the general ban text whatever the type. Otherwise the rounded-up count decides
// between a timed and a permanent text, and the type then picks the wording.
std::u16string UiErrorGetBanText(uint32_t duration, uint32_t banType) {
    if (duration == 0)
        return Id(1271);
    // Whole units, rounded up; 64 bits so the largest value cannot wrap.
    const uint64_t n = std::max<uint64_t>((uint64_t(duration) + 59) / 60, 1);
    // A duration of 525540 gives exactly 8759 and is still shown as a count; 525541 rounds up to
    // 8760 and reads as permanent. Below the limit, n also fits the 32-bit text parameter.
    if (n > 8759) {
        for (const BanRow& row : kBanPermanent)
            if (row.type == banType)
                return Id(row.textId);
        return Id(1310);
    }
    const TextParam count = TextParam::Num(TEXT_PARAM_NUM1, uint32_t(n));
    // Handled apart from the table because its text takes a coded parameter besides the count.
    if (banType == 25) {
        const std::u16string more = Id(81877);
        return Coded(TextEncode(79423, {TextParam::Coded(TEXT_PARAM_CODED1, more.c_str()), count}));
    }
    // The general timed text, kept when no row matches, as for type 3.
    uint32_t textId = 1323;
    for (const BanRow& row : kBanTimed)
        if (row.type == banType)
            textId = row.textId;
    return Coded(TextEncode(textId, {count}));
}

// Returns 0 for a sub-code in a gap, such as 1050, or outside the table; the caller then shows the
// main code's text.
uint32_t UiErrorGetStoreTextId(uint32_t subCode) {
    for (const StoreRange& range : kStoreTexts)
        if (subCode >= range.first && subCode <= range.last)
            return range.textId + (subCode - range.first);
    return 0;
}

std::u16string UiErrorAddCodeSuffix(const std::u16string& coded, uint32_t code) {
    char16_t number[16];
    char digits[16];
    // Pads to at least three digits and never cuts: 21 becomes 021, 9999 stays as it is, and a
    // store code such as 1751050 shows all seven digits.
    snprintf(digits, sizeof(digits), "%03d", int(code));
    unsigned i = 0;
    for (; digits[i] && i + 1 < 16; ++i)
        number[i] = char16_t(digits[i]);
    // The loop stops at index 15 at the latest, so the terminator fits in the array.
    number[i] = 0;
    return Coded(TextEncode(kTextCodeSuffix, {TextParam::Coded(TEXT_PARAM_CODED1, coded.c_str()),
                                              TextParam::Str(TEXT_PARAM_LITERAL1 + 1, number)}));
}

UiErrorText UiErrorGetText(uint32_t context, const void* data, size_t bytes) {
    // A null record counts as zero bytes whatever size was passed. Every field then reads as zero,
    // and code 0 shows the default text.
    const Record record = {static_cast<const uint8_t*>(data), data ? bytes : 0};
    const uint32_t code = record.U32(0);
    UiErrorText result = {{}, code, {}};
    // address points either here or nowhere, so this buffer must live until AddAddress has run at
    // the end.
    uint8_t addressBytes[kAddressBytes];
    const uint8_t* address = nullptr;
    // Clears address when the record has none, so a missing address adds nothing to the text.
    // Contexts that never call this keep the initial null.
    auto addressAt = [&](size_t offset) { address = record.Address(offset, addressBytes) ? addressBytes : nullptr; };
    switch (context) {
        case UI_ERROR_CONTEXT_ACCOUNT:
            addressAt(152);
            result.coded = code == 22 ? WithLiteral(1270, record.Literal(24)) : UiErrorGetCodeText(code);
            break;
        case UI_ERROR_CONTEXT_LOGIN: {
            // Must come before LoginText, which for code 8 moves the address into its sentence and
            // clears the pointer.
            addressAt(236);
            result.coded = LoginText(code, record, &address);
            const int16_t location = int16_t(record.U16(264));
            // The first word alone decides whether there is a location: 0, 7, 7, 7 adds nothing.
            // The first and last words are signed and the middle two unsigned, so 3, 4, 5, -6
            // prints as [3:4:5:-6].
            if (location != 0) {
                char line[64];
                snprintf(line, sizeof(line), "\n\n[%d:%u:%u:%d]", location, unsigned(record.U16(266)),
                         unsigned(record.U16(268)), int(int16_t(record.U16(270))));
                // Skips the two line breaks, which belong to the box's layout; the caller logs
                // this form on a single line.
                result.location = line + 2;
                std::u16string wide;
                for (const char* c = line; *c; ++c)
                    wide.push_back(char16_t(*c));
                const std::u16string suffix = LiteralText(wide);
                // Joined before the address is added below, so the location comes ahead of the
                // server line.
                result.coded = Coded(TextConcatCoded(result.coded.c_str(), suffix.c_str()));
            }
            break;
        }
        case UI_ERROR_CONTEXT_CREATE_ACCOUNT:
            result.coded = code == 22   ? WithLiteral(1270, record.Literal(132))
                           : code == 70 ? Id(1252)
                                        : UiErrorGetCodeText(code);
            break;
        case UI_ERROR_CONTEXT_CHARACTER:
            result.coded = code == 21   ? WithLiteral(1277, record.Literal(4))
                           : code == 67 ? WithLiteral(1278, record.Literal(4))
                           : code == 68 ? Id(1269)
                                        : UiErrorGetCodeText(code);
            break;
        case UI_ERROR_CONTEXT_SERVER_22:
        case UI_ERROR_CONTEXT_SERVER_209:
            addressAt(4);
            result.coded = UiErrorGetCodeText(code);
            break;
        case UI_ERROR_CONTEXT_CONNECT:
            addressAt(56);
            // For code 19, the word at byte 12 selects between two wordings; a record too short to
            // hold it reads as zero and gets 1289.
            result.coded = code == 19   ? Id(record.U32(12) ? 1290 : 1289)
                           : code == 33 ? Id(1291)
                                        : UiErrorGetCodeText(code);
            break;
        case UI_ERROR_CONTEXT_SERVER_30:
            addressAt(12);
            result.coded = UiErrorGetCodeText(code);
            break;
        case UI_ERROR_CONTEXT_DISTRICT:
            addressAt(60);
            if (code == 8) {
                bool used = false;
                // Unlike the login case, the territory comes from the player's preferences and not
                // from the record; it is 0 while they are not initialised.
                const int32_t territory = PrefIsInitialized() ? int32_t(PrefGetValue(PREF_VALUE_TERRITORY)) : 0;
                result.coded = TerritoryText(territory, address, &used);
                if (used)
                    address = nullptr;
            } else {
                result.coded = UiErrorGetCodeText(code);
            }
            break;
        case UI_ERROR_CONTEXT_NAMED:
            result.coded = NamedLiteral(code, record, {{25, 1273, 0}, {29, 1274, 0}, {31, 1275, 0}});
            break;
        case UI_ERROR_CONTEXT_NAMED_2:
            result.coded = NamedLiteral(
                code, record, {{25, 1273, 0}, {29, 1274, 0}, {31, 1275, 0}, {232, 88054, 0}, {235, 87738, 0}});
            break;
        case UI_ERROR_CONTEXT_STORE:
        case UI_ERROR_CONTEXT_STORE_CATALOG:
        case UI_ERROR_CONTEXT_STORE_2:
        case UI_ERROR_CONTEXT_STORE_CHECKOUT:
            if (code == 173) {
                result.coded = Id(40825);
            } else if (code == 174) {
                result.coded = Id(41252);
            } else if ((code == 175 || code == 179) && context != UI_ERROR_CONTEXT_STORE_CATALOG) {
                // The catalogue's second word is its currency, not a sub-code.
                const uint32_t sub = record.U32(4);
                // Puts both numbers into the one code the player sees: 175 with sub-code 1050
                // becomes 1751050. The text lookup below still uses the two parts separately.
                result.shownCode = code * 10000 + sub;
                const uint32_t textId = UiErrorGetStoreTextId(sub);
                result.coded = textId ? Id(textId) : UiErrorGetCodeText(code);
            } else {
                result.coded = UiErrorGetCodeText(code);
            }
            break;
        default:
            // An unknown context still gets the shared text for its code, without an address.
            result.coded = UiErrorGetCodeText(code);
            break;
    }
    // Done once for all contexts; with a null address the text comes back unchanged.
    result.coded = AddAddress(result.coded, address);
    return result;
}

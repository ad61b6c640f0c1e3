// The preference tables.
#include "Game/Pref/PrConst.h"

namespace {

// Holds the fixed data that the preference code reads; nothing here runs. The small arrays come
// first because rows of the tables below point at them. A preference's number is its position in
// its table, so PrData.cpp loops over positions and asks each row where the preference is kept.
// Flags, values and windows of the account or a character are written by key, through a reverse
// map built from the key and location columns, while local rows are written as text by name.
// Moving a row therefore renumbers preferences, and changing a key or name cuts the tie to data
// already stored.
const uint32_t kCharSortOrder[] = {0, 1, 2};
// Shared by the MultiSample, ShadowQuality and TerrainQuality rows, so a change made for one of
// them reaches all three. Position and value are equal here: index 3 gives value 3. The local
// profile stores the index and not the value, so inserting an element in the middle would make an
// index saved earlier select a different value. The rows repeat the length 5 by hand and must be
// changed together with the array.
const uint32_t kZeroToFour[] = {0, 1, 2, 3, 4};
// Shared by the Reflections, ShaderQuality and FpsLimit rows, each of which gives the count 4.
// Anything that needs a different set of choices for one of them needs an array of its own. The
// count bounds the valid indices to 0 to 3; a count above the array's length would let an index
// reach past its end, since the rows carry a bare pointer with no length attached.
const uint32_t kZeroToThree[] = {0, 1, 2, 3};
// Unlike the arrays above, position and value differ here by one: index 0 gives 0xFFFFFFFF, index
// 1 gives 0 and index 5 gives 4. Code that holds a UiScale number must therefore know whether it
// is an index or a value. The profile keeps the index, so a saved 3 means the value 2. The order
// must stay as it is for saved indices to keep their meaning.
const uint32_t kUiScale[] = {0xFFFFFFFFu, 0, 1, 2, 3, 4};

// The mapped values' pairs; the first pair gives the default.
const PrefMapPair kMapTourn[] = {{1, 0}, {0, 1}};
// Client and record numbers are equal in each pair, so this mapping changes no number. It still
// matters for two reasons: it lists the values 0, 1 and 2, and its order sets the default.
// SkillListFilterRarity takes its default from the first pair, which makes it 2; sorting the pairs
// into rising order would silently turn the default into 0.
const PrefMapPair kMapRarity[] = {{2, 2}, {0, 0}, {1, 1}};
// The two sides part from client value 3 on: 3 is recorded as 7, and 4, 5, 6 and 7 are recorded
// one lower, as 3, 4, 5 and 6. A record value of 3 thus stands for client value 4, not 3. Both
// columns hold 0 to 7 once each, so the mapping can be turned round without loss, and a new pair
// must keep that. Changing a record number would give new meaning to sort methods already in
// account records. The first pair makes 0 the default.
const PrefMapPair kMapSort[] = {{0, 0}, {1, 1}, {2, 2}, {3, 7}, {4, 3}, {5, 4}, {6, 5}, {7, 6}};
// Holds the same numbers as kMapRarity but belongs to SkillListViewMode, so either preference can
// gain a pair without touching the other. The leading pair makes 2 the default of the view mode as
// well. The row computes its pair count from the array's size, so a pair added here is counted
// without a further edit.
const PrefMapPair kMapView[] = {{2, 2}, {0, 0}, {1, 1}};
// LastLoginMethod is the one local row with pairs, and its row names 0 as default outright instead
// of asking for the first pair, so reordering these pairs leaves the default alone. Each number
// maps to itself, and the profile code depends on that: PrefSaveLocal writes what PrefGetValue
// returns, while PrefLoadLocal hands the number to PrefStoreRecordValue. With unequal pairs the
// number written and the number read back would belong to different columns.
const PrefMapPair kMapLogin[] = {{0, 0}, {1, 1}, {2, 2}};

}  // namespace

// The columns are name, number of choices, the choices, key and location. All rows are local,
// which is why PrefLoadLocal and PrefSaveLocal walk this table without testing the location, and
// why the record code has no section for enums. A row with another location would still go to the
// profile. The name is the profile entry, so it must be unique among the local rows of all tables:
// they share one section. The second column has to match the length of the array beside it, for
// example 6 for kUiScale.
const PrefEnumInfo s_enumInfo[PREF_ENUMS] = {
    {u"CharSortOrder", 3, kCharSortOrder, 7, PREF_LOCATION_LOCAL},
    {u"MultiSample", 5, kZeroToFour, 3, PREF_LOCATION_LOCAL},
    {u"Reflections", 4, kZeroToThree, 0, PREF_LOCATION_LOCAL},
    {u"ShaderQuality", 4, kZeroToThree, 6, PREF_LOCATION_LOCAL},
    {u"ShadowQuality", 5, kZeroToFour, 2, PREF_LOCATION_LOCAL},
    {u"TerrainQuality", 5, kZeroToFour, 1, PREF_LOCATION_LOCAL},
    {u"UiScale", 6, kUiScale, 5, PREF_LOCATION_LOCAL},
    {u"FpsLimit", 4, kZeroToThree, 8, PREF_LOCATION_LOCAL},
};

// Strings travel in an account record without a key: WriteStrings emits them in table order and
// ApplySection reads them in the same order. SlotOrder is the one account string, so that section
// holds a single string, and the section of a character record is empty. A second account row, or
// a change of order among such rows, would alter the record's layout and make records of the
// present version unreadable or misread. The other two rows go to the profile by name.
const PrefStringInfo s_stringInfo[PREF_STRINGS] = {
    {u"Email", 0, 0, PREF_LOCATION_LOCAL},
    {u"SlotOrder", PREF_STRING_CASE_SENSITIVE, 1, PREF_LOCATION_ACCT},
    {u"SecurityCharacterName", PREF_STRING_CASE_SENSITIVE, 2, PREF_LOCATION_LOCAL},
};

// Minimum and maximum count for PREF_CLAMP_RANGE; rows with another clamp leave them 0. A maximum
// of 0xFFFFFFFF sets no upper limit, so ScreenSizeX accepts 640 and above. The last column is a
// plain number or one of the PREF_DEFAULT_ markers, which must be resolved before use. Rows 3 and
// 4 share a name, as do 5 and 6; that works because they are account rows told apart by the keys
// 29 to 32, whereas two local rows of one name would overwrite each other in the profile. Here the
// keys 0 to 43 are each used once.
const PrefValueInfo s_valueInfo[PREF_VALUES] = {
    {u"AutoTournPartySort", 0, 27, PREF_LOCATION_ACCT, PREF_CLAMP_NONE, 0, 0, kMapTourn,
     sizeof(kMapTourn) / sizeof(kMapTourn[0]), PREF_DEFAULT_FIRST_PAIR},                                 // 0
    {u"ChatState", 0, 16, PREF_LOCATION_LOCAL, PREF_CLAMP_RANGE, 0, 0xFFFFFFFFu, nullptr, 0, 0},         // 1
    {u"ChatTab", 0, 14, PREF_LOCATION_LOCAL, PREF_CLAMP_RANGE, 0, 0xFFFFFFFFu, nullptr, 0, 0},           // 2
    {u"DistrictLastVisitedLanguage", 0, 29, PREF_LOCATION_ACCT, PREF_CLAMP_NONE, 0, 0, nullptr, 0, 18},  // 3
    {u"DistrictLastVisitedLanguage", 0, 30, PREF_LOCATION_ACCT, PREF_CLAMP_NONE, 0, 0, nullptr, 0, 7},   // 4
    {u"DistrictLastVisitedNonInternationalLanguage", 0, 31, PREF_LOCATION_ACCT, PREF_CLAMP_NONE, 0, 0,
     nullptr, 0, 18},  // 5
    {u"DistrictLastVisitedNonInternationalLanguage", 0, 32, PREF_LOCATION_ACCT, PREF_CLAMP_NONE, 0, 0,
     nullptr, 0, 7},  // 6
    {u"FloaterScale", PREF_VALUE_STRICT, 21, PREF_LOCATION_LOCAL, PREF_CLAMP_RANGE, 0, 100, nullptr, 0,
     50},                                                                                          // 7
    {u"FullscreenGamma", 0, 15, PREF_LOCATION_LOCAL, PREF_CLAMP_RANGE, 0, 229376, nullptr, 0, 0},  // 8
    {u"InventoryBag", PREF_VALUE_STRICT, 12, PREF_LOCATION_LOCAL, PREF_CLAMP_RANGE, 0, 5, nullptr, 0,
     1},  // 9
    {u"Language", PREF_VALUE_STRICT, 0, PREF_LOCATION_LOCAL, PREF_CLAMP_LANGUAGE, 0, 0, nullptr, 0,
     PREF_DEFAULT_PROGRAM_LANGUAGE},  // 10
    {u"LanguageAudio", PREF_VALUE_STRICT, 20, PREF_LOCATION_LOCAL, PREF_CLAMP_LANGUAGE_AUDIO, 0, 0, nullptr,
     0, PREF_DEFAULT_PROGRAM_LANGUAGE},                                                                 // 11
    {u"LastDevice", 0, 13, PREF_LOCATION_LOCAL, PREF_CLAMP_NONE, 0, 0, nullptr, 0, 0},                  // 12
    {u"Refresh", 0, 1, PREF_LOCATION_LOCAL, PREF_CLAMP_RANGE, 0, 0xFFFFFFFFu, nullptr, 0, 0},           // 13
    {u"ScreenSizeX", 0, 2, PREF_LOCATION_LOCAL, PREF_CLAMP_RANGE, 640, 0xFFFFFFFFu, nullptr, 0, 1024},  // 14
    {u"ScreenSizeY", 0, 3, PREF_LOCATION_LOCAL, PREF_CLAMP_RANGE, 480, 0xFFFFFFFFu, nullptr, 0, 768},   // 15
    {u"SkillListFilterRarity", 0, 24, PREF_LOCATION_ACCT, PREF_CLAMP_NONE, 0, 0, kMapRarity,
     sizeof(kMapRarity) / sizeof(kMapRarity[0]), PREF_DEFAULT_FIRST_PAIR},  // 16
    {u"SkillListSortMethod", 0, 25, PREF_LOCATION_ACCT, PREF_CLAMP_NONE, 0, 0, kMapSort,
     sizeof(kMapSort) / sizeof(kMapSort[0]), PREF_DEFAULT_FIRST_PAIR},  // 17
    {u"SkillListViewMode", 0, 26, PREF_LOCATION_ACCT, PREF_CLAMP_NONE, 0, 0, kMapView,
     sizeof(kMapView) / sizeof(kMapView[0]), PREF_DEFAULT_FIRST_PAIR},  // 18
    {u"SoundQuality", PREF_VALUE_STRICT, 17, PREF_LOCATION_LOCAL, PREF_CLAMP_RANGE, 0, 4, nullptr, 0,
     2},                                                                                      // 19
    {u"StorageBagPage", 0, 23, PREF_LOCATION_LOCAL, PREF_CLAMP_RANGE, 0, 14, nullptr, 0, 0},  // 20
    {u"Territory", 0, 22, PREF_LOCATION_LOCAL, PREF_CLAMP_RANGE, 0, 6, nullptr, 0, 0},        // 21
    {u"TextureLod", 0, 4, PREF_LOCATION_LOCAL, PREF_CLAMP_RANGE, 0, 2, nullptr, 0,
     PREF_DEFAULT_GRAPHICS},                                                                          // 22
    {u"TexFilterMode", 0, 28, PREF_LOCATION_LOCAL, PREF_CLAMP_RANGE, 0, 0xFFFFFFFFu, nullptr, 0, 0},  // 23
    {u"VolBackground", PREF_VALUE_STRICT, 9, PREF_LOCATION_LOCAL, PREF_CLAMP_RANGE, 0, 100, nullptr, 0,
     75},  // 24
    {u"VolDialog", PREF_VALUE_STRICT, 18, PREF_LOCATION_LOCAL, PREF_CLAMP_RANGE, 0, 100, nullptr, 0,
     75},  // 25
    {u"VolEffect", PREF_VALUE_STRICT, 10, PREF_LOCATION_LOCAL, PREF_CLAMP_RANGE, 0, 100, nullptr, 0,
     75},  // 26
    {u"VolMusic", PREF_VALUE_STRICT, 11, PREF_LOCATION_LOCAL, PREF_CLAMP_RANGE, 0, 100, nullptr, 0,
     75},                                                                                                // 27
    {u"VolUi", PREF_VALUE_STRICT, 19, PREF_LOCATION_LOCAL, PREF_CLAMP_RANGE, 0, 100, nullptr, 0, 75},    // 28
    {u"Vote", 0, 33, PREF_LOCATION_ACCT, PREF_CLAMP_RANGE, 0, 0xFFFFFFFFu, nullptr, 0, 0},               // 29
    {u"WindowPosX", 0, 5, PREF_LOCATION_LOCAL, PREF_CLAMP_RANGE, 0, 2147483647, nullptr, 0, 0},          // 30
    {u"WindowPosY", 0, 6, PREF_LOCATION_LOCAL, PREF_CLAMP_RANGE, 0, 2147483647, nullptr, 0, 0},          // 31
    {u"WindowSizeX", 0, 7, PREF_LOCATION_LOCAL, PREF_CLAMP_RANGE, 20, 0xFFFFFFFFu, nullptr, 0, 1024},    // 32
    {u"WindowSizeY", 0, 8, PREF_LOCATION_LOCAL, PREF_CLAMP_RANGE, 20, 0xFFFFFFFFu, nullptr, 0, 768},     // 33
    {u"SealedSeed", 0, 34, PREF_LOCATION_LOCAL, PREF_CLAMP_RANGE, 0, 0xFFFFFFFFu, nullptr, 0, 0},        // 34
    {u"SealedCount", 0, 35, PREF_LOCATION_LOCAL, PREF_CLAMP_RANGE, 0, 0xFFFFFFFFu, nullptr, 0, 0},       // 35
    {u"CameraFov", 0, 36, PREF_LOCATION_LOCAL, PREF_CLAMP_RANGE, 50, 100, nullptr, 0, 75},               // 36
    {u"CameraRotationSpeed", 0, 37, PREF_LOCATION_LOCAL, PREF_CLAMP_RANGE, 25, 175, nullptr, 0, 100},    // 37
    {u"ScreenBorderless", 0, 38, PREF_LOCATION_LOCAL, PREF_CLAMP_RANGE, 0, 0xFFFFFFFFu, nullptr, 0, 2},  // 38
    {u"VolMaster", PREF_VALUE_STRICT, 39, PREF_LOCATION_LOCAL, PREF_CLAMP_RANGE, 0, 0xFFFFFFFFu, nullptr, 0,
     100},                                                                                             // 39
    {u"ClockMode", PREF_VALUE_STRICT, 40, PREF_LOCATION_ACCT, PREF_CLAMP_RANGE, 0, 2, nullptr, 0, 0},  // 40
    {u"MobileUiScale", PREF_VALUE_STRICT, 41, PREF_LOCATION_LOCAL, PREF_CLAMP_UI_SCALE, 0, 0, nullptr, 0,
     2},  // 41
    {u"GamepadCursorSpeed", PREF_VALUE_STRICT, 42, PREF_LOCATION_LOCAL, PREF_CLAMP_RANGE, 0, 0xFFFFFFFFu,
     nullptr, 0, 0},  // 42
    {u"LastLoginMethod", 0, 43, PREF_LOCATION_LOCAL, PREF_CLAMP_NONE, 0, 0, kMapLogin,
     sizeof(kMapLogin) / sizeof(kMapLogin[0]), 0},  // 43
};

// The columns are name, key, location and default. Row and key are unrelated numbers: flag 0 has
// key 72, and flag 72 has key 81. The highest key of a location sets the length of its bit sets:
// account flags reach key 101, giving 16 bytes, and character flags reach 58, giving 8. A new flag
// needs a key not yet used in its location, since the later row would replace the earlier one in
// the reverse map, and a key below 256, the size of that map. A local flag also needs a name, or
// the profile code passes it over.
const PrefFlagInfo s_flagInfo[PREF_FLAGS] = {
    {nullptr, 72, PREF_LOCATION_ACCT, 0},                                   // 0
    {nullptr, 73, PREF_LOCATION_ACCT, 0},                                   // 1
    {nullptr, 17, PREF_LOCATION_ACCT, 0},                                   // 2
    {nullptr, 16, PREF_LOCATION_ACCT, 0},                                   // 3
    {nullptr, 31, PREF_LOCATION_ACCT, 0},                                   // 4
    {nullptr, 35, PREF_LOCATION_ACCT, 0},                                   // 5
    {nullptr, 18, PREF_LOCATION_ACCT, 0},                                   // 6
    {nullptr, 19, PREF_LOCATION_ACCT, 0},                                   // 7
    {nullptr, 20, PREF_LOCATION_ACCT, 0},                                   // 8
    {nullptr, 21, PREF_LOCATION_ACCT, 0},                                   // 9
    {nullptr, 22, PREF_LOCATION_ACCT, 0},                                   // 10
    {nullptr, 36, PREF_LOCATION_CHAR, 1},                                   // 11
    {nullptr, 58, PREF_LOCATION_CHAR, 1},                                   // 12
    {nullptr, 10, PREF_LOCATION_CHAR, 1},                                   // 13
    {nullptr, 11, PREF_LOCATION_CHAR, 1},                                   // 14
    {nullptr, 12, PREF_LOCATION_CHAR, 1},                                   // 15
    {nullptr, 13, PREF_LOCATION_CHAR, 1},                                   // 16
    {nullptr, 48, PREF_LOCATION_ACCT, 0},                                   // 17
    {nullptr, 76, PREF_LOCATION_ACCT, 1},                                   // 18
    {u"LanguageAudioMatchText", 49, PREF_LOCATION_LOCAL, 1},                // 19
    {u"AutoHideUi", 40, PREF_LOCATION_LOCAL, 0},                            // 20
    {nullptr, 9, PREF_LOCATION_ACCT, 1},                                    // 21
    {nullptr, 5, PREF_LOCATION_ACCT, 0},                                    // 22
    {nullptr, 3, PREF_LOCATION_ACCT, 1},                                    // 23
    {nullptr, 47, PREF_LOCATION_ACCT, 1},                                   // 24
    {nullptr, 38, PREF_LOCATION_ACCT, 0},                                   // 25
    {nullptr, 37, PREF_LOCATION_ACCT, 0},                                   // 26
    {nullptr, 63, PREF_LOCATION_ACCT, 0},                                   // 27
    {nullptr, 64, PREF_LOCATION_ACCT, 0},                                   // 28
    {nullptr, 65, PREF_LOCATION_ACCT, 0},                                   // 29
    {nullptr, 66, PREF_LOCATION_ACCT, 0},                                   // 30
    {nullptr, 67, PREF_LOCATION_ACCT, 0},                                   // 31
    {nullptr, 68, PREF_LOCATION_ACCT, 0},                                   // 32
    {nullptr, 69, PREF_LOCATION_ACCT, 0},                                   // 33
    {nullptr, 70, PREF_LOCATION_ACCT, 0},                                   // 34
    {nullptr, 71, PREF_LOCATION_ACCT, 0},                                   // 35
    {nullptr, 30, PREF_LOCATION_ACCT, 0},                                   // 36
    {nullptr, 79, PREF_LOCATION_ACCT, 0},                                   // 37
    {nullptr, 53, PREF_LOCATION_ACCT, 0},                                   // 38
    {nullptr, 54, PREF_LOCATION_ACCT, 0},                                   // 39
    {nullptr, 55, PREF_LOCATION_ACCT, 0},                                   // 40
    {nullptr, 56, PREF_LOCATION_ACCT, 0},                                   // 41
    {nullptr, 57, PREF_LOCATION_ACCT, 0},                                   // 42
    {nullptr, 52, PREF_LOCATION_ACCT, 0},                                   // 43
    {u"PostProcess", 1, PREF_LOCATION_LOCAL, 0},                            // 44
    {u"EmailAddress", 15, PREF_LOCATION_LOCAL, 1},                          // 45
    {u"Windowed", 2, PREF_LOCATION_LOCAL, 1},                               // 46
    {nullptr, 4, PREF_LOCATION_ACCT, 1},                                    // 47
    {nullptr, 6, PREF_LOCATION_CHAR, 1},                                    // 48
    {nullptr, 7, PREF_LOCATION_CHAR, 0},                                    // 49
    {nullptr, 77, PREF_LOCATION_ACCT, 1},                                   // 50
    {nullptr, 43, PREF_LOCATION_ACCT, 0},                                   // 51
    {nullptr, 42, PREF_LOCATION_ACCT, 0},                                   // 52
    {nullptr, 50, PREF_LOCATION_ACCT, 0},                                   // 53
    {u"SoundEax", 34, PREF_LOCATION_LOCAL, 0},                              // 54
    {u"SoundGlobalFocus", 39, PREF_LOCATION_LOCAL, 0},                      // 55
    {u"SoundHardware3d", 33, PREF_LOCATION_LOCAL, 0},                       // 56
    {nullptr, 60, PREF_LOCATION_ACCT, 1},                                   // 57
    {nullptr, 75, PREF_LOCATION_ACCT, 1},                                   // 58
    {nullptr, 14, PREF_LOCATION_ACCT, 1},                                   // 59
    {nullptr, 78, PREF_LOCATION_ACCT, 0},                                   // 60
    {nullptr, 25, PREF_LOCATION_ACCT, 1},                                   // 61
    {nullptr, 26, PREF_LOCATION_ACCT, 1},                                   // 62
    {nullptr, 27, PREF_LOCATION_ACCT, 1},                                   // 63
    {nullptr, 28, PREF_LOCATION_ACCT, 1},                                   // 64
    {u"VerticalSync", 29, PREF_LOCATION_LOCAL, 1},                          // 65
    {nullptr, 8, PREF_LOCATION_ACCT, 0},                                    // 66
    {u"WarnOnUrlLaunchGeneric", 61, PREF_LOCATION_LOCAL, 1},                // 67
    {u"WarnOnUrlLaunchWiki", 62, PREF_LOCATION_LOCAL, 1},                   // 68
    {nullptr, 41, PREF_LOCATION_ACCT, 0},                                   // 69
    {nullptr, 74, PREF_LOCATION_ACCT, 1},                                   // 70
    {u"MarketplaceDelistWarning", 80, PREF_LOCATION_LOCAL, 1},              // 71
    {u"MarketplaceOverdraftWarning", 81, PREF_LOCATION_LOCAL, 1},           // 72
    {u"SealedC0", 82, PREF_LOCATION_LOCAL, 1},                              // 73
    {u"SealedC1", 83, PREF_LOCATION_LOCAL, 1},                              // 74
    {u"SealedC2", 84, PREF_LOCATION_LOCAL, 1},                              // 75
    {u"SealedC3", 85, PREF_LOCATION_LOCAL, 1},                              // 76
    {u"SealedC4", 86, PREF_LOCATION_LOCAL, 1},                              // 77
    {u"SoundOptimizeStereo", 87, PREF_LOCATION_LOCAL, 0},                   // 78
    {nullptr, 88, PREF_LOCATION_ACCT, 1},                                   // 79
    {u"PortalAuth", 89, PREF_LOCATION_LOCAL, 0},                            // 80
    {u"DisablePortal", 90, PREF_LOCATION_LOCAL, 0},                         // 81
    {u"PlayerResolution", 91, PREF_LOCATION_LOCAL, 0},                      // 82
    {u"WindowedFullscreen", 92, PREF_LOCATION_LOCAL, 0},                    // 83
    {u"NoLod", 93, PREF_LOCATION_LOCAL, 0},                                 // 84
    {nullptr, 94, PREF_LOCATION_ACCT, 0},                                   // 85
    {nullptr, 95, PREF_LOCATION_ACCT, 0},                                   // 86
    {nullptr, 96, PREF_LOCATION_ACCT, 0},                                   // 87
    {nullptr, 97, PREF_LOCATION_ACCT, 0},                                   // 88
    {nullptr, 98, PREF_LOCATION_ACCT, 0},                                   // 89
    {nullptr, 99, PREF_LOCATION_ACCT, 0},                                   // 90
    {nullptr, 100, PREF_LOCATION_ACCT, 0},                                  // 91
    {nullptr, 101, PREF_LOCATION_ACCT, 0},                                  // 92
    {u"EnableGamepad", 102, PREF_LOCATION_LOCAL, 0},                        // 93
    {u"DpiScaling", 103, PREF_LOCATION_LOCAL, 1},                           // 94
    {u"SavePassword", 104, PREF_LOCATION_LOCAL, 0},                         // 95
    {u"SuppressUnlinkedAccount", 105, PREF_LOCATION_LOCAL, 0},              // 96
    {u"HdUi", 106, PREF_LOCATION_LOCAL, 1},                                 // 97
    {u"PostProcBloomHD", 109, PREF_LOCATION_LOCAL, 1},                      // 98
    {u"PostProcFXAA", 107, PREF_LOCATION_LOCAL, 0},                         // 99
    {u"PostProcSSAO", 108, PREF_LOCATION_LOCAL, 1},                         // 100
    {u"GamepadAdvancedTargeting", 110, PREF_LOCATION_LOCAL, 0},             // 101
    {u"GamepadAdvancedTargetingDynamicMode", 111, PREF_LOCATION_LOCAL, 0},  // 102
    {u"DialogPinning", 112, PREF_LOCATION_LOCAL, 1},                        // 103
    {u"PlatformAutoLogin", 113, PREF_LOCATION_LOCAL, 0},                    // 104
    {u"StartMenuDragging", 114, PREF_LOCATION_LOCAL, 0},                    // 105
    {u"SoundSoftware3d", 115, PREF_LOCATION_LOCAL, 1},                      // 106
    {u"HideAccountName", 116, PREF_LOCATION_LOCAL, 0},                      // 107
};

// The columns are key, location and whether the window starts visible, which holds for rows 0 to
// 53 and not for 54 to 104. PrData.cpp names some windows by plain number, and these are two
// different numberings: the resets after an old account record and the window hidden before a
// character record use rows, while the upgrade from version 3 tests keys 44 to 72. Row 19, for
// instance, has key 105. Inserting a row would shift the former and leave the latter. Row 96, key
// 94, is the one window kept with the character.
const PrefWindowInfo s_windowInfo[PREF_WINDOWS] = {
    {49, PREF_LOCATION_ACCT, 1},   // 0
    {50, PREF_LOCATION_ACCT, 1},   // 1
    {55, PREF_LOCATION_ACCT, 1},   // 2
    {44, PREF_LOCATION_ACCT, 1},   // 3
    {3, PREF_LOCATION_ACCT, 1},    // 4
    {58, PREF_LOCATION_ACCT, 1},   // 5
    {103, PREF_LOCATION_ACCT, 1},  // 6
    {0, PREF_LOCATION_ACCT, 1},    // 7
    {77, PREF_LOCATION_ACCT, 1},   // 8
    {78, PREF_LOCATION_ACCT, 1},   // 9
    {7, PREF_LOCATION_ACCT, 1},    // 10
    {82, PREF_LOCATION_ACCT, 1},   // 11
    {5, PREF_LOCATION_ACCT, 1},    // 12
    {48, PREF_LOCATION_ACCT, 1},   // 13
    {104, PREF_LOCATION_ACCT, 1},  // 14
    {56, PREF_LOCATION_ACCT, 1},   // 15
    {76, PREF_LOCATION_ACCT, 1},   // 16
    {54, PREF_LOCATION_ACCT, 1},   // 17
    {53, PREF_LOCATION_ACCT, 1},   // 18
    {105, PREF_LOCATION_ACCT, 1},  // 19
    {57, PREF_LOCATION_ACCT, 1},   // 20
    {59, PREF_LOCATION_ACCT, 1},   // 21
    {10, PREF_LOCATION_ACCT, 1},   // 22
    {6, PREF_LOCATION_ACCT, 1},    // 23
    {60, PREF_LOCATION_ACCT, 1},   // 24
    {4, PREF_LOCATION_ACCT, 1},    // 25
    {45, PREF_LOCATION_ACCT, 1},   // 26
    {61, PREF_LOCATION_ACCT, 1},   // 27
    {29, PREF_LOCATION_ACCT, 1},   // 28
    {62, PREF_LOCATION_ACCT, 1},   // 29
    {11, PREF_LOCATION_ACCT, 1},   // 30
    {13, PREF_LOCATION_ACCT, 1},   // 31
    {12, PREF_LOCATION_ACCT, 1},   // 32
    {8, PREF_LOCATION_ACCT, 1},    // 33
    {63, PREF_LOCATION_ACCT, 1},   // 34
    {106, PREF_LOCATION_ACCT, 1},  // 35
    {9, PREF_LOCATION_ACCT, 1},    // 36
    {1, PREF_LOCATION_ACCT, 1},    // 37
    {14, PREF_LOCATION_ACCT, 1},   // 38
    {15, PREF_LOCATION_ACCT, 1},   // 39
    {28, PREF_LOCATION_ACCT, 1},   // 40
    {18, PREF_LOCATION_ACCT, 1},   // 41
    {19, PREF_LOCATION_ACCT, 1},   // 42
    {20, PREF_LOCATION_ACCT, 1},   // 43
    {90, PREF_LOCATION_ACCT, 1},   // 44
    {21, PREF_LOCATION_ACCT, 1},   // 45
    {22, PREF_LOCATION_ACCT, 1},   // 46
    {23, PREF_LOCATION_ACCT, 1},   // 47
    {47, PREF_LOCATION_ACCT, 1},   // 48
    {24, PREF_LOCATION_ACCT, 1},   // 49
    {25, PREF_LOCATION_ACCT, 1},   // 50
    {80, PREF_LOCATION_ACCT, 1},   // 51
    {26, PREF_LOCATION_ACCT, 1},   // 52
    {27, PREF_LOCATION_ACCT, 1},   // 53
    {68, PREF_LOCATION_ACCT, 0},   // 54
    {69, PREF_LOCATION_ACCT, 0},   // 55
    {70, PREF_LOCATION_ACCT, 0},   // 56
    {31, PREF_LOCATION_ACCT, 0},   // 57
    {17, PREF_LOCATION_ACCT, 0},   // 58
    {39, PREF_LOCATION_ACCT, 0},   // 59
    {81, PREF_LOCATION_ACCT, 0},   // 60
    {32, PREF_LOCATION_ACCT, 0},   // 61
    {33, PREF_LOCATION_ACCT, 0},   // 62
    {93, PREF_LOCATION_ACCT, 0},   // 63
    {89, PREF_LOCATION_ACCT, 0},   // 64
    {34, PREF_LOCATION_ACCT, 0},   // 65
    {42, PREF_LOCATION_ACCT, 0},   // 66
    {35, PREF_LOCATION_ACCT, 0},   // 67
    {46, PREF_LOCATION_ACCT, 0},   // 68
    {36, PREF_LOCATION_ACCT, 0},   // 69
    {91, PREF_LOCATION_ACCT, 0},   // 70
    {51, PREF_LOCATION_ACCT, 0},   // 71
    {65, PREF_LOCATION_ACCT, 0},   // 72
    {66, PREF_LOCATION_LOCAL, 0},  // 73
    {85, PREF_LOCATION_ACCT, 0},   // 74
    {30, PREF_LOCATION_ACCT, 0},   // 75
    {16, PREF_LOCATION_ACCT, 0},   // 76
    {84, PREF_LOCATION_ACCT, 0},   // 77
    {86, PREF_LOCATION_ACCT, 0},   // 78
    {87, PREF_LOCATION_ACCT, 0},   // 79
    {88, PREF_LOCATION_ACCT, 0},   // 80
    {79, PREF_LOCATION_ACCT, 0},   // 81
    {37, PREF_LOCATION_ACCT, 0},   // 82
    {64, PREF_LOCATION_ACCT, 0},   // 83
    {38, PREF_LOCATION_ACCT, 0},   // 84
    {92, PREF_LOCATION_ACCT, 0},   // 85
    {52, PREF_LOCATION_ACCT, 0},   // 86
    {83, PREF_LOCATION_ACCT, 0},   // 87
    {71, PREF_LOCATION_ACCT, 0},   // 88
    {72, PREF_LOCATION_ACCT, 0},   // 89
    {73, PREF_LOCATION_ACCT, 0},   // 90
    {74, PREF_LOCATION_ACCT, 0},   // 91
    {75, PREF_LOCATION_ACCT, 0},   // 92
    {40, PREF_LOCATION_ACCT, 0},   // 93
    {67, PREF_LOCATION_ACCT, 0},   // 94
    {43, PREF_LOCATION_ACCT, 0},   // 95
    {94, PREF_LOCATION_CHAR, 0},   // 96
    {95, PREF_LOCATION_ACCT, 0},   // 97
    {96, PREF_LOCATION_ACCT, 0},   // 98
    {97, PREF_LOCATION_ACCT, 0},   // 99
    {98, PREF_LOCATION_ACCT, 0},   // 100
    {99, PREF_LOCATION_ACCT, 0},   // 101
    {100, PREF_LOCATION_ACCT, 0},  // 102
    {101, PREF_LOCATION_ACCT, 0},  // 103
    {102, PREF_LOCATION_ACCT, 0},  // 104
};

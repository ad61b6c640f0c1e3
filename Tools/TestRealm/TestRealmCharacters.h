// The test realm's characters' looks from a readable file (the content
// kit's Content/Realm/Characters.txt): each character's summary values and
// the appearance record version the realm sends them in (3 to 6), so that
// clients meet old records as well as new ones. Written versions below 6
// leave out what those versions did not carry.
#pragma once

#include "Game/Char/CharAppearance.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct TestRealmCharacterLook {
    unsigned version = APPEARANCE_VERSION;
    SummaryAppearance look{};
};

// Parses the file's text: false with a reason naming the line for a line
// that is not understood.
bool TestRealmParseCharacters(const std::string& text, std::map<std::u16string, TestRealmCharacterLook>* out,
                              std::string* error);
// The record of the look in its version.
std::vector<uint8_t> TestRealmWriteLook(const TestRealmCharacterLook& look);

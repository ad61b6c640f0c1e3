/*
 * Stands in for the network on both sides of the friends list: a sender table whose functions
 * append each command to one global list, and builders that lay out the two notices as raw bytes.
 * Nothing here empties the list, so a test clears it before it counts commands.
 */
#include "Game/Friend/FriendTestUtil.h"

#include <cstring>

std::vector<FriendTestSent> g_friendTestSent;

namespace {

void RecordByName(const char16_t character[], const char16_t name[], uint32_t state) {
    g_friendTestSent.push_back({"name", character, name, 0, state});
}
void RecordById(const uint8_t userId[16], const char16_t name[], uint32_t state) {
    g_friendTestSent.push_back({"id", u"", name, userId[0], state});
}
void RecordRename(const uint8_t userId[16], const char16_t name[]) {
    g_friendTestSent.push_back({"rename", u"", name, userId[0], 0});
}
void RecordStatus(uint32_t status) {
    g_friendTestSent.push_back({"status", u"", u"", 0, status});
}

}  // namespace

// Copies two bytes per unit; the terminator comes from the zero-filled record. The builders' name
// fields are 40 bytes apart, so a name must stay below 20 units to keep one.
void FriendTestPutName(uint8_t* field, const char16_t* name) {
    memcpy(field, name, std::char_traits<char16_t>::length(name) * 2);
}

const FriendSender g_friendTestRecorder = {RecordByName, RecordById, RecordRename, RecordStatus};

std::vector<uint8_t> FriendTestUpdate(uint32_t result, uint32_t kind, uint8_t user, const char16_t* character,
                                      const char16_t* name) {
    std::vector<uint8_t> r(104, 0);
    memcpy(&r[0], &result, 4);
    memcpy(&r[4], &kind, 4);
    r[8] = user;
    FriendTestPutName(&r[24], character);
    FriendTestPutName(&r[64], name);
    return r;
}

std::vector<uint8_t> FriendTestStatus(uint8_t user, const char16_t* name, const char16_t* character,
                                      uint32_t status) {
    std::vector<uint8_t> r(100, 0);
    r[0] = user;
    FriendTestPutName(&r[16], name);
    FriendTestPutName(&r[56], character);
    memcpy(&r[96], &status, 4);
    return r;
}

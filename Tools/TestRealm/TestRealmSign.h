// The test realm's content signing: libraries and programs the realm hands
// out are signed with the realm's own key, and a client pointed at the
// realm names its public half as the publisher key setting. The private
// half exists only here, in the test realm.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Base/Rtl/Program.h"

// The realm's public key as the "PublisherKey" setting writes it.
extern const char16_t TEST_REALM_PUBLISHER_KEY[];

// The content signed as name at version: the identity record, its length,
// "OSIG" and the record's Ed25519 signature follow it. By default the file
// is this program at the next build (an update this build takes).
std::vector<uint8_t> TestRealmSignFile(const void* data, size_t bytes, const char name[] = "Hm",
                                       uint32_t version = PROGRAM_BUILD + 1);

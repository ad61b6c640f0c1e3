// The test realm's content signing: libraries and programs the realm hands
// out are signed with the realm's own key, and a client pointed at the
// realm names its public half as the publisher key setting. The private
// half exists only here, in the test realm.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The realm's public key as the "PublisherKey" setting writes it.
extern const char16_t TEST_REALM_PUBLISHER_KEY[];

// The content followed by "OSIG" and its Ed25519 signature.
std::vector<uint8_t> TestRealmSignFile(const void* data, size_t bytes);

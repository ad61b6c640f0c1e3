// The loading screen's snapshot of the map being left: the current map
// rendered from its preview camera onto the back buffer, without the
// agents, read back and scaled into a texture of power-of-two sides of at
// most 1024 texels. Game thread only, with a device and a current map.
#pragma once

#include <cstdint>

#include "Engine/Gr/GrTypes.h"

// The device capability that reading the back buffer back needs.
constexpr uint32_t LD_SNAPSHOT_DEVICE_CAP = 0x100000;
// The snapshot camera's field of view (radians) and far distance.
constexpr float LD_SNAPSHOT_FOV = 1.308997f;
constexpr float LD_SNAPSHOT_FAR = 48000.0f;

// Whether the default device can read its back buffer back, and its size.
bool LdSnapshotDeviceCanRead(uint32_t* width, uint32_t* height);
// The snapshot of a back buffer of that size as a texture (the caller owns
// it), or null when none could be made.
HGrTexture LdSnapshotTake(uint32_t width, uint32_t height);

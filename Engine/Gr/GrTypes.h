// Handle types of the renderer that several units name. Each object behind
// them is an id object (GrId.h); the access keys say which kind a handle is.
#pragma once

#include "Base/Rtl/Handle.h"

HANDLE_DECLARE(HGrDevice);     // 'grdv', id type 1
HANDLE_DECLARE(HGrTexture);    // 'grtx', id type 10 (2-D and cube textures)
HANDLE_DECLARE(HGrModel);      // 'grmd', id type 5
HANDLE_DECLARE(HGrPerfGraph);  // 'grpg', id type 6

constexpr uint32_t GR_KEY_DEVICE = HandleKey("grdv");
constexpr uint32_t GR_KEY_TEXTURE = HandleKey("grtx");
constexpr uint32_t GR_KEY_MODEL = HandleKey("grmd");
constexpr uint32_t GR_KEY_PERF_GRAPH = HandleKey("grpg");

HANDLE_DECLARE(HGrGeoset);   // 'grgm', id type 4
HANDLE_DECLARE(HGrDynaset);  // 'grgm', id type 2 (all dynamic geometry shares the key)
constexpr uint32_t GR_KEY_GEOMETRY = HandleKey("grgm");

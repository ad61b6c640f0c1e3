// The loading screen's snapshot (see LdSnapshot.h).
#include "Game/Ui/PreGame/LdSnapshot.h"

#include <vector>

#include "Base/Rtl/Log.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Gr/GrDev.h"
#include "Engine/Gr/GrTexture.h"
#include "Engine/Gr/GrTransform.h"
#include "Engine/Gr/Img/GrImage.h"
#include "Engine/Gr/Img/ImgFmt.h"
#include "Engine/Map/MapFrame.h"
#include "Engine/Map/MapMission.h"
#include "Game/AgentView/AvManager.h"
#include "Game/Ui/PreGame/LdProgress.h"

// The size is zeroed first, so without a device it stays 0 x 0. It is filled in even when the
// answer is false for want of the capability.
bool LdSnapshotDeviceCanRead(uint32_t* width, uint32_t* height) {
    *width = *height = 0;
    if (!GrDevIsCreated())
        return false;
    *width = GrDevGetMetric(nullptr, GR_METRIC_WIDTH);
    *height = GrDevGetMetric(nullptr, GR_METRIC_HEIGHT);
    return (GrDevGetMetric(nullptr, GR_METRIC_CAPS) & LD_SNAPSHOT_DEVICE_CAP) != 0;
}

HGrTexture LdSnapshotTake(uint32_t width, uint32_t height) {
    const FrameTextureHooks& hooks = FrameTextureHooksGet();
    // A zero height would also divide by zero in the aspect ratio below.
    if (!width || !height || !hooks.createImage)
        return nullptr;
    MathVec3 eye, target;
    MapGetPreviewCamera(&eye, &target);
    // The caller's projection is saved here and comes back with the pop, after the map has been
    // drawn.
    GrTransformPush(GR_TRANSFORM_PROJECTION);
    GrTransformIdentity(GR_TRANSFORM_PROJECTION);
    GrTransformPerspective(GR_TRANSFORM_PROJECTION, LD_SNAPSHOT_FOV, LD_SNAPSHOT_FAR, float(width) / float(height), 0);
    // From here to AvShowAll there is no early return; one added between them would leave the
    // agents hidden.
    AvHideAll();
    MapSnapshot(eye, target, MAP_UP, nullptr);
    // The capture below reads the back buffer, so the drawing is flushed first.
    GrDevFlush(nullptr);
    GrTransformPop(GR_TRANSFORM_PROJECTION, 1);

    // Widened to size_t before multiplying, so the product is not formed in 32 bits where size_t
    // is larger.
    std::vector<uint32_t> picture(size_t(width) * height);
    GrDevCapture(nullptr, GR_FORMAT_A8R8G8B8, width, height, picture.data());
    unsigned textureWidth, textureHeight;
    LdSnapshotTextureSize(width, height, &textureWidth, &textureHeight);
    std::vector<uint32_t> scaled(size_t(textureWidth) * textureHeight);
    // The whole picture is stretched to the texture's sides without keeping its proportions: 1000
    // x 700 fills 1024 x 1024.
    GrImageScale(reinterpret_cast<uint8_t*>(scaled.data()), nullptr, GR_FORMAT_A8R8G8B8, {textureWidth, textureHeight},
                 reinterpret_cast<const uint8_t*>(picture.data()), nullptr, GR_FORMAT_A8R8G8B8, {width, height}, 1.0f);
    HGrTexture texture = hooks.createImage(scaled.data(), textureWidth, textureHeight, 0x10 | GR_TEXTURE_NO_MIP_LEVELS);
    AvShowAll();
    if (texture)
        LogWrite(LOG_DEBUG, "Loading: a snapshot of the map left behind, %u x %u in a %u x %u texture", width, height,
                 textureWidth, textureHeight);
    return texture;
}

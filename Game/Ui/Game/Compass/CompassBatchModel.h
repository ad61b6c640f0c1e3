// The one model that draws the compass's moving content (CompassBatch.h):
// a submodel for the dots, one for the strokes' ribbon and one for each
// page of marker icons, each over a dynamic vertex set that every step's
// batch is copied into. A part with nothing to draw is hidden. Pages are
// added as the markers need them (a blank 128 x 128 texture each, into
// which the owner copies the icons); the model is made again only then.
// Game thread only.
#pragma once

#include "Engine/Gr/GrMaterial.h"
#include "Engine/Gr/GrTypes.h"
#include "Game/Ui/Game/Compass/CompassBatch.h"

#include <cstdint>
#include <vector>

constexpr uint32_t COMPASS_MARKER_PAGE_SIDE = 128;  // texels; cells of 32 x 32

class CompassBatchModel {
public:
    // Takes over the handles of the dots' and the ribbon's materials.
    CompassBatchModel(HGrMaterial dots, HGrMaterial ribbon);
    ~CompassBatchModel();
    CompassBatchModel(const CompassBatchModel&) = delete;
    CompassBatchModel& operator=(const CompassBatchModel&) = delete;

    // Copies the step's batch into the geometry; its vertices lie within
    // the bounds given.
    void Upload(const CompassBatch& batch, const MathRect& bounds);
    // The model (null before the first upload, or when the renderer refused
    // a part's geometry or material).
    HGrModel Model() const { return m_model; }
    uint32_t Pages() const { return uint32_t(m_parts.size()) - kFirstPage; }
    // A page's texture, for its icons (null when it could not be made).
    HGrTexture PageTexture(uint32_t page) const;
    // How many parts drew something at the last upload, and their indices.
    uint32_t PartsShown() const { return m_partsShown; }
    uint32_t IndicesShown() const { return m_indicesShown; }

private:
    struct Part {
        HGrDynaset set = nullptr;
        HGrMaterial material = nullptr;
        HGrTexture texture = nullptr;  // a page's
    };
    bool AddPage();
    void MakeModel();
    static void Fill(const Part& part, const CompassBatchPart& data, const MathRect& bounds);

    static constexpr uint32_t kDots = 0, kRibbon = 1, kFirstPage = 2;
    std::vector<Part> m_parts;  // dots, ribbon, then the pages
    HGrModel m_model = nullptr;
    bool m_modelDue = true;
    uint32_t m_partsShown = 0;
    uint32_t m_indicesShown = 0;
};

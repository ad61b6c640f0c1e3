// Draw batches of the OpenGL ES device.
#include "Engine/Gr/Gles3/GlDraw.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Engine/Gr/GrDraw.h"
#include "Engine/Gr/Gles3/GlDev.h"
#include "Engine/Gr/Gles3/GlFvf.h"
#include "Engine/Gr/Gles3/GlShaderGenVertex.h"
#include "Engine/Gr/Gles3/GlState.h"
#include "Engine/Gr/Gles3/GlWindowPicture.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstring>

namespace IGles3 {
namespace {

// Turns a recorded batch of draw commands into OpenGL ES calls. DrawBatch lets BuildList link the
// draw records into a list that keeps equal vertex formats together, then walks each run of one
// shader once per pass. DrawItem sets textures, lights, depth, program, constants and transforms
// for an item and issues the draw. GlDrawState mirrors what GL was last given so that unchanged
// state is not sent again, and DrawStateReset sets both sides afresh. Constants must follow the
// program's binding, because that fills the register table they are sent through.
constexpr uint32_t kUniformCacheSize = 256;

const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// Depth 0..w of the renderer's projections becomes GL's -w..w.
const float kDepthRemap[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 2, 0, 0, 0, -1, 1};

// The result points into the batch's own memory and is valid no longer than the batch. Callers
// read fields through DdiRead copies instead of dereferencing the pointer.
template <class T>
const T* At(const uint8_t* base, uint32_t offset) {
    return reinterpret_cast<const T*>(base + offset);
}

// Sends count rows to a uniform location unless the program's cache holds them.
void SetUniform(GlContext* context, uint32_t entry, const float* rows, uint32_t count) {
    // An entry packs the uniform location into its low 16 bits and the number of rows the program
    // takes into its high 16. Only the location is used here, so the caller must already have
    // limited count.
    if (entry == GL_NO_LOCATION || !count)
        return;
    const uint32_t location = entry & 0xFFFF;
    const GLuint program = GlDrawShaderHooks().currentProgram(context);
    // One cached row is four floats at location * 4, so location 10 with 4 rows covers floats 40
    // to 55. Rows that would end past the cache's 256 are sent every time.
    if (location + count <= kUniformCacheSize && program) {
        std::vector<float>& cache = context->draw.uniformCache[program];
        // NaN marks rows not sent yet: ordinary values never match its bits, so the first send
        // always goes through, even for zeros.
        if (cache.empty())
            cache.assign(kUniformCacheSize * 4, std::nanf(""));
        float* cached = cache.data() + size_t(location) * 4;
        if (memcmp(cached, rows, size_t(count) * 16) == 0)
            return;
        memcpy(cached, rows, size_t(count) * 16);
    }
    // This writes to the program in use, so the program must be bound before any constant is set.
    glUniform4fv(GLint(location), GLsizei(count), rows);
}

// Looks up where the bound program keeps constant id and sends no more rows than both sides have.
// If the program holds three rows of a matrix, entry >> 16 is 3 and the fourth of the caller's
// rows stays behind. A constant the program lacks is skipped.
void SetConstant(GlContext* context, uint32_t id, const float* rows, uint32_t rowsAvailable) {
    const uint32_t entry = context->draw.state.registers[id];
    if (entry == GL_NO_LOCATION)
        return;
    SetUniform(context, entry, rows, std::min(entry >> 16, rowsAvailable));
}

// Matrices here multiply row vectors, with the translation in elements 12 to 14. Sending the
// transpose puts one matrix column in each shader row, so the dot product of a position with a row
// gives one output component. The caller's matrix is left as it was.
void SetMatrix(GlContext* context, uint32_t id, const float m[16]) {
    float t[16];
    memcpy(t, m, sizeof t);
    DrawMatrixTranspose(t);
    SetConstant(context, id, t, 4);
}

// The packed colour holds alpha in the top byte, then red, green and blue; the output order is
// red, green, blue, alpha. 0xFF804020 gives about 0.50, 0.25, 0.13 and 1.
void ColorToFloats(uint32_t argb, float out[4]) {
    out[0] = float((argb >> 16) & 0xFF) / 255.0f;
    out[1] = float((argb >> 8) & 0xFF) / 255.0f;
    out[2] = float(argb & 0xFF) / 255.0f;
    out[3] = float(argb >> 24) / 255.0f;
}

// Builds the linked draw list: chains by vertex format within each group.
int32_t BuildList(GlContext* context, const DdiCmdDrawBatch* batch) {
    GlDrawContext& d = context->draw;
    d.items.clear();
    const auto* base = reinterpret_cast<const uint8_t*>(batch);
    const uint32_t total = DdiRead<DdiCmdDrawBatch>(batch).total;
    // A chain is a part of the list that is still open, held as indices of its first and last
    // item. Key 0 means the chain is not taken by a format yet, and head -1 means it is empty.
    struct Chain {
        uint32_t key = 0;
        int32_t head = -1, tail = -1;
    } chains[4];
    int32_t first = -1, last = -1;
    // Appends the non-empty chains to the finished list in chain order and empties them for the
    // next group. Empty chains are passed over, so flushing before anything was gathered does
    // nothing.
    auto flush = [&] {
        for (Chain& chain : chains) {
            if (chain.head < 0)
                continue;
            if (last < 0)
                first = chain.head;
            else
                d.items[size_t(last)].next = chain.head;
            last = chain.tail;
            chain = Chain{};
        }
    };
    // The shader and material records stay in force for all draws after them until replaced. A
    // draw needs a shader, but may come without a material and then gets no layer textures.
    const DdiCmdSelectShader* shader = nullptr;
    const DdiCmdSetCollage* material = nullptr;
    uint32_t group = 0;
    uint32_t offset = DdiRead<GrDdiCommand>(batch).bytes;
    while (offset + 8 <= total) {
        const auto header = DdiRead<GrDdiCommand>(base + offset);
        // A record shorter than its own header would stop the walk from advancing, and one
        // reaching past the total would be read beyond the batch. Either ends the walk, and the
        // items gathered so far are still drawn.
        if (header.bytes < 8 || offset + header.bytes > total)
            break;
        if (header.command == DDI_CMD_SET_SHADER) {
            shader = At<DdiCmdSelectShader>(base, offset);
            offset += header.bytes;
            continue;
        }
        if (header.command == DDI_CMD_SET_MATERIAL) {
            material = At<DdiCmdSetCollage>(base, offset);
            offset += header.bytes;
            continue;
        }
        if ((header.command != DDI_CMD_DRAW_DYNASET && header.command != DDI_CMD_DRAW_GEOSET) ||
            header.bytes < sizeof(DdiCmdDraw)) {
            LogWrite(LOG_ERROR, "draw batch: record %u of %u bytes skipped", header.command, header.bytes);
            offset += header.bytes;
            continue;
        }
        const auto* draw = At<DdiCmdDraw>(base, offset);
        offset += header.bytes;
        if (!shader) {
            LogWrite(LOG_ERROR, "draw batch: draw record without a shader skipped");
            continue;
        }
        const uint32_t run = DdiRead<uint32_t>(&draw->run);
        // Draws may change places only among neighbours with the same run value. A new value
        // closes the group, so everything in it is drawn before what follows.
        if (run != group) {
            flush();
            group = run;
        }
        GlDrawItem item;
        item.item = draw;
        item.material = material;
        item.shader = shader;
        const DdiCmdDraw record = DdiRead<DdiCmdDraw>(draw);
        if (header.command == DDI_CMD_DRAW_DYNASET)
            item.prepared = BufferDynamic(context, record, &item.geometry);
        else
            item.prepared = BufferGeometry(context, DdiRead<uint32_t>(&shader->shaderFlags), record, &item.geometry);
        // Vertices skinned on the processor, and dynasets that wrote world
        // positions, are drawn as they are; dynasets in their object's own
        // space go through the item's transform.
        const bool worldSpace = !item.geometry.fromDynasets || item.geometry.worldSpace;
        item.pretransformed = item.prepared && item.geometry.dynamic && worldSpace ? 1 : 0;
        const uint32_t format = item.geometry.format;
        // Items are linked by index, not by pointer, because push_back may move the vector's
        // storage.
        const int32_t index = int32_t(d.items.size());
        d.items.push_back(item);
        // The first three formats of a group get a chain each, and all further formats share the
        // fourth in arrival order. Formats A, B, A, C, D, A for items 0 to 5 give the chains
        // 0-2-5, 1, 3 and 4, so the drawing order is 0, 2, 5, 1, 3, 4.
        Chain* chain = &chains[3];
        for (uint32_t c = 0; c < 3; ++c)
            if (chains[c].key == format || chains[c].key == 0) {
                chain = &chains[c];
                break;
            }
        chain->key = format;
        if (chain->head < 0)
            chain->head = index;
        else
            d.items[size_t(chain->tail)].next = index;
        chain->tail = index;
    }
    flush();
    // The last item of the whole list ends it with -1. If nothing was gathered, first is still -1
    // and DrawBatch has nothing to do.
    if (last >= 0)
        d.items[size_t(last)].next = -1;
    return first;
}

// Picks the lights named by the draw's mask, from the highest slot down, so mask 0b1011 visits
// slots 3, 1 and 0. The resulting counts also choose the shader variant, so this must run before
// bindVertexStage.
void SelectLights(GlContext* context, const DdiCmdDraw& item) {
    GlDrawState& s = context->draw.state;
    s.dirCount = s.omniCount = 0;
    for (int32_t& slot : s.dirSlots)
        slot = -1;
    for (int32_t& slot : s.omniSlots)
        slot = -1;
    memset(s.ambient, 0, sizeof s.ambient);
    for (uint32_t bit = GL_LIGHT_SLOTS; bit-- > 0;) {
        if (!(item.lightMask & (1u << bit)))
            continue;
        const GlLight& light = context->draw.lights[bit];
        if (light.type == GR_LIGHT_DIRECTIONAL) {
            // At most eight lights of each kind are kept, and those in higher slots win. Item flag
            // 0x1000 keeps directional lights out of the list.
            if (s.dirCount < 8 && !(item.renderFlags & 0x1000))
                s.dirSlots[s.dirCount++] = int32_t(bit);
        } else if (light.type == GR_LIGHT_OMNI) {
            if (s.omniCount < 8)
                s.omniSlots[s.omniCount++] = int32_t(bit);
        }
        // Ambient light is summed over all lights in the mask, including those left out above by
        // the limit or by flag 0x1000.
        for (int c = 0; c < 3; ++c)
            s.ambient[c] += light.ambient[c];
    }
}

// Sends the lights chosen by SelectLights, in the same order, through the register table of the
// program just bound.
void SetLightConstants(GlContext* context) {
    GlDrawState& s = context->draw.state;
    SetConstant(context, GR_CONST_LIGHT_AMBIENT, s.ambient, 1);
    for (uint32_t k = 0; k < s.dirCount; ++k) {
        const GlLight& light = context->draw.lights[s.dirSlots[k]];
        const float dir[4] = {light.position[0], light.position[1], light.position[2], 0};
        SetConstant(context, GR_CONST_LIGHT_DIR_DIR0 + k, dir, 1);
        SetConstant(context, GR_CONST_LIGHT_DIR_DIFFUSE0 + k, light.diffuse, 1);
    }
    // With no directional light the first slot is set to zero, so a program that still reads it
    // does not light the model with the values of an earlier draw.
    if (!s.dirCount) {
        const float zero[4] = {};
        SetConstant(context, GR_CONST_LIGHT_DIR_DIR0, zero, 1);
        SetConstant(context, GR_CONST_LIGHT_DIR_DIFFUSE0, zero, 1);
    }
    for (uint32_t k = 0; k < s.omniCount; ++k) {
        const GlLight& light = context->draw.lights[s.omniSlots[k]];
        // invFar32 holds 32 / far, so its reciprocal is far / 32: a far distance of 64 is stored
        // as 0.5 and sent as 2. A far distance of 0 is stored as 0 and sent as 0, without a
        // division.
        const float pos[4] = {light.position[0], light.position[1], light.position[2],
                              light.invFar32 != 0 ? 1.0f / light.invFar32 : 0.0f};
        const float diffuse[4] = {light.diffuse[0], light.diffuse[1], light.diffuse[2], light.farCapped};
        SetConstant(context, GR_CONST_LIGHT_PT_POS0 + k, pos, 1);
        SetConstant(context, GR_CONST_LIGHT_PT_DIFFUSE0 + k, diffuse, 1);
    }
}

// Works out the depth function, write mask, test and offset from the shader, pass and item flags,
// then calls GL only for those that differ from the remembered state.
void SetDepthState(GlContext* context, uint32_t shaderFlags, uint32_t passFlags, uint32_t itemFlags, uint32_t pass) {
    GlDrawState& s = context->draw.state;
    const bool hasDepth = !context->depthDisabled;
    GLenum func;
    // The first pass accepts nearer or equal depth. Later passes normally demand equal depth, so
    // they touch only pixels whose stored depth is that of the same surface; pass flag 0x10 or
    // item flag 0x40 goes back to less-or-equal.
    if (!hasDepth)
        func = GL_ALWAYS;
    else if (pass == 0 || (passFlags & 0x10) || (itemFlags & 0x40))
        func = GL_LEQUAL;
    else
        func = GL_EQUAL;
    // Item flag 0x4 asks for equal depth even in the first pass and overrides the choice above.
    if (hasDepth && (itemFlags & 0x4))
        func = GL_EQUAL;
    bool write = hasDepth;
    if (write) {
        if (shaderFlags & 0x3800000)
            write = false;
        // Shader flag 0x4000000 stops depth writes unless 0x400000 is also set and the item has
        // none of the bits 0xE0000. Shader flags 0x4400000 therefore write depth with item flags
        // 0, but not with 0x20000.
        if ((shaderFlags & 0x4000000) && !((shaderFlags & 0x400000) && !(itemFlags & 0xE0000)))
            write = false;
        if ((shaderFlags & 0x100) || (passFlags & 0x40))
            write = false;
    }
    // GL writes no depth while the depth test is disabled, so these flags also stop writes that
    // the mask above would allow.
    const bool test = !((shaderFlags & 0x80) || (passFlags & 0x20));
    if (func != s.depthFunc) {
        glDepthFunc(func);
        s.depthFunc = func;
    }
    if (uint8_t(write) != s.depthWrite) {
        glDepthMask(write ? GL_TRUE : GL_FALSE);
        s.depthWrite = uint8_t(write);
    }
    if (uint8_t(test) != s.depthTest) {
        if (test)
            glEnable(GL_DEPTH_TEST);
        else
            glDisable(GL_DEPTH_TEST);
        s.depthTest = uint8_t(test);
    }
    // With shader flag 0x40000000 each later pass is pulled towards the viewer by its own number:
    // pass 2 uses an offset of -2 units. The first pass has none.
    const float bias = (pass > 0 && (shaderFlags & 0x40000000)) ? -float(pass) : 0.0f;
    if (bias != s.depthBias) {
        if (bias == 0.0f) {
            glDisable(GL_POLYGON_OFFSET_FILL);
        } else {
            glEnable(GL_POLYGON_OFFSET_FILL);
            glPolygonOffset(1.0f, bias);
        }
        s.depthBias = bias;
    }
    // The window's fragment depth test against the scene depth of the last
    // off-screen target.
    const bool sceneDepth = test && !context->framebufferBound && context->sceneDepth;
    const float value = sceneDepth ? 1.0f : 0.0f;
    if (value != s.sceneDepthTest) {
        // The flag lives in the fragment block, so a change needs the block uploaded as well as
        // the depth texture bound to unit 8.
        s.sceneDepthTest = value;
        context->states.block.discardSettings[2] = value;
        context->states.blockDirty = true;
        ShaderUploadFragmentBlock(context);
        glActiveTexture(GL_TEXTURE8);
        glBindTexture(GL_TEXTURE_2D, sceneDepth ? context->sceneDepth : 0);
        // The texture code remembers which unit is active, so that unit is made active again.
        // Without this its next bind would land on unit 8.
        glActiveTexture(GL_TEXTURE0 + context->textures.activeUnit);
    }
}

// Fills the camera, world and bone constants of one item. It also leaves the combined matrix in
// the draw state for ItemCoversWindow, which must therefore run after it.
void SetTransforms(GlContext* context, const GlDrawItem& item) {
    GlDrawState& s = context->draw.state;
    const DdiCmdDraw draw = DdiRead<DdiCmdDraw>(item.item);
    // View and projection are fetched again only when the transform id changes. DrawBatch clears
    // the remembered id at its end, so a camera that moves between batches is picked up.
    if (draw.transformId != s.cameraId) {
        s.cameraId = draw.transformId;
        float view[16], projection[16], position[3] = {};
        context->callbacks->transGetView(draw.transformId, view, projection, position);
        s.cameraPosition[0] = position[0];
        s.cameraPosition[1] = position[1];
        s.cameraPosition[2] = position[2];
        s.cameraPosition[3] = 1;
        if (context->appliedClipPlanes == 1 && !context->clipPlanes.empty()) {
            // The one user clip plane folded into the projection's depth row.
            float viewProj[16], inverse[16];
            DrawMatrixMultiply(viewProj, view, projection);
            DrawMatrixInvert(inverse, viewProj);
            DrawMatrixTranspose(inverse);
            const auto& plane = context->clipPlanes[0];
            float q[4];
            // Carries the world-space plane into clip space. For a world point p with clip
            // position c, the dot product of c and q equals that of p and the plane, because q is
            // the inverse matrix applied to the plane.
            for (int c = 0; c < 4; ++c)
                q[c] = plane[0] * inverse[0 * 4 + c] + plane[1] * inverse[1 * 4 + c] + plane[2] * inverse[2 * 4 + c] +
                       plane[3] * inverse[3 * 4 + c];
            float clip[16];
            memcpy(clip, kIdentity, sizeof clip);
            // Replacing the depth column by q makes the new clip depth the plane's value at the
            // point. After the depth remap GL's near test -w <= 2z - w becomes z >= 0, so GL
            // itself cuts away everything on the plane's negative side.
            for (int r = 0; r < 4; ++r)
                clip[r * 4 + 2] = q[r];
            float folded[16];
            DrawMatrixMultiply(folded, projection, clip);
            memcpy(projection, folded, sizeof folded);
        }
        // The remap turns z into 2z - w: depth 0 becomes -w and depth w stays w.
        DrawMatrixMultiply(s.projection, projection, kDepthRemap);
        memcpy(s.view, view, sizeof view);
        DrawMatrixMultiply(s.viewProj, s.view, s.projection);
    }
    SetMatrix(context, GR_CONST_VIEW, s.view);
    SetMatrix(context, GR_CONST_PROJECTION, s.projection);
    SetMatrix(context, GR_CONST_VIEW_PROJ, s.viewProj);
    float world[16];
    memcpy(world, kIdentity, sizeof world);
    // Vertices that are already in world space keep the identity as world matrix, and the bone
    // constants are not touched for them.
    if (!item.pretransformed) {
        const float (*rows)[4] = nullptr;
        const uint32_t bones = context->callbacks->modelGetMatrixRows(draw.modelId, draw.submodel, &rows);
        if (bones && rows) {
            // A bone is three rows of four floats. The count is cut to what the program's array
            // holds, so a model with 40 bones sends 90 rows to an array of 90, not 120.
            if (s.registers[GR_CONST_BONES] != GL_NO_LOCATION)
                SetUniform(context, s.registers[GR_CONST_BONES], rows[0], std::min(3 * bones, s.registers[GR_CONST_BONES] >> 16));
            // The first bone also serves as the world matrix. Its rows are turned into columns to
            // suit the row-vector layout, which puts the fourth element of each row into the
            // translation at 12 to 14; the last column stays 0, 0, 0, 1 from the identity.
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 4; ++c)
                    world[c * 4 + r] = rows[r][c];
        }
    }
    SetConstant(context, GR_CONST_CAMERA_POSITION, s.cameraPosition, 1);
    float worldView[16], worldViewProj[16];
    DrawMatrixMultiply(worldView, world, s.view);
    DrawMatrixMultiply(worldViewProj, world, s.viewProj);
    memcpy(s.worldViewProj, worldViewProj, sizeof worldViewProj);
    SetMatrix(context, GR_CONST_WORLD, world);
    SetMatrix(context, GR_CONST_WORLD_VIEW, worldView);
    SetMatrix(context, GR_CONST_WORLD_VIEW_PROJ, worldViewProj);
}

// Sets the constants that the pass lists for its fragment shader. These are not in the register
// table, so each is found by name in the bound program, and names the program does not use are
// passed over.
void SetPixelConstants(GlContext* context, const DdiCmdDraw& draw) {
    GlDrawState& s = context->draw.state;
    const GLuint program = GlDrawShaderHooks().currentProgram(context);
    if (!program)
        return;
    for (uint32_t i = 0; i < s.passInfo.pixelConstCount && i < GL_PASS_MAX_PIXEL_CONSTS; ++i) {
        // Ids below GL_BUILTIN_CONSTS are the renderer's own constants. Higher ones are material
        // constants, numbered from 0 after subtracting that base.
        const uint32_t id = s.passInfo.pixelConsts[i][0];
        const char* name = id < GL_BUILTIN_CONSTS ? GrConstName(id) : context->callbacks->matConstGetName(id - GL_BUILTIN_CONSTS);
        if (!name)
            continue;
        const GLint location = glGetUniformLocation(program, name);
        if (location < 0)
            continue;
        // The value starts at zero, so a light that is absent or a material constant found nowhere
        // is sent as zeros and does not keep the value of an earlier draw.
        float value[4] = {};
        switch (id) {
            case GR_CONST_LIGHT_AMBIENT: memcpy(value, s.ambient, sizeof value); break;
            case GR_CONST_LIGHT_DIR_DIFFUSE0:
                if (s.dirCount && !(draw.renderFlags & 0x1000))
                    memcpy(value, context->draw.lights[s.dirSlots[0]].diffuse, sizeof value);
                break;
            case GR_CONST_LIGHT_DIR_DIR0:
                if (s.dirCount)
                    memcpy(value, context->draw.lights[s.dirSlots[0]].position, 12);
                break;
            case GR_CONST_MODEL_COLOR: ColorToFloats(draw.color, value); break;
            case GR_CONST_HAZE_COLOR:
                ColorToFloats(context->fogColor | 0xFF000000, value);
                break;
            default:
                // A built-in constant without a case above is not sent at all; the continue
                // belongs to the for loop.
                if (id < GL_BUILTIN_CONSTS)
                    continue;
                {
                    const uint32_t c = id - GL_BUILTIN_CONSTS;
                    // The draw's own table is searched first and its first match wins. Only
                    // without a match does the device's shared constant apply.
                    const auto* overrides = draw.table.Get<const GlMaterialConstant>();
                    bool found = false;
                    for (uint32_t k = 0; overrides && k < draw.tableCount; ++k)
                        if (overrides[k].id == c) {
                            memcpy(value, overrides[k].value, sizeof value);
                            found = true;
                            break;
                        }
                    if (!found) {
                        const float (*constants)[4] = nullptr;
                        const uint32_t count = context->callbacks->devGetConstants(context->id, &constants);
                        if (c < count && constants)
                            memcpy(value, constants[c], sizeof value);
                    }
                }
        }
        // The location is packed like a register entry with one row.
        SetUniform(context, uint32_t(location) | 1u << 16, value, 1);
    }
}

// The pass's coordinate sets draw through the model's texture matrices
// (their grTexTrans constants), each set whose stage value names one.
void SetTexMatrices(GlContext* context, const DdiCmdDraw& draw) {
    const GlDrawState& s = context->draw.state;
    const uint32_t count = std::min<uint32_t>(s.passInfo.texCoordCount, 7);
    int32_t values[7], threeD[7];
    float matrices[7][16];
    for (uint32_t k = 0; k < count; ++k) {
        values[k] = int32_t(s.passInfo.stageValues[k]);
        threeD[k] = (s.passInfo.texCoordSources[k] >> 16) & 1;
        // Each matrix starts as the identity, so a set for which the callback writes nothing is
        // drawn with unchanged coordinates.
        memcpy(matrices[k], kIdentity, sizeof kIdentity);
    }
    if (!context->callbacks->modelGetTexMatrices(draw.modelId, count, values, threeD, matrices))
        LOG_ONCE(LOG_ERROR, "Model %u draws with a texture matrix it does not have", draw.modelId);
    // A stage value of 0xFFFFFFFF reads as -1 and means that the set names no matrix; its constant
    // is left alone.
    for (uint32_t k = 0; k < count; ++k)
        if (values[k] != -1)
            SetMatrix(context, GR_CONST_TEX_TRANS0 + k, matrices[k]);
}

// The pass's perturbed coordinate sets (stage value bit 0x100) take the
// model's perturbation matrices into the fragment block's bumpEnvMat.
void SetPerturbMatrices(GlContext* context, const DdiCmdDraw& draw) {
    const GlDrawState& s = context->draw.state;
    const uint32_t count = std::min<uint32_t>(s.passInfo.texCoordCount, 7);
    int32_t values[7];
    float matrices[7][4] = {};
    bool any = false;
    for (uint32_t k = 0; k < count; ++k) {
        const uint32_t value = s.passInfo.stageValues[k];
        // Only values with bit 0x100 are passed on. The rest become -1, which also keeps their
        // entries in the fragment block as they are.
        values[k] = value != 0xFFFFFFFFu && (value & 0x100) ? int32_t(value) : -1;
        any |= values[k] != -1;
    }
    if (!any)
        return;
    if (!context->callbacks->modelGetTexPerturb(draw.modelId, count, values, matrices))
        LOG_ONCE(LOG_ERROR, "Model %u draws with a perturbation matrix it does not have", draw.modelId);
    GlFragmentRenderState& block = context->states.block;
    bool changed = false;
    for (uint32_t k = 0; k < count; ++k) {
        if (values[k] == -1)
            continue;
        for (uint32_t e = 0; e < 4; ++e) {
            // A perturbation moves coordinates by at most the whole texture.
            float v = matrices[k][e];
            // The comparison is negated so that NaN is caught too. 1.5 becomes 1, -3 becomes -1
            // and NaN becomes 0.
            if (!(std::fabs(v) <= 1.0f)) {
                LOG_ONCE(LOG_ERROR, "Model %u: perturbation matrix element %g outside -1..1", draw.modelId,
                         double(v));
                v = v > 1.0f ? 1.0f : v < -1.0f ? -1.0f : 0.0f;
            }
            if (block.bumpEnvMat[k][e] != v) {
                block.bumpEnvMat[k][e] = v;
                changed = true;
            }
        }
    }
    // The block is uploaded once after all sets, and only if an element really changed.
    if (changed) {
        context->states.blockDirty = true;
        ShaderUploadFragmentBlock(context);
    }
}

// Whether the fragment alpha of the draw being set up is 1 everywhere: the
// pass says what it depends on, the bound textures and the texture factor
// whether that holds.
bool AlphaIsOne(const GlContext& context) {
    const GlTssOpaqueAlpha& alpha = context.draw.state.passInfo.opaqueAlpha;
    // Each texture the alpha depends on must be marked opaque. With textureMask 0b101 and
    // opaqueMask 0b001, unit 2 is left over and the answer is no. The masks and the texture factor
    // must already be those of this draw.
    if (!alpha.possible || (alpha.textureMask & ~context.textures.opaqueMask))
        return false;
    return !alpha.factor || context.states.block.textureFactor[3] == 1.0f;
}

// Whether the triangles (corners in normalised device coordinates) hold
// every pixel centre of a window of width x height pixels, taken as the
// rectangle a quarter pixel beyond the outermost centres: one triangle holds
// it all, or two triangles sharing an edge each hold its part on their side
// of that edge (a quad). Points within a hundredth of a pixel of an edge
// count as on it.
bool TrianglesCoverWindow(const std::vector<std::array<MathVec2, 3>>& triangles, int32_t width, int32_t height) {
    struct P {
        double x, y;
    };
    // A pixel is 2 / width wide here, so the outermost centres lie 1 / width inside the edge. For
    // a width of 100 they are at 0.99, and the tested rectangle reaches 0.995.
    const double ex = 1.0 - 0.5 / width, ey = 1.0 - 0.5 / height;
    const std::vector<P> window = {{-ex, -ey}, {ex, -ey}, {ex, ey}, {-ex, ey}};
    const double slack = 0.02 / std::max(width, height);
    // Gives the signed distance of p from the line a-b multiplied by the length of a-b. That is
    // why the slack is multiplied by the length before the two are compared.
    auto side = [](P a, P b, P p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); };
    auto holdsAll = [&](const std::array<MathVec2, 3>& t, const std::vector<P>& points) {
        const P c[3] = {{t[0].x, t[0].y}, {t[1].x, t[1].y}, {t[2].x, t[2].y}};
        const double area = side(c[0], c[1], c[2]);
        // A triangle without area covers nothing, and its sign could not tell which side is
        // inside. For the others the sign of the area makes both windings work.
        if (area == 0.0)
            return false;
        for (int e = 0; e < 3; ++e) {
            const P a = c[e], b = c[(e + 1) % 3];
            const double length = std::hypot(b.x - a.x, b.y - a.y);
            for (const P& p : points)
                if (side(a, b, p) * (area > 0 ? 1 : -1) < -slack * length)
                    return false;
        }
        return true;
    };
    // The part of the window on the side of line a-b where `towards` lies.
    auto clip = [&](P a, P b, P towards) {
        // Cuts the window rectangle along one line: corners on the wanted side are kept, and a
        // point is added wherever an edge crosses the line. The result may be empty, and holdsAll
        // accepts an empty set for any triangle that has area.
        const double sign = side(a, b, towards) > 0 ? 1.0 : -1.0;
        std::vector<P> out;
        for (size_t i = 0; i < window.size(); ++i) {
            const P p = window[i], q = window[(i + 1) % window.size()];
            const double sp = sign * side(a, b, p), sq = sign * side(a, b, q);
            if (sp >= 0)
                out.push_back(p);
            if ((sp < 0) != (sq < 0)) {
                // The signs differ here, so sp - sq is not zero. With sp = 2 and sq = -1 the
                // crossing lies two thirds of the way from p to q.
                const double t = sp / (sp - sq);
                out.push_back({p.x + t * (q.x - p.x), p.y + t * (q.y - p.y)});
            }
        }
        return out;
    };
    for (const auto& t : triangles)
        if (holdsAll(t, window))
            return true;
    // Exact comparison is enough because equal vertex positions go through the same arithmetic and
    // give equal results.
    auto same = [](MathVec2 a, MathVec2 b) { return a.x == b.x && a.y == b.y; };
    for (size_t i = 0; i < triangles.size(); ++i) {
        for (size_t j = i + 1; j < triangles.size(); ++j) {
            const auto& t = triangles[i];
            const auto& u = triangles[j];
            // The shared edge: corners of t also in u, and the one that is not.
            int shared[3], count = 0, alone = -1;
            for (int k = 0; k < 3; ++k) {
                const bool inU = same(t[k], u[0]) || same(t[k], u[1]) || same(t[k], u[2]);
                if (inU && count < 3)
                    shared[count++] = k;
                else if (!inU)
                    alone = k;
            }
            // Exactly two corners in common make an edge. Identical triangles give three and are
            // left out.
            if (count != 2 || alone < 0)
                continue;
            const P a = {t[shared[0]].x, t[shared[0]].y}, b = {t[shared[1]].x, t[shared[1]].y};
            int other = -1;
            for (int k = 0; k < 3; ++k)
                if (!same(u[k], t[shared[0]]) && !same(u[k], t[shared[1]]))
                    other = k;
            if (other < 0)
                continue;
            const P tAlone = {t[alone].x, t[alone].y}, uAlone = {u[other].x, u[other].y};
            // A product of zero also covers a shared edge whose two ends coincide, as the side of
            // such an edge is always zero.
            if (side(a, b, tAlone) * side(a, b, uAlone) >= 0)
                continue;  // both on one side: they overlap instead of meeting
            if (holdsAll(t, clip(a, b, tAlone)) && holdsAll(u, clip(a, b, uAlone)))
                return true;
        }
    }
    return false;
}

// Whether the item about to be drawn writes every pixel of the window with
// nothing beneath showing through: the whole window's viewport, alpha 1 and
// no blending of it (see ShaderHoldBlendOff), no depth or scene-depth test
// and no culling that could drop a pixel, every colour channel written, and
// a few unskinned triangles, none clipped, that hold every pixel centre.
// The alpha test never drops alpha 1.
bool ItemCoversWindow(GlContext* context, const GlDrawItem& item) {
    // A false answer only costs a clear or a saved picture, while a wrong true would leave old
    // pixels visible, so every doubt returns false. The tests read the state already set for this
    // draw, which is why the call comes after the program, depth, colour mask and transforms.
    const GlDrawState& s = context->draw.state;
    if (context->framebufferBound || s.colorWrite != 15 || s.depthTest || !AlphaIsOne(*context))
        return false;
    if ((ShaderGetRenderState(context, RS_ALPHABLENDENABLE) && !context->states.blendHeldOff) ||
        ShaderGetRenderState(context, RS_CULLMODE) != 1 || context->states.block.discardSettings[2] != 0.0f)
        return false;
    int32_t box[4], width, height;
    if (!GlViewportPixels(context, box, &width, &height) || box[0] != 0 || box[1] != 0 || box[2] != width ||
        box[3] != height || width <= 0 || height <= 0)
        return false;
    const GlGeometryDraw& g = item.geometry;
    const uint32_t format = g.format;
    // The corners are read from the buffer owner's copy in memory. The stride must match the
    // format, or the position offset computed below would not point at the positions.
    if (!g.vertex || !g.vertex->owner || !g.vertex->owner->memory || !(format & GR_FVF_POSITION) ||
        (format & GR_FVF_GROUP) || g.vertex->stride != FvfStride(format))
        return false;
    const uint8_t* vertices = g.vertex->owner->memory.get() + g.vertex->offset;
    const uint32_t vertexCount = g.vertex->used / g.vertex->stride;
    const uint16_t* indices = nullptr;
    uint32_t cornerCount = vertexCount;
    if (g.index) {
        if (!g.index->owner || !g.index->owner->memory)
            return false;
        indices = reinterpret_cast<const uint16_t*>(g.index->owner->memory.get() + g.index->offset);
        cornerCount = g.index->used / 2;
    }
    constexpr uint32_t kMostTriangles = 16;  // a picture is two
    // The limit keeps the work small: 16 triangles make at most 120 pairs to compare.
    if (cornerCount < 3 || cornerCount > 3 * kMostTriangles)
        return false;
    const uint32_t positionAt = FvfOffset(format, GR_FVF_POSITION);
    const float* m = s.worldViewProj;
    std::vector<std::array<MathVec2, 3>> triangles(cornerCount / 3);
    // Left-over corners that do not fill a triangle are ignored, as GL ignores them.
    for (uint32_t corner = 0; corner < cornerCount / 3 * 3; ++corner) {
        const uint32_t v = indices ? indices[corner] : corner;
        // An index beyond the used vertices would read outside them.
        if (v >= vertexCount)
            return false;
        float p[3];
        memcpy(p, vertices + size_t(v) * g.vertex->stride + positionAt, sizeof p);
        float clip[4];
        for (int j = 0; j < 4; ++j)
            clip[j] = p[0] * m[0 * 4 + j] + p[1] * m[1 * 4 + j] + p[2] * m[2 * 4 + j] + m[3 * 4 + j];
        // A corner the near or far plane (or w) would clip makes new edges.
        if (!(clip[3] > 1e-6f) || !(clip[2] >= -clip[3] && clip[2] <= clip[3]))
            return false;
        // Dividing by w gives normalised coordinates, and the test above has ensured that w is
        // positive.
        triangles[corner / 3][corner % 3] = {clip[0] / clip[3], clip[1] / clip[3]};
    }
    return TrianglesCoverWindow(triangles, width, height);
}

// The values of the program's uniforms as GL holds them (whatever set them).
uint64_t AddProgramUniforms(uint64_t hash, GLuint program) {
    GLint count = 0, longest = 0;
    glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
    glGetProgramiv(program, GL_ACTIVE_UNIFORM_MAX_LENGTH, &longest);
    // The reported length includes the closing zero. It is 0 for a program without uniforms, and
    // the minimum keeps the buffer usable then.
    std::vector<char> name(size_t(std::max(longest, 1)) + 1);
    for (GLint i = 0; i < count; ++i) {
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(program, GLuint(i), GLsizei(name.size()), nullptr, &size, &type, name.data());
        const GLint location = glGetUniformLocation(program, name.data());
        if (location < 0)
            continue;  // a member of a uniform block: hashed from the device's copy
        hash = GlFingerprintAdd(hash, &type, sizeof type);
        const bool floats = type == GL_FLOAT || type == GL_FLOAT_VEC2 || type == GL_FLOAT_VEC3 ||
                            type == GL_FLOAT_VEC4 || type == GL_FLOAT_MAT2 || type == GL_FLOAT_MAT3 ||
                            type == GL_FLOAT_MAT4 || type == GL_FLOAT_MAT2x3 || type == GL_FLOAT_MAT2x4 ||
                            type == GL_FLOAT_MAT3x2 || type == GL_FLOAT_MAT3x4 || type == GL_FLOAT_MAT4x2 ||
                            type == GL_FLOAT_MAT4x3;
        // Elements of a uniform array have consecutive locations, so each one is read back on its
        // own.
        for (GLint element = 0; element < size; ++element) {
            if (floats) {
                // The buffer is zeroed because the whole of it is hashed; a smaller type fills
                // only its first elements and the rest must not vary.
                float values[16] = {};  // the largest type, a 4 x 4 matrix
                glGetUniformfv(program, location + element, values);
                hash = GlFingerprintAdd(hash, values, sizeof values);
            } else {  // integers, booleans, samplers: up to four
                GLint values[4] = {};
                glGetUniformiv(program, location + element, values);
                hash = GlFingerprintAdd(hash, values, sizeof values);
            }
        }
    }
    return hash;
}

// A fingerprint of everything that decides the pixels of a whole-window
// draw, or 0 when it cannot be kept (a texture that is also drawn into).
uint64_t ItemFingerprint(GlContext* context, const GlDrawItem& item, int32_t width, int32_t height) {
    // Values that feed the pixels must all go into the hash, and anything new that changes the
    // picture has to be added here, or two different draws would count as the same.
    const GLuint program = GlDrawShaderHooks().currentProgram(context);
    if (!program)
        return 0;
    uint64_t hash = kGlFingerprintStart;
    const int32_t size[2] = {width, height};
    hash = GlFingerprintAdd(hash, size, sizeof size);
    hash = GlFingerprintAdd(hash, &program, sizeof program);
    hash = AddProgramUniforms(hash, program);
    const GlStateCache& states = context->states;
    hash = GlFingerprintAdd(hash, &states.block, sizeof states.block);
    hash = GlFingerprintAdd(hash, states.render, sizeof states.render);
    hash = GlFingerprintAdd(hash, states.sampler, sizeof states.sampler);
    const GlTextureState& textures = context->textures;
    for (uint32_t unit = 0; unit < textures.samplerCount; ++unit) {
        const uint32_t id = textures.samplers[unit];
        hash = GlFingerprintAdd(hash, &id, sizeof id);
        // The id is hashed even when no texture stands behind it, so an empty unit still differs
        // from a filled one.
        if (id >= textures.texArray.size() || !textures.texArray[id])
            continue;
        const GlTexture& texture = *textures.texArray[id];
        // Drawing into a texture may change its pixels without a new version number, so no
        // fingerprint is given for it.
        if (texture.target || (texture.flags & DDI_TEXTURE_RENDER_TARGET))
            return 0;
        hash = GlFingerprintAdd(hash, &texture.name, sizeof texture.name);
        hash = GlFingerprintAdd(hash, &texture.version, sizeof texture.version);
    }
    const GlGeometryDraw& g = item.geometry;
    hash = GlFingerprintAdd(hash, &g.format, sizeof g.format);
    // The buffers are used here without a check. That holds because DrawItem asks for a
    // fingerprint only after ItemCoversWindow has accepted the item.
    hash = GlFingerprintAdd(hash, g.vertex->owner->memory.get() + g.vertex->offset, g.vertex->used);
    if (g.index)
        hash = GlFingerprintAdd(hash, g.index->owner->memory.get() + g.index->offset, g.index->used);
    // 0 is kept for "no fingerprint", so a hash that happens to be 0 becomes 1.
    return hash ? hash : 1;
}

// Sets up and issues one draw. shaderChanged is true at the start of each pass of a run, where the
// layer mapping in passInfo may be new even though the material is the same.
void DrawItem(GlContext* context, GlDrawItem& item, bool shaderChanged) {
    GlDrawContext& d = context->draw;
    GlDrawState& s = d.state;
    const DdiCmdDraw draw = DdiRead<DdiCmdDraw>(item.item);
    const DdiCmdSelectShader shader = DdiRead<DdiCmdSelectShader>(item.shader);
    const uint32_t shaderFlags = shader.shaderFlags;
    // 1. Textures of the material's layers.
    if (shaderChanged || item.material != s.material) {
        s.material = item.material;
        uint32_t ids[7];
        const uint32_t* layers = nullptr;
        uint32_t layerCount = 0;
        float drawValue = 0;
        if (item.material) {
            const DdiCmdSetCollage material = DdiRead<DdiCmdSetCollage>(item.material);
            layerCount = context->callbacks->collageGetTextures(material.collageId, &layers);
            drawValue = material.nearestDepth;
        }
        // ids has seven entries, so SHADER_MAX_STAGES must not be raised above that without
        // enlarging it.
        const uint32_t samplers = std::min(s.passInfo.samplerCount, SHADER_MAX_STAGES);
        for (uint32_t stage = 0; stage < samplers; ++stage) {
            const int32_t layer = s.passInfo.stageLayer[stage];
            // A stage without a layer, or with one the material lacks, gets the invalid id. With
            // two layers, stage layers 0, 2 and -1 give the first texture and two invalid ids.
            ids[stage] = layer >= 0 && uint32_t(layer) < layerCount ? layers[layer] : DDI_INVALID_ID;
        }
        TextureBindSamplers(context, samplers, ids, drawValue);
        context->callbacks->perfAddCounter(7, 1);
        if (s.pass == 0)
            context->callbacks->perfAddCounter(6, 1);
    }
    // 2. Lights.
    const bool lit = (shaderFlags & 0x80000) && !(item.geometry.format & GR_FVF_DIFFUSE);
    // Vertices that bring their own diffuse colour are not lit. The counts must then be zero, as
    // bindVertexStage receives them and SetPixelConstants reads them.
    if (lit) {
        SelectLights(context, draw);
    } else {
        s.dirCount = s.omniCount = 0;
    }
    // 8. Item flags: fog on unless 0x100 (always off while distance haze,
    // the device's fog, is off). 9. Depth. Both before the program: a stage
    // shader's fragment shader is made for the fog and depth tests the draw
    // has on.
    const uint32_t passFlags = s.passInfo.passFlags;
    const uint32_t itemFlags = draw.renderFlags | (context->fogOn ? 0 : 0x100);
    if (itemFlags != s.itemFlags) {
        // The exclusive or singles out the fog bit, so changes in other item flags do not touch
        // the render state.
        if ((itemFlags ^ s.itemFlags) & 0x100)
            ShaderSetRenderState(context, RS_FOGENABLE, (itemFlags & 0x100) ? 0 : 1);
        s.itemFlags = itemFlags;
    }
    SetDepthState(context, shaderFlags, passFlags, draw.renderFlags, s.pass);
    // The window's depth has to be ready before a draw tests against it. Once a draw may write
    // depth, its contents no longer count as known.
    if (!context->framebufferBound && s.depthTest) {
        GlDevWindowDepthNeeded(context);
        if (s.depthWrite)
            context->windowDepth = GL_WINDOW_DEPTH_UNKNOWN;
    }
    // 6. Texture factor, also before the program: binding sends it to the
    // program when it changed there.
    if (shaderFlags & 0x40000) {
        // Shader flag 0x40000 forces the factor to zero and takes precedence over 0x20000, which
        // uses the draw's colour. With neither, the factor of the previous draw remains.
        if (s.textureFactor != 0) {
            ShaderSetRenderState(context, RS_TEXTUREFACTOR, 0);
            s.textureFactor = 0;
        }
    } else if ((shaderFlags & 0x20000) && draw.color != s.textureFactor) {
        ShaderSetRenderState(context, RS_TEXTUREFACTOR, draw.color);
        s.textureFactor = draw.color;
    }
    // A draw whose alpha is 1 everywhere is written, not blended.
    ShaderHoldBlendOff(context, AlphaIsOne(*context));
    // 3. The program.
    const auto* overrides = draw.table.Get<const GlMaterialConstant>();
    // Binding fills s.registers, which SetConstant and SetMatrix read, so no constant may be set
    // earlier. If it fails the item is not drawn, but the state set so far is already recorded and
    // stays in step with GL.
    if (!GlDrawShaderHooks().bindVertexStage(context, shader.shaderId, draw.renderFlags, s.pass, item.geometry.format,
                                             s.dirCount, s.omniCount, overrides, overrides ? draw.tableCount : 0,
                                             s.registers))
        return;
    // 4. Light constants.
    if (lit)
        SetLightConstants(context);
    // 5. Colour writes.
    const uint32_t colorWrite = (passFlags & 0x4) ? 0 : (passFlags & 0x8) ? 8 : 15;
    // 15 writes all channels, 8 only alpha and 0 none; pass flag 0x4 wins over 0x8.
    if (colorWrite != s.colorWrite) {
        glColorMask(colorWrite == 15, colorWrite == 15, colorWrite == 15, colorWrite != 0);
        s.colorWrite = colorWrite;
    }
    // 7. Model colour.
    float modelColor[4];
    ColorToFloats(draw.color, modelColor);
    SetConstant(context, GR_CONST_MODEL_COLOR, modelColor, 1);
    // 10. Haze: the fog colour, height haze and distance haze (fog) constants.
    float hazeColor[4];
    ColorToFloats(context->fogColor | 0xFF000000, hazeColor);
    SetConstant(context, GR_CONST_HAZE_COLOR, hazeColor, 1);
    float height[4] = {}, distance[4] = {};
    DrawHazeConstants(*context, height, distance);
    SetConstant(context, GR_CONST_HAZE_HEIGHT, height, 1);
    SetConstant(context, GR_CONST_HAZE_PARAMS, distance, 1);
    // 11. Transforms.
    SetTransforms(context, item);
    // 12. Pixel constants.
    if (s.passInfo.pixelConstCount)
        SetPixelConstants(context, draw);
    // 13. Time within an 8-hour cycle.
    if (s.registers[GR_CONST_TIME] != GL_NO_LOCATION) {
        // Time is counted in steps of 100 ns, and 288000000000 of them make 8 hours. The remainder
        // is taken on integers because a float holding seconds since 1970 would advance in steps
        // of 128 s, while below 28800 it is exact to about 2 ms.
        const uint64_t ticks = uint64_t(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                            std::chrono::system_clock::now().time_since_epoch())
                                            .count() / 100);
        const float seconds = float(double(ticks % 288000000000ull) / 10000000.0);
        const float time[4] = {seconds, seconds, seconds, seconds};
        SetConstant(context, GR_CONST_TIME, time, 1);
    }
    // 14. Texture-coordinate and perturbation matrices.
    if (passFlags & 0x800)
        SetTexMatrices(context, draw);
    if (passFlags & 0x400)
        SetPerturbMatrices(context, draw);
    // A whole-window colour clear still put off is needed now, unless this
    // draw writes over all of it.
    const bool pictureUsable = context->windowPicture.usable || !context->windowPicture.probed;
    // The costly coverage test runs only when its answer matters: a clear is still pending, or the
    // window picture may be used.
    const bool covers = !context->framebufferBound && (context->windowColorPending || pictureUsable) &&
                        ItemCoversWindow(context, item);
    if (context->windowColorPending && !context->framebufferBound) {
        if (covers) {
            // The draw hides whatever the clear would have left, so the clear is dropped and
            // counted. Otherwise it has to happen before the draw, or it would be missing beneath
            // it.
            context->windowColorPending = false;
            ++context->windowColorClearsLeftOut;
        } else {
            GlDevWindowColorNeeded(context);
        }
    }
    // 15. Buffers, 16. the draw.
    const auto drawGeometry = [&] {
        // Kept as a function because the draw is issued either by GlWindowPictureDraw or directly
        // below.
        BufferBind(context, item.geometry);
        if (item.geometry.index) {
            uint32_t first, count;
            BufferElementRange(item.geometry.index, &first, &count);
            // GL expects a byte offset into the bound index buffer. Indices are 16 bits wide, so
            // first = 300 becomes byte 600.
            glDrawElements(GL_TRIANGLES, GLsizei(count), GL_UNSIGNED_SHORT,
                           reinterpret_cast<const void*>(uintptr_t(first) * 2));
        } else {
            uint32_t first, count;
            BufferElementRange(item.geometry.vertex, &first, &count);
            glDrawArrays(GL_TRIANGLES, 0, GLsizei(count));
        }
    };
    int32_t box[4], windowWidth = 0, windowHeight = 0;
    // The conditions stop at the first that fails, so the fingerprint, which reads all uniforms
    // back from GL, is computed only for a covering draw. When GlWindowPictureDraw returns false
    // the geometry is drawn here.
    if (!covers || !pictureUsable || !GlViewportPixels(context, box, &windowWidth, &windowHeight) ||
        !GlWindowPictureDraw(context, ItemFingerprint(context, item, windowWidth, windowHeight), windowWidth,
                             windowHeight, drawGeometry))
        drawGeometry();
    ++d.draws;
    if (context->states.blendHeldOff)
        ++d.unblended;
}

}  // namespace

// For row vectors the product applies a first and then b. The result is built in a local array, so
// out may be the same array as a or b.
void DrawMatrixMultiply(float out[16], const float a[16], const float b[16]) {
    float r[16];
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r[i * 4 + j] = a[i * 4 + 0] * b[0 * 4 + j] + a[i * 4 + 1] * b[1 * 4 + j] + a[i * 4 + 2] * b[2 * 4 + j] +
                           a[i * 4 + 3] * b[3 * 4 + j];
    memcpy(out, r, sizeof r);
}

// Swaps each element above the diagonal with its mirror image, in place. Starting j at i + 1 keeps
// a pair from being swapped back.
void DrawMatrixTranspose(float m[16]) {
    for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j)
            std::swap(m[i * 4 + j], m[j * 4 + i]);
}

// Gauss-Jordan elimination on the matrix with the identity beside it: when the left half has
// become the identity, the right half is the inverse. The input is copied first, so out may be m
// itself.
void DrawMatrixInvert(float out[16], const float m[16]) {
    double a[4][8];
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 8; ++j)
            a[i][j] = j < 4 ? m[i * 4 + j] : (j - 4 == i ? 1.0 : 0.0);
    double det = 1.0;
    for (int c = 0; c < 4; ++c) {
        // Taking the largest remaining element of the column as pivot limits rounding errors and
        // avoids dividing by a zero that another row could replace.
        int pivot = c;
        for (int r = c + 1; r < 4; ++r)
            if (std::fabs(a[r][c]) > std::fabs(a[pivot][c]))
                pivot = r;
        if (pivot != c) {
            std::swap(a[pivot], a[c]);
            det = -det;
        }
        // The determinant is the product of the pivots, with its sign turned at each row swap. A
        // zero pivot makes it 0 and ends the loop before the division, which leads to the singular
        // case below.
        det *= a[c][c];
        if (a[c][c] == 0.0)
            break;
        const double inv = 1.0 / a[c][c];
        for (int j = 0; j < 8; ++j)
            a[c][j] *= inv;
        for (int r = 0; r < 4; ++r) {
            if (r == c)
                continue;
            const double f = a[r][c];
            for (int j = 0; j < 8; ++j)
                a[r][j] -= f * a[c][j];
        }
    }
    // A matrix with a determinant this small gives all zeros instead of an inverse. That includes
    // a plain scale of 0.001 on three axes, whose determinant is 1e-9.
    if (std::fabs(det) <= 1e-8) {
        memset(out, 0, 16 * sizeof(float));
        return;
    }
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            out[i * 4 + j] = float(a[i][j + 4]);
}

void DrawHazeConstants(const GlContext& context, float height[4], float distance[4]) {
    // An empty range (start = end) would divide by zero: its reciprocals are 0.
    auto reciprocal = [](float x) { return x != 0.0f ? 1.0f / x : 0.0f; };
    // With start 100 and end 300 the values are 100, 0.0025, 0.005 and 1.5. The last minus x times
    // the third then falls from 1 at the start to 0 at the end, without a division in the shader.
    if (context.hazeOn) {
        const float range = context.hazeEnd - context.hazeStart;
        height[0] = context.hazeStart;
        height[1] = reciprocal(2 * range);
        height[2] = reciprocal(range);
        height[3] = context.hazeEnd * reciprocal(range);
    } else {
        height[0] = height[1] = height[2] = height[3] = 0;
    }
    // Here the end itself takes the second place. A start of 50 and an end of 250 give 50, 250,
    // 0.005 and 1.25.
    if (context.fogOn) {
        const float range = context.fogEnd - context.fogStart;
        distance[0] = context.fogStart;
        distance[1] = context.fogEnd;
        distance[2] = reciprocal(range);
        distance[3] = context.fogEnd * reciprocal(range);
    } else {
        distance[0] = distance[1] = distance[2] = distance[3] = 0;
    }
}

// Puts GL and its remembered state back to a common start. The defaults of GlDrawState have to
// describe what the calls below set, since a mismatch would make a later comparison skip a needed
// GL call. Emptying the uniform cache makes every constant be sent again.
void DrawStateReset(GlContext* context) {
    context->draw.state = GlDrawState{};
    context->draw.uniformCache.clear();
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

// Unpacks a light record into its slot, where it stays for later draws until overwritten. A slot
// out of range is logged but still answered with OK, so a bad record is dropped without being
// reported as a failure.
int32_t DrawSetLight(GlContext* context, const DdiCmdSetLight& record) {
    if (record.slot >= GL_LIGHT_SLOTS) {
        LogWrite(LOG_ERROR, "light slot %u out of range", record.slot);
        return DDI_RESULT_OK;
    }
    GlLight& light = context->draw.lights[record.slot];
    float f[12];
    // The words mix an integer type with floats, so their bits are copied and not converted.
    memcpy(f, record.words, sizeof f);
    light.type = record.words[0];
    // The record stores colours as blue, green, red, so they are read backwards into red, green,
    // blue.
    light.diffuse[0] = f[3];
    light.diffuse[1] = f[2];
    light.diffuse[2] = f[1];
    light.diffuse[3] = 0;
    light.ambient[0] = f[6];
    light.ambient[1] = f[5];
    light.ambient[2] = f[4];
    light.ambient[3] = 0;
    light.position[0] = f[7];
    light.position[1] = f[8];
    light.position[2] = f[9];
    const float far = f[11];
    light.invFar32 = far != 0 ? 32.0f / far : 0.0f;
    // The cap keeps the square of the distance, at most 1e38, within the range of a float.
    light.farCapped = std::min(far, 1e19f);
    return DDI_RESULT_OK;
}

// Draws a whole batch and returns NO_DEVICE when there is no window surface. An empty batch counts
// as success.
int32_t DrawBatch(GlContext* context, const DdiCmdDrawBatch* batch) {
    if (context->egl.surface == EGL_NO_SURFACE)
        return DDI_RESULT_NO_DEVICE;
    GlDrawContext& d = context->draw;
    GlDrawState& s = d.state;
    int32_t curr = BuildList(context, batch);
    if (curr < 0)
        return DDI_RESULT_OK;
    // The loop below has no return, so the flag is cleared again whichever way the batch goes.
    context->buffers.inBatch = true;
    bool lastPassDone = true;
    int32_t runStart = curr;
    uint32_t draws = d.draws;
    for (;;) {
        bool shaderChanged = false;
        GlDrawItem* item = curr >= 0 ? &d.items[size_t(curr)] : nullptr;
        s.item = item ? item->item : nullptr;
        // A run is a stretch of items that share the same shader record, compared by address, so a
        // repeated record with the same id starts a new run. The end of the list also counts as
        // the end of a run.
        if (!item || item->shader != s.shader) {
            if (lastPassDone) {
                if (!item)
                    break;
                s.shader = item->shader;
                s.pass = 0;
                runStart = curr;
            } else {
                // Passes remain, so the walk returns to the start of the run. Items 0 and 1 with
                // two passes followed by item 2 of another shader are drawn 0, 1, 0, 1, 2.
                ++s.pass;
                curr = runStart;
                item = &d.items[size_t(curr)];
                s.item = item->item;
            }
            shaderChanged = true;
            bool isLast = true;
            const DdiCmdSelectShader shader = DdiRead<DdiCmdSelectShader>(s.shader);
            // getPass fills passInfo for the coming draws and tells whether this is the run's last
            // pass.
            if (!GlDrawShaderHooks().getPass(context, shader.shaderId, s.pass, &s.passInfo, &isLast)) {
                lastPassDone = true;
                // Skip the rest of this shader's run.
                const DdiCmdSelectShader* skipped = s.shader;
                // Clearing the shader makes the next item, whatever its record, start a new run at
                // pass 0. With lastPassDone set, a skipped run at the end of the list ends the
                // loop.
                s.shader = nullptr;
                while (curr >= 0 && d.items[size_t(curr)].shader == skipped)
                    curr = d.items[size_t(curr)].next;
                continue;
            }
            lastPassDone = isLast;
        }
        // An item whose buffers could not be prepared stays in the list so that its link can be
        // followed, but is not drawn.
        if (item->prepared && item->geometry.vertex && item->geometry.vertex->owner &&
            (!item->geometry.index || item->geometry.index->owner))
            DrawItem(context, *item, shaderChanged);
        curr = item->next;
    }
    context->buffers.inBatch = false;
    // The textures stay bound: the next batch binds only what differs
    // (unbinding and binding the same texture again for every batch costs
    // the driver a texture validation per batch for nothing). Each draw
    // still binds exactly its material's textures and clears the units
    // beyond them.
    s.material = nullptr;
    // These pointers lead into the batch's memory and must not be compared with records of a later
    // batch, which might lie at the same address.
    s.shader = nullptr;
    s.item = nullptr;
    s.cameraId = 0xFFFFFFFF;
    // The difference counts draws and not items, so an item drawn in two passes adds two.
    context->callbacks->perfAddCounter(2, d.draws - draws);
    return DDI_RESULT_OK;
}

}  // namespace IGles3

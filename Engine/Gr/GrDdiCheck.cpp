// Command names, record sizes and the check of a writer's buffer.
#include "Engine/Gr/GrDdi.h"

namespace {

// Decides whether a buffer of command records is well formed. One table, indexed by command
// number, supplies names and sizes; the lookups read it, and the check asks them about each record
// it steps over. A record passes when its size word agrees with its command and it stands on the
// right side of a draw batch. The first broken rule ends the check with a reason.
struct CommandInfo {
    const char* name;
    uint32_t bytes;  // fixed size, or the header size of a variable record
};

// The row number is the command number, so the order of rows matters. Rows 19 and 31 have no name
// and size 0, which is how the lookups tell unused numbers.
constexpr CommandInfo kCommands[DDI_CMDS] = {
    {"CLEAR", sizeof(DdiCmdClear)},
    {"SET_CLIP_PLANES", sizeof(DdiCmdSetClipPlanes)},
    {"RELEASE_WINDOW", sizeof(GrDdiCommand)},
    {"COPY_BACKBUFFER", sizeof(DdiCmdCopyBackBuffer)},
    {"SET_CURSOR", sizeof(DdiCmdSetCursor)},
    {"DESTROY", sizeof(GrDdiCommand)},
    {"DISABLE_CAPS", sizeof(DdiCmdDisableCaps)},
    {"GET_INFO", sizeof(DdiCmdGetInfo)},
    {"GET_WINDOW", sizeof(DdiCmdGetWindow)},
    {"SET_FOG", sizeof(DdiCmdSetFog)},
    {"SET_HAZE", sizeof(DdiCmdSetHaze)},
    {"WINDOW_OP", sizeof(DdiCmdWindowOp)},
    {"CREATE", sizeof(DdiCmdCreate)},
    {"RESET", sizeof(GrDdiCommand)},
    {"SET_PERF_HUD", sizeof(DdiCmdSetPerfHud)},
    {"END_FRAME", sizeof(DdiCmdEndFrame)},
    {"CAPTURE", sizeof(DdiCmdCapture)},
    {"UPDATE", sizeof(DdiCmdUpdate)},
    {"SET_RENDER_TARGET", sizeof(DdiCmdSetRenderTarget)},
    {nullptr, 0},
    {"SET_VIEWPORT", sizeof(DdiCmdSetViewport)},
    {"DRAW_BATCH", sizeof(DdiCmdDrawBatch)},
    {"SET_COLLAGE", sizeof(DdiCmdSetCollage)},
    {"DRAW", sizeof(DdiCmdDraw)},
    {"DRAW_INDEXED", sizeof(DdiCmdDraw)},
    {"SELECT_SHADER", sizeof(DdiCmdSelectShader)},
    {"PROBE_CAPS", sizeof(DdiCmdProbeCaps)},
    {"ENUM_MODES", sizeof(DdiCmdEnumModes)},
    {"FREE", sizeof(DdiCmdFree)},
    {"SET_LIGHT", sizeof(DdiCmdSetLight)},
    {"PERF_GRAPH", sizeof(DdiCmdPerfGraph)},
    {nullptr, 0},
    {"PREPARE_SHADER", sizeof(DdiCmdPrepareShader)},
    {"TOUCH_TEXTURES", sizeof(DdiCmdTouchTextures)},
    {"TEXTURE_REGION", sizeof(DdiCmdTextureRegion)},
};

// Commands 22 to 25 may stand only inside a draw batch. The range test relies on their numbers
// staying adjacent.
bool InBatch(uint32_t command) {
    return command >= DDI_CMD_SET_COLLAGE && command <= DDI_CMD_SELECT_SHADER;
}

bool Fail(const char** why, const char* text) {
    if (why)
        *why = text;
    return false;
}

}  // namespace

const char* GrDdiCommandName(uint32_t command) {
    return command < DDI_CMDS ? kCommands[command].name : nullptr;
}

// For SET_CLIP_PLANES this is only the fixed part: its count is the second payload word, so
// GrDdiCheckRecords works out the full size itself. A count too large for TOUCH_TEXTURES gives 0,
// which matches no record.
uint32_t GrDdiRecordBytes(uint32_t command, uint32_t firstPayloadWord) {
    if (command >= DDI_CMDS)
        return 0;
    const uint32_t bytes = kCommands[command].bytes;
    // The variable parts are bounded so that the sum cannot wrap.
    if (command == DDI_CMD_TOUCH_TEXTURES)
        return firstPayloadWord < 0x10000000u ? bytes + 4 * firstPayloadWord : 0;
    return bytes;
}

bool GrDdiCheckRecords(uint32_t bytes, const void* records, const char** why) {
    const uint8_t* at = static_cast<const uint8_t*>(records);
    uint32_t remaining = bytes;
    uint32_t batchLeft = 0;  // bytes of the open batch still to come
    while (remaining) {
        if (remaining < sizeof(GrDdiCommand))
            return Fail(why, "record header cut off");
        const GrDdiCommand header = DdiRead<GrDdiCommand>(at);
        // The lower bound of 8 bytes also keeps the walk moving; a size of 0 would repeat the same
        // record for ever.
        if (header.bytes < sizeof(GrDdiCommand) || (header.bytes & 3) || header.bytes > remaining)
            return Fail(why, "record size");
        if (!GrDdiCommandName(header.command))
            return Fail(why, "no such command");
        uint32_t expected;
        if (header.command == DDI_CMD_SET_CLIP_PLANES) {
            // A record too short to hold the count is taken as 0 planes, which asks for 16 bytes
            // and so fails the comparison below. Two planes need 16 + 16 * 2 = 48 bytes.
            const uint32_t count = header.bytes >= sizeof(DdiCmdSetClipPlanes)
                                       ? DdiRead<DdiCmdSetClipPlanes>(at).count
                                       : 0;
            expected = count < 0x1000000u ? uint32_t(sizeof(DdiCmdSetClipPlanes)) + 16 * count : 0;
        } else {
            const uint32_t first = header.bytes >= 12 ? DdiRead<uint32_t>(at + 8) : 0;
            expected = GrDdiRecordBytes(header.command, first);
        }
        if (header.bytes != expected)
            return Fail(why, "record size does not match its command");
        // A DRAW_BATCH inside an open batch fails here too, since it is not one of the batch
        // commands itself.
        if (InBatch(header.command) != (batchLeft > 0))
            return Fail(why, batchLeft ? "batch holds a command that belongs outside" : "draw command outside of draw batch");
        if (header.command == DDI_CMD_DRAW_BATCH) {
            // The total includes this record's own 16 bytes: 16 is an empty batch, 32 leaves 16
            // bytes for the records that follow.
            const uint32_t total = DdiRead<DdiCmdDrawBatch>(at).total;
            if (total < sizeof(DdiCmdDrawBatch) || (total & 3) || total > remaining)
                return Fail(why, "batch total");
            batchLeft = total - sizeof(DdiCmdDrawBatch);
        } else if (batchLeft) {
            if (header.bytes > batchLeft)
                return Fail(why, "batch total splits a record");
            batchLeft -= header.bytes;
        }
        at += header.bytes;
        remaining -= header.bytes;
    }
    if (batchLeft)
        return Fail(why, "batch total past the buffer");
    return true;
}

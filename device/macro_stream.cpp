/*
 * Turns a MacroRecord into the byte stream the mouse plays. The stream starts with a 16-bit repeat
 * count, then one entry per event: a time byte (press bit plus delay units) and the event code,
 * followed by any parameters and by filler entries for long delays. ComputeStreamLayout sizes this
 * event area and the light data placed after it. EncodeMacroStream writes into a buffer of the
 * size the caller chose, and bytes past its end are dropped. EncodeStepStream writes a shorter
 * form without fillers or light data, and it changes the record's move parameters in place.
 */
#include "device/macro_stream.h"

#include <algorithm>
#include <span>

#include "device/device_memory_map.h"

namespace {

constexpr uint8_t kPressBit = 0x80;
constexpr uint8_t kFillerUnits = 127;

// Rounds up to a multiple of 8: 13 gives 16, and 16 stays 16.
uint32_t Align8(uint32_t value) { return (value + 7) & ~7u; }

uint32_t EventsOf(const MacroRecord& record)
{
    // Events past kMaxMacroEvents are neither counted nor encoded.
    return std::min<uint32_t>(record.eventCount, kMaxMacroEvents);
}

bool RepeatsOnce(uint8_t loopMode)
{
    // Only the bits under Mask are compared, so other flags in loopMode do not change the result.
    const uint8_t mode = loopMode & MacroLoopMode::Mask;
    return mode == MacroLoopMode::Mode1 || mode == MacroLoopMode::Mode2;
}

uint32_t UsedBlocks(uint8_t count) { return std::min<uint32_t>(count, kLightBlockCount); }

uint32_t PlacedLength(const LightBlock& block)
{
    // A 4-byte header plus 4 bytes per step, with the steps capped at kLightBlockSteps, rounded to
    // 8: 2 steps give 12, which rounds to 16; 3 steps also give 16.
    return Align8(4 + 4 * std::min<uint32_t>(block.stepCount, kLightBlockSteps));
}

// The block a light event names, or none when the record has no such block.
const LightBlock* BlockOfLightEvent(const MacroRecord& record, uint32_t event)
{
    // The block index is the low byte of the event's x parameter; it must be below lightCount,
    // which is itself capped at kLightBlockCount.
    const uint32_t index = record.params[event].x & 0xFF;
    if (index >= UsedBlocks(record.lightCount)) return nullptr;
    return &record.lightBlocks[index];
}

// Writes into a fixed buffer and drops whatever would land beyond its end.
class BoundedWriter {
public:
    explicit BoundedWriter(std::span<uint8_t> buffer) : buffer_(buffer) {}
    void Put(uint8_t byte)
    {
        // The position advances even past the end, so later Put calls keep dropping bytes rather
        // than overwriting the last one.
        if (position_ < buffer_.size()) buffer_[position_] = byte;
        ++position_;
    }
    void Put16(uint16_t value)
    {
        // Little-endian: low byte first.
        Put(static_cast<uint8_t>(value & 0xFF));
        Put(static_cast<uint8_t>(value >> 8));
    }
    void PutAt(uint32_t offset, uint8_t byte)
    {
        // Writes at an absolute offset without moving the position, so light data can go after the
        // event area while entries are still being written.
        if (offset < buffer_.size()) buffer_[offset] = byte;
    }

private:
    std::span<uint8_t> buffer_;
    size_t position_ = 0;
};

uint16_t SignedAmount(uint16_t amount, bool negative)
{
    // Negation in 16 bits: an amount of 5 made negative gives 0xFFFB.
    return negative ? static_cast<uint16_t>(0u - amount) : amount;
}

void PutMoveParameters(BoundedWriter& out, uint8_t action, const MacroParam& param)
{
    using namespace MacroEventAction;
    // Actions outside the four move directions write no X/Y pair; only the time and code are
    // written.
    if (action < MoveMinusXMinusY || action > MovePlusXPlusY) return;
    const bool negativeX = action == MoveMinusXMinusY || action == MoveMinusXPlusY;
    const bool negativeY = action == MoveMinusXMinusY || action == MovePlusXMinusY;
    out.Put16(SignedAmount(param.x, negativeX));
    out.Put16(SignedAmount(param.y, negativeY));
}

// The head byte is units with the press bit for SetCpi, units alone for ResetCpi, and 0 for any
// other action; the value byte is the low byte of x.
void PutCpiEntry(BoundedWriter& out, uint8_t units, uint8_t action, const MacroParam& param)
{
    uint8_t head = 0x00;
    if (action == MacroEventAction::SetCpi) head = units | kPressBit;
    else if (action == MacroEventAction::ResetCpi) head = units;
    out.Put(head);
    out.Put(MacroEventCode::Cpi);
    out.Put(static_cast<uint8_t>(param.x & 0xFF));
    out.Put(0x00);
}

// Key, mouse-button and the other plain events: press and release only.
void PutPlainEntry(BoundedWriter& out, uint8_t units, uint8_t action, uint8_t code)
{
    // Actions other than Press and Release write nothing, not even the time byte.
    if (action == MacroEventAction::Press) {
        out.Put(units | kPressBit);
        out.Put(code);
    } else if (action == MacroEventAction::Release) {
        out.Put(units);
        out.Put(code);
    }
}

}  // namespace

EventTime EventTimeOf(uint16_t delay, bool lastEvent)
{
    // The last event always gets 1 unit and no fillers, whatever its delay.
    if (lastEvent) return {1, 0};
    // Delays are capped at 10000 and counted in tens. For 2000, 200 units exceed 127, so fillers =
    // 199/127 = 1 and units = 73. Using units-1 keeps the remainder between 1 and 127: 254 units
    // give 1 filler plus 127 rather than 2 fillers plus 0.
    uint32_t units = std::min<uint32_t>(delay, 10000) / 10;
    if (units < 1) units = 1;
    uint32_t fillers = 0;
    if (units > kFillerUnits) {
        fillers = (units - 1) / kFillerUnits;
        units -= kFillerUnits * fillers;
    }
    return {static_cast<uint8_t>(units), fillers};
}

uint16_t StreamRepeatCount(const MacroRecord& record, MacroSource source)
{
    // A count of 0 is no count the macro page stores: a file that holds it plays once.
    if (source == MacroSource::File && (RepeatsOnce(record.loopMode) || record.repeatCount == 0)) return 1;
    // For other sources, or for a nonzero count that does not repeat once, the stored count is
    // used as is, including 0.
    return record.repeatCount;
}

StreamLayout ComputeStreamLayout(const MacroRecord& record, MacroSource source)
{
    const uint32_t events = EventsOf(record);
    StreamLayout layout;

    uint32_t moves = 0, cpis = 0, lights = 0, lights2 = 0, countF7 = 0, countFA = 0;
    uint32_t placedData = 0;
    // One entry per event, plus one per filler the event's delay needs.
    uint32_t entries = events;
    for (uint32_t i = 0; i < events; ++i) {
        entries += EventTimeOf(record.delays[i], i + 1 == events).fillers;
        switch (record.codes[i]) {
        case MacroEventCode::Move: ++moves; break;
        case MacroEventCode::Cpi: ++cpis; break;
        case MacroEventCode::CountedF7: ++countF7; break;
        case MacroEventCode::CountedFA: ++countFA; break;
        case MacroEventCode::Light2: ++lights2; break;
        case MacroEventCode::Light:
            ++lights;
            if (const LightBlock* block = BlockOfLightEvent(record, i)) placedData += PlacedLength(*block);
            break;
        default: break;
        }
    }
    // A file macro with no events still reserves room for three entries.
    if (source == MacroSource::File && events == 0) entries = 3;

    // The counters decide the room as the mouse expects it; events beyond what they say still fit.
    moves = std::max<uint32_t>(moves, record.moveCount);
    cpis = std::max<uint32_t>(cpis, record.cpiCount);
    lights = std::max<uint32_t>(lights, record.lightCount);
    lights2 = std::max<uint32_t>(lights2, record.light2Count);
    countF7 = std::max<uint32_t>(countF7, record.countF7);
    countFA = std::max<uint32_t>(countFA, record.countFA);

    uint32_t blockData = 0;
    // blockData counts every used block of both kinds once. placedData counts a block once per
    // light event that names it. The size takes the larger of the two.
    for (uint32_t b = 0; b < UsedBlocks(record.lightCount); ++b) blockData += PlacedLength(record.lightBlocks[b]);
    for (uint32_t b = 0; b < UsedBlocks(record.light2Count); ++b) blockData += PlacedLength(record.light2Blocks[b]);

    layout.entryCount = entries;
    // Two bytes for the repeat count, then 2 bytes per entry and per extra unit: a move's X/Y pair
    // takes two more, and each CPI, light, light2 and counted event one more. Three events, one of
    // them a move, give 2+2*(3+2)=12, which rounds to 16.
    layout.eventArea = Align8(2 + 2 * (entries + 2 * moves + cpis + lights + lights2 + countF7 + countFA));
    layout.size = layout.eventArea + std::max(blockData, placedData);
    // Set only when the last encoded event is a CPI event and the loop mode repeats once.
    layout.cpiFlag = events > 0 && record.codes[events - 1] == MacroEventCode::Cpi && RepeatsOnce(record.loopMode);
    return layout;
}

EncodedStream EncodeMacroStream(const MacroRecord& record, MacroSource source, uint32_t streamAddress,
                                uint32_t size)
{
    EncodedStream result;
    // Zero-filled to the requested size; anything the events would write beyond it is lost.
    result.bytes.assign(size, 0);
    BoundedWriter out(result.bytes);
    out.Put16(StreamRepeatCount(record, source));

    const uint32_t events = EventsOf(record);
    // Light data starts right after the event area and advances by each placed block.
    uint32_t dataOffset = ComputeStreamLayout(record, source).eventArea;
    for (uint32_t i = 0; i < events; ++i) {
        const EventTime time = EventTimeOf(record.delays[i], i + 1 == events);
        const uint8_t code = record.codes[i];
        const uint8_t action = record.actions[i];
        const MacroParam& param = record.params[i];
        switch (code) {
        case MacroEventCode::Move:
            out.Put(time.units);
            out.Put(code);
            PutMoveParameters(out, action, param);
            break;
        case MacroEventCode::Cpi:
            PutCpiEntry(out, time.units, action, param);
            break;
        case MacroEventCode::Light: {
            const LightBlock* block = BlockOfLightEvent(record, i);
            if (!block) {
                // A light event without a block writes no entry; only the message is recorded.
                result.messages.push_back(StreamMessage::NoLightBlock);
                break;
            }
            uint8_t mode = 0;
            // LightMode0 to LightMode2 become modes 0 to 2; any other action is reported and uses
            // mode 0.
            if (action >= MacroEventAction::LightMode0 && action <= MacroEventAction::LightMode2) {
                mode = static_cast<uint8_t>(action - MacroEventAction::LightMode0);
            } else {
                result.messages.push_back(StreamMessage::BadLightAction);
            }
            // The address is split into its low byte, then bits 8 to 13 with the mode in the top
            // two bits: address 0x1234 with mode 2 gives 0x34, then 0x92.
            const uint32_t lightAddress = streamAddress + dataOffset;
            out.Put(time.units);
            out.Put(code);
            out.Put(static_cast<uint8_t>(lightAddress & 0xFF));
            out.Put(static_cast<uint8_t>(((lightAddress >> 8) & 0x3F) | (mode << 6)));

            const uint32_t steps = std::min<uint32_t>(block->stepCount, kLightBlockSteps);
            // The header's first byte is the uncapped stepCount minus 1, followed by the three
            // reserved bytes.
            out.PutAt(dataOffset, static_cast<uint8_t>(block->stepCount - 1));
            for (uint32_t k = 0; k < 3; ++k) out.PutAt(dataOffset + 1 + k, block->reserved[k]);
            for (uint32_t s = 0; s < steps; ++s) {
                const LightStep& step = block->steps[s];
                const uint32_t at = dataOffset + 4 + 4 * s;
                out.PutAt(at, step.mode);
                out.PutAt(at + 1, step.colour);
                out.PutAt(at + 2, step.time);
                out.PutAt(at + 3, step.reserved);
            }
            dataOffset += PlacedLength(*block);
            // When the block's last byte would lie past LightDataLimit, encoding stops there: the
            // bytes so far are returned with stopApply set.
            if (streamAddress + dataOffset - 1 > DeviceMemoryMap::LightDataLimit) {
                result.messages.push_back(StreamMessage::LightPastLimit);
                result.stopApply = true;
                return result;
            }
            break;
        }
        case MacroEventCode::Delay:
            out.Put(time.units);
            out.Put(code);
            break;
        default:
            PutPlainEntry(out, time.units, action, code);
            break;
        }
        // Each filler is a full kFillerUnits entry with code 0, placed after the event it extends.
        for (uint32_t f = 0; f < time.fillers; ++f) {
            out.Put(0x7F);
            out.Put(0x00);
        }
    }
    return result;
}

std::vector<uint8_t> EncodeStepStream(MacroRecord& record, bool up, uint32_t size)
{
    std::vector<uint8_t> bytes(size, 0);
    BoundedWriter out(bytes);
    out.Put16(StreamRepeatCount(record, MacroSource::File));

    const uint32_t events = EventsOf(record);
    for (uint32_t i = 0; i < events; ++i) {
        // No fillers here: delays are clamped to 1–127 units, so 2000 becomes 127, and 5 becomes
        // 1.
        const uint8_t units = static_cast<uint8_t>(std::clamp<uint32_t>(record.delays[i] / 10, 1, 127));
        const uint8_t code = record.codes[i];
        const uint8_t action = record.actions[i];
        // A reference: the step changes the caller's record, which the caller then saves.
        MacroParam& param = record.params[i];
        if (code == MacroEventCode::Move) {
            out.Put(units);
            out.Put(code);
            // Y stays between 0 and 30: stepping up from 30 or down from 0 leaves it unchanged.
            if (up && param.y < 30) ++param.y;
            if (!up && param.y > 0) --param.y;
            PutMoveParameters(out, action, param);
        } else if (code == MacroEventCode::Cpi) {
            PutCpiEntry(out, units, action, param);
        } else if (action == MacroEventAction::Press) {
            out.Put(units | kPressBit);
            out.Put(code);
        } else if (code == MacroEventCode::Delay || action == MacroEventAction::Release) {
            out.Put(units);
            out.Put(code);
        }
    }
    return bytes;
}

const char16_t* StreamMessageText(StreamMessage message)
{
    switch (message) {
    case StreamMessage::NoLightBlock: return u"LED:Error!";
    case StreamMessage::BadLightAction: return u"Error!";
    case StreamMessage::LightPastLimit: return u"LED Error!";
    }
    // Any value outside the three cases gives empty text.
    return u"";
}

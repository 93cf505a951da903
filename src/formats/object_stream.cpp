// Writing and reading the object stream's records.
#include "formats/object_stream.h"

uint32_t put_object_data_byte(uint8_t* out, uint8_t value) {
    out[0] = value;
    if (value != object_escape) return 1;
    out[1] = object_escape;
    return 2;
}

uint32_t put_object_address_record(uint8_t* out, uint16_t address) {
    out[0] = object_escape;
    out[1] = object_address_record;
    out[2] = static_cast<uint8_t>(address >> 8);
    out[3] = static_cast<uint8_t>(address);
    return object_address_record_size;
}

uint32_t put_object_end_record(uint8_t* out) {
    out[0] = object_escape;
    out[1] = object_end_record;
    return object_end_record_size;
}

namespace {

ObjectStep take_escaped(ObjectStreamReader& reader, uint8_t byte) {
    switch (byte) {
        case object_escape:
            reader.state = ObjectReaderState::data;
            return {ObjectEvent::data, object_escape, 0};
        case object_address_record:
            reader.state = ObjectReaderState::address_high;
            return {ObjectEvent::none, 0, 0};
        case object_end_record:
            reader.state = ObjectReaderState::ended;
            return {ObjectEvent::end, 0, 0};
        default:
            reader.state = ObjectReaderState::data;
            return {ObjectEvent::unknown_pair, byte, 0};
    }
}

}  // namespace

ObjectStep object_stream_take(ObjectStreamReader& reader, uint8_t byte) {
    switch (reader.state) {
        case ObjectReaderState::data:
            if (byte != object_escape) return {ObjectEvent::data, byte, 0};
            reader.state = ObjectReaderState::escape;
            break;
        case ObjectReaderState::escape:
            return take_escaped(reader, byte);
        case ObjectReaderState::address_high:
            reader.address_high = byte;
            reader.state = ObjectReaderState::address_low;
            break;
        case ObjectReaderState::address_low:
            reader.state = ObjectReaderState::data;
            return {ObjectEvent::address, 0, static_cast<uint16_t>(reader.address_high << 8 | byte)};
        case ObjectReaderState::ended:
            break;
    }
    return {ObjectEvent::none, 0, 0};
}

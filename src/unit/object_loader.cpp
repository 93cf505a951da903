// The object stream reader of the L command.
#include "unit/object_loader.h"

#include "base/unit_protocol.h"

namespace sim {

namespace {

void take_data(ObjectLoader& loader, Cpu& cpu, uint8_t value) {
    load_data_byte(cpu, loader.counts, loader.address, value);
    ++loader.address;
}

void take_escaped(ObjectLoader& loader, Cpu& cpu, uint8_t byte) {
    switch (byte) {
        case object_escape:
            take_data(loader, cpu, object_escape);  // 0x00 0x00: a data byte 0x00
            loader.state = LoaderState::data;
            return;
        case object_address_record:
            loader.state = LoaderState::address_high;
            return;
        case object_end_record:
            loader.state = LoaderState::ended;
            return;
        default:
            // No producer writes another pair; it carries no data, so it is
            // passed over rather than stopping the load.
            loader.state = LoaderState::data;
            return;
    }
}

}  // namespace

void object_loader_start(ObjectLoader& loader) {
    loader = {LoaderState::data, 0, 0, {0, 0}};
}

bool object_loader_take(ObjectLoader& loader, Cpu& cpu, uint8_t byte) {
    switch (loader.state) {
        case LoaderState::data:
            if (byte == object_escape) {
                loader.state = LoaderState::escape;
            } else {
                take_data(loader, cpu, byte);
            }
            break;
        case LoaderState::escape:
            take_escaped(loader, cpu, byte);
            break;
        case LoaderState::address_high:
            loader.address_high = byte;
            loader.state = LoaderState::address_low;
            break;
        case LoaderState::address_low:
            loader.address = static_cast<uint32_t>(loader.address_high << 8 | byte);
            loader.state = LoaderState::data;
            break;
        case LoaderState::ended:
            break;
    }
    return loader.state == LoaderState::ended;
}

void load_data_byte(Cpu& cpu, LoadCounts& counts, uint32_t address, uint8_t value) {
    if (cpu_store_by_unit(cpu, address, value)) {
        ++counts.loaded;
    } else {
        ++counts.out_of_range;
    }
}

}  // namespace sim

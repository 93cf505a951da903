// The object stream reader of the L command.
#include "unit/object_loader.h"

namespace sim {

void object_loader_start(ObjectLoader& loader) {
    loader = {ObjectStreamReader{}, 0, {0, 0}};
}

bool object_loader_take(ObjectLoader& loader, Cpu& cpu, uint8_t byte) {
    const ObjectStep step = object_stream_take(loader.reader, byte);
    switch (step.event) {
        case ObjectEvent::data:
            load_data_byte(cpu, loader.counts, loader.address, step.value);
            ++loader.address;
            break;
        case ObjectEvent::address:
            loader.address = step.address;
            break;
        case ObjectEvent::none:
        case ObjectEvent::end:
        case ObjectEvent::unknown_pair:
            break;
    }
    return loader.reader.state == ObjectReaderState::ended;
}

void load_data_byte(Cpu& cpu, LoadCounts& counts, uint32_t address, uint8_t value) {
    if (cpu_store_by_unit(cpu, address, value)) {
        ++counts.loaded;
    } else {
        ++counts.out_of_range;
    }
}

}  // namespace sim

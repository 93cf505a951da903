#include "tools/output_file.h"

#include <cstdint>

DosError write_whole_output(const std::string& path, const std::string& bytes) {
    FileHandle handle;
    DosError error = file_create_output(path, handle);
    if (error != dos_ok) return error;
    uint32_t written = 0;
    const auto count = static_cast<uint32_t>(bytes.size());
    error = file_write(handle, reinterpret_cast<const uint8_t*>(bytes.data()), count, written);
    if (error == dos_ok && written != count) error = dos_disc_full;
    if (error != dos_ok) {
        file_discard(handle);
        return error;
    }
    return file_close(handle);
}

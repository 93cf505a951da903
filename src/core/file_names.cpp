#include "core/file_names.h"

#include "core/shared_state.h"

namespace {
constexpr char source_extension[] = ".SRC";
constexpr size_t extension_length = sizeof source_extension - 1;
}  // namespace

std::string normalise_source_name(const std::string& typed_name) {
    if (typed_name.size() >= extension_length &&
        typed_name.compare(typed_name.size() - extension_length, extension_length,
                           source_extension) == 0) {
        return typed_name;
    }
    return typed_name + source_extension;
}

bool is_pattern_name(const std::string& name) {
    return name.find_first_of("?*") != std::string::npos;
}

std::string name_stem(const std::string& source_name) {
    if (source_name.size() < extension_length) return std::string();
    return source_name.substr(0, source_name.size() - extension_length);
}

std::string listing_name_of(const std::string& source_name) {
    return name_stem(source_name) + ".ASM";
}

std::string listing_file_name() {
    if (shared.current_file_name.empty()) return std::string();
    return listing_name_of(shared.current_file_name);
}

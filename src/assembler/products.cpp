#include "assembler/products.h"

uint8_t object_buffer[object_buffer_size];
uint16_t object_length = 0;
uint16_t object_data_byte_count = 0;
uint32_t listing_line_count = 0;
bool error_flag = false;
TextPos error_line_position{1, 0};

void discard_products() {
    make_empty(listing_buffer);
    listing_line_count = 0;
    object_length = 0;
    object_data_byte_count = 0;
    error_flag = false;
}

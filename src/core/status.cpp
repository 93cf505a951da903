#include "core/status.h"

#include "platform/keyboard.h"
#include "platform/screen.h"
#include "platform/sound.h"

void show_command_title(const char* title) {
    console_column(1);
    screen_show_cursor(false);
    console_print(title);
    console_end_row();
}

void show_in_progress() {
    console_column(1);
    screen_show_cursor(false);
    console_print("IN PROGRESS...");
}

void clear_status_line() {
    console_column(1);
    console_print("                    ");
    console_column(1);
}

std::string report_number(uint32_t value) {
    return " " + std::to_string(value) + " ";
}

void error_beep() {
    sound_tone(2000, 2);
}

void show_result(std::string_view message) {
    console_column(1);
    console_print(message);
    console_end_row();
}

void show_failure(std::string_view message) {
    error_beep();
    show_result(message);
}

void wait_for_enter() {
    while (read_key().code != key_enter) {
    }
}

uint8_t wait_for_enter_or_escape() {
    for (;;) {
        const uint8_t code = read_key().code;
        if (code == key_enter || code == key_escape) return code;
    }
}

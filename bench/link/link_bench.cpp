// The target link with the simulated unit behind COM1: the largest download
// at 9600 baud on the virtual clock, against the line's limit; a key sent to
// the unit until its echo arrives, on the real clock; and the CPU time of a
// connection that waits, at the unit's prompt and with a program running.
#include <benchmark/benchmark.h>
#include <time.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/ascii.h"
#include "base/unit_protocol.h"
#include "core/products.h"
#include "core/shared_state.h"
#include "link/download.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/sound.h"
#include "serial/serial_port.h"
#include "serial/serial_sim.h"
#include "serial/serial_wait.h"

namespace {

constexpr double baud = 9600;
constexpr double bits_per_byte = 10;  // start bit, 8 data bits, stop bit
constexpr uint64_t break_microseconds = 500'000;
constexpr uint64_t answer_limit_microseconds = 5'000'000;
constexpr uint64_t quiet_microseconds = 100'000;

// A fresh unit behind COM1 at 9600 baud, on the virtual or the real clock.
bool open_fresh_unit(bool virtual_clock) {
    unsetenv("QUILLMOR_COM1");
    serial_close();
    serial_sim_power_off();
    clock_use_virtual(virtual_clock);
    sound_ring_bell(false);
    return serial_open("COM1", "9600") == SerialOpenResult::opened;
}

// Takes what the line delivers until `wanted` arrives (true) or the time
// limit passes; `text` gets the bytes below 0x80.
bool receive_until(uint8_t wanted, std::string* text = nullptr,
                   uint64_t limit = answer_limit_microseconds) {
    const uint64_t deadline = clock_microseconds() + limit;
    for (;;) {
        serial_poll();
        SerialEvent event;
        while (serial_take_event(event)) {
            if (event.error) continue;
            if (text != nullptr && event.byte < download_request_byte) {
                text->push_back(static_cast<char>(event.byte));
            }
            if (event.byte == wanted) return true;
        }
        if (clock_microseconds() >= deadline) return false;
        wait_for_input(deadline, WakeOn::line_only);
    }
}

// Takes what the line delivers until it has been quiet for a while; `text`
// gets the bytes below 0x80.
void drain(std::string* text = nullptr) {
    for (;;) {
        const uint64_t deadline = clock_microseconds() + quiet_microseconds;
        bool any = false;
        while (clock_microseconds() < deadline) {
            serial_poll();
            SerialEvent event;
            while (serial_take_event(event)) {
                any = true;
                if (text != nullptr && !event.error && event.byte < download_request_byte) {
                    text->push_back(static_cast<char>(event.byte));
                }
            }
            if (any) break;
            wait_for_input(deadline, WakeOn::line_only);
        }
        if (!any) return;
    }
}

// The short break: the unit shows its registers and its prompt.
bool break_to_prompt() {
    serial_set_break(true);
    clock_wait_microseconds(break_microseconds);
    serial_set_break(false);
    if (!receive_until(':')) return false;
    drain();
    return true;
}

// Keys typed to the unit, one after the other; the answers.
std::string type_to_unit(const std::string& keys) {
    std::string answers;
    for (char key : keys) {
        serial_write_byte(static_cast<uint8_t>(key));
        drain(&answers);
    }
    return answers;
}

// The largest object: an address record, 1998 data bytes 0x00 (each sent
// escaped) and the end record, 4002 bytes in all.
bool fill_largest_object() {
    discard_products();
    std::vector<uint8_t> stream = {object_escape, object_address_record, 0x00, 0x80};
    while (stream.size() + 2 + 2 <= object_buffer_size) {
        stream.push_back(object_escape);
        stream.push_back(0x00);
    }
    stream.push_back(object_escape);
    stream.push_back(object_end_record);
    return object_append(products, stream.data(), static_cast<uint32_t>(stream.size())) &&
           products.object_length == object_buffer_size;
}

// (a) L at the unit's prompt, then the download of 4002 bytes. virtual_s is
// the virtual time from the unit's request to the last byte handed to the
// line (two bytes are then still on it), reply_s to the first byte of the
// unit's answer; line_limit_s is what 10 bits a byte at 9600 baud allow.
// cpu_ns_per_byte: host CPU time of download_object a byte.
void download_largest_object(benchmark::State& state) {
    if (!fill_largest_object()) {
        state.SkipWithError("the object stream was refused");
        return;
    }
    shared.current_file_name = "BENCH.SRC";
    keyboard_use_script({});
    double virtual_seconds = 0;
    double reply_seconds = 0;
    double cpu_seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!open_fresh_unit(true) || !break_to_prompt()) {
            state.SkipWithError("the unit did not come to its prompt");
            break;
        }
        serial_write_byte('L');
        if (!receive_until(download_request_byte)) {
            state.SkipWithError("the unit did not ask for the object");
            break;
        }
        state.ResumeTiming();
        timespec cpu_start{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu_start);
        const uint64_t start = clock_microseconds();
        download_object();
        const uint64_t end = clock_microseconds();
        timespec cpu_end{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu_end);
        state.PauseTiming();
        virtual_seconds += static_cast<double>(end - start) / 1e6;
        cpu_seconds += static_cast<double>(cpu_end.tv_sec - cpu_start.tv_sec) +
                       static_cast<double>(cpu_end.tv_nsec - cpu_start.tv_nsec) / 1e9;
        std::string reply;
        if (!receive_until(byte_cr)) {
            state.SkipWithError("the unit did not answer the load");
            break;
        }
        reply_seconds += static_cast<double>(clock_microseconds() - start) / 1e6;
        if (!receive_until(':', &reply) || reply.find("BYTES LOADED") == std::string::npos) {
            state.SkipWithError("the unit did not report the load");
            break;
        }
        state.ResumeTiming();
    }
    serial_close();
    const double runs = static_cast<double>(state.iterations());
    state.counters["virtual_s"] = virtual_seconds / runs;
    state.counters["reply_s"] = reply_seconds / runs;
    state.counters["line_limit_s"] = object_buffer_size * bits_per_byte / baud;
    state.counters["cpu_ns_per_byte"] = cpu_seconds * 1e9 / (runs * object_buffer_size);
    state.SetBytesProcessed(state.iterations() * object_buffer_size);
}
BENCHMARK(download_largest_object)->Unit(benchmark::kMillisecond)->Iterations(5);

// (b) 'C' at the unit's prompt until its echo arrives, on the real clock;
// the rest of the answer (CLEARED and the prompt) is taken outside the time.
void key_to_echo(benchmark::State& state) {
    if (!open_fresh_unit(false) || !break_to_prompt()) {
        state.SkipWithError("the unit did not come to its prompt");
        return;
    }
    for (auto _ : state) {
        serial_write_byte('C');
        if (!receive_until('C')) {
            state.SkipWithError("no echo");
            break;
        }
        state.PauseTiming();
        receive_until(':');
        drain();
        state.ResumeTiming();
    }
    serial_close();
    state.counters["two_byte_times_ms"] = 2 * bits_per_byte / baud * 1e3;
}
BENCHMARK(key_to_echo)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(50);

// (c) An open connection that waits as the terminal loop does (poll, then
// sleep until the line can have something) for the given seconds of the
// real clock. cpu_fraction: process CPU time over wall time. With arg 1 a
// program runs on the unit meanwhile (INCA, BRA back, from 080).
void idle_connection(benchmark::State& state) {
    const bool running = state.range(1) != 0;
    const uint64_t span = static_cast<uint64_t>(state.range(0)) * 1'000'000;
    if (!open_fresh_unit(false) || !break_to_prompt()) {
        state.SkipWithError("the unit did not come to its prompt");
        return;
    }
    if (running) {
        // 080: 4C INCA, 081: 20 FD BRA 080; PC 080; V R runs it.
        type_to_unit("M080\r4C\r20\rFD\r\x1b");
        type_to_unit("RP080\r");
        if (type_to_unit("VR").find("RUNNING FROM 080") == std::string::npos) {
            state.SkipWithError("the program did not start");
            return;
        }
    }
    double cpu_seconds = 0;
    double wall_seconds = 0;
    for (auto _ : state) {
        timespec cpu_start{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu_start);
        const auto wall_start = std::chrono::steady_clock::now();
        const uint64_t deadline = clock_microseconds() + span;
        while (clock_microseconds() < deadline) {
            serial_poll();
            SerialEvent event;
            while (serial_take_event(event)) {
            }
            wait_for_input(deadline, WakeOn::line_only);
        }
        timespec cpu_end{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu_end);
        wall_seconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_start).count();
        cpu_seconds += static_cast<double>(cpu_end.tv_sec - cpu_start.tv_sec) +
                       static_cast<double>(cpu_end.tv_nsec - cpu_start.tv_nsec) / 1e9;
    }
    serial_close();
    state.counters["cpu_fraction"] = cpu_seconds / wall_seconds;
    state.counters["cpu_ms"] = cpu_seconds * 1e3 / static_cast<double>(state.iterations());
}
BENCHMARK(idle_connection)
    ->Args({1, 0})
    ->Args({10, 0})
    ->Args({1, 1})
    ->Args({10, 1})
    ->ArgNames({"seconds", "running"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

}  // namespace

// Editor keys on a source of 80000 bytes, each with its screen update: the
// window drawn from the state after the key, as the key loop draws it.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "core/products.h"
#include "core/shared_state.h"
#include "core/text_search.h"
#include "editor/blocks.h"
#include "editor/cursor_moves.h"
#include "editor/editor.h"
#include "editor/editor_state.h"
#include "editor/editor_window.h"
#include "editor/line_editing.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/screen.h"
#include "platform/sound.h"

namespace {

// `lines` lines of 78 characters and CR LF (80 bytes each); the last one
// begins with the label TARGET and holds the text ZQX.
std::string source_of(int lines) {
    std::string text;
    text.reserve(static_cast<size_t>(lines) * 80);
    for (int k = 0; k < lines - 1; ++k) {
        std::string line = " LDA  #" + std::to_string(k % 256) + " ; LINE " + std::to_string(k);
        line.resize(78, '-');
        text += line + "\r\n";
    }
    std::string last = "TARGET  BRA  TARGET ; ZQX";
    last.resize(78, '-');
    return text + last + "\r\n";
}

// The text in the store and the editor opened on it, as EDIT opens it.
void open_editor_on(const std::string& text) {
    set_text_length(source_buffer, static_cast<uint32_t>(text.size()));
    write_text(source_buffer, text_start(), reinterpret_cast<const uint8_t*>(text.data()),
               source_buffer.length);
    screen_reset();
    clock_use_virtual(true);
    sound_ring_bell(false);
    discard_products();
    shared.current_file_name = "BENCH.SRC";
    keyboard_use_script({});
    try {
        start_editor();
    } catch (const KeyScriptEnded&) {
    }
}

// One key: its operation, then the window drawn.
void key(void (*operation)()) {
    operation();
    show_window();
}

void go_to_top() {
    editor.cursor_line = text_start();
    editor.cursor_row = 2;
    key(position_window);
}

void cursor_down_scrolling(benchmark::State& state) {
    open_editor_on(source_of(1000));
    for (int k = 0; k < 23; ++k) key(cursor_down);
    for (auto _ : state) {
        if (line_at_end()) {
            state.PauseTiming();
            go_to_top();
            for (int k = 0; k < 23; ++k) key(cursor_down);
            state.ResumeTiming();
        }
        key(cursor_down);
    }
}
BENCHMARK(cursor_down_scrolling);

void cursor_up_scrolling(benchmark::State& state) {
    open_editor_on(source_of(1000));
    for (auto _ : state) {
        if (line_is_first()) {
            state.PauseTiming();
            editor.cursor_line = text_end(source_buffer);
            key(position_window);
            for (int k = 0; k < 10; ++k) key(cursor_up);
            state.ResumeTiming();
        }
        key(cursor_up);
    }
}
BENCHMARK(cursor_up_scrolling);

void page_down_key(benchmark::State& state) {
    open_editor_on(source_of(1000));
    for (auto _ : state) {
        if (line_at_end()) {
            state.PauseTiming();
            go_to_top();
            state.ResumeTiming();
        }
        key(page_down);
    }
}
BENCHMARK(page_down_key);

void page_up_key(benchmark::State& state) {
    open_editor_on(source_of(1000));
    for (auto _ : state) {
        if (line_is_first()) {
            state.PauseTiming();
            editor.cursor_line = text_end(source_buffer);
            key(position_window);
            state.ResumeTiming();
        }
        key(page_up);
    }
}
BENCHMARK(page_up_key);

// The cursor on row 10, the window at the top of the text.
void go_to_row_10() {
    go_to_top();
    for (int k = 0; k < 8; ++k) key(cursor_down);
}

// Down and Up inside the window: nothing scrolls. Two keys an iteration.
void cursor_down_up_inside(benchmark::State& state) {
    open_editor_on(source_of(1000));
    go_to_row_10();
    for (auto _ : state) {
        key(cursor_down);
        key(cursor_up);
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(cursor_down_up_inside);

// A character typed and taken back on row 10 (the line stays modified).
void type_and_backspace(benchmark::State& state) {
    open_editor_on(source_of(500));
    go_to_row_10();
    for (auto _ : state) {
        key([] { typed_key('X'); });
        key(delete_char_left);
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(type_and_backspace);

// Enter on row 10 opens a line below, Ctrl+Backspace removes it again, Up
// goes back: the rows below the cursor move down and up.
void enter_and_delete_line(benchmark::State& state) {
    open_editor_on(source_of(500));
    go_to_row_10();
    for (auto _ : state) {
        key(open_line_below);
        key(delete_line);
        key(cursor_up);
    }
    state.SetItemsProcessed(state.iterations() * 3);
}
BENCHMARK(enter_and_delete_line);

// Ctrl+S on row 10 and the block hidden again: the window drawn twice.
void mark_and_hide_block(benchmark::State& state) {
    open_editor_on(source_of(500));
    go_to_row_10();
    for (auto _ : state) {
        key(mark_block_start);
        key(hide_block);
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(mark_and_hide_block);

// On line 1 of a text one byte short of full: a character typed, then Down
// commits it (the tail of 79900 bytes moves up), Up, Backspace, Down commits
// again (the tail moves back). Six keys an iteration.
void type_and_commit_near_the_start(benchmark::State& state) {
    std::string text = source_of(1000);
    text.erase(10, 1);
    open_editor_on(text);
    for (auto _ : state) {
        key([] { typed_key('X'); });
        key(cursor_down);
        key(cursor_up);
        key(delete_char_left);
        key(cursor_down);
        key(cursor_up);
    }
    state.SetItemsProcessed(state.iterations() * 6);
}
BENCHMARK(type_and_commit_near_the_start);

// The Enter of a search prompt: from the start to the match on the last line,
// then the window placed on it.
void label_field_search_to_the_end(benchmark::State& state) {
    open_editor_on(source_of(1000));
    for (auto _ : state) {
        TextPos position = text_start();
        TextPos line_start = text_start();
        const bool found = search_text(source_buffer, source_view, position, line_start,
                                       SearchMode::label_field, "TARGET");
        editor.cursor_line = position;
        key(position_window);
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(label_field_search_to_the_end);

void find_all_to_the_end(benchmark::State& state) {
    open_editor_on(source_of(1000));
    for (auto _ : state) {
        TextPos position = text_start();
        TextPos line_start = text_start();
        const bool found = search_text(source_buffer, source_view, position, line_start,
                                       SearchMode::anywhere, "ZQX");
        editor.cursor_line = line_start;
        key(position_window);
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(find_all_to_the_end);

// C in the block menu: a block of 40000 bytes (the whole text) copied to the
// top, which first moves the 40000 bytes up.
void block_copy_40000(benchmark::State& state) {
    const std::string text = source_of(500);
    open_editor_on(text);
    for (auto _ : state) {
        state.PauseTiming();
        set_text_length(source_buffer, static_cast<uint32_t>(text.size()));
        write_text(source_buffer, text_start(), reinterpret_cast<const uint8_t*>(text.data()),
                   source_buffer.length);
        editor.block_marked = true;
        editor.block_start = text_start();
        editor.block_end = pos_from_index(static_cast<uint32_t>(text.size()) - 1);
        go_to_top();
        state.ResumeTiming();
        key([] { copy_block(false); });
    }
}
BENCHMARK(block_copy_40000);

}  // namespace

// Tones of the PC speaker. The program rings the terminal bell; in tests
// every tone is recorded instead, so that a test can see that a failure beeped.
#pragma once

#include <vector>

struct ToneRecord {
    int frequency;  // Hz
    int ticks;      // clock ticks of 1/18.2 s
};

void sound_tone(int frequency, int ticks);
const std::vector<ToneRecord>& sound_recorded_tones();
void sound_clear_record();
// Whether tones ring the terminal bell (the real program) or are only recorded.
void sound_ring_bell(bool ring);
// The terminal backend attaches its bell when it starts.
using BellRinger = void (*)();
void sound_attach_bell(BellRinger ringer);

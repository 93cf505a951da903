// Tones of the PC speaker. The terminal rings its bell; every tone is also
// recorded so that a test can see that a failure beeped.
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

#include "platform/sound.h"

#include "platform/terminal.h"

namespace {
std::vector<ToneRecord> recorded_tones;
bool ring_bell = false;
}  // namespace

void sound_tone(int frequency, int ticks) {
    recorded_tones.push_back(ToneRecord{frequency, ticks});
    if (ring_bell) terminal_bell();
}

const std::vector<ToneRecord>& sound_recorded_tones() { return recorded_tones; }
void sound_clear_record() { recorded_tones.clear(); }
void sound_ring_bell(bool ring) { ring_bell = ring; }

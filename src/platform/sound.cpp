#include "platform/sound.h"

namespace {
std::vector<ToneRecord> recorded_tones;
bool ring_bell = false;
BellRinger bell = nullptr;
}  // namespace

void sound_tone(int frequency, int ticks) {
    // The real program rings the bell; a test run records the tone instead,
    // so the record never grows during a long session at the terminal.
    if (ring_bell) {
        if (bell != nullptr) bell();
    } else {
        recorded_tones.push_back(ToneRecord{frequency, ticks});
    }
}

const std::vector<ToneRecord>& sound_recorded_tones() {
    return recorded_tones;
}
void sound_clear_record() {
    recorded_tones.clear();
}
void sound_ring_bell(bool ring) {
    ring_bell = ring;
}
void sound_attach_bell(BellRinger ringer) {
    bell = ringer;
}

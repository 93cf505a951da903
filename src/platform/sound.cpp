#include "platform/sound.h"

namespace {
// Where the program's tones go: the bell attached by the program, or the
// record a test run reads back. One loudspeaker per process.
struct SoundState {
    std::vector<ToneRecord> recorded_tones;
    bool ring_bell = false;
    BellRinger bell = nullptr;
};
SoundState loudspeaker;
}  // namespace

void sound_tone(int frequency, int ticks) {
    // The real program rings the bell; a test run records the tone instead,
    // so the record never grows during a long session at the terminal.
    if (loudspeaker.ring_bell) {
        if (loudspeaker.bell != nullptr) loudspeaker.bell();
    } else {
        loudspeaker.recorded_tones.push_back(ToneRecord{frequency, ticks});
    }
}

const std::vector<ToneRecord>& sound_recorded_tones() {
    return loudspeaker.recorded_tones;
}
void sound_clear_record() {
    loudspeaker.recorded_tones.clear();
}
void sound_ring_bell(bool ring) {
    loudspeaker.ring_bell = ring;
}
void sound_attach_bell(BellRinger ringer) {
    loudspeaker.bell = ringer;
}

// The source text as it was when it was last loaded, saved or made new, so
// that a run ending by a signal or a hang-up can tell whether the text holds
// changes that would be lost.
#pragma once

// Takes the source text as it is now as the text on disc.
void note_source_on_disc();
// Whether the source text differs from the one last noted.
bool source_changed_since_noted();

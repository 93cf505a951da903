// The object stream sent to the unit when it asks for it.
#pragma once

#include <optional>

#include "platform/keyboard.h"

// Sends the object stream byte for byte and returns the last key typed
// meanwhile, as read (empty when none was typed); a space, Ctrl-B or Ctrl-]
// stops the transfer at once. It never polls the line: what the unit sends
// meanwhile stays queued for the next polling point. With no
// object: " NOTHING TO DOWNLOAD" with the beep, and the empty stream 00 FF.
// A byte the line does not take ends the transfer with " SERIAL LINK ERROR"
// and the beep.
std::optional<Key> download_object();

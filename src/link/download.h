// The object stream sent to the unit when it asks for it.
#pragma once

// Sends the object stream byte for byte; a key typed meanwhile becomes the
// pending key, and a space, Ctrl-B or Ctrl-] stops the transfer at once. With no
// object: " NOTHING TO DOWNLOAD" with the beep, and the empty stream 00 FF.
// A byte the line does not take ends the transfer with " SERIAL LINK ERROR"
// and the beep.
void download_object();

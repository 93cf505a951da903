// VISU ASM: the listing browsed in the editor's view-only mode.
#pragma once

void view_listing();

// PATH, INFO and DOS, reached through the OTHERS menu.
#pragma once

void change_path();
void system_info();
void dos_shell();

// The commands the menus run, gathered from the subsystems that own them.
#pragma once

#include "assembler/assembler.h"
#include "text/file_commands.h"
#include "text/load_save.h"
#include "text/other_commands.h"
#include "translate/record_translation.h"

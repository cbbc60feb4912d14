// Binds every handler that the layouts name to its name.
#pragma once

void bind_program_events();

// The program's four windows as layout data.
#pragma once

#include "platform/layout.h"

const window_layout& main_window();
const window_layout& add_record_window();
const window_layout& about_window();
const window_layout& sponsor_window();

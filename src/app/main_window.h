// The main window's creation: sidebar pictures, the welcome selection, the record list's columns,
// the stored records and the count label.
#pragma once

#include "platform/ui/super_list_box.h"

void on_main_window_created();
void setup_record_list();

// The record list 超级列表框EX1 of the open main window; null once the window has closed (a
// click queued in the add-record window may still arrive then).
超级列表框EX* record_list();

// The add-record window's handlers.
#pragma once

void on_add_window_created();
void on_add_record_clicked();

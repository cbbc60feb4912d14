// The record toolbar: open the add-record window, delete the current record, copy its account
// and password to the clipboard.
#pragma once

void on_toolbar_button_clicked(int button);

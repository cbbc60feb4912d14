// The record toolbar's fades: 18 opacity steps of 15 with a 15 ms pause after each, on a worker
// thread that posts its writes to the UI thread.
#pragma once

void fade_in_toolbar();
void fade_out_toolbar();

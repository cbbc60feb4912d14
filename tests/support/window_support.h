// Test helpers for windows built from layouts.
#pragma once

namespace test_support {

// Closes every open window, waits for every worker thread and deletes the windows (a start window
// outlives its close until then).
void close_windows();

} // namespace test_support

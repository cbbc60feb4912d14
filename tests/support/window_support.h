// Test helpers for windows built from layouts.
#pragma once

class QImage;
class QWidget;

namespace test_support {

// Closes every open window, waits for every worker thread and deletes the windows (a start window
// outlives its close until then).
void close_windows();

// The widget's pixels as its window last put them on the screen: the window's backing store,
// which under QT_QPA_PLATFORM=offscreen is what the screen shows. Paints already asked for are
// done first; a part that nothing asked to repaint keeps what it showed before, stale or not
// (unlike QWidget::grab(), which paints the whole widget afresh). The widget must be shown.
QImage flushed_pixels(const QWidget& widget);

} // namespace test_support

// Test helpers for windows built from layouts.
#pragma once

#include <QList>
#include <QString>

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

// How a list with the flat look (no skin pieces) shows its first `count` row bands in `shot` (a
// picture of the whole list), top to bottom, read on every pixel row of each band at each of the
// x positions `at`: "M" for a marked band, blue on every pixel row; "-" for an unmarked one, white
// with the row divider on its last pixel row; "." for the list's area below the last row; "?"
// for anything else. The frame's bottom line, the picture's last pixel row, is left out. A "?" is
// followed by where the first pixel that is not as its band's top row says was found.
QString shown_list_bands(const QImage& shot, int count, const QList<int>& at);

} // namespace test_support

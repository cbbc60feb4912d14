// 窗口: windows built from their layouts, their units, and the handlers bound to their events.
#pragma once

#include "platform/layout.h"

#include <QWidget>
#include <functional>
#include <string>
#include <vector>

// The window itself: a frameless top-level widget that holds the units of its layout.
class CoreWindow : public QWidget {
public:
    explicit CoreWindow(const window_layout& layout);
    ~CoreWindow() override;

    const window_layout& layout() const { return layout_; }
    // The unit with this name (UTF-8, as the layout names it), or null.
    QWidget* unit(const char* name) const;
    // The unit whose tag is n, or null.
    QWidget* unit_by_tag(int n) const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    const window_layout& layout_;
};
using 窗口 = CoreWindow;

// Builds the window from its layout, runs its created event and shows it. Modal windows block
// input to every other window until closed; the call returns at once either way. A window that is
// not modal is one window: loading it while it is open brings the open one to the front.
bool core_load_window(const window_layout& window, bool modal = false);
// The unit of the window whose tag is n, or null.
QWidget* core_find_unit_by_tag(const window_layout& window, int n);

namespace platform {

// The open instance of a window, or null.
CoreWindow* live_window(const window_layout& window);

// The unit of an open window, cast to its class; null when the window is not open or the unit is
// missing or of another class.
template <class T> T* window_unit(const window_layout& window, const char* name) {
    CoreWindow* w = live_window(window);
    return w ? dynamic_cast<T*>(w->unit(name)) : nullptr;
}

// The handlers that layouts name: created and click events take nothing, a toolbar's button
// event takes the button's number. A name has one handler; registering an empty function removes
// it.
void register_handler(const char* name, std::function<void()> handler);
void register_handler(const char* name, std::function<void(int)> handler);
// Runs the handler of that name, if one is registered with these arguments.
void run_handler(const char* name);
void run_handler(const char* name, int argument);

// What the window's layout binds that would never run, one line each: an event whose name has no
// handler taking what that event gives, or a handler named by a unit whose class has no event.
// Building a window reports each of these on stderr.
std::vector<std::string> missing_handlers(const window_layout& window);

} // namespace platform

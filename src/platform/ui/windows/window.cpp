// Windows built from their layout tables, the registry of open windows, and the handlers that
// layouts bind to events.
#include "platform/ui/windows/window.h"

#include "platform/ui/button.h"
#include "platform/ui/edit_box.h"
#include "platform/ui/label.h"
#include "platform/ui/page_control.h"
#include "platform/ui/picture_box.h"
#include "platform/ui/plain_picture.h"
#include "platform/ui/super_button.h"
#include "platform/ui/super_list_box.h"
#include "platform/ui/toolbar.h"
#include "platform/ui/window_frame.h"

#include <QCloseEvent>
#include <QGraphicsOpacityEffect>
#include <map>
#include <string>

namespace {

// The open windows, one per layout (the latest one built, for a window opened more than once).
std::map<const window_layout*, CoreWindow*>& open_windows() {
    static std::map<const window_layout*, CoreWindow*> windows;
    return windows;
}

void forget(CoreWindow* window) {
    auto& windows = open_windows();
    auto it = windows.find(&window->layout());
    if (it != windows.end() && it->second == window) {
        windows.erase(it);
    }
}

std::map<std::string, std::function<void()>>& plain_handlers() {
    static std::map<std::string, std::function<void()>> handlers;
    return handlers;
}

std::map<std::string, std::function<void(int)>>& int_handlers() {
    static std::map<std::string, std::function<void(int)>> handlers;
    return handlers;
}

void bind_click(std::function<void()>& slot, const char* event) {
    if (event) {
        slot = [name = std::string(event)] { platform::run_handler(name.c_str()); };
    }
}

// Creates one unit on its parent widget; the frame is made by the caller.
QWidget* make_unit(const unit_layout& u, QWidget* parent) {
    switch (u.kind) {
    case unit_class::super_button: {
        auto* b = new SuperButton(u, parent);
        bind_click(b->on_click, u.event);
        return b;
    }
    case unit_class::button: {
        auto* b = new Button(u, parent);
        bind_click(b->on_click, u.event);
        return b;
    }
    case unit_class::toolbar: {
        auto* t = new Toolbar(u, parent);
        if (u.event) {
            t->on_button = [name = std::string(u.event)](int n) {
                platform::run_handler(name.c_str(), n);
            };
        }
        return t;
    }
    case unit_class::label:
        return new Label(u, parent);
    case unit_class::edit_box:
        return new EditBox(u, parent);
    case unit_class::picture_box:
        return new PictureBox(u, parent);
    case unit_class::page_control:
        return new PageControl(u, parent);
    case unit_class::list_box:
        return new SuperListBox(u, parent);
    case unit_class::plain_picture:
    case unit_class::picture_button:
        return new PlainPicture(u, parent);
    case unit_class::window_frame:
        break;
    }
    return nullptr;
}

// Start state: place, visibility, opacity and name. The toolbar and the picture box keep their
// own opacity effect (they fade) and set it from the layout themselves.
void apply_start_state(QWidget* w, const unit_layout& u) {
    w->setObjectName(QString::fromUtf8(u.name));
    w->setGeometry(u.left, u.top, u.width, u.height);
    bool fades = u.kind == unit_class::toolbar || u.kind == unit_class::picture_box;
    if (!fades && u.opacity < 255) {
        auto* effect = new QGraphicsOpacityEffect(w);
        effect->setOpacity(std::max(0, u.opacity) / 255.0);
        w->setGraphicsEffect(effect);
    }
    w->setVisible(u.visible);
}

} // namespace

CoreWindow::CoreWindow(const window_layout& layout)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), layout_(layout) {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QString::fromUtf8(layout.name));
    setFixedSize(layout.width, layout.height);
    move(layout.left, layout.top);

    // The table lists units front to back: the last one made is on top, so make them from the
    // back. Units on the window first, then those on pages, whose page controls exist by then.
    const auto& units = layout.units;
    WindowFrame* frame = nullptr;
    for (auto it = units.rbegin(); it != units.rend(); ++it) {
        const unit_layout& u = *it;
        if (u.parent) {
            continue;
        }
        if (u.kind == unit_class::window_frame) {
            frame = new WindowFrame(u, this);
            frame->setObjectName(QString::fromUtf8(u.name));
            frame->lower();
            continue;
        }
        if (QWidget* w = make_unit(u, this)) {
            apply_start_state(w, u);
        }
    }
    for (auto it = units.rbegin(); it != units.rend(); ++it) {
        const unit_layout& u = *it;
        if (!u.parent || u.kind == unit_class::window_frame) {
            continue;
        }
        auto* control = dynamic_cast<PageControl*>(
            findChild<QWidget*>(QString::fromUtf8(u.parent), Qt::FindDirectChildrenOnly));
        QWidget* page = control ? control->page(u.page) : nullptr;
        if (!page) {
            continue;
        }
        if (QWidget* w = make_unit(u, page)) {
            apply_start_state(w, u);
        }
    }
    // A frame made before other units is below them already; keep it lowest in any case.
    if (frame) {
        frame->lower();
    }
    open_windows()[&layout] = this;
}

CoreWindow::~CoreWindow() {
    forget(this);
}

QWidget* CoreWindow::unit(const char* name) const {
    if (!name || !*name) {
        return nullptr;
    }
    return findChild<QWidget*>(QString::fromUtf8(name));
}

QWidget* CoreWindow::unit_by_tag(int n) const {
    if (n == 0) {
        return nullptr;
    }
    for (const unit_layout& u : layout_.units) {
        if (u.tag == n) {
            if (QWidget* w = unit(u.name)) {
                return w;
            }
        }
    }
    return nullptr;
}

void CoreWindow::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    if (event->isAccepted()) {
        // Gone from the registry at once, though the widget itself goes at the next turn of
        // the event loop.
        forget(this);
    }
}

bool core_load_window(const window_layout& window, bool modal) {
    if (!modal) {
        if (CoreWindow* open = platform::live_window(window)) {
            if (open->isMinimized()) {
                open->showNormal();
            }
            open->raise();
            open->activateWindow();
            return true;
        }
    }
    auto* w = new CoreWindow(window);
    if (modal) {
        w->setWindowModality(Qt::ApplicationModal);
    }
    w->show();
    // Paint and input reach the window only from the event loop, after this handler.
    if (window.created_event) {
        platform::run_handler(window.created_event);
    }
    return true;
}

QWidget* core_find_unit_by_tag(const window_layout& window, int n) {
    CoreWindow* w = platform::live_window(window);
    return w ? w->unit_by_tag(n) : nullptr;
}

namespace platform {

CoreWindow* live_window(const window_layout& window) {
    auto& windows = open_windows();
    auto it = windows.find(&window);
    return it == windows.end() ? nullptr : it->second;
}

void register_handler(const char* name, std::function<void()> handler) {
    plain_handlers()[name] = std::move(handler);
}

void register_handler(const char* name, std::function<void(int)> handler) {
    int_handlers()[name] = std::move(handler);
}

void run_handler(const char* name) {
    if (!name) {
        return;
    }
    auto& handlers = plain_handlers();
    auto it = handlers.find(name);
    if (it != handlers.end() && it->second) {
        // A copy: the handler may register handlers itself.
        auto handler = it->second;
        handler();
    }
}

void run_handler(const char* name, int argument) {
    if (!name) {
        return;
    }
    auto& handlers = int_handlers();
    auto it = handlers.find(name);
    if (it != handlers.end() && it->second) {
        auto handler = it->second;
        handler(argument);
    }
}

} // namespace platform

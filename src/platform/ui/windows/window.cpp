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
#include <string_view>
#include <variant>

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

// A handler as the layouts bind it: a created or click event's takes nothing, a toolbar button
// event's takes the button's number.
using plain_handler = std::function<void()>;
using button_handler = std::function<void(int)>;
using handler = std::variant<plain_handler, button_handler>;

std::map<std::string, handler, std::less<>>& handlers() {
    static std::map<std::string, handler, std::less<>> registered;
    return registered;
}

void register_any(const char* name, handler h) {
    if (std::visit([](const auto& f) { return static_cast<bool>(f); }, h))
        handlers()[name] = std::move(h);
    else
        handlers().erase(name);
}

// The registered handler of that name and kind, or null.
template <class Handler> const Handler* find_handler(const char* name) {
    if (!name)
        return nullptr;
    auto& registered = handlers();
    auto it = registered.find(std::string_view(name));
    return it == registered.end() ? nullptr : std::get_if<Handler>(&it->second);
}

template <class Handler, class... Arguments> void run(const char* name, Arguments... arguments) {
    if (const Handler* found = find_handler<Handler>(name)) {
        // A copy: the handler may register handlers itself.
        Handler h = *found;
        h(arguments...);
    }
}

// The kind of handler that a unit's event takes; none for a class without events.
enum class event_kind { none, plain, button };

event_kind event_of(unit_class kind) {
    switch (kind) {
    case unit_class::super_button:
    case unit_class::button:
        return event_kind::plain;
    case unit_class::toolbar:
        return event_kind::button;
    default:
        return event_kind::none;
    }
}

void bind_click(std::function<void()>& slot, const char* event) {
    if (event) {
        slot = [name = std::string(event)] { platform::run_handler(name.c_str()); };
    }
}

// A table's units from the last to the first.
struct reversed {
    const std::vector<unit_layout>& units;
    auto begin() const { return units.rbegin(); }
    auto end() const { return units.rend(); }
};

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
    const reversed back_to_front{layout.units};
    WindowFrame* frame = nullptr;
    for (const unit_layout& u : back_to_front) {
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
    for (const unit_layout& u : back_to_front) {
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
    for (const std::string& line : platform::missing_handlers(layout))
        qWarning("%s", line.c_str());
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
    // The created event runs on the built window before it is shown, so that the first frame
    // on the screen already shows what the handler put in (a long record file included).
    if (window.created_event) {
        platform::run_handler(window.created_event);
    }
    // The handler may have closed it.
    if (platform::live_window(window) == w) {
        w->show();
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
    register_any(name, std::move(handler));
}

void register_handler(const char* name, std::function<void(int)> handler) {
    register_any(name, std::move(handler));
}

void run_handler(const char* name) {
    run<plain_handler>(name);
}

void run_handler(const char* name, int argument) {
    run<button_handler>(name, argument);
}

std::vector<std::string> missing_handlers(const window_layout& window) {
    std::vector<std::string> missing;
    const std::string where = std::string("window \"") + window.name + "\"";
    if (window.created_event && !find_handler<plain_handler>(window.created_event))
        missing.push_back(where + ": no handler \"" + window.created_event +
                          "\" taking nothing for its created event");
    for (const unit_layout& u : window.units) {
        if (!u.event)
            continue;
        const std::string unit = where + ", unit \"" + u.name + "\": ";
        switch (event_of(u.kind)) {
        case event_kind::none:
            missing.push_back(unit + "its class has no event to run \"" + u.event + "\"");
            break;
        case event_kind::plain:
            if (!find_handler<plain_handler>(u.event))
                missing.push_back(unit + "no handler \"" + u.event + "\" taking nothing");
            break;
        case event_kind::button:
            if (!find_handler<button_handler>(u.event))
                missing.push_back(unit + "no handler \"" + u.event + "\" taking a button number");
            break;
        }
    }
    return missing;
}

} // namespace platform

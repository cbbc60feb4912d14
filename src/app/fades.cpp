// The record toolbar's fades.
//
// Each selection in the sidebar asks for one end state: shown (fade in) or hidden (fade out).
// The UI thread records that request, with a generation number, in one atomic word before it
// starts the fade's thread. A fade thread takes the fade lock, so fades run one after the other,
// and reads the newest request:
//  - if the newest request is for the other end state (or fades were stopped), a later selection
//    has superseded this one and its own thread does the work: this fade writes nothing;
//  - otherwise it runs, and before each step it checks that no newer request has come; if one
//    has, it stops at once and hands the lock to the newer fade.
// A fade that finds the toolbar half faded (an older fade stopped mid-way) goes on from the
// opacity it finds to its own end state. From a settled state (hidden at 0, shown at 255) the
// fades write exactly the full sequences. The last selection therefore always wins, and no two
// fades write the components at the same time.
// Each check is made together with the writes of its step under a short lock that the UI thread
// also takes to record a request: once a newer selection, or the closing of the main window, has
// been recorded, an older fade writes nothing more, so no fade touches a window that is going.
#include "app/fades.h"

#include "layout/windows.h"
#include "platform/thread.h"
#include "platform/ui/picture_box.h"
#include "platform/ui/toolbar.h"
#include "platform/ui/windows/window.h"

#include <atomic>
#include <mutex>

namespace {

constexpr int opacity_step = 15;
constexpr int step_pause_ms = 15;

enum : unsigned { want_hidden = 0, want_shown = 1, want_nothing = 2 };

// generation * 4 + what the newest selection wants.
std::atomic<unsigned> newest_request{want_nothing};
// The two components, found on the UI thread; a fade thread never walks the widget tree.
std::atomic<工具条EX*> faded_toolbar{nullptr};
std::atomic<图片框EX*> faded_line{nullptr};
std::mutex fade_lock;
// Held for a step's check and writes, and while the UI thread records a request.
std::mutex step_lock;

void post_request(unsigned wanted) {
    // Only the UI thread records requests.
    std::lock_guard lock(step_lock);
    newest_request.store(((newest_request.load() >> 2) + 1) * 4 + wanted);
}

// Runs one step (a read or the writes of one value) while no newer request has come; false once
// one has, and then nothing of the step runs.
template <class Step> bool while_current(unsigned request, Step step) {
    std::lock_guard lock(step_lock);
    if (newest_request.load() != request)
        return false;
    step();
    return true;
}

// Writes the visibility of both components, unless a newer request has come.
bool write_visible(unsigned request, 工具条EX* toolbar, 图片框EX* line, int visible) {
    return while_current(request, [&] {
        toolbar->set_toolbar_visible(visible);
        line->set_picture_box_visible(visible);
    });
}

// Writes the opacity of both components, unless a newer request has come.
bool write_opacity(unsigned request, 工具条EX* toolbar, 图片框EX* line, int opacity) {
    return while_current(request, [&] {
        toolbar->set_toolbar_opacity(opacity);
        line->set_picture_box_opacity(opacity);
    });
}

void run_fade(unsigned wanted) {
    std::lock_guard lock(fade_lock);
    const unsigned request = newest_request.load();
    if ((request & 3) != wanted)
        return;
    工具条EX* toolbar = faded_toolbar.load();
    图片框EX* line = faded_line.load();
    int visible = 0, opacity = 0;
    // The toolbar's visibility and opacity as last written.
    if (!toolbar || !line || !while_current(request, [&] {
            visible = toolbar->toolbar_visible();
            opacity = toolbar->toolbar_opacity();
        }))
        return;

    if (wanted == want_shown) {
        int from = 0;
        if (visible == 1) {
            from = opacity;
            if (from >= 255)
                return;
            from -= from % opacity_step;
        } else if (!write_visible(request, toolbar, line, 1)) {
            return;
        }
        for (int v = from; v <= 255; v += opacity_step) {
            if (!write_opacity(request, toolbar, line, v))
                return;
            pause_thread(step_pause_ms);
        }
    } else {
        if (visible == 0)
            return;
        const int from = opacity >= 255 ? 255 : opacity - opacity % opacity_step;
        for (int v = from; v >= 0; v -= opacity_step) {
            if (!write_opacity(request, toolbar, line, v))
                return;
            pause_thread(step_pause_ms);
        }
        write_visible(request, toolbar, line, 0);
    }
}

} // namespace

void fade_in_toolbar() {
    run_fade(want_shown);
}

void fade_out_toolbar() {
    run_fade(want_hidden);
}

void prepare_toolbar_fade(void (*fade_routine)()) {
    faded_toolbar.store(platform::window_unit<工具条EX>(main_window(), "工具条EX1"));
    faded_line.store(platform::window_unit<图片框EX>(main_window(), "图片框EX4"));
    post_request(fade_routine == fade_in_toolbar    ? want_shown
                 : fade_routine == fade_out_toolbar ? want_hidden
                                                    : want_nothing);
}

void stop_toolbar_fades() {
    post_request(want_nothing);
}

// The record toolbar's fades.
//
// Each sidebar selection records a request: what it wants of the toolbar (shown or hidden), the
// toolbar and its line, and a number that grows with every request. Fade threads take the fade
// lock, so fades run one after the other, and a fade runs only while its request is the newest:
// it checks that under the step lock together with the writes of each step, and the UI thread
// records requests under the same lock. So once a later selection, or the closing of the main
// window, has been recorded, an older fade writes nothing more and leaves the toolbar to the newer
// one. A fade that finds the toolbar half faded (an older one stopped mid-way) goes on from the
// opacity it finds; from a settled state it writes exactly the full sequence.
#include "app/fades.h"

#include "layout/windows.h"
#include "platform/thread.h"
#include "platform/ui/picture_box.h"
#include "platform/ui/toolbar.h"
#include "platform/ui/windows/window.h"

#include <mutex>

namespace {

constexpr int opacity_step = 15;
constexpr int step_pause_ms = 15;

enum class wish { hidden, shown, nothing };

struct fade_request {
    unsigned number = 0;
    wish wanted = wish::nothing;
    工具条EX* toolbar = nullptr;
    图片框EX* line = nullptr;
};

std::mutex fade_lock;
// Held for a step's check and writes, and while the UI thread records a request.
std::mutex step_lock;
fade_request newest; // guarded by step_lock

// UI thread: records a request, which makes every earlier one stale.
void post_request(wish wanted, 工具条EX* toolbar, 图片框EX* line) {
    std::lock_guard lock(step_lock);
    newest = {newest.number + 1, wanted, toolbar, line};
}

fade_request newest_request() {
    std::lock_guard lock(step_lock);
    return newest;
}

// Runs one step (a read or the writes of one value) while the request is the newest; false once
// a newer one has come, and then nothing of the step runs.
template <class Step> bool while_current(const fade_request& request, Step step) {
    std::lock_guard lock(step_lock);
    if (newest.number != request.number)
        return false;
    step();
    return true;
}

// Writes the visibility of both components, unless a newer request has come.
bool write_visible(const fade_request& request, int visible) {
    return while_current(request, [&] {
        request.toolbar->set_toolbar_visible(visible);
        request.line->set_picture_box_visible(visible);
    });
}

// Writes the opacity of both components, unless a newer request has come.
bool write_opacity(const fade_request& request, int opacity) {
    return while_current(request, [&] {
        request.toolbar->set_toolbar_opacity(opacity);
        request.line->set_picture_box_opacity(opacity);
    });
}

void run_fade(wish wanted) {
    std::lock_guard lock(fade_lock);
    const fade_request request = newest_request();
    if (request.wanted != wanted || !request.toolbar || !request.line)
        return;
    // The toolbar's visibility and opacity as last written.
    int visible = 0, opacity = 0;
    if (!while_current(request, [&] {
            visible = request.toolbar->toolbar_visible();
            opacity = request.toolbar->toolbar_opacity();
        }))
        return;

    if (wanted == wish::shown) {
        int from = 0;
        if (visible == 1) {
            from = opacity;
            if (from >= 255)
                return;
            from -= from % opacity_step;
        } else if (!write_visible(request, 1)) {
            return;
        }
        for (int v = from; v <= 255; v += opacity_step) {
            if (!write_opacity(request, v))
                return;
            pause_thread(step_pause_ms);
        }
    } else {
        if (visible == 0)
            return;
        const int from = opacity >= 255 ? 255 : opacity - opacity % opacity_step;
        for (int v = from; v >= 0; v -= opacity_step) {
            if (!write_opacity(request, v))
                return;
            pause_thread(step_pause_ms);
        }
        write_visible(request, 0);
    }
}

} // namespace

void fade_in_toolbar() {
    run_fade(wish::shown);
}

void fade_out_toolbar() {
    run_fade(wish::hidden);
}

void prepare_toolbar_fade(void (*fade_routine)()) {
    const wish wanted = fade_routine == fade_in_toolbar    ? wish::shown
                        : fade_routine == fade_out_toolbar ? wish::hidden
                                                           : wish::nothing;
    post_request(wanted, platform::window_unit<工具条EX>(main_window(), "工具条EX1"),
                 platform::window_unit<图片框EX>(main_window(), "图片框EX4"));
}

void stop_toolbar_fades() {
    post_request(wish::nothing, nullptr, nullptr);
}

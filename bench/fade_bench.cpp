// How close the record toolbar's fades land to their pacing: the last opacity value is due
// 255 ms after a fade starts (17 pauses of 15 ms) and the fade ends after 270 ms (18 pauses).
// Each iteration clicks "储存密码" (a fade in from hidden) or "欢迎使用" (a fade out from shown)
// and times, on the UI thread, when the last opacity write takes effect and when the fade's
// thread has ended.
#include "app/globals.h"
#include "app/sidebar.h"
#include "layout/windows.h"
#include "platform/thread.h"
#include "platform/ui/skinned.h"
#include "platform/ui/windows/window.h"
#include "windows/event_table.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <benchmark/benchmark.h>

#include "platform/core.h"

namespace {

QElapsedTimer clock_since_click;
qint64 last_opacity_at = -1;
int last_opacity_target = -1;

void time_fade(benchmark::State& state, void (*click)(), void (*reset)(), int final_opacity) {
    double last_value_total = 0, whole_fade_total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        reset();
        platform::join_all_threads();
        QCoreApplication::processEvents();
        last_opacity_at = -1;
        last_opacity_target = final_opacity;
        state.ResumeTiming();

        clock_since_click.start();
        click();
        while (platform::running_thread_count() > 0)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        const qint64 ended_at = clock_since_click.nsecsElapsed();
        QCoreApplication::processEvents();
        state.SetIterationTime(static_cast<double>(ended_at) / 1e9);
        last_value_total += static_cast<double>(last_opacity_at) / 1e6;
        whole_fade_total += static_cast<double>(ended_at) / 1e6;
    }
    state.counters["last_value_ms"] =
        benchmark::Counter(last_value_total, benchmark::Counter::kAvgIterations);
    state.counters["whole_fade_ms"] =
        benchmark::Counter(whole_fade_total, benchmark::Counter::kAvgIterations);
}

void fade_in(benchmark::State& state) {
    time_fade(state, on_nav_stored_passwords_clicked, on_nav_welcome_clicked, 255);
}
void fade_out(benchmark::State& state) {
    time_fade(state, on_nav_welcome_clicked, on_nav_stored_passwords_clicked, 0);
}

} // namespace

BENCHMARK(fade_in)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(fade_out)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir folder;
    platform::set_program_folder_for_tests(folder.path().toStdString());
    bind_program_events();
    init_globals();
    core_load_window(main_window(), false);
    platform::set_property_observer([](QWidget*, const char* property, int value) {
        if (std::string_view(property) == "toolbar_opacity" && value == last_opacity_target)
            last_opacity_at = clock_since_click.nsecsElapsed();
    });
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    platform::set_property_observer({});
    platform::join_all_threads();
    return 0;
}

// The main window on a large database, under the offscreen platform: start-up
// to a usable window (settings, folder check, both loads, both pickers filled)
// and a filter change under instant refresh (targets: 3 s each), a monster view
// and an item view (targets: 100 ms each).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QListView>
#include <QPushButton>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "benchdb.h"
#include "shell/platform/application.h"
#include "shell/platform/dialogs.h"
#include "shell/smdb.h"

namespace velmora {
namespace {

// A window over the benchmark database, its settings kept in a folder of its own.
struct Session {
    Application app;
    ScriptedDialogs dialogs;
    std::unique_ptr<Tmain> window;

    void open() {
        window = std::make_unique<Tmain>(app, dialogs);
        window->show();
        if (!dialogs.shown.empty()) {
            throw std::runtime_error("start-up showed: " + dialogs.shown.front().text);
        }
    }
    template <class T>
    T* child(const char* name) const {
        return window->findChild<T*>(QString::fromLatin1(name));
    }
};

void BM_StartUp(benchmark::State& state) {
    Session s;
    for (auto _ : state) {
        s.open();
        benchmark::DoNotOptimize(s.window->items().size());
        state.PauseTiming();
        s.window.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartUp)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_FilterChangeInstant(benchmark::State& state) {
    Session s;
    s.open();
    auto* cards = s.child<QCheckBox>("itemcards");
    for (auto _ : state) {
        cards->setChecked(!cards->isChecked());
    }
    state.counters["listed"] =
        static_cast<double>(s.child<QListView>("itmin")->model()->rowCount());
}
BENCHMARK(BM_FilterChangeInstant)->Unit(benchmark::kMillisecond)->Iterations(4);

void BM_MonsterView(benchmark::State& state) {
    Session s;
    s.open();
    auto* picker = s.child<QComboBox>("monstain");
    int index = 0;
    for (auto _ : state) {
        index = (index + 7919) % picker->count();
        picker->setCurrentIndex(index);
        Q_EMIT picker->activated(index);
    }
    state.counters["rows"] = static_cast<double>(s.window->kimrows().size());
}
BENCHMARK(BM_MonsterView)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_ItemView(benchmark::State& state) {
    Session s;
    s.open();
    auto* list = s.child<QListView>("itmin");
    auto* show = s.child<QPushButton>("itmkeres");
    int index = 0;
    for (auto _ : state) {
        index = (index + 104729) % list->model()->rowCount();
        list->setCurrentIndex(list->model()->index(index, 0));
        show->click();
    }
    state.counters["rows"] = static_cast<double>(s.window->itmrows().size());
}
BENCHMARK(BM_ItemView)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
}  // namespace velmora

int main(int argc, char** argv) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    const std::string db = std::filesystem::absolute(velmora::benchdbpath()).string();
    // The window reads and writes ./tovix.ini: keep both away from the caller's folder.
    const auto home = std::filesystem::temp_directory_path() /
                      ("velmora-bench-shell-" + std::to_string(::getpid()));
    std::filesystem::create_directories(home);
    std::ofstream(home / "tovix.ini") << "[Options]\nDBdir=" << db << "\n";
    ::setenv("VELMORA_BENCH_DB", db.c_str(), 1);
    const auto caller = std::filesystem::current_path();
    std::filesystem::current_path(home);
    QApplication app(argc, argv);
    const int result = velmora::benchmain(argc, argv);
    std::filesystem::current_path(caller);
    std::filesystem::remove_all(home);
    return result;
}

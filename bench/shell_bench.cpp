// The main window on a large database, under the offscreen platform: start-up
// to a usable window (settings, folder check, both loads, both pickers filled)
// and a filter change under instant refresh (targets: 3 s each), a monster view
// and an item view (targets: 100 ms each), a keystroke in the search by name
// over the item picker (target: 50 ms) and a reload (target: 1.2 times the
// start-up).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "benchdb.h"
#include "shell/itemspage.h"
#include "shell/mainwindow.h"
#include "shell/monsterspage.h"
#include "shell/namefind.h"
#include "shell/platform/application.h"
#include "support/scripteddialogs.h"

namespace velmora {
namespace {

// A window over the benchmark database, its settings kept in a folder of its own.
struct Session {
    Application app;
    test::ScriptedDialogs dialogs;
    std::unique_ptr<MainWindow> window;

    void open() {
        window = std::make_unique<MainWindow>(app, dialogs);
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
        benchmark::DoNotOptimize(s.window->database().items.size());
        state.PauseTiming();
        s.window.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartUp)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_FilterChangeInstant(benchmark::State& state) {
    Session s;
    s.open();
    auto* cards = s.child<QCheckBox>("cardFilter");
    for (auto _ : state) {
        cards->setChecked(!cards->isChecked());
    }
    state.counters["listed"] =
        static_cast<double>(s.child<QListView>("itemPicker")->model()->rowCount());
}
BENCHMARK(BM_FilterChangeInstant)->Unit(benchmark::kMillisecond)->Iterations(4);

void BM_MonsterView(benchmark::State& state) {
    Session s;
    s.open();
    auto* picker = s.child<QComboBox>("monsterPicker");
    int index = 0;
    for (auto _ : state) {
        index = (index + 7919) % picker->count();
        picker->setCurrentIndex(index);
        Q_EMIT picker->activated(index);
    }
    state.counters["rows"] = static_cast<double>(s.window->monstersPage().dropRows().size());
}
BENCHMARK(BM_MonsterView)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_ItemView(benchmark::State& state) {
    Session s;
    s.open();
    auto* list = s.child<QListView>("itemPicker");
    auto* show = s.child<QPushButton>("showItemButton");
    int index = 0;
    for (auto _ : state) {
        index = (index + 104729) % list->model()->rowCount();
        list->setCurrentIndex(list->model()->index(index, 0));
        show->click();
    }
    state.counters["rows"] = static_cast<double>(s.window->itemsPage().dropperRows().size());
}
BENCHMARK(BM_ItemView)->Unit(benchmark::kMillisecond)->Iterations(20);

// One keystroke in the search by name over the whole item picker: the text
// goes from one to the other, the matches are listed and shown. Setting the
// text before is not timed.
void BM_NameSearchKeystroke(benchmark::State& state, const char* from, const char* to) {
    Session s;
    s.open();
    s.window->findChild<QAction*>(QStringLiteral("searchItemByNameAction"))->trigger();
    auto* field = s.child<QLineEdit>("searchText");
    for (auto _ : state) {
        state.PauseTiming();
        field->setText(QString::fromUtf8(from));
        QApplication::processEvents();
        state.ResumeTiming();
        field->setText(QString::fromUtf8(to));
        QApplication::processEvents();
    }
    state.counters["listed"] = static_cast<double>(s.child<NameFind>("nameFind")->listed().size());
    state.counters["picker"] =
        static_cast<double>(s.child<QListView>("itemPicker")->model()->rowCount());
}
void configureKeystroke(benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond)->Iterations(10);
}
// The first letter, which most names hold.
BENCHMARK_CAPTURE(BM_NameSearchKeystroke, first_letter, "", "e")->Apply(configureKeystroke);
// The last letter of a word.
BENCHMARK_CAPTURE(BM_NameSearchKeystroke, last_letter, "sporecla", "sporeclaw")
    ->Apply(configureKeystroke);
// The last letter erased: every entry listed again.
BENCHMARK_CAPTURE(BM_NameSearchKeystroke, erased, "e", "")->Apply(configureKeystroke);

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// "Reload database" with a monster and an item shown, which it shows again,
// against the start-up of a window on the same database (x_startup).
void BM_Reload(benchmark::State& state) {
    Session s;
    double startup = 0;
    for (int i = 0; i < 2; ++i) {  // the better of two
        s.window.reset();
        const auto start = std::chrono::steady_clock::now();
        s.open();
        const double took = secondsSince(start);
        startup = i == 0 ? took : std::min(startup, took);
    }
    auto* picker = s.child<QComboBox>("monsterPicker");
    picker->setCurrentIndex(picker->count() / 2);
    Q_EMIT picker->activated(picker->count() / 2);
    auto* list = s.child<QListView>("itemPicker");
    list->setCurrentIndex(list->model()->index(list->model()->rowCount() / 2, 0));
    s.child<QPushButton>("showItemButton")->click();
    auto* reload = s.window->findChild<QAction*>(QStringLiteral("reloadDatabaseAction"));
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        reload->trigger();
        const double took = secondsSince(start);
        state.SetIterationTime(took);
        total += took;
    }
    if (!s.dialogs.shown.empty() || s.window->itemsPage().shownItemEntry().empty()) {
        state.SkipWithError("the reload showed a box or lost the item");
    }
    state.counters["x_startup"] = total / static_cast<double>(state.iterations()) / startup;
    state.counters["startup_ms"] = startup * 1000;
}
BENCHMARK(BM_Reload)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

}  // namespace
}  // namespace velmora

int main(int argc, char** argv) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    const std::string db = std::filesystem::absolute(velmora::benchDatabaseFolder()).string();
    // The window reads and writes ./tovix.ini: keep both away from the caller's folder.
    const auto home = std::filesystem::temp_directory_path() /
                      ("velmora-bench-shell-" + std::to_string(::getpid()));
    std::filesystem::create_directories(home);
    std::ofstream(home / "tovix.ini") << "[Options]\nDBdir=" << db << "\n";
    ::setenv("VELMORA_BENCH_DB", db.c_str(), 1);
    const auto caller = std::filesystem::current_path();
    std::filesystem::current_path(home);
    QApplication app(argc, argv);
    const int result = velmora::benchMain(argc, argv);
    std::filesystem::current_path(caller);
    std::filesystem::remove_all(home);
    return result;
}

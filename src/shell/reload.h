#pragma once
// Follows the two database files on disk. A change to either that then stays
// unchanged for a second asks for a reload; a file whose last line has no line
// end yet waits for it a few seconds more. The folder is watched as well as
// the files, so an editor that saves by writing a new file and renaming it
// over the old one is followed too. While ready() says no (a box is open, the
// program is in the tray), the reload waits and runs once it says yes.

#include <QElapsedTimer>
#include <QObject>
#include <QStringList>
#include <array>
#include <functional>
#include <string_view>

class QFileSystemWatcher;
class QTimer;

namespace velmora {

class Reloader final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Reloader)

  public:
    // How long a changed file must stay unchanged before the reload, unless
    // set otherwise.
    static constexpr int kQuietMs = 1000;
    // A file whose last line has no line end is taken as still being written:
    // the reload waits for its line end, or for this many quiet times.
    static constexpr int kUnfinishedQuiets = 5;
    // How often a waiting reload asks ready() again.
    static constexpr int kRetryMs = 250;

    Reloader(std::function<bool()> ready, std::function<void()> reload, QObject* parent);
    ~Reloader() override;

    // Sets how long a changed file must stay unchanged (tests shorten it).
    void setQuietMs(int quietMs) { quietMs_ = quietMs; }

    // Follows the files of dbpath from now on; what they hold now counts as
    // loaded. Called by every folder check, so the reload it runs, whether it
    // succeeds or fails, ends the wait.
    void watch(std::string_view dbpath);

    // What identifies a file's contents on disk: inode, size, modification and
    // change times, or all zero when it is missing.
    using Stamp = std::array<long long, 6>;

  private:
    void changed();
    void settled();
    void rewatch();
    std::array<Stamp, 2> stamps() const;
    bool unfinished() const;

    std::function<bool()> ready_;
    std::function<void()> reload_;
    int quietMs_ = kQuietMs;
    QFileSystemWatcher* watcher_ = nullptr;
    QTimer* timer_ = nullptr;
    QStringList files_;
    QStringList folders_;
    std::array<Stamp, 2> loaded_{};
    std::array<Stamp, 2> seen_{};
    QElapsedTimer quiet_;  // since the files last changed
};

}  // namespace velmora

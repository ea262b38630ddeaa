#include "shell/reload.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QTimer>
#include <string>

#include "data/dbfile.h"
#include "shell/displaytext.h"

namespace velmora {

Reloader::Reloader(std::function<bool()> ready, std::function<void()> reload, QObject* parent)
    : QObject(parent),
      ready_(std::move(ready)),
      reload_(std::move(reload)),
      watcher_(new QFileSystemWatcher(this)),
      timer_(new QTimer(this)) {
    setObjectName(QStringLiteral("databaseReloader"));
    timer_->setSingleShot(true);
    connect(watcher_, &QFileSystemWatcher::fileChanged, this, &Reloader::changed);
    connect(watcher_, &QFileSystemWatcher::directoryChanged, this, &Reloader::changed);
    connect(timer_, &QTimer::timeout, this, &Reloader::settled);
}

Reloader::~Reloader() = default;

void Reloader::watch(std::string_view dbpath) {
    timer_->stop();
    files_.clear();
    folders_.clear();
    for (const char* name : {"mob_db.txt", "item_db.txt"}) {
        const QFileInfo file(displayText(databaseFilePath(dbpath, name)));
        files_ << file.absoluteFilePath();
        if (!folders_.contains(file.absolutePath())) {
            folders_ << file.absolutePath();
        }
    }
    rewatch();
    loaded_ = stamps();
    seen_ = loaded_;
}

// A file replaced by a rename is a new file: the watch of the old one is gone,
// so every path is watched afresh after each change.
void Reloader::rewatch() {
    if (!watcher_->files().isEmpty()) {
        watcher_->removePaths(watcher_->files());
    }
    if (!watcher_->directories().isEmpty()) {
        watcher_->removePaths(watcher_->directories());
    }
    for (const QStringList* paths : {&files_, &folders_}) {
        for (const QString& path : *paths) {
            if (QFileInfo::exists(path)) {
                watcher_->addPath(path);
            }
        }
    }
}

void Reloader::changed() {
    rewatch();
    const auto now = stamps();
    if (now == seen_) {
        return;  // another file of the folder, or nothing that shows
    }
    seen_ = now;
    quiet_.start();
    timer_->start(quietMs_);
}

void Reloader::settled() {
    const auto now = stamps();
    if (now != seen_) {  // still being written
        seen_ = now;
        quiet_.start();
        timer_->start(quietMs_);
        return;
    }
    if (now == loaded_) {
        return;  // back as it was loaded
    }
    // A writer that paused mid-line: its last line would read cut short.
    if (unfinished() && !quiet_.hasExpired(qint64{kUnfinishedQuiets} * quietMs_)) {
        timer_->start(quietMs_);
        return;
    }
    if (!ready_()) {
        timer_->start(kRetryMs);
        return;
    }
    reload_();
}

bool Reloader::unfinished() const {
    for (const QString& path : files_) {
        // Not blocking on a FIFO in the file's place: the load refuses it anyway.
        const int fd =
            ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        struct stat st {};
        char last = '\n';
        const bool cut = fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
                         st.st_size > 0 && ::pread(fd, &last, 1, st.st_size - 1) == 1 &&
                         last != '\n';
        if (fd >= 0) {
            ::close(fd);
        }
        if (cut) {
            return true;
        }
    }
    return false;
}

std::array<Reloader::Stamp, 2> Reloader::stamps() const {
    std::array<Stamp, 2> out{};
    for (std::size_t i = 0; i < out.size() && i < static_cast<std::size_t>(files_.size()); ++i) {
        struct stat st {};
        if (::stat(QFile::encodeName(files_[static_cast<qsizetype>(i)]).constData(), &st) == 0) {
            out[i] = {static_cast<long long>(st.st_ino),         static_cast<long long>(st.st_size),
                      static_cast<long long>(st.st_mtim.tv_sec), st.st_mtim.tv_nsec,
                      static_cast<long long>(st.st_ctim.tv_sec), st.st_ctim.tv_nsec};
        }
    }
    return out;
}

}  // namespace velmora

#include "shell/reload.h"

#include <sys/stat.h>

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QListView>
#include <QPlainTextEdit>
#include <QTimer>
#include <string>

#include "data/dbfile.h"
#include "shell/models.h"
#include "shell/platform/text.h"
#include "shell/smdb.h"
#include "views/itemview.h"
#include "views/search.h"

namespace velmora {

Reloader::Reloader(std::function<bool()> ready, std::function<void()> reload, QObject* parent)
    : QObject(parent),
      ready_(std::move(ready)),
      reload_(std::move(reload)),
      watcher_(new QFileSystemWatcher(this)),
      timer_(new QTimer(this)) {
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
        const QFileInfo file(displaytext(databaseFilePath(dbpath, name)));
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
    timer_->start(kQuietMs);
}

void Reloader::settled() {
    const auto now = stamps();
    if (now != seen_) {  // still being written
        seen_ = now;
        timer_->start(kQuietMs);
        return;
    }
    if (now == loaded_) {
        return;  // back as it was loaded
    }
    if (!ready_()) {
        timer_->start(kRetryMs);
        return;
    }
    reload_();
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

// The monster and the item the views show, found again by ID after the loads,
// also after a failed one: the views never show what the tables no longer hold.
void Tmain::reloaddbClick() {
    std::optional<std::int32_t> monster;
    if (monstain->currentIndex() >= 0) {
        monster = entryId(monsterentry());
    }
    std::optional<std::int32_t> item;
    if (!selitem_.empty()) {
        item = entryId(selitem_);
    }
    try {
        dbpath_handle();
    } catch (...) {
        reshowmonster(monster);
        reshowitem(item);
        throw;
    }
    reshowmonster(monster);
    reshowitem(item);
}

void Tmain::reshowmonster(std::optional<std::int32_t> id) {
    if (!id) {
        return;
    }
    if (const auto hit = findPickerId(mobs_, monstermodel_->rows(), std::to_string(*id))) {
        showmonsterat(*hit);
        return;
    }
    memo->clear();
    kimmodel_->setrows({Row{}});
}

// An item the filters now hide is shown still, as before the reload.
void Tmain::reshowitem(std::optional<std::int32_t> id) {
    if (!id) {
        return;
    }
    if (const auto hit = findPickerId(items_, itemmodel_->rows(), std::to_string(*id))) {
        showitemat(*hit);
        return;
    }
    if (const ItemRecord* hidden = findItem(items_, *id)) {
        selitem_ = pickerEntry(hidden->name2(), hidden->id);
        iteminfo2(selitem_);
        return;
    }
    selitem_.clear();
    itmmodel_->setrows({});
    itemdesc->clear();
}

}  // namespace velmora

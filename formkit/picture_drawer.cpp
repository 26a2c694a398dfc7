#include "formkit/picture_drawer.h"

#include "formkit/drawing_thread.h"

#include <QCoreApplication>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <utility>

namespace quilox {

namespace {

// Blocks from this size on are mapped on their own (see send).
constexpr int LargePictureBytes = 1024 * 1024;

} // namespace

PictureDrawer::PictureDrawer(DrawFunction draw) : draw_(std::move(draw))
{}

PictureDrawer::~PictureDrawer() = default;

void PictureDrawer::order(Owner &owner, const DrawOrder &order)
{
    emit ordered(order, &owner);
    if (failed_ || !order.resource)
        return;
    if (std::any_of(waiting_.begin(), waiting_.end(), [&owner, &order](const Waiting &w) {
            return w.owner == &owner && w.order == order;
        }))
        return;
    waiting_.push_back({nextTicket_++, &owner, order, !held_});
    if (!held_)
        send(waiting_.back());
}

void PictureDrawer::holdBack(bool hold)
{
    held_ = hold;
    if (hold)
        return;
    for (Waiting &w : waiting_)
        if (!std::exchange(w.sent, true))
            send(w);
}

void PictureDrawer::send(const Waiting &w)
{
    if (!thread_) {
        // Pictures at a screen's size are tens of MiB each, made on the
        // drawing thread and dropped on the GUI thread. glibc raises its mmap
        // threshold to the largest block freed, after which such pictures
        // come from the arenas, which keep their memory once they are
        // dropped; a fixed threshold maps each one and gives it back whole.
        mallopt(M_MMAP_THRESHOLD, LargePictureBytes);
        thread_ = std::make_unique<DrawingThread>(draw_);
        connect(thread_.get(), &DrawingThread::drawn, this, &PictureDrawer::finished,
                Qt::QueuedConnection);
        connect(thread_.get(), &DrawingThread::failed, this, &PictureDrawer::fail,
                Qt::QueuedConnection);
        thread_->start(QThread::LowPriority);
    }
    thread_->enqueue(w.ticket, w.owner, w.order);
}

void PictureDrawer::dropWaiting(const Owner &owner)
{
    std::erase_if(waiting_, [&owner](const Waiting &w) { return w.owner == &owner; });
    if (thread_)
        thread_->dropQueued(&owner);
}

void PictureDrawer::setDrawFunction(DrawFunction draw)
{
    if (thread_)
        thread_->setDrawFunction(draw);
    draw_ = std::move(draw);
}

void PictureDrawer::finished(quint64 ticket, const DrawOrder &order, const QImage &picture)
{
    thread_->received();
    const auto it = std::find_if(waiting_.begin(), waiting_.end(),
                                 [ticket](const Waiting &w) { return w.ticket == ticket; });
    if (it == waiting_.end())
        return;
    Owner *owner = it->owner;
    waiting_.erase(it);
    owner->pictureDrawn(order, picture);
    emit drawn(order, picture, owner);
}

void PictureDrawer::fail(const QString &message)
{
    thread_->received();
    if (std::exchange(failed_, true))
        return;
    waiting_.clear();
    thread_->dropAll();
    const QString line = QCoreApplication::translate(
        "PictureDrawer", "quilox: pictures are shown scaled, not drawn at the screen's size: %1");
    std::fprintf(stderr, "%s\n", line.arg(message).toLocal8Bit().constData());
    std::fflush(stderr);
}

} // namespace quilox

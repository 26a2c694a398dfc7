/*
 * Runs one worker thread over a locked queue of draw orders, each tagged with a ticket and an
 * owner pointer. run() waits for work, then takes the front order and a copy of the draw function
 * under the lock. It draws outside the lock, then emits drawn or failed while holding the lock
 * again. The destructor sets stopping_, clears the queue, wakes the thread and waits for it to
 * finish.
 */
#include "formkit/drawing_thread.h"

#include <exception>
#include <utility>

namespace quilox {

DrawingThread::DrawingThread(DrawFunction draw) : draw_(std::move(draw))
{
    setObjectName(QStringLiteral("quilox drawing"));
}

DrawingThread::~DrawingThread()
{
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
        queue_.clear();
    }
    wake_.notify_one();
    wait();
}

void DrawingThread::enqueue(quint64 ticket, const void *owner, const DrawOrder &order)
{
    {
        const std::lock_guard lock(mutex_);
        queue_.push_back({ticket, owner, order});
    }
    wake_.notify_one();
}

void DrawingThread::dropQueued(const void *owner)
{
    const std::lock_guard lock(mutex_);
    std::erase_if(queue_, [owner](const Queued &q) { return q.owner == owner; });
}

void DrawingThread::dropAll()
{
    const std::lock_guard lock(mutex_);
    queue_.clear();
}

void DrawingThread::setDrawFunction(DrawFunction draw)
{
    const std::lock_guard lock(mutex_);
    draw_ = std::move(draw);
}

void DrawingThread::received() const
{
    const std::lock_guard lock(mutex_);
}

void DrawingThread::run()
{
    for (;;) {
        Queued next;
        DrawFunction draw;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (stopping_)
                return;
            next = queue_.front();
            queue_.pop_front();
            // Copied under the lock, so setDrawFunction can replace it while a drawing runs.
            draw = draw_;
        }
        QImage picture;
        QString failure;
        try {
            picture = draw(next.order);
            // A null image counts as a failure, as does any std::exception from the function.
            if (picture.isNull())
                failure = QStringLiteral("nothing was drawn for %1")
                              .arg(QString::fromLatin1(next.order.resource));
        } catch (const std::exception &e) {
            failure = QString::fromUtf8(e.what());
        }
        const std::lock_guard lock(mutex_);
        // If destruction began during the drawing, the result is dropped unsent.
        if (stopping_)
            return;
        if (failure.isEmpty())
            emit drawn(next.ticket, next.order, picture);
        else
            emit failed(failure);
    }
}

} // namespace quilox

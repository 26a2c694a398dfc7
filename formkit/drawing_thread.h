#pragma once

// The one thread that draws pictures at the device size: it takes the
// orders in turn from its queue and hands each drawing to the GUI thread by
// a queued signal.

#include "formkit/draw_order.h"

#include <QImage>
#include <QString>
#include <QThread>

#include <condition_variable>
#include <deque>
#include <mutex>

namespace quilox {

class DrawingThread : public QThread {
    Q_OBJECT

public:
    explicit DrawingThread(DrawFunction draw);
    ~DrawingThread() override;
    DrawingThread(const DrawingThread &) = delete;
    DrawingThread &operator=(const DrawingThread &) = delete;

    void enqueue(quint64 ticket, const void *owner, const DrawOrder &order);
    // The owner's orders not started yet go.
    void dropQueued(const void *owner);
    // Every order not started yet goes.
    void dropAll();
    void setDrawFunction(DrawFunction draw);
    // Called by the receiver of a signal before it reads the signal's
    // arguments. Qt's event queue orders them after the thread wrote them;
    // the signals are sent under the thread's lock and the receiver takes it
    // too, which says so where ThreadSanitizer sees it (Debian's Qt is not
    // built for it).
    void received() const;

signals:
    void drawn(quint64 ticket, const quilox::DrawOrder &order, const QImage &picture);
    void failed(const QString &message);

protected:
    void run() override;

private:
    struct Queued {
        quint64 ticket;
        const void *owner;
        DrawOrder order;
    };

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Queued> queue_;
    DrawFunction draw_;
    bool stopping_ = false;
};

} // namespace quilox

#include "formkit/picture_drawer.h"

#include "formkit/drawing_worker.h"

#include <QThread>

#include <algorithm>
#include <cstdio>
#include <utility>

namespace quilox {

PictureDrawer::PictureDrawer(DrawFunction draw) : draw_(std::move(draw))
{}

PictureDrawer::~PictureDrawer()
{
    if (!thread_)
        return;
    firstWanted_->store(nextTicket_);
    thread_->quit();
    thread_->wait();
}

void PictureDrawer::start()
{
    thread_ = std::make_unique<QThread>();
    thread_->setObjectName(QStringLiteral("quilox drawing"));
    worker_ = new DrawingWorker(draw_, firstWanted_);
    worker_->moveToThread(thread_.get());
    connect(thread_.get(), &QThread::finished, worker_, &QObject::deleteLater);
    connect(worker_, &DrawingWorker::drawn, this, &PictureDrawer::finished, Qt::QueuedConnection);
    connect(worker_, &DrawingWorker::failed, this, &PictureDrawer::fail, Qt::QueuedConnection);
    thread_->start(QThread::LowPriority);
}

void PictureDrawer::order(const DrawOrder &order)
{
    if (failed_ || !order.resource)
        return;
    if (std::any_of(waiting_.begin(), waiting_.end(),
                    [&order](const Waiting &w) { return w.order == order; }))
        return;
    const quint64 ticket = nextTicket_++;
    waiting_.push_back({ticket, order, !held_});
    if (!held_)
        send(ticket, order);
}

void PictureDrawer::holdBack(bool hold)
{
    held_ = hold;
    if (hold)
        return;
    for (Waiting &w : waiting_)
        if (!std::exchange(w.sent, true))
            send(w.ticket, w.order);
}

void PictureDrawer::send(quint64 ticket, const DrawOrder &order)
{
    if (!thread_)
        start();
    QMetaObject::invokeMethod(
        worker_, [worker = worker_, ticket, order] { worker->draw(ticket, order); },
        Qt::QueuedConnection);
}

void PictureDrawer::dropWaiting()
{
    firstWanted_->store(nextTicket_);
    waiting_.clear();
}

void PictureDrawer::setDrawFunction(DrawFunction draw)
{
    if (!thread_) {
        draw_ = std::move(draw);
        return;
    }
    QMetaObject::invokeMethod(
        worker_, [worker = worker_, draw = std::move(draw)] { worker->setDrawFunction(draw); },
        Qt::QueuedConnection);
}

void PictureDrawer::finished(quint64 ticket, const DrawOrder &order, const QImage &picture)
{
    const auto it = std::find_if(waiting_.begin(), waiting_.end(),
                                 [ticket](const Waiting &w) { return w.ticket == ticket; });
    if (it == waiting_.end())
        return;
    waiting_.erase(it);
    emit drawn(order, picture);
}

void PictureDrawer::fail(const QString &message)
{
    if (std::exchange(failed_, true))
        return;
    dropWaiting();
    std::fprintf(stderr, "quilox: pictures are shown scaled, not drawn at the screen's size: %s\n",
                 message.toUtf8().constData());
    std::fflush(stderr);
}

} // namespace quilox

#pragma once

// The picture drawer's worker: lives on the drawing thread and draws one
// order at a time, skipping those that are no longer wanted.

#include "formkit/draw_order.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <memory>

namespace quilox {

class DrawingWorker : public QObject {
    Q_OBJECT

public:
    DrawingWorker(DrawFunction draw, std::shared_ptr<const std::atomic<quint64>> firstWanted);

    void draw(quint64 ticket, const quilox::DrawOrder &order);
    void setDrawFunction(DrawFunction draw) { draw_ = std::move(draw); }

signals:
    void drawn(quint64 ticket, const quilox::DrawOrder &order, const QImage &picture);
    void failed(const QString &message);

private:
    DrawFunction draw_;
    std::shared_ptr<const std::atomic<quint64>> firstWanted_;
};

} // namespace quilox

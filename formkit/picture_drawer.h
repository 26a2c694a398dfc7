#pragma once

// Pictures drawn at the exact device size of a window whose scale is
// neither of the embedded sets' (a 150 % desktop, a zoom step, full screen),
// on one thread that starts with the first such picture. Until a drawing is
// handed over, a window shows the embedded picture scaled.

#include "formkit/draw_order.h"

#include <QImage>
#include <QObject>

#include <memory>
#include <vector>

namespace quilox {

class DrawingThread;

class PictureDrawer : public QObject {
    Q_OBJECT

public:
    explicit PictureDrawer(DrawFunction draw);
    ~PictureDrawer() override;
    PictureDrawer(const PictureDrawer &) = delete;
    PictureDrawer &operator=(const PictureDrawer &) = delete;

    // Asks for a drawing; drawn() hands it over from the event loop. An
    // order already waiting is not drawn twice. Nothing is drawn once a
    // drawing has failed.
    void order(const DrawOrder &order);
    // Orders not handed over yet are not wanted any more (the scale changed).
    void dropWaiting();
    bool failed() const { return failed_; }
    // Whether the drawing thread was ever started.
    bool started() const { return thread_ != nullptr; }

    // Test seams: replaces the drawing (to make one wait, or fail); while
    // held back, orders wait unsent (no thread starts), and letting go sends
    // them.
    void setDrawFunction(DrawFunction draw);
    void holdBack(bool hold);

signals:
    void drawn(const quilox::DrawOrder &order, const QImage &picture);

private:
    void send(quint64 ticket, const DrawOrder &order);
    void finished(quint64 ticket, const quilox::DrawOrder &order, const QImage &picture);
    void fail(const QString &message);

    struct Waiting {
        quint64 ticket;
        DrawOrder order;
        bool sent;
    };

    DrawFunction draw_;
    std::unique_ptr<DrawingThread> thread_;
    std::vector<Waiting> waiting_;
    quint64 nextTicket_ = 0;
    bool failed_ = false;
    bool held_ = false;
};

} // namespace quilox

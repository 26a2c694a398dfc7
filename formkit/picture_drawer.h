#pragma once

// Pictures drawn at the exact device size of a window whose scale is
// neither of the embedded sets' (a 150 % desktop, a zoom step, full screen),
// on one thread that starts with the first such picture. Until a drawing is
// handed over, a window shows the embedded picture scaled. Each order has an
// owner, which alone is handed the drawing: what one owner drops leaves
// another's be.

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
    // Who orders drawings and is handed them. It drops its orders before it
    // goes (dropWaiting).
    class Owner {
    public:
        virtual void pictureDrawn(const DrawOrder &order, const QImage &picture) = 0;

    protected:
        ~Owner() = default;
    };

    explicit PictureDrawer(DrawFunction draw);
    ~PictureDrawer() override;
    PictureDrawer(const PictureDrawer &) = delete;
    PictureDrawer &operator=(const PictureDrawer &) = delete;

    // Asks for a drawing for its owner, handed to it from the event loop.
    // An order the owner already has waiting is not drawn twice. Nothing is
    // drawn once a drawing has failed.
    void order(Owner &owner, const DrawOrder &order);
    // The owner's orders not handed over yet are not wanted any more (its
    // scale changed, or it went).
    void dropWaiting(const Owner &owner);
    bool failed() const { return failed_; }
    // Whether the drawing thread was ever started.
    bool started() const { return thread_ != nullptr; }

    // Test seams: replaces the drawing (to make one wait, or fail); while
    // held back, orders wait unsent (no thread starts), and letting go sends
    // them.
    void setDrawFunction(DrawFunction draw);
    void holdBack(bool hold);

signals:
    // An owner asked for a drawing, taken or not; for those who watch.
    void ordered(const quilox::DrawOrder &order, const void *owner);
    // After the owner was handed the drawing; for those who watch.
    void drawn(const quilox::DrawOrder &order, const QImage &picture, const void *owner);

private:
    struct Waiting {
        quint64 ticket;
        Owner *owner;
        DrawOrder order;
        bool sent;
    };

    void send(const Waiting &w);
    void finished(quint64 ticket, const quilox::DrawOrder &order, const QImage &picture);
    void fail(const QString &message);

    DrawFunction draw_;
    std::unique_ptr<DrawingThread> thread_;
    std::vector<Waiting> waiting_;
    quint64 nextTicket_ = 0;
    bool failed_ = false;
    bool held_ = false;
};

} // namespace quilox

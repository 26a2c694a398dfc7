/*
 * Draws one order per call on the drawing thread and reports the picture, or a one-line failure,
 * by signal; orders whose ticket is below the shared counter are skipped.
 */
#include "formkit/drawing_worker.h"

#include <exception>
#include <utility>

namespace quilox {

DrawingWorker::DrawingWorker(DrawFunction draw,
                             std::shared_ptr<const std::atomic<quint64>> firstWanted)
    : draw_(std::move(draw)), firstWanted_(std::move(firstWanted))
{}

void DrawingWorker::draw(quint64 ticket, const DrawOrder &order)
{
    // Checked only at the start; a drawing already running still finishes.
    if (ticket < firstWanted_->load())
        return;
    try {
        QImage picture = draw_(order);
        if (picture.isNull()) {
            emit failed(QStringLiteral("nothing was drawn for %1")
                            .arg(QString::fromLatin1(order.resource)));
            return;
        }
        emit drawn(ticket, order, picture);
    } catch (const std::exception &e) {
        emit failed(QString::fromUtf8(e.what()));
    }
}

} // namespace quilox

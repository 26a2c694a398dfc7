/*
 * Runs a coarse QTimer whose timeout calls tick; each setter calls apply, which keeps the clock
 * running only while enabled, with a positive interval, on a loaded form.
 */
#include "formkit/timer.h"

namespace quilox {

Timer::Timer(Host &form) : form_(form)
{
    timer_.setTimerType(Qt::CoarseTimer);
    QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] { tick(); });
    form_.addTimer(*this);
}

void Timer::setInterval(int milliseconds)
{
    intervalMs_ = milliseconds;
    apply();
}

void Timer::setEnabled(bool enabled)
{
    enabled_ = enabled;
    apply();
}

void Timer::tick()
{
    if (!enabled_ || intervalMs_ <= 0 || !form_.isLoaded())
        return;
    if (handler_)
        handler_();
}

void Timer::stop()
{
    // Left enabled but with no interval, so apply keeps it stopped.
    timer_.stop();
    intervalMs_ = 0;
    enabled_ = true;
}

void Timer::apply()
{
    if (enabled_ && intervalMs_ > 0 && form_.isLoaded())
        timer_.start(intervalMs_);
    else
        timer_.stop();
}

} // namespace quilox

#pragma once

#include <QTimer>

#include <functional>

namespace quilox {

// The timer control: Interval in milliseconds, Enabled, and its Timer event,
// which runs only while its form is loaded.
class Timer {
public:
    // What a timer asks of its form: to be stopped when it unloads, and
    // whether it is loaded (never after End, which unloads every form).
    class Host {
    public:
        virtual void addTimer(Timer &timer) = 0;
        virtual bool isLoaded() const = 0;

    protected:
        ~Host() = default;
    };

    explicit Timer(Host &form);
    void setInterval(int milliseconds);
    int interval() const { return intervalMs_; }
    void setEnabled(bool enabled);
    bool enabled() const { return enabled_; }
    void setHandler(std::function<void()> handler) { handler_ = std::move(handler); }

    // Runs one tick now, as the clock would.
    void tick();

    void stop();
    bool running() const { return timer_.isActive(); }

private:
    void apply();

    Host &form_;
    QTimer timer_;
    std::function<void()> handler_;
    int intervalMs_ = 0;
    bool enabled_ = true;
};

} // namespace quilox

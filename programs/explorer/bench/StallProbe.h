#pragma once

#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>

// The event loop's longest stall while it runs: a 5 ms timer, a late tick is a stall.
class StallProbe {
public:
    StallProbe()
    {
        probe_.setInterval(5);
        QObject::connect(&probe_, &QTimer::timeout, [this] {
            longestMs = std::max(longestMs, sinceTick_.nsecsElapsed() / 1e6);
            sinceTick_.start();
        });
        sinceTick_.start();
        probe_.start();
    }
    double longestMs = 0;

private:
    QTimer probe_;
    QElapsedTimer sinceTick_;
};

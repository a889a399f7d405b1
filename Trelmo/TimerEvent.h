#pragma once

#include "platform/com/ComObject.h"

#include <QObject>
#include <QUuid>
#include <cstdint>

// A periodic timer that raises Timer on the thread that made it, while that thread runs its events. A new timer
// is stopped with an interval of 1000 ms. Nothing it does reports a failure: a timer that cannot start stays
// stopped. Destroying a running timer stops it.
class TimerEvent : public QObject, public ComObject {
    Q_OBJECT
    Q_PROPERTY(bool Enabled READ Enabled WRITE setEnabled)
    Q_PROPERTY(int Interval READ Interval WRITE setInterval)

public:
    TimerEvent();
    ~TimerEvent() override;

    static QUuid classId();
    static QUuid interfaceId();
    static QUuid eventInterfaceId();
    bool supportsInterface(const QUuid& iid) const override;

    // True starts a stopped timer (an interval below 1 starts nothing); a running one is left as it is.
    void setEnabled(bool blnEnabled);
    bool Enabled() const;
    // Below 1 stops the timer and reads back as 0; otherwise a running timer restarts with the new period.
    void setInterval(int32_t lngInterval);
    int32_t Interval() const { return interval_; }

    // Raises Timer when timerId is this object's own; used by the library's timer procedure.
    void TimerCallBack(uint32_t timerId);

signals:
    void Timer();

private:
    int32_t interval_ = 1000;
    uint32_t timerId_ = 0;
};

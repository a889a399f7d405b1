#pragma once

#include "platform/com/ComObject.h"

#include <QObject>
#include <QString>
#include <QUuid>
#include <cstdint>

// The contract for reporting progress and status texts, each with a cancel flag the receiver may set. A client
// derives from it to receive reports; this class itself ignores them and leaves every argument as it was.
class IStatusCallBack : public QObject, public ComObject {
    Q_OBJECT

public:
    IStatusCallBack();
    ~IStatusCallBack() override;

    static QUuid classId();
    static QUuid interfaceId();
    bool supportsInterface(const QUuid& iid) const override;

    // Percent done and the time still to go in ms (-1 when the caller leaves it out).
    virtual void Progress(int32_t Percentage, bool& Cancel, int32_t& RemainingTimeMSec);
    void Progress(int32_t Percentage, bool& Cancel);
    virtual void Message(QString& Text, bool& Cancel);
};

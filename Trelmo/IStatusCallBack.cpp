/*
 * Provides a default status receiver that accepts every report and drops it, so one can be passed
 * where no feedback is wanted; the two-argument Progress supplies -1 for the remaining time and
 * goes through the virtual three-argument form.
 */
#include "Trelmo/IStatusCallBack.h"

IStatusCallBack::IStatusCallBack() = default;

IStatusCallBack::~IStatusCallBack() = default;

QUuid IStatusCallBack::classId()
{
    static const QUuid id = QUuid::fromString(u"{44F95FEE-BC0B-477A-9319-46253A0CB212}");
    return id;
}

QUuid IStatusCallBack::interfaceId()
{
    static const QUuid id = QUuid::fromString(u"{B38EC19B-92F8-4339-97EC-A42A7170C244}");
    return id;
}

bool IStatusCallBack::supportsInterface(const QUuid& iid) const
{
    return iid == interfaceId() || ComObject::supportsInterface(iid);
}

void IStatusCallBack::Progress(int32_t, bool&, int32_t&) {}

void IStatusCallBack::Progress(int32_t Percentage, bool& Cancel)
{
    int32_t remaining = -1;
    Progress(Percentage, Cancel, remaining);
}

void IStatusCallBack::Message(QString&, bool&) {}

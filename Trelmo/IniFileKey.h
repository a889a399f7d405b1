#pragma once

#include "platform/com/ComObject.h"

#include <QObject>
#include <QString>
#include <QUuid>

// One key of an ini file section: its name and its value. Key is a free text for the caller.
class IniFileKey : public QObject, public ComObject {
    Q_OBJECT
    Q_PROPERTY(QString Key READ Key WRITE setKey)
    Q_PROPERTY(QString KeyName READ KeyName WRITE setKeyName)
    Q_PROPERTY(QString KeyValue READ KeyValue WRITE setKeyValue)

public:
    IniFileKey();
    ~IniFileKey() override;

    static QUuid classId();
    static QUuid interfaceId();
    bool supportsInterface(const QUuid& iid) const override;

    QString Key() const { return key_; }
    void setKey(const QString& v) { key_ = v; }
    void setKeyName(const QString& v) { keyName_ = v; }
    QString KeyName() const { return keyName_; }
    void setKeyValue(const QString& v) { keyValue_ = v; }
    QString KeyValue() const { return keyValue_; }

private:
    QString key_;
    QString keyName_;
    QString keyValue_;
};

using IniFileKeyPtr = ComPtr<IniFileKey>;

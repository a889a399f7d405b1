#pragma once

#include "Trelmo/IniFileKeys.h"
#include "platform/com/ComObject.h"

#include <QObject>
#include <QString>
#include <QUuid>

// One section of an ini file: its name and its keys. Key is a free text for the caller.
class IniFileSection : public QObject, public ComObject {
    Q_OBJECT
    Q_PROPERTY(QString Key READ Key WRITE setKey)
    Q_PROPERTY(QString SectionName READ SectionName WRITE setSectionName)
    Q_PROPERTY(IniFileKeysPtr Keys READ Keys WRITE setKeys)

public:
    IniFileSection();
    ~IniFileSection() override;

    static QUuid classId();
    static QUuid interfaceId();
    bool supportsInterface(const QUuid& iid) const override;

    QString Key() const { return key_; }
    void setKey(const QString& v) { key_ = v; }
    void setSectionName(const QString& v) { sectionName_ = v; }
    QString SectionName() const { return sectionName_; }
    // Made empty on first use. Failures are the library error "IniFileSection:Keys Property Get".
    IniFileKeysPtr Keys();
    // Shares the given collection. Failures are the library error "IniFileSection:Keys Property Set".
    void setKeys(const IniFileKeysPtr& keys);

private:
    QString key_;
    QString sectionName_;
    IniFileKeysPtr keys_;
};

using IniFileSectionPtr = ComPtr<IniFileSection>;

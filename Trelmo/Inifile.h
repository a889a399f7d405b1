#pragma once

#include "Trelmo/IniFileSection.h"
#include "Trelmo/IniFileSections.h"
#include "platform/com/ComObject.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUuid>

// An ini file held in memory: sections of keys with text values (see ProfileText for how a file reads). Reading
// merges a file into what is held; writing puts out the whole model. Every other member works on the model only.
class Inifile : public QObject, public ComObject {
    Q_OBJECT
    Q_PROPERTY(IniFileSectionsPtr Sections READ Sections WRITE setSections)

public:
    Inifile();
    ~Inifile() override;

    static QUuid classId();
    static QUuid interfaceId();
    bool supportsInterface(const QUuid& iid) const override;

    // Replaces the file at strPath by the model's sections that hold keys, in order, written whole under a
    // temporary name and renamed over it; a model without keys leaves no file. A failure leaves the file as it
    // was and raises with the source "Inifile:WriteInifile".
    void WriteIniFile(const QString& strPath) const;
    // Merges the file's sections and keys into the model: new ones are appended, keys held already take the
    // file's value, nothing is removed. No file there raises 30000 "File not found"; a line without "=" in a
    // section raises 9 (what was read before it stays).
    void ReadIniFile(const QString& strPath);
    // The same two on the file's bytes.
    void MergeText(const QByteArray& bytes);
    QByteArray Text() const;

    IniFileSectionsPtr Sections();
    void setSections(const IniFileSectionsPtr& sections) { sections_ = sections; }

    // Adds the section and key as needed and sets the value; the file is not touched.
    IniFileKeyPtr WriteKey(const QString& Section, const QString& Key, const QString& Value);
    // Empty when the section or the key is missing.
    QString GetKeyValue(const QString& Section, const QString& Key);
    // The section's "name=value" lines (only the values when Keyless) joined by Delimiter; empty when the section
    // is missing, error 9 when it holds no keys.
    QString GetSection(const QString& Section, const QString& Delimiter = QStringLiteral("\r\n"), bool Keyless = false);
    // Replaces the section (moved to the end) by the elements of sKeys split at Delimiter. An element
    // "name=value" becomes the key name followed by the first free number from 1 ("a=x" gives a1), its value
    // trimmed of blanks; when Keyless each element whole is the value of the key named by the number alone. The
    // whole list is checked before the model changes: an element without "=" raises 30000 "No valid string", an
    // empty one 9, and the section stays as it was.
    IniFileSectionPtr WriteSection(const QString& Section, const QString& sKeys,
                                   const QString& Delimiter = QStringLiteral("\r\n"), bool Keyless = false);

private:
    IniFileSectionsPtr sections_;
};

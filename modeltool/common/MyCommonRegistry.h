#pragma once

#include "platform/base/Variant.h"
#include "platform/registry/Registry.h"

#include <QString>

// The registry procedures of the tool's common module, through which it keeps its one setting (the language).
namespace MyCommon {
// The value as text: a string up to its first NUL, a binary value as its first two bytes read as a signed
// 16-bit number (low byte first) in decimal; any other kind, or no value, gives "".
QString QueryValueText(HKEY key, const QString& valueName);
// The text of a value below root\subKey; "" when the key or value is missing.
Variant GetRegSetting(HKEY& root, QString& subKey, QString& valueName);
// Creates the key as needed and writes the value as a string without a terminating NUL; failures go unnoticed.
void SaveRegSetting(HKEY& root, QString& subKey, QString& valueName, QString& data);
} // namespace MyCommon

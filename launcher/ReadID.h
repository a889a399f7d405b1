#pragma once

#include <QString>

// Asks the printer on a port who it is: sends the identification query "UV" (no line end) and maps the part
// number at the start of the reply's first comma-separated field to a model code ("RM3", "RS5", "R2USB", "R2",
// "RX7", or "" for a part number the launcher does not know). A reply without a comma, or whose first field is
// longer than 11 characters, is asked again once. Every failure is told in one box (exclamation icon, the
// launcher's title Globals::AppTitle).
class ReadID {
public:
    // The model code of a reply's first field, by its first 8 characters (exact, letter case counts).
    static QString ModelOfPartNumber(const QString& firstField);

    // sPort: a port text ("COM1:", perhaps followed by more text) or the name of a printer on USB. On success
    // sIdValue is the model code and the result True (also for an unknown part number); a held port gives ""
    // and False; other failures leave sIdValue alone and give False.
    bool ReadPrinterID(const QString& sPort, QString& sIdValue);
};

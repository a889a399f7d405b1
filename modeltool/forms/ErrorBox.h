#pragma once

#include <QString>

class ComError;

// The box in which a handler reports an unexpected numbered error: the number, a run of blanks and the
// description, with the critical icon and the title AppTitle.
class ErrorBox {
public:
    static QString Text(const ComError& error, int blanks = 3);
    static void Show(const ComError& error, int blanks = 3);
};

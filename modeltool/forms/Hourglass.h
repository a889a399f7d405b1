#pragma once

#include <QCursor>
#include <QPointer>
#include <QWidget>

// The hourglass for the scope of a long step, and the pointer shown before back on every way out (or at restore).
// Made without a widget it is the whole application's pointer; made for a widget, that widget's own pointer (no
// widget, or one gone meanwhile, is left alone).
class Hourglass {
public:
    Hourglass();
    explicit Hourglass(QWidget* widget);
    ~Hourglass();
    Hourglass(const Hourglass&) = delete;
    Hourglass& operator=(const Hourglass&) = delete;
    void restore();

private:
    const bool application_;
    QPointer<QWidget> widget_;
    bool hadCursor_ = false;
    QCursor saved_;
    bool restored_ = false;
};

/*
 * Shows a wait cursor for the object's life, either as the application's override cursor or on one
 * widget, and puts the earlier cursor back once, through restore or the destructor.
 */
#include "modeltool/forms/Hourglass.h"

#include <QApplication>

Hourglass::Hourglass() : application_(true)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

Hourglass::Hourglass(QWidget* widget) : application_(false), widget_(widget)
{
    if (!widget_)
        return;
    // Whether the widget had its own cursor decides later between setting the saved one back and
    // unsetting it.
    hadCursor_ = widget_->testAttribute(Qt::WA_SetCursor);
    saved_ = widget_->cursor();
    widget_->setCursor(Qt::WaitCursor);
}

Hourglass::~Hourglass()
{
    restore();
}

void Hourglass::restore()
{
    if (restored_)
        return;
    restored_ = true;
    if (application_) {
        QApplication::restoreOverrideCursor();
        return;
    }
    if (!widget_)
        return;
    if (hadCursor_)
        widget_->setCursor(saved_);
    else
        widget_->unsetCursor();
}

#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

// A form's named controls in the order they were named: each with its name, its index in a control array (none
// when -1) and the id of its caption's text as its tag, so that captions come from the language file and the
// form's code and tests find a control by the name the form gives it.
class NamedControls {
public:
    void add(QObject* control, const QString& name, int index = -1, int textId = 0);
    // The control of that name and index (-1: one outside any array); null when there is none.
    QObject* find(const QString& name, int index = -1) const;
    // Every control named, in that order (those deleted since are null).
    const QList<QPointer<QObject>>& all() const { return controls_; }

private:
    QList<QPointer<QObject>> controls_;
};

#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <functional>

class QWidget;

// A form's named controls in the order they were named: each with its name, its index in a control array (none
// when -1) and the id of its caption's text as its tag, so that captions come from the language file and the
// form's code and tests find a control by the name the form gives it.
class NamedControls {
public:
    // The text of an id; raises when the language lacks it.
    using Lookup = std::function<QString(int32_t textId)>;

    void add(QObject* control, const QString& name, int index = -1, int textId = 0);
    // The control of that name and index (-1: one outside any array); null when there is none.
    QObject* find(const QString& name, int index = -1) const;
    // Every control named, in that order (those deleted since are null).
    const QList<QPointer<QObject>>& all() const { return controls_; }

    // Hands each named widget whose tag is a text id, with that id, to apply in naming order, until apply returns
    // false; false then.
    bool forEachCaption(const std::function<bool(QWidget* control, int32_t textId)>& apply) const;
    // Each named widget whose tag is a text id, except those in except, gets the text of that id as its caption.
    void applyCaptions(const Lookup& text, const QList<QObject*>& except = {}) const;
    // The same for widgets named elsewhere. A caption whose text the language lacks keeps what it shows.
    static void applyCaptions(const QList<QWidget*>& controls, const Lookup& text);

private:
    QList<QPointer<QObject>> controls_;
};

#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <QWidget>

// The control of window that has the given object name: windows keep their controls to themselves
// and name them for the tests. The dialogs are children of the main window, so a name may stand in
// more than one of them: a name that no control of that type has, or more than one, ends the test
// run at once rather than let the test drive the wrong control.
template <typename Control> Control* control(const QObject& window, const QString& name)
{
    const QList<Control*> found = window.findChildren<Control*>(name);
    if (found.size() != 1)
        qFatal("%s has %d %s named \"%s\", not one", window.metaObject()->className(), int(found.size()),
               Control::staticMetaObject.className(), qPrintable(name));
    return found.constFirst();
}

// The controls of window with the given names, in that order.
inline QList<QWidget*> controls(const QObject& window, const QStringList& names)
{
    QList<QWidget*> found;
    for (const QString& name : names)
        found << control<QWidget>(window, name);
    return found;
}

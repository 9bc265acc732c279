#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <QWidget>

// The control of window that has the given object name: windows keep their controls to themselves
// and name them for the tests. A name that no control of that type has ends the test run at once.
template <typename Control> Control* control(const QObject& window, const QString& name)
{
    auto* found = window.findChild<Control*>(name);
    if (!found)
        qFatal("%s has no %s named \"%s\"", window.metaObject()->className(),
               Control::staticMetaObject.className(), qPrintable(name));
    return found;
}

// The controls of window with the given names, in that order.
inline QList<QWidget*> controls(const QObject& window, const QStringList& names)
{
    QList<QWidget*> found;
    for (const QString& name : names)
        found << control<QWidget>(window, name);
    return found;
}

#pragma once

#include <QStringView>

#include <initializer_list>
#include <utility>

class QObject;

// Gives each control (a widget or an action) its object name: the name of what it does, by which tests and
// the keyboard checks find it while the window keeps the control to itself.
void nameControls(std::initializer_list<std::pair<QObject*, QStringView>> controls);

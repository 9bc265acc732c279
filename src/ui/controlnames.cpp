#include "controlnames.h"

#include <QObject>

void nameControls(std::initializer_list<std::pair<QObject*, QStringView>> controls)
{
    for (const auto& [control, name] : controls)
        control->setObjectName(name.toString());
}

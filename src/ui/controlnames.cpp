#include "controlnames.h"

#include <QWidget>

void nameControls(std::initializer_list<std::pair<QWidget*, QStringView>> controls)
{
    for (const auto& [control, name] : controls)
        control->setObjectName(name.toString());
}

#include "functionentry.h"

#include <algorithm>

FunctionEntry FunctionEntry::normalized() const&
{
    return FunctionEntry(*this).normalized();
}

FunctionEntry FunctionEntry::normalized() &&
{
    label = storedLabel(label);
    bus = std::max(bus, 0);
    const bool keyed = kind == ScenarioModule || (kind == CenScene && cen >= 0 && cen <= 2);
    if (!keyed)
        key.clear();
    if (kind != CenScene || !keyed)
        cen = 0;
    reverse = kind == GroupScene && reverse;
    return std::move(*this);
}

QString FunctionEntry::storedLabel(const QString& label)
{
    static const QString temperatureFormat = QStringLiteral(" %.1f C");
    QString stored = label;
    while (stored.contains(temperatureFormat))
        stored.remove(temperatureFormat);
    return stored;
}

#include "groupline.h"

#include "openhabgrammar.h"

using namespace Qt::StringLiterals;

QString groupItemLine(const QString& name, const GroupLabels& labels)
{
    const auto label = labels.constFind(name);
    if (label == labels.cend())
        return u"Group "_s + name;
    return u"Group "_s + name + u' ' + quotedText(*label);
}

GroupNaming readGroupItemLine(QStringView text)
{
    const qsizetype blank = text.indexOf(u' ');
    if (blank > 0) {
        const QString name = text.left(blank).toString();
        if (isValidGroupName(name)) {
            if (const std::optional<QString> label = unquotedText(text.sliced(blank + 1)))
                return {name, *label};
        }
    }
    return {text.toString(), {}};
}

#include "captions.h"

#include "language.h"

QString Caption::key() const
{
    return sub < 0 ? QString::number(tag) : QString::number(tag) + QLatin1Char('.') + QString::number(sub);
}

namespace Captions {

QString text(const Language& language, const Caption& caption)
{
    return language.caption(caption.key());
}

QStringList columnTexts(const Language& language)
{
    QStringList texts;
    for (const Caption& caption : {LabelColumn, AddressColumn, VoiceColumn, GroupsColumn})
        texts << text(language, caption);
    return texts;
}

QStringList csvColumnTexts(const Language& language)
{
    return columnTexts(language) << text(language, KeyColumn) << language.getMsg(Msg::CsvReversedColumn);
}

QStringList groupHeaderTexts(const Language& language)
{
    QStringList texts;
    for (const Caption& caption : GroupHeaders)
        texts << text(language, caption);
    return texts;
}

QStringList germanGroupHeaders()
{
    QStringList texts;
    for (const Caption& caption : GroupHeaders)
        texts << caption.german.toString();
    return texts;
}

} // namespace Captions

#include "openhabgenerator.h"

#include "groupline.h"
#include "model/functionvocabulary.h"
#include "model/projectini.h"
#include "rulesbuilder.h"
#include "sitemapbuilder.h"

using namespace Qt::StringLiterals;

namespace {

// How each kind of function appears in the items file.
struct KindItem
{
    const char16_t* type;
    const char16_t* icon;
    const char16_t* tag; // for voice control; the blind's own item has none, its companion carries it
};

const KindItem kindItems[FunctionEntry::KindCount] = {
    {u"Switch", u"light", u"Lighting"},
    {u"Dimmer", u"heating", u"Lighting"},
    {u"Rollershutter", u"rollershutter", nullptr},
    {u"Switch", u"mediacontrol", u"Switchable"},
    {u"Switch", u"cinema", u"Switchable"},
    {u"Switch", u"groundfloor", u"Switchable"},
};

} // namespace

FileErrors OpenHabGenerator::saveItems(const QList<FunctionEntry>& rows)
{
    return writeProjectFiles(itemFiles(rows));
}

QList<std::pair<QString, GeneratedText>> OpenHabGenerator::itemFiles(const QList<FunctionEntry>& rows) const
{
    SitemapBuilder sitemap(m_language, !ProjectIni(projectPath).groupByRooms(), groupNames, groupLabels);
    RulesBuilder rules(rows);
    QStringList exposed;
    const GeneratedText items = itemsFile(rows, [&](const FunctionEntry& row, const ItemLines& lines) {
        exposed << lines.exposed;
        sitemap.add(row.kind, row.alias, row.groups);
        rules.buildRowRules(row);
    });

    return {{ItemsFile, items},
            {CloudFile, GeneratedText(buildCloudFile(exposed))},
            {RulesFile, rules.build()},
            {SitemapFile, sitemap.build(projectName)}};
}

GeneratedText OpenHabGenerator::itemsFile(const QList<FunctionEntry>& rows, const ItemVisitor& visit) const
{
    GeneratedText items;
    items.add(ItemsGroupsHeading);
    for (const QString& group : groupNames)
        items.add(groupItemLine(group, groupLabels));
    items.add(QString());
    items.add(ItemsFunctionsHeading);
    for (const FunctionEntry& li : rows) {
        // Rows come from the editor or the items file and always have a known kind; a row of any
        // other kind has no item to write.
        if (li.kind < 0 || li.kind >= FunctionEntry::KindCount)
            continue;
        const ItemLines lines = buildItemLine(li);
        items.add(lines.line);
        if (!lines.companion.isEmpty())
            items.add(lines.companion);
        if (visit)
            visit(li, lines);
    }
    return items;
}

QString OpenHabGenerator::itemLine(const FunctionEntry& v)
{
    const KindItem& kind = kindItems[v.kind];
    const bool hasGroups = !v.groups.isEmpty();
    const bool tagged = v.voiceOn() && kind.tag;
    const bool hasBinding = v.kind != FunctionEntry::GroupScene;
    const QString binding = hasBinding ? buildBinding(v.kind, v.address, v.key, v.bus, v.cen) : QString();
    // Most functions are in one group, whose name needs no copy.
    const QString groups =
        v.groups.size() == 1 ? v.groups.constFirst() : v.groups.join(FunctionEntry::GroupSeparator);
    // One expression, so that the line is allocated once; a part the function lacks is empty.
    return QStringView(kind.type) % u' ' % v.alias % u" \"" % v.label % u"\" <" % kind.icon % u'>' %
           (hasGroups ? u" (" : u"") % groups % (hasGroups ? u")" : u"") % (tagged ? u" [\"" : u"") %
           (tagged ? kind.tag : u"") % (tagged ? u"\"]" : u"") % (hasBinding ? u" {" : u"") % binding %
           (hasBinding ? u"}" : u"");
}

OpenHabGenerator::ItemLines OpenHabGenerator::buildItemLine(const FunctionEntry& v)
{
    ItemLines lines;
    lines.line = itemLine(v);
    if (v.voiceOn())
        lines.exposed << v.alias;
    if (v.kind == FunctionEntry::Automation && v.voiceOn()) {
        // Siri switches its companion on and off; Alexa sets a percentage.
        const QStringView type = v.homeVoice() ? u"Switch" : u"Dimmer";
        const QString name = v.alias + (v.homeVoice() ? Vocabulary::HomeSuffix : Vocabulary::AlexaSuffix);
        lines.companion = type % u' ' % name % u" \"" % v.label % u"\" <rollershutter> [\"Switchable\"]";
        lines.exposed << name;
    }
    return lines;
}

QString OpenHabGenerator::busWhere(FunctionEntry::Kind kind, const QString& address, int localBus,
                                   int cenVariant)
{
    QString where = address;
    for (const QChar separator : {u',', u'.'}) {
        const qsizetype at = where.indexOf(separator);
        if (at >= 0)
            where.remove(at, 1);
    }
    const bool cenPlus = kind == FunctionEntry::CenScene && (cenVariant == 1 || cenVariant == 2);
    if (cenPlus)
        where.prepend(u'2');
    if (localBus > 0)
        where += u"#4#0"_s + QString::number(localBus);
    return where;
}

QString OpenHabGenerator::keyFrame(FunctionEntry::Kind kind, const QString& address, const QString& cenKey,
                                   int localBus, int cenVariant)
{
    QString head = u"*0*"_s;
    QString key = cenKey;
    if (kind == FunctionEntry::CenScene) {
        head = cenVariant == 1 ? u"*25*21#"_s : cenVariant == 2 ? u"*25*23#"_s : u"*15*"_s;
        if (key.size() == 1)
            key.prepend(u'0');
    }
    return head + key + u'*' + busWhere(kind, address, localBus, cenVariant) + u"##"_s;
}

QString OpenHabGenerator::buildBinding(FunctionEntry::Kind kind, const QString& address,
                                       const QString& cenKey, int localBus, int cenVariant)
{
    if (kind == FunctionEntry::Switch || kind == FunctionEntry::Dimmer || kind == FunctionEntry::Automation) {
        const QString who = kind == FunctionEntry::Automation ? u"2"_s : u"1"_s;
        return u"bticino=\"if=webserver;who="_s + who + u";what=0;where="_s +
               busWhere(kind, address, localBus, cenVariant) + u'"';
    }

    // CEN scenes and scenario modules go out as a whole OpenWebNet frame, the same on ON and OFF.
    const QString frame = keyFrame(kind, address, cenKey, localBus, cenVariant);
    return u"mqtt=\">[cmdbroker:bticino/cmd/set:command:ON:"_s + frame +
           u"],>[cmdbroker:bticino/cmd/set:command:OFF:"_s + frame + u"]\",autoupdate=\"false\""_s;
}

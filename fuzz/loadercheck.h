#pragma once

// The items-file loader on arbitrary file content, in memory: the bytes are read as LoadFiles reads
// the items file, and a save is the items file SaveItems would write.
//
// Input: the bytes of bticino.items. Loading must not crash, and load, save and load must be a
// fixed point: the list and groups loaded from what a save wrote are exactly those loaded from
// the input, and saving them again writes the same bytes.

#include "fuzzcheck.h"
#include "model/functionentry.h"
#include "model/functionvocabulary.h"
#include "model/language.h"
#include "openhab/openhabgenerator.h"

#include <QTemporaryDir>

namespace fuzz {

namespace loader {

// A program folder without a catalogue (German built-in texts) and a project folder without
// project.ini (the sitemap's defaults): nothing of the project is on disk.
class Project
{
public:
    QString configDir() const { return m_dir.path() + QStringLiteral("/"); }
    QString projectDir() const { return m_dir.path() + QStringLiteral("/"); }

private:
    QTemporaryDir m_dir;
};

using Rows = QList<FunctionEntry>;

// Reads the bytes as the items file, as LoadFiles does, and gives the rows it hands to the list.
inline Rows load(OpenHabGenerator& openHab, const QByteArray& bytes)
{
    OpenHabGenerator::ItemsContent items = openHab.parseItems(bytes);
    openHab.groupNames = std::move(items.groups);
    openHab.groupLabels = std::move(items.groupLabels);
    return std::move(items.rows);
}

// The list and groups as a finding shows them.
inline QString describe(const Rows& list, const QStringList& groups, const GroupLabels& labels)
{
    QStringList shown;
    for (const QString& group : groups)
        shown << group + QStringLiteral(" = ") + groupLabel(labels, group);
    QStringList rows{QStringLiteral("groups: ") + shown.join(QStringLiteral(" | "))};
    for (const FunctionEntry& e : list)
        rows << QStringList{QString::number(e.kind),
                            e.alias,
                            e.label,
                            e.address,
                            QString::number(e.bus),
                            e.key,
                            QString::number(e.cen),
                            QString::number(int(e.voice)),
                            e.groups.join(FunctionEntry::GroupSeparator),
                            e.reverse ? QStringLiteral("reversing") : QString()}
                    .join(QStringLiteral(" | "));
    return rows.join(QLatin1Char('\n'));
}

// The items file a save of the list writes.
inline QByteArray save(const OpenHabGenerator& openHab, const Rows& list)
{
    return openHab.itemsFile(list).bytes();
}

} // namespace loader

inline QString CheckLoader(const QByteArray& input)
{
    using namespace loader;
    static const Project project;
    static const Language german(project.configDir());

    OpenHabGenerator openHab(german, project.configDir());
    openHab.projectPath = project.projectDir();
    openHab.projectName = QStringLiteral("Fuzz");
    const Rows loaded = load(openHab, input);
    const QStringList groups = openHab.groupNames;
    const GroupLabels labels = openHab.groupLabels;
    const QByteArray saved = save(openHab, loaded);
    const Rows reloaded = load(openHab, saved);
    if (reloaded != loaded || openHab.groupNames != groups || openHab.groupLabels != labels)
        return QStringLiteral("loaded as\n%1\nsaved as\n%2\nloaded again as\n%3")
            .arg(describe(loaded, groups, labels), QString::fromUtf8(saved),
                 describe(reloaded, openHab.groupNames, openHab.groupLabels));
    const QByteArray savedAgain = save(openHab, reloaded);
    if (savedAgain != saved)
        return QStringLiteral("saved as\n%1\nthen as\n%2")
            .arg(QString::fromUtf8(saved), QString::fromUtf8(savedAgain));
    return {};
}

} // namespace fuzz

#pragma once

#include "model/functionentry.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

// The rules for the project's group names and for the rows' group memberships.

// The group names of a groups text as an items file or a CSV file holds them: split at ",",
// blanks around each name removed, empty names dropped.
QStringList groupNamesOf(QStringView text);

// Whether a function with the groups belongs to group: one of them equals it exactly, letter case
// counting, so that a scene for "EG" never switches a member of "eg" or "EG2".
bool isInGroup(const QStringList& groups, const QString& group);

// A group name becomes an openHAB group item name: letters A-Z, a-z, digits and "_" only, none of
// openHAB's item type words (in any letter case), none of the items grammar's keywords (spelled
// exactly as the grammar has them) and not the stop-all scene's token.
bool isValidGroupName(const QString& name);

// What people read for a group (the room "Küche") when it differs from its item name ("Kueche"), by
// item name. A group without an entry is read by its item name.
using GroupLabels = QHash<QString, QString>;
QString groupLabel(const GroupLabels& labels, const QString& name);
// The groups as people read them, joined by FunctionEntry::GroupSeparator.
QString groupLabelsText(const GroupLabels& labels, const QStringList& groups);

// A group as the user typed it: the item name the files use, and the typed text as its label when
// the two differ.
struct GroupNaming
{
    QString name;
    QString label;
};
// The naming of the group the user typed as text, among the groups names (with their labels) that
// it must not be confused with. A valid item name stays as typed. Any other text gives a derived
// item name: ä, ö, ü, ß become ae, oe, ue, ss, every other character outside A-Z, a-z and 0-9
// becomes "_", and a type word or keyword gets a trailing "_"; when another group already has that
// item name, a suffix "_2", "_3", … makes it unique. Typing what an existing group shows gives
// that group again (the list takes the same group twice, as it always did). Empty when text is
// blank.
GroupNaming nameGroup(const QString& text, const QStringList& names, const GroupLabels& labels);

// False when an individual scene switches the group name (compared without regard to case): its
// group must not disappear under it.
bool canDeleteGroup(const QList<FunctionEntry>& rows, const QString& name);

// In every row, the first of its groups equal to oldName becomes newName, or is removed when
// newName is empty. The comparison ignores letter case unless groups, the project's group list, holds another
// spelling of oldName.
void renameGroupInRows(QList<FunctionEntry>& rows, const QString& oldName, const QString& newName,
                       const QStringList& groups);

// The group editor shows the groups sorted alphabetically by their labels without regard to case;
// equal labels keep their order.
QStringList sortedGroupNames(QStringList names, const GroupLabels& labels = {});
// Position at which name joins the sorted list names: behind the names equal to it.
qsizetype sortedGroupPosition(const QStringList& names, const QString& name);

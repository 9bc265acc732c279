#pragma once

#include "model/functionentry.h"
#include "model/groupnames.h"
#include "model/messages.h"

#include <QDialog>
#include <QList>
#include <QString>

class Project;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

class Program;

// The group editor: adds, renames and deletes the project's groups. It works on a copy of the
// function list's rows, so that a rename or delete can follow every membership and still be
// discarded by "Abbrechen"; "Speichern" takes over the group list, writes the project's files from
// the copy and puts the copy back into the function list.
class GroupEditor : public QDialog
{
    Q_OBJECT

public:
    explicit GroupEditor(Program& program, QWidget* parent = nullptr);

    // Shows the editor modally; saving hands the groups and the rows renamed with them to the
    // project, which saves them. True when the user saved.
    bool doEdit(Project& project);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void formShow();
    void addGroup();
    void renameCurrentGroup();
    void deleteMarkedGroups();
    void saveGroups();

    // An entry shows the group's label and holds its item name.
    static QListWidgetItem* newEntry(const GroupNaming& group);
    static QString nameOf(const QListWidgetItem* entry);
    // The item names of the entries, in list order, leaving out except.
    QStringList groupNames(const QListWidgetItem* except = nullptr) const;
    QStringList shownNames() const;
    GroupLabels groupLabels() const;
    // Asks for a group, starting from the text shown; no name when the user cancelled or left it
    // blank. The group being renamed, except, does not count as taken.
    GroupNaming askGroup(Msg caption, const QString& shown, const QListWidgetItem* except) const;
    // Functions that belong to the group lose it with the group: the user names them and agrees
    // first, and a hasty Enter keeps the group.
    bool confirmDeletion(const QString& name, const QString& shown);

    Program& m_program;
    Project* m_project = nullptr;
    // The copy of the function list's rows that renames and deletes work on.
    QList<FunctionEntry> m_rows;

    QLabel* m_title = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_deleteMarked = nullptr;
    QListWidget* m_groups = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_close = nullptr;
};

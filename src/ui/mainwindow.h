#pragma once

#include "model/functionlist.h"
#include "model/notice.h"
#include "workspace/project.h"
#include "workspace/projecthistory.h"

#include <QKeySequence>
#include <QList>
#include <QString>
#include <QWidget>

#include <utility>

class FunctionListView;
class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class ToggleSwitch;
class BusMenu;
class Workspace;

class Program;

// The main window: the project list and the open project's function list, and the start of every
// action. It owns the function list and the workspace (folders, settings.ini, projects); closing
// it ends the program.
class MainWindow : public QWidget
{
    Q_OBJECT

public:
    // Runs the creation steps: the workspace below programDir, the language captions and the
    // chosen language, the enabling of the project commands and the title. Sets program.workspace
    // and program.mainWindow.
    MainWindow(Program& program, const QString& programDir, QWidget* parent = nullptr);
    ~MainWindow() override;

    FunctionList& items() { return m_project.functions(); }
    Project& project() { return m_project; }
    Workspace& workspace() { return *m_workspace; }

    // Swaps rows i and j completely and saves the project; nothing happens (and nothing is saved)
    // when j is not a row.
    void exchangeItems(int i, int j);
    // Adds rows (found on the bus) to the project, as one change that undo takes back.
    void addFunctions(const QList<FunctionEntry>& rows);
    // Enables the project commands exactly when there is a project to work on.
    void updateProjectButtons();
    // "Demo – Varuno Builder": the title names the open project.
    void updateTitle();
    // Opens the project selected in the project list.
    void openSelectedProject();
    // Shows what an operation of the workspace reported, and then, once for each opening, why the
    // project now open may not be changed: the operation's own reports happened first.
    void showWorkspaceNotices(const Notices& notices);
    // To be run before anything changes the function list and saves it: false (after an error) while
    // the project's items file must not be rewritten. Backs up the lines a save would leave out.
    bool prepareItemsSave();
    // To be run after anything may have changed and saved the function list or the groups: the
    // change becomes a step that undo takes back.
    void recordChange();

    // "0.0.0" when the build carries no version.
    static QString getVersionString();
    // The row selected in the list, -1 when there is none.
    int selectedRow() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildSidePanel();
    void addShortcuts();
    void translate();
    void showShortcutsInTooltips();
    QWidget* buildListArea();
    void buildPopupMenu();
    QPushButton* addSideButton(QWidget* panel, int tag, const QString& caption, const QString& picture);

    void formShow();
    void languageChanged();
    QString languageName() const;
    void projectsChanged();
    void applyGroupView(bool on);
    bool projectOpen() const;
    // The open project's items file may be rewritten from the list.
    bool projectWritable() const;
    void announceReadOnly();

    void newProject();
    void editProject();
    void receive();
    void editItem(int row);
    void deleteItems();
    // The Delete key with nothing marked: the selected function, after the same question.
    void deleteSelected();
    void switchGroupView();
    void sortItems();
    void moveSelected(int offset);
    void exportCsv();
    void importCsv();
    void exportOpenHab5();
    void restoreBackup();
    // Shows why a change of the project could not be saved (then the list is back as it was) and
    // takes the state as the newest for undo.
    void finishChange(const FileErrors& failures);
    // Undo (-1) or redo (+1): the state the step leads to is saved like any change, and only a
    // saved state counts as the step taken.
    void stepHistory(int direction);
    void updateHistoryCommands();

    Program& m_program;
    Project m_project;
    ProjectHistory m_history;
    Workspace* m_workspace = nullptr;
    bool m_shown = false;
    QList<std::pair<QPushButton*, QKeySequence>> m_shortcuts;
    // The last reason shown why the open project is only shown, so that it is said once per opening.
    QString m_announcedReadOnly;

    QComboBox* m_projectChoice = nullptr;
    QPushButton* m_newProject = nullptr;
    QPushButton* m_editProject = nullptr;
    QPushButton* m_openSettings = nullptr;
    QPushButton* m_receive = nullptr;
    QPushButton* m_send = nullptr;
    QPushButton* m_exit = nullptr;
    ToggleSwitch* m_languageSwitch = nullptr;
    QLabel* m_version = nullptr;
    FunctionListView* m_functionView = nullptr;
    QPushButton* m_addFunction = nullptr;
    QPushButton* m_deleteFunctions = nullptr;
    QMenu* m_functionMenu = nullptr;
    QAction* m_groupView = nullptr;
    QAction* m_sort = nullptr;
    QAction* m_moveUp = nullptr;
    QAction* m_moveDown = nullptr;
    QAction* m_csvExport = nullptr;
    QAction* m_csvImport = nullptr;
    QAction* m_openHab5Export = nullptr;
    QAction* m_restore = nullptr;
    QAction* m_undo = nullptr;
    QAction* m_redo = nullptr;
    // "Funktion testen" and "Busgeräte suchen".
    BusMenu* m_busMenu = nullptr;
    // The CSV save dialog's design values; its title is translated with the window.
    QObject* m_csvDialogTexts = nullptr;
};

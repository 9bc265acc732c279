#pragma once

#include <QDialog>
#include <QString>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class ToggleSwitch;

class Program;

// The project dialog: a new project's name, serial and sitemap layout, or the open project's. It
// writes nothing itself: in new mode it hands back the input (the main window creates the project),
// in edit mode it hands the edited details or the deletion to the actions its caller gives.
class NewProjectDialog : public QDialog
{
    Q_OBJECT

public:
    explicit NewProjectDialog(Program& program, QWidget* parent = nullptr);

    // A project as the user described it.
    struct ProjectDetails
    {
        QString name;
        QString serialNumber;
        // The sitemap grouped by rooms and groups rather than by kind of switch.
        bool sitemapByRooms = false;
    };
    // New mode: the project when the user chose "Anlegen", nothing when the dialog was cancelled.
    // The fields start empty; the layout toggle keeps its last state.
    std::optional<ProjectDetails> askNewProject();
    // What the edit mode does with the project: save takes the details as edited and says whether
    // they were saved (the dialog stays open with them when not); remove deletes the project once
    // the user agreed, and the dialog closes whatever came of it.
    struct ProjectActions
    {
        std::function<bool(const ProjectDetails&)> save;
        std::function<void()> remove;
    };
    // Edit mode for a project, shown with its details. True when it was saved.
    bool editProject(const ProjectDetails& shown, ProjectActions actions);

private:
    QWidget* buildButtonRow();
    // Shows the buttons of one mode, sets the title's Tag, translates and shows the dialog modally.
    bool run(bool editMode);
    // Message 10 or 59 when the name or the serial is empty.
    bool inputComplete();

    void create();
    void save();
    void deleteProject();

    Program& m_program;
    // The project's name and what to do with it while the edit mode shows it.
    QString m_editedProject;
    ProjectActions m_actions;

    QLineEdit* m_name = nullptr;
    QLineEdit* m_serial = nullptr;
    ToggleSwitch* m_sitemapByRooms = nullptr;
    QPushButton* m_create = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_delete = nullptr;
};

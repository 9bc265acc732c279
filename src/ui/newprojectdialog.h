#pragma once

#include <QDialog>
#include <QString>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class ToggleSwitch;

struct Program;

// The project dialog: a new project's name, serial and sitemap layout, or the open project's. In
// new mode it only collects the input (the main window creates the project); in edit mode it saves,
// renames or deletes the open project itself.
class NewProjectDialog : public QDialog
{
    Q_OBJECT

public:
    explicit NewProjectDialog(Program& program, QWidget* parent = nullptr);

    // A new project as the user described it.
    struct NewProject
    {
        QString name;
        QString serialNumber;
        // The sitemap grouped by rooms and groups rather than by kind of switch.
        bool sitemapByRooms = false;
    };
    // New mode: the project when the user chose "Anlegen", nothing when the dialog was cancelled.
    // The fields start empty; the layout toggle keeps its last state.
    std::optional<NewProject> askNewProject();
    // Edit mode for the open project: saves, renames or deletes it. True when it was saved.
    bool editOpenProject();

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
    // The open project's name while the edit mode shows it.
    QString m_editedProject;

    QLineEdit* m_name = nullptr;
    QLineEdit* m_serial = nullptr;
    ToggleSwitch* m_sitemapByRooms = nullptr;
    QPushButton* m_create = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_delete = nullptr;
};

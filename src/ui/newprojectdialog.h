#pragma once

#include <QDialog>
#include <QString>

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

    // New mode: true when the user chose "Anlegen"; projectName, serialNumber and sitemapByRooms() carry the
    // result. A cancelled dialog leaves projectName empty. The layout toggle keeps its last state.
    bool askNewProject();
    // Edit mode for the open project: saves, renames or deletes it. True when it was saved.
    bool editOpenProject();
    // The toggle: the sitemap grouped by rooms and groups rather than by kind of switch.
    bool sitemapByRooms() const;

    QString projectName;
    QString serialNumber;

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

    QLineEdit* m_name = nullptr;
    QLineEdit* m_serial = nullptr;
    ToggleSwitch* m_sitemapByRooms = nullptr;
    QPushButton* m_create = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_delete = nullptr;
};

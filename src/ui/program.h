#pragma once

#include <memory>
#include <vector>

class Prompts;
class Language;
class OpenHabGenerator;
class Project;
class Workspace;
class MainWindow;
class SettingsDialog;
class FunctionEditor;
class GroupEditor;
class TransferDialog;
class NewProjectDialog;
class QWidget;

// The program-wide references every window reaches: the three long-lived objects created before
// any window, the prompts the windows ask through, the workspace and the open project (owned by
// the main window, set while it is created), and the dialogs.
class Program
{
public:
    Program(OpenHabGenerator& openHab, Language& language, Prompts& prompts);
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;
    ~Program();

    OpenHabGenerator& openHab;
    Language& language;
    Prompts& prompts;

    Workspace* workspace = nullptr;
    Project* project = nullptr;
    MainWindow* mainWindow = nullptr;

    // Each dialog is made the first time it is needed, not at the start, and kept for the next
    // time. It is a child of the main window and goes with it; without a main window the program
    // keeps it.
    SettingsDialog& settingsDialog();
    FunctionEditor& functionEditor();
    GroupEditor& groupEditor();
    TransferDialog& transferDialog();
    NewProjectDialog& newProjectDialog();

private:
    template <typename Dialog> Dialog& dialog(Dialog*& made);

    SettingsDialog* m_settingsDialog = nullptr;
    FunctionEditor* m_functionEditor = nullptr;
    GroupEditor* m_groupEditor = nullptr;
    TransferDialog* m_transferDialog = nullptr;
    NewProjectDialog* m_newProjectDialog = nullptr;
    std::vector<std::unique_ptr<QWidget>> m_ownDialogs;
};

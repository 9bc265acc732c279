#include "program.h"

#include "functioneditor.h"
#include "groupeditor.h"
#include "mainwindow.h"
#include "newprojectdialog.h"
#include "settingsdialog.h"
#include "transferdialog.h"

Program::Program(OpenHabGenerator& openHab, Language& language, Prompts& prompts)
    : openHab(openHab), language(language), prompts(prompts)
{
}

Program::~Program() = default;

template <typename Dialog> Dialog& Program::dialog(Dialog*& made)
{
    if (!made) {
        made = new Dialog(*this, mainWindow);
        if (!mainWindow)
            m_ownDialogs.emplace_back(made);
    }
    return *made;
}

SettingsDialog& Program::settingsDialog()
{
    return dialog(m_settingsDialog);
}

FunctionEditor& Program::functionEditor()
{
    return dialog(m_functionEditor);
}

GroupEditor& Program::groupEditor()
{
    return dialog(m_groupEditor);
}

TransferDialog& Program::transferDialog()
{
    return dialog(m_transferDialog);
}

NewProjectDialog& Program::newProjectDialog()
{
    return dialog(m_newProjectDialog);
}

#include "newprojectdialog.h"

#include "controlnames.h"
#include "dialoglook.h"
#include "filllanguage.h"
#include "model/captiontags.h"
#include "model/language.h"
#include "program.h"
#include "style.h"
#include "toggleswitch.h"
#include "workspace/prompts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Window Tags: their captions are the dialog's title in each mode.
// The window's width in the new mode; the edit mode widens it as far as its buttons need.
constexpr int BaseWidth = 278;

QLabel* caption(const QString& text, int tag, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setFont(Style::bodyFont(15));
    setTag(label, tag);
    return label;
}

} // namespace

NewProjectDialog::NewProjectDialog(Program& program, QWidget* parent) : QDialog(parent), m_program(program)
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    DialogLook::setUp(this, {BaseWidth, 248});
    setFont(Style::bodyFont(11));
    // Buttons share the narrow window's width.
    setStyleSheet(styleSheet() + u"QPushButton { padding: 5px 6px; }"_s);

    m_name = new QLineEdit(this);
    m_serial = new QLineEdit(this);
    auto* serialLabel = caption(u"Varuno-Seriennummer"_s, CaptionTag::SerialNumber, this);
    serialLabel->setWordWrap(true);
    auto* appLabel = new QLabel(u"openHAB-App"_s, this);
    setTag(appLabel, CaptionTag::AppLabel);
    appLabel->setFont(Style::bodyFont(15));
    m_sitemapByRooms = new ToggleSwitch(this);
    m_sitemapByRooms->setOffCaption(u"gruppieren nach Schalter-Art"_s);
    m_sitemapByRooms->setOnCaption(u"gruppieren nach Räumen/Gruppen"_s);
    m_sitemapByRooms->setColours(Style::text(), Style::accent());
    setTag(m_sitemapByRooms, CaptionTag::SitemapToggle);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->setSpacing(3);
    layout->addWidget(caption(u"Name des Projekts"_s, CaptionTag::ProjectName, this));
    layout->addWidget(m_name);
    layout->addSpacing(8);
    layout->addWidget(serialLabel);
    layout->addWidget(m_serial);
    layout->addSpacing(8);
    layout->addWidget(appLabel);
    layout->addWidget(m_sitemapByRooms);
    layout->addStretch();
    layout->addWidget(buildButtonRow());

    connect(m_create, &QPushButton::clicked, this, &NewProjectDialog::create);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_save, &QPushButton::clicked, this, &NewProjectDialog::save);
    connect(m_delete, &QPushButton::clicked, this, &NewProjectDialog::deleteProject);

    nameControls({{m_name, u"name"},
                  {m_serial, u"serial"},
                  {m_sitemapByRooms, u"sitemapByRooms"},
                  {m_create, u"create"},
                  {m_cancel, u"cancel"},
                  {m_save, u"save"},
                  {m_delete, u"delete"}});
}

// Abbrechen keeps its place on the right in both modes, with Anlegen or Speichern beside it; the
// edit mode's Projekt löschen stands apart on the left.
QWidget* NewProjectDialog::buildButtonRow()
{
    auto* row = new QWidget(this);
    m_create = DialogLook::saveButton(row);
    m_create->setText(u"Anlegen"_s);
    m_create->setIcon(Style::icon(u"add"_s, Qt::white, {18, 18}));
    setTag(m_create, CaptionTag::Create);
    m_cancel = DialogLook::cancelButton(row);
    m_save = DialogLook::saveButton(row);
    m_delete = DialogLook::button(u"Projekt löschen"_s, CaptionTag::DeleteProject, u"delete"_s, row);
    for (QPushButton* button : {m_create, m_cancel, m_save, m_delete})
        button->setMinimumWidth(0);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(m_delete, 1);
    layout->addWidget(m_create, 1);
    layout->addWidget(m_save, 1);
    layout->addWidget(m_cancel, 1);
    setTabOrder(m_delete, m_create);
    setTabOrder(m_create, m_save);
    setTabOrder(m_save, m_cancel);
    return row;
}

std::optional<NewProjectDialog::ProjectDetails> NewProjectDialog::askNewProject()
{
    m_name->clear();
    m_serial->clear();
    if (!run(false))
        return std::nullopt;
    return ProjectDetails{m_name->text(), m_serial->text(), m_sitemapByRooms->isChecked()};
}

bool NewProjectDialog::editProject(const ProjectDetails& shown, ProjectActions actions)
{
    m_editedProject = shown.name;
    m_actions = std::move(actions);
    m_name->setText(shown.name);
    m_serial->setText(shown.serialNumber);
    m_sitemapByRooms->setChecked(shown.sitemapByRooms);
    const bool saved = run(true);
    m_actions = {};
    return saved;
}

bool NewProjectDialog::run(bool editMode)
{
    m_create->setVisible(!editMode);
    m_save->setVisible(editMode);
    m_delete->setVisible(editMode);
    (editMode ? m_save : m_create)->setDefault(true);
    setTag(this, editMode ? CaptionTag::EditProject : CaptionTag::NewProject);
    fillLanguage(this, m_program.language);
    // The edit mode's three buttons need more room than the new mode's two.
    layout()->activate();
    setFixedWidth(std::max(BaseWidth, layout()->sizeHint().width()));
    m_name->setFocus();
    DialogLook::centre(this);
    return exec() == QDialog::Accepted;
}

bool NewProjectDialog::inputComplete()
{
    Prompts& prompts = m_program.prompts;
    if (m_name->text().isEmpty()) {
        prompts.error(m_program.language.getMsg(Msg::EnterProjectName));
        m_name->setFocus();
        return false;
    }
    if (m_serial->text().isEmpty()) {
        prompts.error(m_program.language.getMsg(Msg::EnterSerial));
        m_serial->setFocus();
        return false;
    }
    return true;
}

// Only the input is checked here; whether the name makes a project folder is the creation's
// judgement, after the dialog closed.
void NewProjectDialog::create()
{
    if (inputComplete())
        accept();
}

// After a failed rename the dialog stays open with the input.
void NewProjectDialog::save()
{
    if (!inputComplete())
        return;
    if (m_actions.save({m_name->text(), m_serial->text(), m_sitemapByRooms->isChecked()}))
        accept();
}

// The dialog closes whether the deletion succeeded or not: a project that could not be removed
// completely is reported and stays open in the main window.
void NewProjectDialog::deleteProject()
{
    const QString question = m_program.language.getMsg(Msg::ConfirmDeleteProject, m_editedProject);
    if (!m_program.prompts.confirm(question, Prompts::Default::No))
        return;
    m_actions.remove();
    reject();
}

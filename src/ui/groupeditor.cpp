#include "groupeditor.h"

#include "controlnames.h"
#include "dialoglook.h"
#include "filllanguage.h"
#include "headerband.h"
#include "model/captiontags.h"
#include "model/groupnames.h"
#include "program.h"

#include "model/functionlist.h"
#include "model/language.h"
#include "openhab/openhabgenerator.h"
#include "workspace/itemssave.h"
#include "workspace/project.h"
#include "workspace/prompts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

GroupEditor::GroupEditor(Program& program, QWidget* parent) : QDialog(parent), m_program(program)
{
    DialogLook::setUp(this, {422, 383});

    auto* header =
        new HeaderBand(QStringLiteral("groups"), QStringLiteral("Gruppen"), CaptionTag::Groups, this);
    m_title = header->titleLabel();
    m_add = DialogLook::button(QStringLiteral("Gruppe hinzufügen"), CaptionTag::AddGroup,
                               QStringLiteral("add"), this);
    m_deleteMarked = DialogLook::button(QStringLiteral("Markierte Gruppen löschen"),
                                        CaptionTag::DeleteMarkedGroups, QStringLiteral("delete"), this);
    m_groups = new QListWidget(this);
    m_groups->setSelectionMode(QAbstractItemView::SingleSelection);
    m_save = DialogLook::saveButton(this);
    m_close = DialogLook::cancelButton(this);

    auto* commands = new QHBoxLayout;
    commands->addWidget(m_add);
    commands->addWidget(m_deleteMarked);
    commands->addStretch();
    auto* closing = new QHBoxLayout;
    closing->addStretch();
    closing->addWidget(m_save);
    closing->addWidget(m_close);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(14, 12, 14, 14);
    body->setSpacing(10);
    body->addLayout(commands);
    body->addWidget(m_groups, 1);
    body->addLayout(closing);
    auto* window = new QVBoxLayout(this);
    window->setContentsMargins(0, 0, 0, 0);
    window->setSpacing(0);
    window->addWidget(header);
    window->addLayout(body, 1);

    setTabOrder(m_add, m_deleteMarked);
    setTabOrder(m_deleteMarked, m_groups);
    setTabOrder(m_groups, m_save);
    setTabOrder(m_save, m_close);

    nameControls({{m_title, u"title"},
                  {m_add, u"add"},
                  {m_deleteMarked, u"deleteMarked"},
                  {m_groups, u"groups"},
                  {m_save, u"save"},
                  {m_close, u"close"}});

    connect(m_add, &QPushButton::clicked, this, &GroupEditor::addGroup);
    connect(m_deleteMarked, &QPushButton::clicked, this, &GroupEditor::deleteMarkedGroups);
    connect(m_groups, &QListWidget::itemDoubleClicked, this, &GroupEditor::renameCurrentGroup);
    connect(m_save, &QPushButton::clicked, this, &GroupEditor::saveGroups);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
}

bool GroupEditor::doEdit(Project& project)
{
    m_project = &project;
    m_rows = project.functions().entries();
    const GroupLabels& labels = project.groupLabels();
    m_groups->clear();
    for (const QString& name : sortedGroupNames(project.groupNames(), labels))
        m_groups->addItem(newEntry({name, labels.value(name)}));
    return exec() == QDialog::Accepted;
}

void GroupEditor::showEvent(QShowEvent* event)
{
    formShow();
    QDialog::showEvent(event);
}

void GroupEditor::formShow()
{
    fillLanguage(this, m_program.language);
    setWindowTitle(m_title->text());
    DialogLook::centre(this);
    m_groups->setFocus();
}

QListWidgetItem* GroupEditor::newEntry(const GroupNaming& group)
{
    auto* entry = new QListWidgetItem(group.label.isEmpty() ? group.name : group.label);
    entry->setData(Qt::UserRole, group.name);
    entry->setFlags(entry->flags() | Qt::ItemIsUserCheckable);
    entry->setCheckState(Qt::Unchecked);
    return entry;
}

QString GroupEditor::nameOf(const QListWidgetItem* entry)
{
    return entry->data(Qt::UserRole).toString();
}

QStringList GroupEditor::groupNames(const QListWidgetItem* except) const
{
    QStringList names;
    for (int row = 0; row < m_groups->count(); ++row) {
        if (m_groups->item(row) != except)
            names << nameOf(m_groups->item(row));
    }
    return names;
}

QStringList GroupEditor::shownNames() const
{
    QStringList shown;
    for (int row = 0; row < m_groups->count(); ++row)
        shown << m_groups->item(row)->text();
    return shown;
}

GroupLabels GroupEditor::groupLabels() const
{
    GroupLabels labels;
    for (int row = 0; row < m_groups->count(); ++row) {
        const QListWidgetItem* entry = m_groups->item(row);
        if (entry->text() != nameOf(entry))
            labels.insert(nameOf(entry), entry->text());
    }
    return labels;
}

// Any text names a group; the item name the files use follows from it.
GroupNaming GroupEditor::askGroup(Msg caption, const QString& shown, const QListWidgetItem* except) const
{
    QString text = shown;
    if (!m_program.prompts.textPrompt(m_program.language.getMsg(caption),
                                      m_program.language.getMsg(Msg::GroupLabel), text))
        return {};
    return nameGroup(text, groupNames(except), groupLabels());
}

void GroupEditor::addGroup()
{
    const GroupNaming group = askGroup(Msg::AddGroup, {}, nullptr);
    if (group.name.isEmpty())
        return;
    QListWidgetItem* entry = newEntry(group);
    m_groups->insertItem(int(sortedGroupPosition(shownNames(), entry->text())), entry);
    m_groups->setCurrentItem(entry);
}

void GroupEditor::renameCurrentGroup()
{
    QListWidgetItem* entry = m_groups->currentItem();
    if (!entry)
        return;
    const GroupNaming group = askGroup(Msg::EditGroup, entry->text(), entry);
    if (group.name.isEmpty())
        return;
    renameGroupInRows(m_rows, nameOf(entry), group.name, groupNames());
    // The entry keeps its place until the editor is opened again.
    entry->setText(group.label.isEmpty() ? group.name : group.label);
    entry->setData(Qt::UserRole, group.name);
}

void GroupEditor::deleteMarkedGroups()
{
    for (int row = 0; row < m_groups->count();) {
        QListWidgetItem* entry = m_groups->item(row);
        const QString name = nameOf(entry);
        if (entry->checkState() != Qt::Checked) {
            ++row;
        } else if (!canDeleteGroup(m_rows, name)) {
            m_program.prompts.error(m_program.language.getMsg(Msg::GroupUsedByScene, entry->text()));
            ++row;
        } else if (!confirmDeletion(name, entry->text())) {
            ++row;
        } else {
            renameGroupInRows(m_rows, name, {}, groupNames());
            delete m_groups->takeItem(row);
        }
    }
}

bool GroupEditor::confirmDeletion(const QString& name, const QString& shown)
{
    QStringList users;
    for (const FunctionEntry& row : std::as_const(m_rows)) {
        if (isInGroup(row.groups, name))
            users << row.label;
    }
    if (users.isEmpty())
        return true;
    return m_program.prompts.confirm(
        m_program.language.getMsg(Msg::GroupInUse, shown, users.join(FunctionEntry::GroupSeparator)),
        Prompts::Default::No);
}

void GroupEditor::saveGroups()
{
    const Outcome prepared = ItemsSave::prepare(m_program.openHab, m_program.language);
    m_program.prompts.show(prepared.notices, m_program.language);
    if (!prepared.ok)
        return;
    // The groups are only taken when the project saved them; otherwise the editor stays open with
    // the user's changes, to try again or to cancel.
    const FileErrors failures = m_project->setGroups(groupNames(), groupLabels(), m_rows);
    for (const FileError& failure : failures)
        m_program.prompts.error(failure.text(m_program.language));
    if (failures.isEmpty())
        accept();
}

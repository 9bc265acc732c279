#include "groupeditor.h"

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
    lblTitle = header->titleLabel();
    btnAdd = DialogLook::button(QStringLiteral("Gruppe hinzufügen"), CaptionTag::AddGroup,
                                QStringLiteral("add"), this);
    btnDeleteMarked = DialogLook::button(QStringLiteral("Markierte Gruppen löschen"),
                                         CaptionTag::DeleteMarkedGroups, QStringLiteral("delete"), this);
    lbGroups = new QListWidget(this);
    lbGroups->setSelectionMode(QAbstractItemView::SingleSelection);
    btnSave = DialogLook::saveButton(this);
    btnClose = DialogLook::cancelButton(this);

    auto* commands = new QHBoxLayout;
    commands->addWidget(btnAdd);
    commands->addWidget(btnDeleteMarked);
    commands->addStretch();
    auto* closing = new QHBoxLayout;
    closing->addStretch();
    closing->addWidget(btnSave);
    closing->addWidget(btnClose);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(14, 12, 14, 14);
    body->setSpacing(10);
    body->addLayout(commands);
    body->addWidget(lbGroups, 1);
    body->addLayout(closing);
    auto* window = new QVBoxLayout(this);
    window->setContentsMargins(0, 0, 0, 0);
    window->setSpacing(0);
    window->addWidget(header);
    window->addLayout(body, 1);

    setTabOrder(btnAdd, btnDeleteMarked);
    setTabOrder(btnDeleteMarked, lbGroups);
    setTabOrder(lbGroups, btnSave);
    setTabOrder(btnSave, btnClose);

    connect(btnAdd, &QPushButton::clicked, this, &GroupEditor::btnAddClick);
    connect(btnDeleteMarked, &QPushButton::clicked, this, &GroupEditor::btnDeleteMarkedClick);
    connect(lbGroups, &QListWidget::itemDoubleClicked, this, &GroupEditor::lbGruppeDblClick);
    connect(btnSave, &QPushButton::clicked, this, &GroupEditor::btnSaveClick);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
}

bool GroupEditor::doEdit(Project& project)
{
    m_project = &project;
    m_rows = project.functions().entries();
    const GroupLabels& labels = m_program.openHab.groupLabels;
    lbGroups->clear();
    for (const QString& name : sortedGroupNames(m_program.openHab.groupNames, labels))
        lbGroups->addItem(newEntry({name, labels.value(name)}));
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
    setWindowTitle(lblTitle->text());
    DialogLook::centre(this);
    lbGroups->setFocus();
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
    for (int row = 0; row < lbGroups->count(); ++row) {
        if (lbGroups->item(row) != except)
            names << nameOf(lbGroups->item(row));
    }
    return names;
}

QStringList GroupEditor::shownNames() const
{
    QStringList shown;
    for (int row = 0; row < lbGroups->count(); ++row)
        shown << lbGroups->item(row)->text();
    return shown;
}

GroupLabels GroupEditor::groupLabels() const
{
    GroupLabels labels;
    for (int row = 0; row < lbGroups->count(); ++row) {
        const QListWidgetItem* entry = lbGroups->item(row);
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

void GroupEditor::btnAddClick()
{
    const GroupNaming group = askGroup(Msg::AddGroup, {}, nullptr);
    if (group.name.isEmpty())
        return;
    QListWidgetItem* entry = newEntry(group);
    lbGroups->insertItem(int(sortedGroupPosition(shownNames(), entry->text())), entry);
    lbGroups->setCurrentItem(entry);
}

void GroupEditor::lbGruppeDblClick()
{
    QListWidgetItem* entry = lbGroups->currentItem();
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

void GroupEditor::btnDeleteMarkedClick()
{
    for (int row = 0; row < lbGroups->count();) {
        QListWidgetItem* entry = lbGroups->item(row);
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
            delete lbGroups->takeItem(row);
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
        m_program.language.getMsg(Msg::GroupInUse, shown, users.join(GroupSeparator)), Prompts::Default::No);
}

void GroupEditor::btnSaveClick()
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

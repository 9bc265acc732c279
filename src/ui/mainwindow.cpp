#include "mainwindow.h"

#include "busdialogs.h"
#include "controlnames.h"
#include "filllanguage.h"
#include "functioneditor.h"
#include "functionlistview.h"
#include "model/captions.h"
#include "model/captiontags.h"
#include "model/csvexport.h"
#include "model/datetext.h"
#include "model/fileerror.h"
#include "model/language.h"
#include "model/projectini.h"
#include "newprojectdialog.h"
#include "openhab/csvimport.h"
#include "openhab/openhabgenerator.h"
#include "program.h"
#include "settingsdialog.h"
#include "style.h"
#include "toggleswitch.h"
#include "transferdialog.h"
#include "varunoversion.h"
#include "workspace/csvimportrun.h"
#include "workspace/itemssave.h"
#include "workspace/openhab5run.h"
#include "workspace/projectbackups.h"
#include "workspace/prompts.h"
#include "workspace/qttranslations.h"
#include "workspace/workspace.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace {

constexpr int panelWidth = 226;
constexpr QSize clientSize{914, 574};

const QString sideButtonStyle =
    QStringLiteral("QPushButton { background: transparent; color: white; border: none; text-align: left;"
                   "  padding-left: 20px; }"
                   "QPushButton:hover { background: %1; }"
                   "QPushButton:pressed { background: %2; }"
                   "QPushButton:disabled { color: rgba(255, 255, 255, 120); }");

const QString listButtonStyle = QStringLiteral(
    "QPushButton { background: #f5f5f5; color: %1; border: 1px solid #e2e2e2; border-radius: 3px; }"
    "QPushButton:hover { background: #fdeee6; border-color: %2; }"
    "QPushButton:pressed { background: #fbdccb; }"
    "QPushButton:disabled { color: #aaaaaa; }");

QLabel* whiteLabel(const QString& text, const QFont& font, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setFont(font);
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(colours);
    return label;
}

QFrame* whiteStrip(QWidget* parent)
{
    auto* strip = new QFrame(parent);
    strip->setFixedSize(panelWidth, 10);
    strip->setAutoFillBackground(true);
    QPalette colours = strip->palette();
    colours.setColor(QPalette::Window, Qt::white);
    strip->setPalette(colours);
    return strip;
}

void fillBackground(QWidget* widget, const QColor& colour)
{
    widget->setAutoFillBackground(true);
    QPalette colours = widget->palette();
    colours.setColor(QPalette::Window, colour);
    widget->setPalette(colours);
}

} // namespace

MainWindow::MainWindow(Program& program, const QString& programDir, QWidget* parent)
    : QWidget(parent), m_program(program), m_project(program.openHab)
{
    m_program.mainWindow = this;
    setTag(this, CaptionTag::Untouched);
    setFont(Style::bodyFont(15));
    fillBackground(this, Qt::white);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildSidePanel());
    layout->addWidget(buildListArea(), 1);
    buildPopupMenu();

    nameControls({{m_projectChoice, u"project"},
                  {m_newProject, u"newProject"},
                  {m_editProject, u"editProject"},
                  {m_openSettings, u"settings"},
                  {m_receive, u"receiveConfiguration"},
                  {m_send, u"sendConfiguration"},
                  {m_exit, u"exit"},
                  {m_languageSwitch, u"languageSwitch"},
                  {m_version, u"version"},
                  {m_functionView, u"functions"},
                  {m_addFunction, u"addFunction"},
                  {m_deleteFunctions, u"deleteFunctions"},
                  {m_functionMenu, u"functionMenu"},
                  {m_groupView, u"groupView"},
                  {m_sort, u"sort"},
                  {m_moveUp, u"moveUp"},
                  {m_moveDown, u"moveDown"},
                  {m_csvExport, u"csvExport"},
                  {m_csvImport, u"csvImport"},
                  {m_openHab5Export, u"openHab5Export"},
                  {m_restore, u"restore"},
                  {m_undo, u"undo"},
                  {m_redo, u"redo"}});
    addShortcuts();
    // Group view is on until settings.ini says otherwise when the window is shown.
    applyGroupView(true);
    setMinimumSize(clientSize);
    resize(clientSize);
    if (const QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());

    // 1. Workspace start.
    m_workspace = new Workspace(programDir, m_program.openHab, m_program.language, this);
    m_program.workspace = m_workspace;
    m_program.project = &m_project;
    connect(m_workspace, &Workspace::projectsChanged, this, &MainWindow::projectsChanged);
    projectsChanged();

    // 2. The toggle names the two languages when language.ini has exactly two.
    const QStringList languages = m_program.language.getLanguages();
    if (languages.size() == 2) {
        m_languageSwitch->setOffCaption(languages.at(0));
        m_languageSwitch->setOnCaption(languages.at(1));
    }
    // 3. Any value but the first language's exact name chooses the second: switching the toggle on
    // runs the language switch as a click does.
    connect(m_languageSwitch, &QAbstractButton::toggled, this, &MainWindow::languageChanged);
    m_languageSwitch->setChecked(m_workspace->inif().language() != m_languageSwitch->offCaption());

    // 4., 5.
    updateProjectButtons();
    m_version->setText(getVersionString());
    updateTitle();
}

// The list view reads the function list up to its end, and the list, a member, goes before the
// window's children would: so the view goes first.
MainWindow::~MainWindow()
{
    delete m_functionView;
}

QWidget* MainWindow::buildSidePanel()
{
    auto* panel = new QWidget(this);
    panel->setFixedWidth(panelWidth);
    fillBackground(panel, Style::accent());
    panel->setStyleSheet(
        sideButtonStyle.arg(Style::accentDark().name(), Style::accentDark().darker(115).name()));

    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 8, 0, 6);
    column->setSpacing(0);

    column->addWidget(whiteStrip(panel));
    auto* brand = new QHBoxLayout;
    brand->setContentsMargins(20, 0, 12, 0);
    brand->setSpacing(8);
    auto* brandName = whiteLabel(QStringLiteral("Varuno"), Style::brandFont(27, false), panel);
    auto* brandProduct = whiteLabel(QStringLiteral("BUILDER"), Style::brandFont(15, true), panel);
    brand->addWidget(brandName, 0, Qt::AlignBottom);
    brand->addWidget(brandProduct, 0, Qt::AlignBottom);
    brand->addStretch();
    auto* brandBox = new QWidget(panel);
    brandBox->setFixedHeight(46);
    brandBox->setLayout(brand);
    column->addWidget(brandBox);
    column->addWidget(whiteStrip(panel));

    m_version = new QLabel(panel);
    m_version->hide();

    column->addSpacing(16);
    auto* projectCaption = whiteLabel(QStringLiteral("Projekt"), Style::bodyFont(15), panel);
    setTag(projectCaption, CaptionTag::Project);
    projectCaption->setContentsMargins(20, 0, 0, 4);
    column->addWidget(projectCaption);

    m_projectChoice = new QComboBox(panel);
    m_projectChoice->setEditable(false);
    m_projectChoice->setView(new QListView(m_projectChoice));
    m_projectChoice->setMinimumHeight(30);
    m_projectChoice->view()->setStyleSheet(QStringLiteral("QListView::item { min-height: 20px; }"));
    connect(m_projectChoice, &QComboBox::activated, this, [this](int index) {
        // Picking the project that failed to open tries it again, once the user has mended it.
        if (index == m_workspace->selectedIndex() && m_workspace->isProjectOpen())
            return;
        m_workspace->selectProject(index);
        openSelectedProject();
    });
    auto* projectRow = new QHBoxLayout;
    projectRow->setContentsMargins(20, 0, 16, 0);
    projectRow->addWidget(m_projectChoice);
    column->addLayout(projectRow);
    column->addSpacing(16);

    m_newProject = addSideButton(panel, CaptionTag::NewProject, QStringLiteral("Neues Projekt"),
                                 QStringLiteral("project-new"));
    m_editProject = addSideButton(panel, CaptionTag::EditProject, QStringLiteral("Projekt bearbeiten"),
                                  QStringLiteral("project-edit"));
    m_openSettings = addSideButton(panel, CaptionTag::ServerSettings, QStringLiteral("Server-Einstellungen"),
                                   QStringLiteral("settings"));
    m_receive = addSideButton(panel, CaptionTag::ReceiveConfiguration,
                              QStringLiteral("Konfiguration empfangen"), QStringLiteral("receive"));
    m_send = addSideButton(panel, CaptionTag::SendConfiguration, QStringLiteral("Konfiguration senden"),
                           QStringLiteral("send"));
    m_exit = addSideButton(panel, CaptionTag::ExitProgram, QStringLiteral("Programm beenden"),
                           QStringLiteral("exit"));
    for (QPushButton* button : {m_newProject, m_editProject, m_openSettings, m_receive, m_send, m_exit})
        column->addWidget(button);
    connect(m_newProject, &QPushButton::clicked, this, &MainWindow::newProject);
    connect(m_editProject, &QPushButton::clicked, this, &MainWindow::editProject);
    connect(m_openSettings, &QPushButton::clicked, this, [this] { m_program.settingsDialog().execute(); });
    connect(m_receive, &QPushButton::clicked, this, &MainWindow::receive);
    connect(m_send, &QPushButton::clicked, this,
            [this] { m_program.transferDialog().doTransfer(TransferMode::Send); });
    connect(m_exit, &QPushButton::clicked, this, &QWidget::close);

    column->addSpacing(14);
    m_languageSwitch = new ToggleSwitch(panel);
    m_languageSwitch->setOffCaption(QStringLiteral("Deutsch"));
    m_languageSwitch->setOnCaption(QStringLiteral("English"));
    m_languageSwitch->setColours(Qt::white, Qt::black);
    m_languageSwitch->setContentsMargins(0, 0, 0, 0);
    auto* toggleRow = new QHBoxLayout;
    toggleRow->setContentsMargins(20, 0, 16, 0);
    toggleRow->addWidget(m_languageSwitch);
    toggleRow->addStretch();
    column->addLayout(toggleRow);

    column->addStretch();
    auto* productLine = whiteLabel(QStringLiteral("openHAB für BTicino MyHome"), Style::bodyFont(11), panel);
    setTag(productLine, CaptionTag::ProductName);
    productLine->setAlignment(Qt::AlignCenter);
    column->addWidget(productLine);
    return panel;
}

QPushButton* MainWindow::addSideButton(QWidget* panel, int tag, const QString& caption,
                                       const QString& picture)
{
    auto* button = new QPushButton(caption, panel);
    setTag(button, tag);
    button->setFixedSize(panelWidth, 57);
    button->setIcon(Style::icon(picture, Qt::white, {26, 26}));
    button->setIconSize({26, 26});
    button->setCursor(Qt::PointingHandCursor);
    button->setFont(Style::bodyFont(15));
    return button;
}

QWidget* MainWindow::buildListArea()
{
    auto* area = new QWidget(this);
    fillBackground(area, Qt::white);
    auto* column = new QVBoxLayout(area);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(12);

    m_functionView = new FunctionListView(m_project.functions(), area);
    setTag(m_functionView, Captions::FunctionListTag);
    // The alias column is hidden and never translated.
    const Caption noCaption{0, -1, {}};
    const Caption captions[] = {Captions::LabelColumn,
                                Captions::AddressColumn,
                                Captions::VoiceColumn,
                                Captions::GroupsColumn,
                                noCaption,
                                Captions::KeyColumn};
    static_assert(std::size(captions) == FunctionList::ColumnCount);
    QList<int> columnTags;
    for (const Caption& caption : captions)
        columnTags << caption.tag;
    setColumnTags(m_functionView, columnTags);
    const int widths[] = {220, 70, 80, 250, 0, 50};
    for (int column = 0; column < FunctionList::ColumnCount; ++column) {
        m_project.functions().setHeaderData(column, Qt::Horizontal, captions[column].german.toString());
        m_functionView->header()->resizeSection(column, widths[column]);
    }
    // The label and the groups take what a larger window gives; the short columns keep their width.
    for (int column : {int(FunctionList::LabelColumn), int(FunctionList::GroupsColumn)})
        m_functionView->header()->setSectionResizeMode(column, QHeaderView::Stretch);
    m_functionView->setColumnHidden(FunctionList::AliasColumn, true);
    m_functionView->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_functionView, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        m_functionMenu->popup(m_functionView->viewport()->mapToGlobal(pos));
    });
    connect(m_functionView, &FunctionListView::rowDoubleClicked, this, &MainWindow::editItem);
    // The key does what the button does, and only when the button can be pressed.
    connect(m_functionView, &FunctionListView::deleteRequested, this, [this] {
        if (!m_deleteFunctions->isEnabled())
            return;
        if (m_project.functions().hasChecked() || m_functionView->selectedRow() < 0)
            deleteItems();
        else
            deleteSelected();
    });
    column->addWidget(m_functionView, 1);

    const QString buttonStyle = listButtonStyle.arg(Style::text().name(), Style::accent().name());
    m_addFunction = new QPushButton(QStringLiteral("Funktion hinzufügen"), area);
    setTag(m_addFunction, CaptionTag::AddFunction);
    m_addFunction->setFixedSize(328, 50);
    m_addFunction->setIcon(Style::icon(QStringLiteral("add"), Style::accent(), {24, 24}));
    m_deleteFunctions = new QPushButton(QStringLiteral("markierte Funktionen entfernen"), area);
    setTag(m_deleteFunctions, CaptionTag::RemoveMarkedFunctions);
    m_deleteFunctions->setFixedSize(330, 50);
    m_deleteFunctions->setIcon(Style::icon(QStringLiteral("delete"), Style::accent(), {24, 24}));
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {m_addFunction, m_deleteFunctions}) {
        button->setIconSize({24, 24});
        button->setFlat(true);
        button->setStyleSheet(buttonStyle);
        button->setCursor(Qt::PointingHandCursor);
    }
    buttons->addWidget(m_addFunction);
    buttons->addStretch();
    buttons->addWidget(m_deleteFunctions);
    column->addLayout(buttons);
    connect(m_addFunction, &QPushButton::clicked, this, [this] {
        if (prepareItemsSave())
            m_program.functionEditor().doAdd(m_project);
        recordChange();
    });
    connect(m_deleteFunctions, &QPushButton::clicked, this, &MainWindow::deleteItems);
    return area;
}

void MainWindow::buildPopupMenu()
{
    m_functionMenu = new QMenu(this);
    setTag(m_functionMenu, CaptionTag::ExportCsv);
    const auto item = [this](int tag, const QString& caption, const QString& picture) {
        QAction* action = m_functionMenu->addAction(caption);
        setTag(action, tag);
        if (!picture.isEmpty())
            action->setIcon(Style::icon(picture, Style::text(), {18, 18}));
        return action;
    };
    m_groupView = item(CaptionTag::GroupByKind, QStringLiteral("Nach Art gruppieren"), {});
    m_groupView->setCheckable(true);
    addSeparator(m_functionMenu);
    m_sort = item(CaptionTag::SortAlphabetically, QStringLiteral("Alphabetisch sortieren"),
                  QStringLiteral("sort"));
    m_moveUp = item(CaptionTag::MoveUp, QStringLiteral("moveup"), QStringLiteral("move-up"));
    m_moveDown = item(CaptionTag::MoveDown, QStringLiteral("movedown"), QStringLiteral("move-down"));
    addSeparator(m_functionMenu);
    m_csvExport = item(CaptionTag::ExportCsv, QStringLiteral("Funktionen in CSV/Excel exportieren…"),
                       QStringLiteral("csv"));
    // Messages rather than Tags: their captions follow the language each time the menu opens.
    m_csvImport = item(CaptionTag::None, QStringLiteral("CSV importieren…"), {});
    m_openHab5Export = item(CaptionTag::None, QStringLiteral("Für openHAB 5 exportieren…"), {});
    addSeparator(m_functionMenu);
    m_restore = item(CaptionTag::None, QStringLiteral("Sicherung wiederherstellen…"), {});
    addSeparator(m_functionMenu);
    m_undo = item(CaptionTag::None, QStringLiteral("Rückgängig"), {});
    m_redo = item(CaptionTag::None, QStringLiteral("Wiederholen"), {});
    m_undo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    m_redo->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    // The keys work with the menu closed too.
    addActions({m_undo, m_redo});
    connect(m_functionMenu, &QMenu::aboutToShow, this, [this] {
        m_csvImport->setText(m_program.language.getMsg(Msg::ImportCsvMenu));
        m_openHab5Export->setText(m_program.language.getMsg(Msg::ExportOpenHab5Menu));
        m_restore->setText(m_program.language.getMsg(Msg::RestoreBackupMenu));
        m_undo->setText(m_program.language.getMsg(Msg::UndoMenu));
        m_redo->setText(m_program.language.getMsg(Msg::RedoMenu));
    });

    connect(m_groupView, &QAction::triggered, this, &MainWindow::switchGroupView);
    connect(m_sort, &QAction::triggered, this, &MainWindow::sortItems);
    connect(m_moveUp, &QAction::triggered, this, [this] { moveSelected(-1); });
    connect(m_moveDown, &QAction::triggered, this, [this] { moveSelected(+1); });
    connect(m_csvExport, &QAction::triggered, this, &MainWindow::exportCsv);
    connect(m_csvImport, &QAction::triggered, this, &MainWindow::importCsv);
    connect(m_openHab5Export, &QAction::triggered, this, &MainWindow::exportOpenHab5);
    connect(m_restore, &QAction::triggered, this, &MainWindow::restoreBackup);
    connect(m_undo, &QAction::triggered, this, [this] { stepHistory(-1); });
    connect(m_redo, &QAction::triggered, this, [this] { stepHistory(+1); });
    m_busMenu = new BusMenu(m_program, *this, m_functionMenu);

    m_csvDialogTexts = new QObject(this);
    m_csvDialogTexts->setObjectName(QStringLiteral("SaveTextFileDialog"));
    setTag(m_csvDialogTexts, CaptionTag::SaveCsvAs);
    m_csvDialogTexts->setProperty(Tags::dialogTitle, QStringLiteral("CSV speichern unter"));
}

int MainWindow::selectedRow() const
{
    return m_functionView->selectedRow();
}

QString MainWindow::getVersionString()
{
    const QStringList parts = QStringLiteral(VARUNO_VERSION).split(QLatin1Char('.'));
    // Major, minor and release without leading zeros; a build number is not shown.
    QStringList numbers;
    for (int i = 0; i < 3; ++i) {
        bool ok = true;
        const uint number = i < parts.size() ? parts.at(i).toUInt(&ok) : 0;
        if (!ok)
            return QStringLiteral("0.0.0");
        numbers << QString::number(number);
    }
    return numbers.join(QLatin1Char('.'));
}

void MainWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    formShow();
}

// The side panel's and the list's main commands, each behind its button: a disabled button keeps
// its key from acting too.
void MainWindow::addShortcuts()
{
    m_shortcuts = {{m_addFunction, QKeySequence(Qt::CTRL | Qt::Key_N)},
                   {m_send, QKeySequence(Qt::CTRL | Qt::Key_S)},
                   {m_receive, QKeySequence(Qt::CTRL | Qt::Key_E)},
                   {m_exit, QKeySequence(Qt::CTRL | Qt::Key_Q)}};
    for (const auto& [button, keys] : std::as_const(m_shortcuts))
        connect(new QShortcut(keys, this), &QShortcut::activated, button, &QAbstractButton::click);
}

// "Konfiguration senden (Ctrl+S)": the tooltip teaches the key, in the words of the current caption.
void MainWindow::showShortcutsInTooltips()
{
    for (const auto& [button, keys] : std::as_const(m_shortcuts)) {
        const QString caption = button->text().remove(u'&');
        button->setToolTip(caption + QStringLiteral(" (") + keys.toString(QKeySequence::NativeText) + u')');
    }
}

void MainWindow::formShow()
{
    openSelectedProject();
    translate();
    applyGroupView(m_workspace->inif().groupview());
}

// Loads the chosen language and puts it into every text of the window.
void MainWindow::translate()
{
    m_program.language.loadLanguage(languageName());
    applyQtTranslations(m_program.language);
    fillLanguage(this, m_program.language);
    showShortcutsInTooltips();
    m_project.functions().setStopAllBlindsText(m_program.language.getMsg(Msg::StopAllBlinds));
    m_project.functions().setVoiceOnText(m_program.language.getMsg(Msg::Yes));
}

QString MainWindow::languageName() const
{
    return m_languageSwitch->isChecked() ? m_languageSwitch->onCaption() : m_languageSwitch->offCaption();
}

void MainWindow::languageChanged()
{
    const QString name = languageName();
    if (const auto failure = m_workspace->inif().setLanguage(name))
        m_program.prompts.error(failure->text(m_program.language));
    // The rows hold values; the list words them anew.
    translate();
}

// A project opened again as it was (after a change of language) keeps its history; another
// project, or new files from a receive or a restore, start a new one.
void MainWindow::openSelectedProject()
{
    showWorkspaceNotices(m_workspace->openSelectedProject(m_project.functions()).notices);
    const QString project = projectOpen() ? m_program.openHab.projectPath : QString();
    const ProjectState opened = projectOpen() ? m_project.state() : ProjectState();
    if (project != m_history.project() || !(opened == m_history.current()))
        m_history.reset(project, opened);
    updateTitle();
    updateHistoryCommands();
}

void MainWindow::recordChange()
{
    if (projectOpen())
        m_history.record(m_project.state());
    updateHistoryCommands();
}

void MainWindow::stepHistory(int direction)
{
    if (!projectWritable() || !m_history.canStep(direction) || !prepareItemsSave())
        return;
    const FileErrors failures = m_project.restore(m_history.neighbour(direction));
    if (failures.isEmpty())
        m_history.step(direction);
    for (const FileError& failure : failures)
        m_program.prompts.error(failure.text(m_program.language));
    updateHistoryCommands();
}

void MainWindow::updateHistoryCommands()
{
    m_undo->setEnabled(projectWritable() && m_history.canStep(-1));
    m_redo->setEnabled(projectWritable() && m_history.canStep(+1));
}

// The window manager's task list tells one project's window from another's.
void MainWindow::updateTitle()
{
    const QString program = QStringLiteral("Varuno Builder");
    setWindowTitle(projectOpen() ? m_program.openHab.projectName + QStringLiteral(" – ") + program : program);
}

void MainWindow::projectsChanged()
{
    const QSignalBlocker blocker(m_projectChoice);
    m_projectChoice->clear();
    m_projectChoice->addItems(m_workspace->projects());
    m_projectChoice->setCurrentIndex(m_workspace->selectedIndex());
    updateProjectButtons();
    updateTitle();
}

bool MainWindow::projectOpen() const
{
    return m_workspace->isProjectOpen();
}

bool MainWindow::projectWritable() const
{
    return projectOpen() && !ItemsSave::readOnlyReason(m_program.openHab);
}

void MainWindow::showWorkspaceNotices(const Notices& notices)
{
    m_program.prompts.show(notices, m_program.language);
    announceReadOnly();
}

// Once the window is shown, and once for each opening of such a project (the project opens again
// with a change of language, and then says it in the new one).
void MainWindow::announceReadOnly()
{
    const auto problem = projectOpen() ? ItemsSave::readOnlyReason(m_program.openHab) : std::nullopt;
    const QString reason = problem ? problem->text(m_program.language) : QString();
    if (!m_shown || reason == m_announcedReadOnly)
        return;
    m_announcedReadOnly = reason;
    if (!reason.isEmpty())
        m_program.prompts.error(reason);
}

bool MainWindow::prepareItemsSave()
{
    const Outcome outcome = ItemsSave::prepare(m_program.openHab, m_program.language);
    m_program.prompts.show(outcome.notices, m_program.language);
    return outcome.ok;
}

// A project that failed to open (or that another writer holds) is listed and selected but not
// open: every command that would write its files stays off until it opens. One whose items file
// must not be rewritten keeps the commands that do not change the function list: receiving or
// restoring its files is the way out.
void MainWindow::updateProjectButtons()
{
    for (QWidget* command : {m_openSettings, m_receive, m_send})
        command->setEnabled(projectOpen());
    for (QWidget* command : {m_addFunction, m_deleteFunctions})
        command->setEnabled(projectWritable());
    for (QAction* command : {m_csvExport, m_openHab5Export, m_restore})
        command->setEnabled(projectOpen());
    for (QAction* command : {m_sort, m_moveUp, m_moveDown, m_csvImport})
        command->setEnabled(projectWritable());
    updateHistoryCommands();
}

void MainWindow::applyGroupView(bool on)
{
    m_functionView->setGroupView(on);
    m_groupView->setChecked(on);
    m_moveUp->setVisible(!on);
    m_moveDown->setVisible(!on);
}

void MainWindow::newProject()
{
    if (const auto project = m_program.newProjectDialog().askNewProject())
        showWorkspaceNotices(m_workspace
                                 ->createProject(m_project.functions(), project->name, project->serialNumber,
                                                 project->sitemapByRooms)
                                 .notices);
    updateProjectButtons();
}

void MainWindow::editProject()
{
    if (m_projectChoice->currentText().isEmpty())
        return;
    const QString name = m_workspace->selectedProject();
    const ProjectIni projectIni(m_program.openHab.projectPath);
    NewProjectDialog::ProjectActions actions{
        .save =
            [this, name,
             byRooms = projectIni.groupByRooms()](const NewProjectDialog::ProjectDetails& edited) {
                const Outcome saved = m_workspace->saveProjectSettings(name, edited.name, edited.serialNumber,
                                                                       edited.sitemapByRooms);
                showWorkspaceNotices(saved.notices);
                // The sitemap carries the project's name and layout: a new one is written into it
                // at once, so that a send takes it.
                const bool sitemapChanged =
                    edited.sitemapByRooms != byRooms || m_workspace->selectedProject() != name;
                if (saved.ok && sitemapChanged && projectWritable() && prepareItemsSave())
                    finishChange(m_project.regenerate());
                return saved.ok;
            },
        .remove =
            [this] { showWorkspaceNotices(m_workspace->deleteProject(m_project.functions()).notices); }};
    m_program.newProjectDialog().editProject({name, projectIni.serial(), projectIni.groupByRooms()},
                                             std::move(actions));
}

void MainWindow::receive()
{
    m_program.transferDialog().doTransfer(TransferMode::Receive);
    openSelectedProject();
}

void MainWindow::editItem(int row)
{
    if (prepareItemsSave())
        m_program.functionEditor().doEdit(row, m_project);
    recordChange();
}

void MainWindow::finishChange(const FileErrors& failures)
{
    for (const FileError& failure : failures)
        m_program.prompts.error(failure.text(m_program.language));
    recordChange();
}

void MainWindow::deleteItems()
{
    const Language& language = m_program.language;
    if (!m_project.functions().hasChecked()) {
        m_program.prompts.error(language.getMsg(Msg::MarkFunctionsFirst));
        return;
    }
    if (!m_program.prompts.confirm(language.getMsg(Msg::ConfirmDeleteFunctions), Prompts::Default::No) ||
        !prepareItemsSave())
        return;
    finishChange(m_project.removeChecked());
}

void MainWindow::deleteSelected()
{
    const int row = m_functionView->selectedRow();
    if (!m_program.prompts.confirm(m_program.language.getMsg(Msg::ConfirmDeleteFunctions),
                                   Prompts::Default::No) ||
        !prepareItemsSave())
        return;
    finishChange(m_project.removeFunction(row));
}

void MainWindow::switchGroupView()
{
    const bool on = !m_functionView->groupView();
    applyGroupView(on);
    if (const auto failure = m_workspace->inif().setGroupview(on))
        m_program.prompts.error(failure->text(m_program.language));
}

void MainWindow::sortItems()
{
    if (!prepareItemsSave())
        return;
    finishChange(m_project.sortByLabel());
}

void MainWindow::moveSelected(int offset)
{
    const int i = m_functionView->selectedRow();
    if (i < 0)
        return;
    exchangeItems(i, i + offset);
}

void MainWindow::exchangeItems(int i, int j)
{
    const int count = m_project.functions().count();
    if (i < 0 || i >= count || j < 0 || j >= count || !prepareItemsSave())
        return;
    finishChange(m_project.exchangeFunctions(i, j));
}

void MainWindow::addFunctions(const QList<FunctionEntry>& rows)
{
    finishChange(m_project.addFunctions(rows));
}

void MainWindow::exportCsv()
{
    // A list for people: it starts among the user's documents, named after the project.
    const QString proposal = QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
                                 .filePath(m_program.openHab.projectName + QStringLiteral(".csv"));
    const QString fileName = m_program.prompts.saveFileName(
        m_csvDialogTexts->property(Tags::dialogTitle).toString(), proposal, QStringLiteral("CSV (*.csv)"));
    if (fileName.isEmpty())
        return;
    if (m_workspace->isInProjectsFolder(fileName)) {
        m_program.prompts.error(
            m_program.language.getMsg(Msg::ExportIntoProjects, QDir::toNativeSeparators(fileName)));
        return;
    }
    QStringList captions;
    for (int column : {FunctionList::LabelColumn, FunctionList::AddressColumn, FunctionList::VoiceColumn,
                       FunctionList::GroupsColumn, FunctionList::KeyColumn})
        captions << m_project.functions().headerData(column, Qt::Horizontal).toString();
    captions << m_program.language.getMsg(Msg::CsvReversedColumn);
    const QByteArray bytes =
        CsvExport::build(m_project.functions().entries(), captions, m_functionView->groupHeaders(),
                         m_program.language.getMsg(Msg::Yes), m_program.language.getMsg(Msg::No));
    // Unlike a silent failure, the error box keeps the user from mailing a file that is not there.
    if (const auto reason = CsvExport::write(fileName, bytes))
        m_program.prompts.error(FileError{fileName, *reason}.text(m_program.language));
}

// The rows of a CSV file join the list or replace it, as one change that undo takes back. Refused
// rows are named with their lines; the others are taken only when the user agrees.
void MainWindow::importCsv()
{
    const Language& language = m_program.language;
    Prompts& prompts = m_program.prompts;
    const QString fileName = prompts.openFileName(
        language.getMsg(Msg::ImportCsvTitle),
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), QStringLiteral("CSV (*.csv)"));
    if (fileName.isEmpty())
        return;
    const auto result = CsvImportRun::read(fileName, m_program.openHab);
    if (!result) {
        prompts.error(result.problem().text(language));
        return;
    }
    const QStringList report = CsvImport::report(*result, language);
    if (result->unreadable || (result->rows.isEmpty() && !report.isEmpty())) {
        prompts.error(report.join(QLatin1Char('\n')));
        return;
    }
    const QString newLine = QStringLiteral("\n");
    if (!report.isEmpty() &&
        !prompts.confirm(language.getMsg(Msg::ImportValidRowsQuestion, newLine + report.join(newLine)),
                         Prompts::Default::No))
        return;
    const bool replace =
        prompts.confirm(language.getMsg(Msg::ImportReplaceQuestion, QString::number(result->rows.size())),
                        Prompts::Default::No);
    const QList<FunctionEntry> rows =
        CsvImportRun::combine(m_project.functions().entries(), result->rows, replace);
    const Outcome saved = CsvImportRun::save(m_program.openHab, m_project, rows);
    prompts.show(saved.notices, language);
    recordChange();
}

// The project as it is shown, also one that may only be shown: the export writes nothing into it.
void MainWindow::exportOpenHab5()
{
    const QString folder =
        m_program.prompts.folderName(m_program.language.getMsg(Msg::ExportOpenHab5Folder),
                                     QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    if (!folder.isEmpty())
        m_program.prompts.show(OpenHab5Run::exportTo(m_program.openHab, m_project.functions().entries(),
                                                     *m_workspace, m_program.prompts, folder)
                                   .notices,
                               m_program.language);
}

// The user picks one of the project's backups; its files replace the project's (which are backed
// up first), and the project is opened again from them.
void MainWindow::restoreBackup()
{
    ProjectBackups backups(m_program.openHab.projectPath, m_program.language);
    const QList<Backup> list = backups.list();
    if (list.isEmpty()) {
        m_program.prompts.information(m_program.language.getMsg(Msg::NoBackups));
        return;
    }
    QStringList entries;
    for (const Backup& backup : list)
        entries << readableDateTime(backup.time, WithSeconds::Yes) + QStringLiteral("  –  ") +
                       ProjectBackups::describe(backup, m_program.language);
    int picked = -1;
    if (!m_program.prompts.choose(m_program.language.getMsg(Msg::RestoreBackupMenu),
                                  m_program.language.getMsg(Msg::ChooseBackup), entries, picked))
        return;
    if (const auto failure = backups.restore(list.at(picked).name))
        m_program.prompts.error(m_program.language.getMsg(Msg::RestoreFailed, *failure));
    openSelectedProject();
}

#include "busdialogs.h"

#include "connectwait.h"
#include "controlnames.h"
#include "dialoglook.h"
#include "functionbustools.h"
#include "functioneditor.h"
#include "functionlistview.h"
#include "mainwindow.h"
#include "program.h"

#include "bus/busaddress.h"
#include "link/busdiscovery.h"
#include "link/bustest.h"
#include "model/captiontags.h"
#include "model/functionvocabulary.h"
#include "model/language.h"
#include "openhab/openhabgenerator.h"
#include "workspace/prompts.h"
#include "workspace/workspace.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

QString caption(const Language& language, int tag, const QString& designed)
{
    const QString text = language.caption(QString::number(tag));
    return text.isEmpty() ? designed : text;
}

QString closeCaption(const Language& language)
{
    return caption(language, CaptionTag::Close, u"Schließen"_s);
}

QString cancelCaption(const Language& language)
{
    return caption(language, CaptionTag::Cancel, u"Abbrechen"_s);
}

// A dialog's frame: its title line, the status line, the content and the buttons at its foot.
QVBoxLayout* frame(QDialog* dialog, QLabel*& title, QLabel*& status)
{
    title = new QLabel(dialog);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    status = new QLabel(dialog);
    status->setObjectName(u"busStatus"_s);
    status->setWordWrap(true);
    auto* layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(16, 14, 16, 14);
    layout->addWidget(title);
    layout->addWidget(status);
    return layout;
}

} // namespace

BusTestDialog::BusTestDialog(Program& program, QWidget* parent)
    : QDialog(parent), m_program(program), m_test(new BusTest(this))
{
    DialogLook::setUp(this, {480, 170});
    QVBoxLayout* layout = frame(this, m_title, m_status);
    layout->addStretch();
    m_close = new QPushButton(this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_close);
    layout->addLayout(buttons);
    nameControls({{m_close, u"close"}});
    connect(m_close, &QPushButton::clicked, this, [this] {
        if (m_test->isRunning())
            m_test->cancel();
        else
            accept();
    });
    connect(this, &QDialog::finished, m_test, &BusTest::cancel);
    connect(m_test, &BusTest::finished, this, &BusTestDialog::testFinished);
    m_wait = new ConnectWait(program.language, m_status, this);
    connect(m_test, &BusTest::acknowledged, this, [this](const QByteArray& frame) {
        m_wait->stop();
        m_status->setText(
            testResultText(m_program.language, BusError::None, QString::fromLatin1(frame), m_kind));
    });
}

void BusTestDialog::run(int row)
{
    const QList<FunctionEntry>& rows = m_program.mainWindow->items().entries();
    const FunctionEntry& entry = rows.at(row);
    m_kind = entry.kind;
    setWindowTitle(m_program.language.getMsg(Msg::TestFunction));
    m_title->setText(entry.label + u" (" + entry.alias + u')');
    m_status->clear();
    m_close->setText(cancelCaption(m_program.language));
    open();
    const auto steps = testSteps(entry, rows, {});
    if (!steps || steps->isEmpty()) {
        testFinished(BusError::None, {});
        return;
    }
    const BusServer server = projectBusServer(m_program);
    m_wait->start(server);
    m_test->start(server, *steps);
}

void BusTestDialog::testFinished(BusError error, const QString& detail)
{
    m_wait->stop();
    m_status->setText(testResultText(m_program.language, error, detail, m_kind));
    m_close->setText(closeCaption(m_program.language));
}

BusDiscoverDialog::BusDiscoverDialog(Program& program, QWidget* parent)
    : QDialog(parent), m_program(program), m_discovery(new BusDiscovery(this))
{
    DialogLook::setUp(this, {640, 480});
    QVBoxLayout* layout = frame(this, m_title, m_status);
    m_deviceTree = new QTreeWidget(this);
    m_deviceTree->setColumnCount(3);
    m_deviceTree->setHeaderHidden(true);
    m_deviceTree->setRootIsDecorated(false);
    layout->addWidget(m_deviceTree, 1);
    m_addMarked = new QPushButton(this);
    m_close = new QPushButton(this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_addMarked);
    buttons->addWidget(m_close);
    layout->addLayout(buttons);
    nameControls({{m_deviceTree, u"devices"}, {m_addMarked, u"addMarked"}, {m_close, u"close"}});
    connect(m_addMarked, &QPushButton::clicked, this, &BusDiscoverDialog::addMarked);
    connect(m_close, &QPushButton::clicked, this, [this] {
        if (m_discovery->isRunning())
            m_discovery->cancel();
        else
            accept();
    });
    connect(this, &QDialog::finished, m_discovery, &BusDiscovery::cancel);
    m_wait = new ConnectWait(program.language, m_status, this);
    connect(m_discovery, &BusDiscovery::finished, this, &BusDiscoverDialog::searched);
    connect(m_deviceTree, &QTreeWidget::itemChanged, this, [this] {
        bool marked = false;
        QTreeWidgetItem* missing = m_deviceTree->topLevelItem(1);
        for (int i = 0; missing && i < missing->childCount(); ++i)
            marked = marked || missing->child(i)->checkState(0) == Qt::Checked;
        m_addMarked->setEnabled(marked);
    });
}

void BusDiscoverDialog::run()
{
    const Language& language = m_program.language;
    // In the language chosen now, which may have changed since the last search.
    setWindowTitle(language.getMsg(Msg::FindDevices));
    m_title->setText(language.getMsg(Msg::FindDevices));
    m_addMarked->setText(language.getMsg(Msg::AddMarked));
    m_addMarked->setEnabled(false);
    m_close->setText(cancelCaption(language));
    m_deviceTree->clear();
    m_devices.clear();
    const BusServer server = projectBusServer(m_program);
    open();
    const QList<FunctionEntry>& rows = m_program.mainWindow->items().entries();
    m_wait->start(server);
    m_discovery->start(server, discoveryRequests(projectBuses(rows)));
}

void BusDiscoverDialog::searched(BusError error, const QString& detail)
{
    m_wait->stop();
    m_close->setText(closeCaption(m_program.language));
    if (error != BusError::None) {
        m_status->setText(busErrorText(m_program.language, error, detail));
        return;
    }
    m_status->clear();
    m_devices = m_discovery->devices();
    fillList();
}

void BusDiscoverDialog::fillList()
{
    const Language& language = m_program.language;
    const QList<FunctionEntry>& rows = m_program.mainWindow->items().entries();
    const DiscoveryResult result = compareWithProject(rows, m_devices);
    const QSignalBlocker blocker(m_deviceTree);
    m_deviceTree->clear();
    auto* inProject = new QTreeWidgetItem(m_deviceTree, {language.getMsg(Msg::FoundInProject)});
    auto* missing = new QTreeWidgetItem(m_deviceTree, {language.getMsg(Msg::FoundMissing)});
    auto* silent = new QTreeWidgetItem(m_deviceTree, {language.getMsg(Msg::SilentInProject)});
    for (qsizetype index = 0; index < result.found.size(); ++index) {
        const FoundDevice& found = result.found.at(index);
        const BusDevice& d = found.device;
        const FunctionEntry shown =
            FunctionEntry{.address = d.address, .kind = d.kind, .bus = d.bus}.normalized();
        if (found.row >= 0) {
            const FunctionEntry& row = rows.at(found.row);
            new QTreeWidgetItem(inProject,
                                {kindCaption(language, row.kind), Vocabulary::addressText(shown), row.alias});
            continue;
        }
        // A light point that is off may as well be a dimmer: said, not guessed.
        const QString kind =
            d.kindUnsure ? language.getMsg(Msg::BusKindUnknown) : kindCaption(language, d.kind);
        auto* item = new QTreeWidgetItem(missing, {kind + u' ' + Vocabulary::addressText(shown),
                                                   Vocabulary::addressText(shown), QString()});
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Unchecked);
        item->setData(0, Qt::UserRole, int(index));
    }
    for (const int row : result.silentRows) {
        const FunctionEntry& entry = rows.at(row);
        new QTreeWidgetItem(silent,
                            {kindCaption(language, entry.kind), Vocabulary::addressText(entry), entry.alias});
    }
    m_deviceTree->expandAll();
    m_deviceTree->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_addMarked->setEnabled(false);
}

void BusDiscoverDialog::addMarked()
{
    if (!m_program.mainWindow->prepareItemsSave())
        return;
    const QList<FunctionEntry>& rows = m_program.mainWindow->items().entries();
    const DiscoveryResult result = compareWithProject(rows, m_devices);
    QList<FunctionEntry> added;
    QTreeWidgetItem* missing = m_deviceTree->topLevelItem(1);
    for (int i = 0; i < missing->childCount(); ++i) {
        const QTreeWidgetItem* item = missing->child(i);
        if (item->checkState(0) != Qt::Checked)
            continue;
        const BusDevice& d = result.found.at(item->data(0, Qt::UserRole).toInt()).device;
        // The label names kind and address; the user renames it in the editor.
        added.append(FunctionEntry{.label = kindCaption(m_program.language, d.kind) + u' ' + d.address,
                                   .address = d.address,
                                   .kind = d.kind,
                                   .bus = d.bus}
                         .normalized());
    }
    if (added.isEmpty())
        return;
    m_program.mainWindow->addFunctions(added);
    fillList();
}

BusMenu::BusMenu(Program& program, MainWindow& window, QMenu* menu)
    : QObject(menu), m_program(program), m_window(window)
{
    menu->addSeparator();
    m_testFunction = menu->addAction(QString());
    m_findDevices = menu->addAction(QString());
    m_testFunction->setObjectName(u"testFunction"_s);
    m_findDevices->setObjectName(u"findDevices"_s);
    connect(m_testFunction, &QAction::triggered, this, [this] {
        const int row = m_window.selectedRow();
        if (row >= 0 && row < m_window.items().count())
            testDialog().run(row);
    });
    connect(m_findDevices, &QAction::triggered, this, [this] {
        discoverDialog().run();
        m_window.recordChange();
    });
    connect(menu, &QMenu::aboutToShow, this, &BusMenu::update);
    update();
}

BusTestDialog& BusMenu::testDialog()
{
    if (!m_testDialog) {
        m_testDialog = new BusTestDialog(m_program, &m_window);
        nameControls({{m_testDialog, u"busTest"}});
    }
    return *m_testDialog;
}

BusDiscoverDialog& BusMenu::discoverDialog()
{
    if (!m_discoverDialog) {
        m_discoverDialog = new BusDiscoverDialog(m_program, &m_window);
        nameControls({{m_discoverDialog, u"busDiscovery"}});
    }
    return *m_discoverDialog;
}

void BusMenu::update()
{
    // Translated each time the menu opens, so a change of language shows at once.
    m_testFunction->setText(m_program.language.getMsg(Msg::TestFunction));
    m_findDevices->setText(m_program.language.getMsg(Msg::FindDevices));
    const bool inProject = m_program.workspace && !m_program.workspace->selectedProject().isEmpty();
    m_testFunction->setEnabled(inProject && m_window.selectedRow() >= 0);
    m_findDevices->setEnabled(inProject);
}

#include "control.h"
#include "programfolder.h"
#include "scriptedprompts.h"
#include "ui/functionbustools.h"
#include "ui/functioneditor.h"
#include "ui/functionlistview.h"
#include "ui/groupeditor.h"
#include "ui/mainwindow.h"
#include "ui/newprojectdialog.h"
#include "ui/qtprompts.h"
#include "ui/settingsdialog.h"
#include "ui/startup.h"
#include "ui/toggleswitch.h"
#include "ui/transferdialog.h"
#include "workspace/settings.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

const QString demo = u"" VARUNO_DEMO_DIR "/Demo"_s;

// Runs steps as soon as a modal window (a message box, a dialog) is open.
void whenModal(const std::function<void(QWidget*)>& steps)
{
    QTimer::singleShot(0, qApp, [steps] {
        QWidget* modal = QApplication::activeModalWidget();
        QVERIFY(modal);
        steps(modal);
        if (modal->isVisible())
            modal->close();
    });
}

QStringList buttonTexts(QMessageBox* box)
{
    QStringList texts;
    for (QAbstractButton* button : box->buttons())
        texts << button->text().remove(u'&');
    texts.sort();
    return texts;
}

// The widgets of expected in the order Tab visits them, starting at the first.
QList<QWidget*> tabOrder(const QList<QWidget*>& expected)
{
    QList<QWidget*> order;
    QWidget* widget = expected.first();
    do {
        if (expected.contains(widget))
            order << widget;
        widget = widget->nextInFocusChain();
    } while (widget != expected.first());
    return order;
}

QImage rendering(QWidget* widget)
{
    return widget->grab().toImage();
}

int textWidth(const QWidget* widget, const QString& text)
{
    return widget->fontMetrics().horizontalAdvance(text);
}

} // namespace

// The desktop side of the windows: Qt's own texts in the program's language, the keyboard, and
// captions that fit. The program runs on a copy of the demo installation in German.
class KeyboardAndTextsTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void messageBoxButtonsFollowTheLanguage();
    void toggleShowsItsFocus();
    void kindButtonShowsItsFocus();
    void enterAndF2OpenTheEditor_data();
    void enterAndF2OpenTheEditor();
    void menuKeysOpenThePopup_data();
    void menuKeysOpenThePopup();
    void deleteKeyAsksForTheMarkedOrSelectedFunctions();
    void mainWindowTabOrder();
    void dialogTabOrders();
    void windowsHaveTitlesAndThePicture();
    void mnemonicsAndShortcuts();
    void captionsFit();
    void englishLeavesNoGermanLabel();
    void shortenedCellShowsATooltip();
    void editorControlsKeepTheirPlaces();

private:
    void start(Prompts& prompts);
    MainWindow& w() { return m_startup->mainWindow(); }
    FunctionListView* functionView() { return control<FunctionListView>(w(), u"functions"_s); }
    QPushButton* mainButton(const QString& name) { return control<QPushButton>(w(), name); }
    Program& program() { return m_startup->program(); }

    std::unique_ptr<TestProgramFolder> m_folder;
    ScriptedPrompts m_prompts;
    std::unique_ptr<Startup> m_startup;
};

void KeyboardAndTextsTest::init()
{
    m_folder = std::make_unique<TestProgramFolder>();
    QVERIFY(m_folder->addProject(demo, u"Demo"_s));
    QVERIFY(!Settings(m_folder->configDir() + u"settings.ini"_s).setLanguage(u"Deutsch"_s));
    m_prompts.reset();
}

void KeyboardAndTextsTest::cleanup()
{
    QVERIFY2(m_prompts.allAnswered(), "an answer was queued but never asked for");
    m_startup.reset();
    m_folder.reset();
}

void KeyboardAndTextsTest::start(Prompts& prompts)
{
    m_startup = std::make_unique<Startup>(m_folder->path(), prompts);
    w().show();
    QVERIFY(QTest::qWaitForWindowExposed(&w()));
}

void KeyboardAndTextsTest::messageBoxButtonsFollowTheLanguage()
{
    QtPrompts prompts;
    start(prompts);
    const auto buttonsOfAQuestion = [&] {
        QStringList texts;
        whenModal([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            QVERIFY(box);
            texts = buttonTexts(box);
        });
        prompts.confirm(u"?"_s);
        return texts;
    };
    QCOMPARE(buttonsOfAQuestion(), (QStringList{u"Ja"_s, u"Nein"_s}));
    control<ToggleSwitch>(w(), u"languageSwitch"_s)->setChecked(true);
    QCOMPARE(buttonsOfAQuestion(), (QStringList{u"No"_s, u"Yes"_s}));
    control<ToggleSwitch>(w(), u"languageSwitch"_s)->setChecked(false);
    QCOMPARE(buttonsOfAQuestion(), (QStringList{u"Ja"_s, u"Nein"_s}));
}

void KeyboardAndTextsTest::toggleShowsItsFocus()
{
    start(m_prompts);
    QVERIFY(QTest::qWaitForWindowActive(&w()));
    ToggleSwitch* toggle = control<ToggleSwitch>(w(), u"languageSwitch"_s);
    functionView()->setFocus();
    const QImage withoutFocus = rendering(toggle);
    toggle->setFocus();
    QVERIFY(toggle->hasFocus());
    QVERIFY(rendering(toggle) != withoutFocus);
}

void KeyboardAndTextsTest::kindButtonShowsItsFocus()
{
    start(m_prompts);
    FunctionEditor& editor = program().functionEditor();
    whenModal([&](QWidget*) {
        QApplication::setActiveWindow(&editor);
        QVERIFY(QTest::qWaitForWindowActive(&editor));
        // The pressed kind: its pressed look alone must not hide where the keyboard is.
        control<QLineEdit>(editor, u"label"_s)->setFocus();
        const QImage withoutFocus = rendering(control<QToolButton>(editor, u"switchKind"_s));
        control<QToolButton>(editor, u"switchKind"_s)->setFocus();
        QVERIFY(control<QToolButton>(editor, u"switchKind"_s)->hasFocus());
        QVERIFY(rendering(control<QToolButton>(editor, u"switchKind"_s)) != withoutFocus);
    });
    mainButton(u"addFunction"_s)->click();
}

void KeyboardAndTextsTest::enterAndF2OpenTheEditor_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Enter") << int(Qt::Key_Enter);
    QTest::newRow("F2") << int(Qt::Key_F2);
}

void KeyboardAndTextsTest::enterAndF2OpenTheEditor()
{
    QFETCH(int, key);
    start(m_prompts);
    functionView()->selectRow(1);
    QString edited;
    whenModal([&](QWidget* modal) {
        QCOMPARE(modal, &program().functionEditor());
        edited = control<QLineEdit>(program().functionEditor(), u"label"_s)->text();
    });
    QTest::keyClick(functionView(), Qt::Key(key));
    QCOMPARE(edited, w().items().at(1).label);
}

void KeyboardAndTextsTest::menuKeysOpenThePopup_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("menu key") << int(Qt::Key_Menu) << int(Qt::NoModifier);
    QTest::newRow("Shift+F10") << int(Qt::Key_F10) << int(Qt::ShiftModifier);
}

void KeyboardAndTextsTest::menuKeysOpenThePopup()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    start(m_prompts);
    functionView()->selectRow(0);
    QTest::keyClick(functionView(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QTRY_VERIFY(control<QMenu>(w(), u"functionMenu"_s)->isVisible());
    control<QMenu>(w(), u"functionMenu"_s)->close();
}

void KeyboardAndTextsTest::deleteKeyAsksForTheMarkedOrSelectedFunctions()
{
    start(m_prompts);
    const qsizetype rows = w().items().count();
    const QString question = u"confirm, default No: Wollen Sie die markierten Funktionen löschen?"_s;
    functionView()->clearSelection();
    QTest::keyClick(functionView(), Qt::Key_Delete);
    QCOMPARE(m_prompts.shown.value(0), u"error: Sie müssen die zu löschenden Funktionen zuerst markieren"_s);

    // Nothing marked: the selected function goes, after the same question.
    const FunctionEntry second = w().items().at(1);
    functionView()->selectRow(1);
    m_prompts.queueYes();
    QTest::keyClick(functionView(), Qt::Key_Delete);
    QCOMPARE(m_prompts.shown.value(1), question);
    QCOMPARE(w().items().count(), rows - 1);
    QVERIFY(!w().items().entries().contains(second));

    // Marked functions come before the selection.
    w().items().setData(w().items().index(0, 0), Qt::Checked, Qt::CheckStateRole);
    m_prompts.queueNo();
    QTest::keyClick(functionView(), Qt::Key_Delete);
    QCOMPARE(m_prompts.shown.value(2), question);
    QCOMPARE(w().items().count(), rows - 1);
}

void KeyboardAndTextsTest::mainWindowTabOrder()
{
    start(m_prompts);
    const QList<QWidget*> expected =
        controls(w(), {u"project"_s, u"newProject"_s, u"editProject"_s, u"settings"_s,
                       u"receiveConfiguration"_s, u"sendConfiguration"_s, u"exit"_s, u"languageSwitch"_s,
                       u"functions"_s, u"addFunction"_s, u"deleteFunctions"_s});
    QCOMPARE(tabOrder(expected), expected);
}

// Top to bottom, and left to right within a line, as the dialogs are read.
void KeyboardAndTextsTest::dialogTabOrders()
{
    start(m_prompts);
    Program& p = program();
    const TransferDialog& transfer = p.transferDialog();
    const NewProjectDialog& project = p.newProjectDialog();
    const SettingsDialog& settings = p.settingsDialog();
    const GroupEditor& groups = p.groupEditor();
    const FunctionEditor& item = p.functionEditor();
    const QList<QList<QWidget*>> windows = {
        controls(item, {u"switchKind"_s, u"cenKind"_s, u"label"_s, u"voice"_s, u"address"_s, u"groups"_s,
                        u"editGroups"_s, u"test"_s, u"learn"_s, u"save"_s, u"close"_s}),
        controls(transfer, {u"address"_s, u"search"_s, u"send"_s, u"receive"_s, u"close"_s}),
        controls(project, {u"name"_s, u"serial"_s, u"sitemapByRooms"_s, u"delete"_s, u"create"_s, u"save"_s,
                           u"cancel"_s}),
        controls(settings,
                 {u"address"_s, u"port"_s, u"password"_s, u"setTime"_s, u"pollSeconds"_s, u"openAccount"_s,
                  u"checkServerStatus"_s, u"uuid"_s, u"secret"_s, u"pin"_s, u"save"_s, u"cancel"_s}),
        controls(groups, {u"add"_s, u"deleteMarked"_s, u"groups"_s, u"save"_s, u"close"_s}),
    };
    for (const QList<QWidget*>& expected : windows) {
        const QList<QWidget*> order = tabOrder(expected);
        QStringList names;
        for (QWidget* widget : order)
            names << widget->metaObject()->className() + (u' ' + widget->property("text").toString());
        QVERIFY2(order == expected, qPrintable(names.join(u", "_s)));
    }
}

// A window manager shows these titles in the title bar and the task bar, with the program's picture.
void KeyboardAndTextsTest::windowsHaveTitlesAndThePicture()
{
    start(m_prompts);
    Program& p = program();
    QVERIFY(!QApplication::windowIcon().isNull());
    const QList<std::pair<QString, std::function<void()>>> windows = {
        {u"Einstellungen"_s, [&] { p.settingsDialog().execute(); }},
        {u"Konfiguration senden"_s, [&] { p.transferDialog().doTransfer(TransferMode::Send); }},
        {u"Konfiguration empfangen"_s, [&] { p.transferDialog().doTransfer(TransferMode::Receive); }},
    };
    for (const auto& [title, open] : windows) {
        QString shown;
        whenModal([&](QWidget* modal) { shown = modal->windowTitle(); });
        open();
        QCOMPARE(shown, title);
    }
}

// Every push button of a window answers its own Alt+letter; the main commands have keys, taught in
// their tooltips.
void KeyboardAndTextsTest::mnemonicsAndShortcuts()
{
    start(m_prompts);
    Program& p = program();
    const auto lettersOf = [](QWidget* window) {
        QStringList letters;
        for (const QPushButton* button : window->findChildren<QPushButton*>()) {
            if (button->window() != window)
                continue;
            const QString text = button->text();
            const qsizetype at = text.indexOf(u'&');
            if (!text.isEmpty())
                letters << (at >= 0 ? text.mid(at + 1, 1).toLower() : u"<none: "_s + text + u'>');
        }
        return letters;
    };
    const auto distinct = [](const QStringList& letters) {
        return QSet<QString>(letters.begin(), letters.end()).size() == letters.size() &&
               !letters.join(QString()).contains(u"<none"_s);
    };
    QVERIFY2(distinct(lettersOf(&w())), qPrintable(lettersOf(&w()).join(u' ')));
    const QList<std::function<void()>> dialogs = {
        [&] { p.settingsDialog().execute(); },
        [&] { p.transferDialog().doTransfer(TransferMode::Send); },
        [&] { p.groupEditor().doEdit(w().project()); },
        [&] { p.functionEditor().doAdd(w().project()); },
    };
    for (const auto& open : dialogs) {
        QStringList letters;
        whenModal([&](QWidget* modal) { letters = lettersOf(modal); });
        open();
        QVERIFY2(distinct(letters), qPrintable(letters.join(u' ')));
    }

    QCOMPARE(mainButton(u"sendConfiguration"_s)->toolTip(), u"Konfiguration senden (Strg+S)"_s);
    // The offscreen platform leaves the last dialog active after it closed.
    QApplication::setActiveWindow(&w());
    QString opened;
    whenModal([&](QWidget* modal) { opened = QString::fromLatin1(modal->metaObject()->className()); });
    QTest::keyClick(&w(), Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(opened, u"FunctionEditor"_s);
    QApplication::setActiveWindow(&w());
    QTest::keyClick(&w(), Qt::Key_Q, Qt::ControlModifier);
    QVERIFY(!w().isVisible());
}

// The captions named here used to be cut off at the windows' fixed sizes.
void KeyboardAndTextsTest::captionsFit()
{
    start(m_prompts);
    const auto fits = [](ToggleSwitch* toggle) {
        QCoreApplication::sendPostedEvents();
        toggle->window()->layout()->activate();
        const QRect room = toggle->captionRect();
        const QRect needed = toggle->fontMetrics().boundingRect(
            QRect(room.topLeft(), QSize(room.width(), 10000)), Qt::TextWordWrap, toggle->caption());
        return toggle->isVisible() && needed.width() <= room.width() && needed.height() <= room.height();
    };
    FunctionEditor& editor = program().functionEditor();
    whenModal([&](QWidget*) {
        control<QToolButton>(editor, u"groupSceneKind"_s)->click();
        QVERIFY(control<QComboBox>(editor, u"scene"_s)->count() > 1);
        control<QComboBox>(editor, u"scene"_s)->setCurrentIndex(1);
        control<ToggleSwitch>(editor, u"reverse"_s)->setChecked(true);
        QVERIFY(fits(control<ToggleSwitch>(editor, u"reverse"_s)));
        control<ToggleSwitch>(editor, u"reverse"_s)->setChecked(false);
        QVERIFY(fits(control<ToggleSwitch>(editor, u"reverse"_s)));
    });
    mainButton(u"addFunction"_s)->click();

    NewProjectDialog& project = program().newProjectDialog();
    whenModal([&](QWidget*) {
        auto* byRooms = control<ToggleSwitch>(project, u"sitemapByRooms"_s);
        byRooms->setChecked(true);
        QVERIFY(fits(byRooms));
    });
    mainButton(u"newProject"_s)->click();

    QHeaderView* header = functionView()->header();
    const int languageColumn = 2;
    const QString caption = w().items().headerData(languageColumn, Qt::Horizontal).toString();
    QCOMPARE(caption, u"Alexa/Siri"_s);
    // The header keeps a margin on either side of its text.
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    QVERIFY2(textWidth(header, caption) + 2 * margin <= header->sectionSize(languageColumn),
             qPrintable(QString::number(header->sectionSize(languageColumn))));
}

// The side panel's line and the new-project window's label follow a switch to English.
void KeyboardAndTextsTest::englishLeavesNoGermanLabel()
{
    start(m_prompts);
    control<ToggleSwitch>(w(), u"languageSwitch"_s)->setChecked(true);
    QStringList labels;
    const auto addLabels = [&labels](const QWidget& window) {
        for (const QLabel* label : window.findChildren<QLabel*>())
            labels << label->text();
    };
    addLabels(w());
    whenModal([&](QWidget* dialog) { addLabels(*dialog); });
    mainButton(u"newProject"_s)->click();
    QVERIFY2(labels.contains(u"openHAB for BTicino MyHome"_s), qPrintable(labels.join(u" | "_s)));
    QVERIFY2(labels.contains(u"openHAB app"_s), qPrintable(labels.join(u" | "_s)));
    for (const QString& german : {u"für"_s, u"openHAB-App"_s})
        QVERIFY2(!labels.join(u' ').contains(german), qPrintable(german));
}

void KeyboardAndTextsTest::shortenedCellShowsATooltip()
{
    start(m_prompts);
    FunctionListView* view = functionView();
    const QString longLabel = u"Ein sehr langer Name einer Funktion, der nicht in die Spalte passt"_s;
    FunctionEntry entry = w().items().at(0);
    entry.label = longLabel;
    w().items().replace(0, entry);
    view->selectRow(0);
    const QModelIndex cell = view->currentIndex().siblingAtColumn(0);
    QCOMPARE(cell.data().toString(), longLabel);
    const QPoint at = view->visualRect(cell).center();
    QHelpEvent help(QEvent::ToolTip, at, view->viewport()->mapToGlobal(at));
    QApplication::sendEvent(view->viewport(), &help);
    QTRY_COMPARE(QToolTip::text(), longLabel);
}

void KeyboardAndTextsTest::editorControlsKeepTheirPlaces()
{
    start(m_prompts);
    FunctionEditor& editor = program().functionEditor();
    whenModal([&](QWidget*) {
        // The place once every pending layout has been done, as the user sees it.
        const auto place = [&] {
            QCoreApplication::sendPostedEvents();
            editor.layout()->activate();
            return control<QGroupBox>(editor, u"addressBox"_s)->mapTo(&editor, QPoint(0, 0));
        };
        const QPoint before = place();
        control<ToggleSwitch>(editor, u"voice"_s)
            ->setChecked(!control<ToggleSwitch>(editor, u"voice"_s)->isChecked());
        QCOMPARE(place(), before);
        control<ToggleSwitch>(editor, u"voice"_s)->setChecked(true);
        control<QLineEdit>(editor, u"label"_s)
            ->setText(u"Ein Name, so lang, dass das Beispiel der Sprachsteuerung darunter auf "
                      u"mehrere Zeilen umbrechen muss, um ganz zu erscheinen"_s);
        QCOMPARE(place(), before);
    });
    mainButton(u"addFunction"_s)->click();
}

QTEST_MAIN(KeyboardAndTextsTest)
#include "tst_keyboardandtexts.moc"

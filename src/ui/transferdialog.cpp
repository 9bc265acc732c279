#include "transferdialog.h"

#include "controlnames.h"
#include "dialoglook.h"
#include "filllanguage.h"
#include "headerband.h"
#include "link/gatewaylookup.h"
#include "model/captions.h"
#include "model/captiontags.h"
#include "model/language.h"
#include "openhab/openhabgenerator.h"
#include "program.h"
#include "sendcheck.h"
#include "style.h"
#include "workspace/prompts.h"
#include "workspace/workspace.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QColor HintColour(204, 0, 0);

QLabel* label(const QString& text, int tag, const QFont& font, QWidget* parent)
{
    auto* result = new QLabel(text, parent);
    result->setFont(font);
    setTag(result, tag);
    return result;
}

QLabel* hintLabel(const QString& text, int tag, QWidget* parent)
{
    QLabel* result = label(text, tag, Style::bodyFont(15), parent);
    QPalette colours = result->palette();
    colours.setColor(QPalette::WindowText, HintColour);
    result->setPalette(colours);
    return result;
}

} // namespace

// What the transfer sees of the window: the address, the direction and the places it reports to.
// Every report is painted at once, so the user follows the transfer while it blocks the thread.
class TransferDialog::View : public TransferView
{
public:
    explicit View(TransferDialog& frm) : m_frm(frm) {}

    QString address() const override { return m_frm.m_address->text(); }
    TransferMode mode() const override { return m_frm.m_mode; }
    void setProgressText(const QString& text) override
    {
        m_frm.m_progressText->setText(text);
        m_frm.repaintNow();
    }
    void setProgress(int value, int maximum) override
    {
        m_frm.m_progress->setRange(0, maximum);
        m_frm.m_progress->setValue(value);
        m_frm.repaintNow();
    }
    void advanceProgress() override
    {
        m_frm.m_progress->setValue(m_frm.m_progress->value() + 1);
        m_frm.repaintNow();
    }
    void setServerTime(const QString& caption, const QString& hint) override
    {
        m_frm.m_serverTime->setText(caption);
        m_frm.m_serverTime->setToolTip(hint);
        m_frm.repaintNow();
    }
    void showRebootNote() override { m_frm.m_restartHint->show(); }
    void showProblem(const Problem& problem) override
    {
        m_frm.m_program.prompts.error(problem.text(m_frm.m_program.language));
    }
    Prompts& prompts() override { return m_frm.m_program.prompts; }
    // The window takes input while the transfer waits, so that its close button can cancel it;
    // every other control is disabled meanwhile.
    bool cancelRequested() override
    {
        QCoreApplication::processEvents();
        return m_frm.m_cancelRequested;
    }

private:
    TransferDialog& m_frm;
};

TransferDialog::TransferDialog(Program& program, QWidget* parent)
    : QDialog(parent), m_program(program), m_view(std::make_unique<View>(*this))
{
    // No title-bar buttons: the window is left through its close button, which a running
    // transfer disables.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    DialogLook::setUp(this, {428, 284});
    // A running transfer disables the buttons; the user has to see that they rest.
    setStyleSheet(styleSheet() + u"QPushButton:disabled { color: #aaaaaa; border-color: #e2e2e2; }"
                                 u"QPushButton[role=\"save\"]:disabled { color: white; background: #f8c6ab;"
                                 u" border-color: #f8c6ab; }"_s);

    buildBand();
    auto* addressLabel =
        label(u"IP-Adresse des Varuno"_s, CaptionTag::GatewayAddress, Style::bodyFont(15), this);
    m_address = new QLineEdit(this);
    m_address->setFont(Style::bodyFont(15));
    m_address->setFixedHeight(30);
    m_search = DialogLook::button(u"Suchen"_s, CaptionTag::Search, u"search"_s, this);
    m_search->setFixedSize(102, 30);
    m_search->setToolTip(
        u"Wenn der openHAB-Server eingeschaltet und im Internet ist, kann über diese Funktion "
        u"die IP-Adresse ermittelt werden"_s);

    auto* addressRow = new QHBoxLayout;
    addressRow->setSpacing(6);
    addressRow->addWidget(m_address, 1);
    addressRow->addWidget(m_search);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(16, 12, 16, 8);
    body->setSpacing(4);
    body->addWidget(addressLabel);
    body->addLayout(addressRow);
    body->addSpacing(10);
    body->addWidget(buildHintArea(), 1);
    body->addWidget(buildButtonRow());

    auto* window = new QVBoxLayout(this);
    window->setContentsMargins(0, 0, 0, 0);
    window->setSpacing(0);
    window->addWidget(m_band);
    window->addLayout(body, 1);

    connect(m_send, &QPushButton::clicked, this, &TransferDialog::transfer);
    connect(m_receive, &QPushButton::clicked, this, &TransferDialog::transfer);
    connect(m_close, &QPushButton::clicked, this, &TransferDialog::reject);
    connect(m_search, &QPushButton::clicked, this, &TransferDialog::searchGateway);

    nameControls({{m_sendTitle, u"sendTitle"},
                  {m_receiveTitle, u"receiveTitle"},
                  {m_serial, u"serial"},
                  {m_serverTime, u"serverTime"},
                  {m_address, u"address"},
                  {m_search, u"search"},
                  {m_hint, u"hint"},
                  {m_sendHint, u"sendHint"},
                  {m_receiveHint, u"receiveHint"},
                  {m_progressText, u"progressText"},
                  {m_progress, u"progress"},
                  {m_refreshHint, u"refreshHint"},
                  {m_restartHint, u"restartHint"},
                  {m_send, u"send"},
                  {m_receive, u"receive"},
                  {m_close, u"close"}});
}

TransferDialog::~TransferDialog() = default;

// The direction's picture and title, the serial line and the gateway's clock.
void TransferDialog::buildBand()
{
    m_band = new HeaderBand(u"send"_s, u"Konfiguration senden"_s, CaptionTag::SendConfiguration, this);
    m_sendTitle = m_band->titleLabel();
    m_receiveTitle = m_band->addLine(u"Konfiguration empfangen"_s);
    m_receiveTitle->setFont(Style::headingFont(21));
    setTag(m_receiveTitle, CaptionTag::ReceiveConfiguration);
    m_serial = m_band->addLine(u"Serial"_s);
    m_serial->setFont(Style::bodyFont(11));
    m_serverTime = m_band->addLine(u"Server-Zeit:"_s);
    m_serverTime->setFont(Style::bodyFont(11));
}

// The hint, the progress and the notes after a send share one place; only the ones of the
// current state are visible.
QWidget* TransferDialog::buildHintArea()
{
    auto* area = new QWidget(this);
    m_hint = hintLabel(u"Hinweis:"_s, CaptionTag::Hint, area);
    m_sendHint = hintLabel(u"Beim Senden wird die Konfiguration am openHAB-Server mit dieser "
                           u"Projekt-Konfiguration überschrieben!"_s,
                           CaptionTag::SendExplanation, area);
    m_receiveHint = hintLabel(u"Beim Empfangen wird diese Projekt-Konfiguration mit der Konfiguration vom "
                              u"openHAB-Server überschrieben!"_s,
                              CaptionTag::ReceiveExplanation, area);
    m_progressText = new QLabel(area);
    QFont bold = Style::bodyFont(13);
    bold.setBold(true);
    m_progressText->setFont(bold);
    m_progress = new QProgressBar(area);
    m_progress->setRange(0, GatewayTransfer::ProgressSteps);
    m_progress->setTextVisible(false);
    m_progress->setFixedHeight(17);
    QPalette barColours = m_progress->palette();
    barColours.setColor(QPalette::Highlight, Style::accent());
    m_progress->setPalette(barColours);
    m_refreshHint =
        label(Captions::RefreshNote.german.toString(), Captions::RefreshNote.tag, Style::bodyFont(12), area);
    m_restartHint = label(Captions::RebootNote.german.toString(), Captions::RebootNote.tag, bold, area);
    for (QLabel* wrapped : {m_sendHint, m_receiveHint, m_refreshHint, m_restartHint})
        wrapped->setWordWrap(true);

    auto* layout = new QVBoxLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    for (QWidget* part : std::initializer_list<QWidget*>{m_hint, m_sendHint, m_receiveHint, m_progressText,
                                                         m_progress, m_refreshHint, m_restartHint})
        layout->addWidget(part);
    layout->addStretch();
    return area;
}

QWidget* TransferDialog::buildButtonRow()
{
    auto* row = new QWidget(this);
    m_send = DialogLook::button(u"Senden"_s, CaptionTag::Send, u"send"_s, row);
    m_receive = DialogLook::button(u"Empfangen"_s, CaptionTag::Receive, u"receive"_s, row);
    m_close = DialogLook::button(u"Schließen"_s, CaptionTag::Close, u"close"_s, row);
    // The action is the window's main command, drawn like the other dialogs' "Speichern".
    m_send->setIcon(Style::icon(u"send"_s, Qt::white, {18, 18}));
    m_receive->setIcon(Style::icon(u"receive"_s, Qt::white, {18, 18}));
    for (QPushButton* action : {m_send, m_receive})
        action->setProperty("role", u"save"_s);
    // The action button on the left, the close button on the right; the latter keeps its place
    // when a successful transfer hides the former.
    for (QPushButton* action : {m_send, m_receive})
        action->setFixedSize(190, 42);
    m_close->setFixedSize(198, 42);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_send);
    layout->addWidget(m_receive);
    layout->addStretch();
    layout->addWidget(m_close);
    return row;
}

void TransferDialog::doTransfer(TransferMode direction)
{
    m_mode = direction;
    const bool sending = m_mode == TransferMode::Send;
    const bool receiving = m_mode == TransferMode::Receive;
    m_band->setPicture(sending ? u"send"_s : u"receive"_s);
    m_sendTitle->setVisible(sending);
    m_send->setVisible(sending);
    m_sendHint->setVisible(sending);
    m_receiveTitle->setVisible(receiving);
    m_receive->setVisible(receiving);
    m_receiveHint->setVisible(receiving);
    m_hint->show();
    m_progress->hide();
    m_progressText->hide();
    m_progressText->clear();

    m_ini.emplace(m_program.openHab.projectPath);
    m_address->setText(m_ini->ip());
    m_serialNumber = m_ini->serial();
    m_serial->setText(m_serialNumber.isEmpty()
                          ? QString()
                          : m_program.language.getMsg(Msg::SerialNumber) + u' ' + m_serialNumber);

    formShow();
    DialogLook::centre(this);
    exec();
    m_ini.reset();
}

void TransferDialog::formShow()
{
    m_serverTime->clear();
    m_serverTime->setToolTip({});
    m_refreshHint->hide();
    m_restartHint->hide();
    m_address->setEnabled(true);
    m_search->setVisible(!m_program.workspace->cloudServerAddress().isEmpty());
    fillLanguage(this, m_program.language);
    setWindowTitle((m_mode == TransferMode::Receive ? m_receiveTitle : m_sendTitle)->text());
    (m_mode == TransferMode::Receive ? m_receive : m_send)->setDefault(true);
    m_address->setFocus();
}

bool TransferDialog::showTransferState(bool running, bool success)
{
    m_running = running;
    m_progressText->show();
    m_progress->setVisible(running);
    m_address->setEnabled(!running);
    m_hint->hide();
    m_receiveHint->hide();
    m_sendHint->hide();
    setCommandsEnabled(!running);
    // The close button stays usable: it cancels the transfer and then closes the window.
    m_close->setEnabled(true);
    // Remembered at the start and at the end of every attempt, also one that fails or is refused.
    const std::optional<FileError> failure = m_ini->setIP(m_address->text());
    const bool kept = !failure;
    // An attempt that the address refused at its start ends without telling the same failure twice.
    if (failure && !m_addressRefused)
        m_program.prompts.error(failure->text(m_program.language));
    m_addressRefused = running && !kept;
    if (!running) {
        if (success) {
            m_send->hide();
            m_receive->hide();
            m_address->setEnabled(false);
            m_progressText->setText(m_program.language.getMsg(Msg::TransferSucceeded));
        } else {
            m_progressText->setText(m_program.language.getMsg(Msg::TransferFailed));
        }
    }
    repaintNow();
    return kept;
}

void TransferDialog::transfer()
{
    if (m_mode == TransferMode::Send && !confirmSendAfterCheck(m_program)) {
        // Remembered as for a transfer that the bus-server question refused.
        if (const std::optional<FileError> failure = m_ini->setIP(m_address->text()))
            m_program.prompts.error(failure->text(m_program.language));
        return;
    }
    m_cancelRequested = false;
    // A project.ini that cannot even take the address is on a disk or in a folder that would not
    // take the files a transfer writes either: nothing is started.
    if (!showTransferState(true, false)) {
        showTransferState(false, false);
        return;
    }
    // The question comes in the running state, so that the close button cancels the reading of
    // the gateway it needs.
    GatewayTransfer transfer(*m_program.project, m_program.language, *m_view, m_settings);
    const bool ok = (m_mode != TransferMode::Send || transfer.confirmSend()) && transfer.runTransfer();
    dropHeldInput();
    showTransferState(false, ok);
    if (ok && m_mode == TransferMode::Send)
        m_refreshHint->show();
    if (m_cancelRequested)
        QDialog::reject();
}

// The lookup blocks the thread like a transfer, so the window rests the same way meanwhile.
void TransferDialog::searchGateway()
{
    m_running = true;
    setCommandsEnabled(false);
    QString serialLine = m_serial->text();
    QString address = m_address->text();
    GatewayLookup lookup(m_program.language, m_program.prompts, m_program.workspace->cloudServerAddress(),
                         m_ini->inif().fileName());
    m_program.prompts.show(lookup.search(m_serialNumber, serialLine, address).notices, m_program.language);
    m_serial->setText(serialLine);
    m_address->setText(address);
    dropHeldInput();
    setCommandsEnabled(true);
    m_running = false;
}

void TransferDialog::setCommandsEnabled(bool enabled)
{
    for (QPushButton* button : {m_receive, m_send, m_close, m_search})
        button->setEnabled(enabled);
}

// Clicks and keys held back while the thread was blocked reach the still disabled controls now,
// so none of them starts a second action.
void TransferDialog::dropHeldInput()
{
    QCoreApplication::processEvents();
}

void TransferDialog::repaintNow()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// While a transfer runs, closing cancels it; the window closes once the transfer has stopped.
void TransferDialog::reject()
{
    if (!m_running)
        QDialog::reject();
    else if (m_close->isEnabled())
        m_cancelRequested = true;
}

void TransferDialog::closeEvent(QCloseEvent* event)
{
    if (m_running) {
        event->ignore();
        reject();
    } else {
        QDialog::closeEvent(event);
    }
}

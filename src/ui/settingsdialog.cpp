#include "settingsdialog.h"

#include "controlnames.h"
#include "dialoglook.h"
#include "externallinks.h"
#include "filllanguage.h"
#include "headerband.h"
#include "model/captiontags.h"
#include "model/language.h"
#include "openhab/homekit.h"
#include "program.h"
#include "style.h"
#include "toggleswitch.h"
#include "workspace/project.h"
#include "workspace/prompts.h"

#include <QDesktopServices>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// A whole number as the user typed it, or fallback when the text is none.
int wholeNumber(const QString& text, int fallback)
{
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    return ok ? value : fallback;
}

QLabel* taggedLabel(const QString& caption, int tag, QWidget* parent)
{
    auto* label = new QLabel(caption, parent);
    setTag(label, tag);
    return label;
}

QLineEdit* field(const QString& hint, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setToolTip(hint);
    return edit;
}

QLineEdit* readOnlyField(QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setReadOnly(true);
    QPalette colours = edit->palette();
    colours.setColor(QPalette::Base, QColor(246, 246, 246));
    edit->setPalette(colours);
    return edit;
}

ToggleSwitch* toggle(int tag, QWidget* parent)
{
    auto* ts = new ToggleSwitch(parent);
    ts->setOffCaption(u"Aus"_s);
    ts->setOnCaption(u"Ein"_s);
    ts->setColours(Style::text(), Style::accent());
    setTag(ts, tag);
    return ts;
}

} // namespace

SettingsDialog::SettingsDialog(Program& program, QWidget* parent)
    : QDialog(parent), m_program(program),
      m_openUrl([](const QUrl& url) { return QDesktopServices::openUrl(url); })
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    DialogLook::setUp(this, {647, 518});

    auto* band = new HeaderBand(u"settings"_s, u"Einstellungen"_s, CaptionTag::Settings, this);
    band->titleLabel()->setObjectName(u"title"_s);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(16, 12, 16, 14);
    body->setSpacing(12);
    body->addWidget(buildServerBox());
    body->addWidget(buildAccountBox());
    body->addWidget(buildHomeKitBox());
    body->addStretch();
    body->addWidget(buildButtonRow());

    auto* window = new QVBoxLayout(this);
    window->setContentsMargins(0, 0, 0, 0);
    window->setSpacing(0);
    window->addWidget(band);
    window->addLayout(body);

    nameControls({{m_address, u"address"},
                  {m_port, u"port"},
                  {m_password, u"password"},
                  {m_setTime, u"setTime"},
                  {m_pollSeconds, u"pollSeconds"},
                  {m_hmac, u"hmac"},
                  {m_openAccount, u"openAccount"},
                  {m_checkServerStatus, u"checkServerStatus"},
                  {m_uuid, u"uuid"},
                  {m_secret, u"secret"},
                  {m_pin, u"pin"},
                  {m_save, u"save"},
                  {m_cancel, u"cancel"}});

    connect(m_save, &QPushButton::clicked, this, &SettingsDialog::save);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_openAccount, &QPushButton::clicked, this,
            [this] { m_openUrl(QUrl(QStringView(CloudServiceHomePage).toString())); });
    connect(m_checkServerStatus, &QPushButton::clicked, this,
            [this] { m_openUrl(QUrl(QStringView(CloudServiceStatusPage).toString())); });
}

// One row of fields, each under its label.
QGroupBox* SettingsDialog::buildServerBox()
{
    auto* box = new QGroupBox(u" BTicino-Webserver "_s, this);
    setTag(box, CaptionTag::BusServerBox);
    m_address = field(u"IP-Adresse des BTicino-Gateways"_s, box);
    m_port = field(u"Port des BTicino-Ports"_s, box);
    m_password = field(u"Passwort des BTicino-Gateways"_s, box);
    m_setTime = toggle(CaptionTag::OffOn, box);
    m_setTime->setToolTip(u"Dabei wird automatisch am Bussystem jede Stunde die aktuelle Zeit gesetzt"_s);
    m_pollSeconds = field(u"Wie oft openHAB den Status der BTicino-Geräte abfragt (in Sekunden)"_s, box);
    // Kept for the flag in bticino.cfg; the bus servers in use do not offer HMAC, so it is not shown.
    auto* hmacLabel = new QLabel(u"HMAC-Authentifizierung"_s, box);
    m_hmac = toggle(CaptionTag::None, box);
    hmacLabel->hide();
    m_hmac->hide();

    auto* rescan = new QHBoxLayout;
    rescan->setSpacing(6);
    rescan->addWidget(m_pollSeconds);
    rescan->addWidget(taggedLabel(u"Sek."_s, CaptionTag::Seconds, box));

    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(12, 10, 12, 12);
    grid->setHorizontalSpacing(14);
    grid->setVerticalSpacing(4);
    grid->addWidget(taggedLabel(u"IP-Adresse"_s, CaptionTag::IpAddress, box), 0, 0);
    grid->addWidget(m_address, 1, 0);
    grid->addWidget(taggedLabel(u"Port"_s, CaptionTag::Port, box), 0, 1);
    grid->addWidget(m_port, 1, 1);
    grid->addWidget(taggedLabel(u"OpenWeb-Passwort"_s, CaptionTag::OpenWebPassword, box), 0, 2);
    grid->addWidget(m_password, 1, 2);
    grid->addWidget(taggedLabel(u"Bus-Zeit autom. setzen"_s, CaptionTag::SetBusTime, box), 0, 3);
    grid->addWidget(m_setTime, 1, 3);
    grid->addWidget(taggedLabel(u"Statusabfrage"_s, CaptionTag::StatusQuery, box), 0, 4);
    grid->addLayout(rescan, 1, 4);
    grid->setColumnStretch(0, 5);
    grid->setColumnStretch(1, 2);
    grid->setColumnStretch(2, 4);
    grid->setColumnStretch(4, 2);
    m_port->setMinimumWidth(64);
    m_pollSeconds->setMaximumWidth(70);
    return box;
}

QGroupBox* SettingsDialog::buildAccountBox()
{
    auto* box = new QGroupBox(u" openHAB-Account"_s, this);
    setTag(box, CaptionTag::OpenHabAccountBox);
    m_openAccount = DialogLook::button(u"myOpenHAB-Account öffnen"_s, CaptionTag::OpenAccount, u"web"_s, box);
    m_checkServerStatus = DialogLook::button(u"myOpenHAB Server-Status prüfen"_s,
                                             CaptionTag::CheckServerStatus, u"status"_s, box);
    m_uuid = readOnlyField(box);
    m_secret = readOnlyField(box);

    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(12, 10, 12, 12);
    grid->setHorizontalSpacing(14);
    grid->setVerticalSpacing(8);
    auto* links = new QHBoxLayout;
    links->setSpacing(10);
    links->addWidget(m_openAccount);
    links->addWidget(m_checkServerStatus);
    links->addStretch();
    grid->addLayout(links, 0, 0, 1, 2);
    grid->addWidget(taggedLabel(u"UUID"_s, CaptionTag::Uuid, box), 1, 0);
    grid->addWidget(m_uuid, 1, 1);
    grid->addWidget(taggedLabel(u"Secret"_s, CaptionTag::Secret, box), 2, 0);
    grid->addWidget(m_secret, 2, 1);
    return box;
}

QGroupBox* SettingsDialog::buildHomeKitBox()
{
    auto* box = new QGroupBox(u"Apple HomeKit"_s, this);
    setTag(box, CaptionTag::HomeKitBox);
    m_pin = readOnlyField(box);
    m_pin->setText(QString::fromUtf16(HomeKitPin));
    m_pin->setMaximumWidth(120);

    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(12, 10, 12, 12);
    row->setSpacing(14);
    row->addWidget(taggedLabel(u"PIN"_s, CaptionTag::Pin, box));
    row->addWidget(m_pin);
    row->addStretch();
    return box;
}

QWidget* SettingsDialog::buildButtonRow()
{
    auto* row = new QWidget(this);
    m_save = DialogLook::saveButton(row);
    m_cancel = DialogLook::cancelButton(row);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    layout->addStretch();
    layout->addWidget(m_save);
    layout->addWidget(m_cancel);
    return row;
}

void SettingsDialog::execute()
{
    formShow();
    DialogLook::centre(this);
    exec();
}

// The stored values every time, also after an earlier cancel: the dialog has no defaults of its own.
void SettingsDialog::formShow()
{
    const ServerSettings settings = m_program.project->serverSettings();
    m_address->setText(settings.address);
    m_port->setText(settings.port);
    m_password->setText(settings.password);
    m_pollSeconds->setText(settings.pollSeconds);
    m_uuid->setText(settings.uuid);
    m_secret->setText(settings.secret);
    m_setTime->setChecked(settings.setTime);
    m_hmac->setChecked(settings.hmac);
    fillLanguage(this, m_program.language);
    setWindowTitle(findChild<QLabel*>(QStringLiteral("title"))->text());
    m_address->setFocus();
}

bool SettingsDialog::checkInput()
{
    // openHAB cannot reach a bus server on a port outside the TCP range.
    const int port = wholeNumber(m_port->text(), 0);
    if (port < 1 || port > 65535) {
        m_program.prompts.error(m_program.language.getMsg(Msg::InvalidPort));
        return false;
    }
    if (wholeNumber(m_password->text(), 0) == 0) {
        m_program.prompts.error(m_program.language.getMsg(Msg::InvalidPassword));
        return false;
    }
    if (wholeNumber(m_pollSeconds->text(), -1) < 0) {
        m_program.prompts.error(m_program.language.getMsg(Msg::InvalidPollSeconds));
        return false;
    }
    return true;
}

void SettingsDialog::save()
{
    if (!checkInput())
        return;
    const ServerSettings settings{.address = m_address->text(),
                                  .port = m_port->text(),
                                  .password = m_password->text(),
                                  .pollSeconds = m_pollSeconds->text(),
                                  .uuid = m_uuid->text(),
                                  .secret = m_secret->text(),
                                  .hmac = m_hmac->isChecked(),
                                  .setTime = m_setTime->isChecked()};
    const FileErrors errors = m_program.project->setServerSettings(settings);
    for (const FileError& error : errors)
        m_program.prompts.error(error.text(m_program.language));
    // The project keeps its settings when its files do not take the new ones; the dialog stays
    // open with them, so the user can try again.
    if (!errors.isEmpty())
        return;
    if (settings.setTime)
        m_program.prompts.information(m_program.language.getMsg(Msg::TimeSyncHint));
    accept();
}

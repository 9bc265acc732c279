#pragma once

#include <QDialog>
#include <QString>

#include <functional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QUrl;
class ToggleSwitch;

class Program;

// The server settings dialog of the open project: the bus server openHAB talks to, the automatic
// bus time, and the project's cloud identity and HomeKit PIN. Every value shown belongs to the
// open project; the dialog keeps nothing of its own, so each opening shows what is stored.
class SettingsDialog : public QDialog
{
    Q_OBJECT

public:
    // Opens a web page in the default browser; true when the system accepted the address.
    using UrlOpener = std::function<bool(const QUrl&)>;

    explicit SettingsDialog(Program& program, QWidget* parent = nullptr);

    // Fills the dialog from the open project and shows it modally.
    void execute();

    // True when port, password and status interval are acceptable; otherwise shows the first
    // failing field's message and returns false.
    bool checkInput();

    // Replaces the default browser (tests open no browser).
    void setUrlOpener(UrlOpener opener) { m_openUrl = std::move(opener); }

private:
    QGroupBox* buildServerBox();
    QGroupBox* buildAccountBox();
    QGroupBox* buildHomeKitBox();
    QWidget* buildButtonRow();

    void formShow();
    void save();

    Program& m_program;
    UrlOpener m_openUrl;

    QLineEdit* m_address = nullptr;
    QLineEdit* m_port = nullptr;
    QLineEdit* m_password = nullptr;
    ToggleSwitch* m_setTime = nullptr;
    QLineEdit* m_pollSeconds = nullptr;
    // Kept for the flag in bticino.cfg, not shown.
    ToggleSwitch* m_hmac = nullptr;
    QPushButton* m_openAccount = nullptr;
    QPushButton* m_checkServerStatus = nullptr;
    QLineEdit* m_uuid = nullptr;
    QLineEdit* m_secret = nullptr;
    QLineEdit* m_pin = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_cancel = nullptr;
};

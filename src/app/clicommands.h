#pragma once

#include "link/gatewaytransfer.h"
#include "model/language.h"
#include "openhab/openhabgenerator.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class ProjectDiff;
class QIODevice;
struct CliCommand;
struct CliSession;
class Workspace;

// varuno-cli: the program's project operations without windows. Each command opens the program
// folder as the program does (config/ and projects/ beside the executable), loads the catalogue and
// runs the same code the windows run; texts for the user go to standard error, results to
// standard output.
class CliCommands
{
public:
    enum ExitStatus
    {
        Success = 0,
        Failure = 1,    // the command ran and failed, or check found problems
        UsageError = 2, // the command line cannot be carried out as written
    };

    // programDir: the folder with config/ and projects/; out, err: standard output and error;
    // terminal: where questions are answered, nullptr when there is no terminal.
    CliCommands(QString programDir, QIODevice& out, QIODevice& err, QIODevice* terminal);

    // The store port (unless --port names one) and the bus-server check's waits of send and
    // receive; the program's defaults unless changed.
    void setTransferSettings(const TransferSettings& settings) { m_transferSettings = settings; }

    // Runs one command line (arguments.first() is the program's name); returns the exit status.
    int run(const QStringList& arguments);

private:
    int projects(CliSession& session, const QStringList& args);
    int regenerate(CliSession& session, const QStringList& args);
    int exportCsv(CliSession& session, const QStringList& args);
    std::optional<QString> importUsage(const CliSession& session, const QStringList& args) const;
    int importCsv(CliSession& session, const QStringList& args);
    int exportOpenHab5(CliSession& session, const QStringList& args);
    int send(CliSession& session, const QStringList& args);
    // send --dry-run: what a send would change on the gateway.
    int sendDryRun(CliSession& session, const QStringList& args);
    // The summary and the functions of diff; the lines of each file too with --unified.
    void writeDiff(CliSession& session, const ProjectDiff& diff, const QString& beforeSide,
                   const QString& afterSide);
    int receive(CliSession& session, const QStringList& args);
    int transfer(CliSession& session, const QStringList& args, TransferMode mode);
    int backups(CliSession& session, const QStringList& args);
    int restore(CliSession& session, const QStringList& args);
    int lookup(CliSession& session, const QStringList& args);
    int check(CliSession& session, const QStringList& args);
    std::optional<QString> busUsage(const CliSession& session, const QStringList& args) const;
    int bus(CliSession& session, const QStringList& args);

    // The commands with their arguments, options and descriptions.
    static const QList<CliCommand>& commands();
    int runCommand(const CliCommand& command, const QStringList& arguments);
    // Finds, locks, reads or opens the project named on the command line, as the command declares
    // (with --dry-run, as it declares for a dry run); the exit status after an error, nothing when
    // the command may go on. runCommand calls it for every command, after the command's own usage
    // check, so that a usage error leaves the project untouched.
    std::optional<int> useProject(CliSession& session, const QStringList& args);
    // Selects the project named on the command line; false after a usage error.
    bool selectProject(CliSession& session, const QString& project);
    static QString projectFolder(const Workspace& workspace, const QString& project);
    // Takes the selected project's lock; false after an error naming the holder.
    bool lockProject(CliSession& session);
    // Locks and loads the selected project as opening it in the program does; false after an error.
    bool openProject(CliSession& session);
    // Reads the selected project once, without its lock and without writing into it, for the
    // commands that only look at it while the window may be working on it; false after an error.
    bool readProject(CliSession& session);
    bool loadProject(CliSession& session, OpenHabGenerator::LoadMode mode);
    // Loads the language asked for, or the default one when none is asked for; false, with the
    // default one loaded, when config/language.ini does not know the one asked for.
    bool loadLanguage(const std::optional<QString>& chosen);
    QString generalHelp() const;
    QString commandHelp(const CliCommand& command) const;
    // The command with its arguments as the help shows it.
    QString call(const CliCommand& command) const;
    // Reports a command line that cannot be carried out as written.
    int usageFailure(const QString& text);
    void write(QIODevice& device, const QString& text);
    void writeBytes(QIODevice& device, const QByteArray& bytes);
    int finishOutput(int status);
    int runArguments(const QStringList& arguments);

    QString m_programDir;
    QIODevice& m_out;
    QIODevice& m_err;
    QIODevice* m_terminal;
    // Why standard output failed, empty while it works.
    QString m_outError;
    // The language of every text, known before the command line is read so that its errors are
    // already in it.
    Language m_language;
    TransferSettings m_transferSettings;
    QString m_command; // the command being run, for the help hint of usage errors
};

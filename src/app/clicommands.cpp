#include "clicommands.h"
#include "cliterminaltext.h"

#include "clibus.h"
#include "cliprompts.h"
#include "clitransferview.h"
#include "link/gatewaylookup.h"
#include "model/captions.h"
#include "model/csvexport.h"
#include "model/functionlist.h"
#include "model/language.h"
#include "model/projectini.h"
#include "openhab/openhabgenerator.h"
#include "openhab/projectcheck.h"
#include "openhab/projectdiff.h"
#include "varunoversion.h"
#include "workspace/csvimportrun.h"
#include "workspace/itemssave.h"
#include "workspace/openhab5run.h"
#include "workspace/project.h"
#include "workspace/projectbackups.h"
#include "workspace/projectlock.h"
#include "workspace/qttranslations.h"
#include "workspace/workspace.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileDevice>
#include <QFileInfo>
#include <QIODevice>

#include <algorithm>
#include <optional>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

bool holdsProject(const QDir& folder)
{
    return folder.exists(ProjectIni::FileName) || folder.exists(OpenHabGenerator::ItemsFile);
}

// A backup holds a project's files but is none: what a command wrote there would be taken for the
// saved state by the next restore.
bool isBackupFolder(const QDir& folder)
{
    QDir parent(folder);
    if (!parent.cdUp() || parent.dirName() != u"backups")
        return false;
    return parent.cdUp() && holdsProject(parent);
}

const QString programName = u"varuno-cli"_s;

enum OptionFlag
{
    IpOption = 1,
    YesOption = 2,
    PortOption = 4,
    SerialOption = 8,
    BusOption = 16,
    DiffOption = 32,
    UnifiedOption = 64,
    DryRunOption = 128,
    ImportOptions = 256,
};

struct CliOption
{
    int flag; // 0: every command has it
    QStringList names;
    std::optional<Msg> valueName; // only an option that takes a value has one
    Msg description;
};

const CliOption cliOptions[] = {
    {0, {u"h"_s, u"help"_s}, {}, Msg::CliHelpOption},
    {0, {u"language"_s}, Msg::CliValueName, Msg::CliLanguageOption},
    {IpOption, {u"ip"_s}, Msg::CliValueAddress, Msg::CliIpOption},
    {PortOption, {u"port"_s}, Msg::CliValuePort, Msg::CliPortOption},
    {YesOption, {u"yes"_s}, {}, Msg::CliYesOption},
    {SerialOption, {u"serial"_s}, Msg::CliValueSerial, Msg::CliSerialOption},
    {BusOption, {u"bus-ip"_s}, Msg::CliValueAddress, Msg::CliBusIpOption},
    {BusOption, {u"bus-port"_s}, Msg::CliValuePort, Msg::CliBusPortOption},
    {BusOption, {u"password"_s}, Msg::CliValuePassword, Msg::CliPasswordOption},
    {BusOption, {u"hmac"_s}, {}, Msg::CliHmacOption},
    {BusOption, {u"timeout"_s}, Msg::CliValueSeconds, Msg::CliTimeoutOption},
    {ImportOptions, {u"replace"_s}, {}, Msg::CliReplaceOption},
    {ImportOptions, {u"append"_s}, {}, Msg::CliAppendOption},
    {ImportOptions, {u"accept-valid"_s}, {}, Msg::CliAcceptValidOption},
    {ImportOptions, {u"dry-run"_s}, {}, Msg::CliImportDryRunOption},
    {DiffOption, {u"diff"_s}, Msg::CliValueName, Msg::CliDiffOption},
    {DryRunOption, {u"dry-run"_s}, {}, Msg::CliSendDryRunOption},
    {UnifiedOption, {u"unified"_s}, {}, Msg::CliUnifiedOption},
};

QString optionSyntax(const CliOption& option, const Language& language)
{
    QStringList names;
    for (const QString& name : option.names)
        names << (name.size() == 1 ? u"-"_s : u"--"_s) + name;
    return names.join(u", "_s) + (option.valueName ? u' ' + language.getMsg(*option.valueName) : QString());
}

// One line of a help's table: what is typed, then what it does.
QString helpLine(const QString& call, const QString& text)
{
    return u"  "_s + call.leftJustified(26) + u' ' + text + u'\n';
}

// What the command line holds before the command's own options are known.
struct CommandLine
{
    QString word;                    // the first argument that is neither an option nor its value
    std::optional<QString> language; // the value of the last --language
};

CommandLine scanCommandLine(const QStringList& arguments)
{
    static const QString languageOption = u"--language"_s;
    CommandLine line;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        if (argument == u"--") {
            if (line.word.isEmpty())
                line.word = arguments.value(i + 1);
            break;
        }
        if (!argument.startsWith(u'-')) {
            if (line.word.isEmpty())
                line.word = argument;
            continue;
        }
        if (argument.startsWith(languageOption + u'='))
            line.language = argument.mid(languageOption.size() + 1);
        const bool takesValue =
            std::any_of(std::begin(cliOptions), std::end(cliOptions),
                        [&](const CliOption& o) { return o.valueName && o.names.contains(argument.mid(2)); });
        if (!takesValue || !argument.startsWith(u"--"))
            continue;
        if (argument == languageOption && i + 1 < arguments.size())
            line.language = arguments.at(i + 1);
        ++i;
    }
    return line;
}

// The value of an option the command line holds; the parser warns about options a command does not
// have, so those are asked for by name among the options found.
std::optional<QString> optionValue(const QCommandLineParser& parser, const QString& name)
{
    if (!parser.optionNames().contains(name))
        return std::nullopt;
    return parser.value(name);
}

// How long a bus verb runs: --timeout seconds (1 to a day), or the verb's own limit (0: until
// stopped); nothing when --timeout is not such a number.
std::optional<int> busTimeout(const QCommandLineParser& parser, CliBus::Verb verb)
{
    const auto timeout = optionValue(parser, u"timeout"_s);
    if (!timeout)
        return verb == CliBus::Learn ? 30 : 0;
    bool number = false;
    const int seconds = timeout->toInt(&number);
    if (!number || seconds <= 0 || seconds > 86400)
        return std::nullopt;
    return seconds;
}

// The main window's language at its first start is the first of two languages; the command line
// stays German unless asked otherwise.
QString defaultLanguage(const QStringList& languages)
{
    return languages.size() == 2 ? languages.constFirst() : u"Deutsch"_s;
}

} // namespace

// What a command does with the project one of its arguments names, before its own work.
enum class ProjectUse
{
    None,        // it names no project
    Find,        // only finds it: nothing is written there, not even a lock
    Read,        // reads it as it is, without its lock, beside a window that has it open
    Inspect,     // takes its lock when free, which repairs the project, and goes on without
    Lock,        // holds its lock
    LockAndRead, // holds its lock and reads the project as it is
    Open,        // holds its lock and opens the project as the window does, which may complete it
};

// One command: its word, its arguments, the options it takes besides the common ones, what it runs
// and what it does with its project.
struct CliCommand
{
    QString name;
    std::optional<Msg> syntax;
    qsizetype minArguments;
    qsizetype maxArguments;
    int options;
    Msg summary;                // one line for the general help
    std::optional<Msg> details; // further sentences for the command's own help
    int (CliCommands::*run)(CliSession& session, const QStringList& args);
    ProjectUse use = ProjectUse::None;
    // With --dry-run a command writes nothing into the project, and may use it otherwise.
    std::optional<ProjectUse> dryRunUse = std::nullopt;
    qsizetype projectArgument = 0;
    // The command's own check of its command line, before its project is touched: the text of a
    // usage error, nothing when the command may go on.
    std::optional<QString> (CliCommands::*usage)(const CliSession& session,
                                                 const QStringList& args) const = nullptr;
};

// Everything one command works with: the program's long-lived objects, the project list and the
// open project's function list.
struct CliSession
{
    CliSession(const QString& programDir, Language& language, QIODevice& err, QIODevice* terminal,
               const QCommandLineParser& parser)
        : parser(parser), language(language), openHab(language, programDir + u"/config/"_s),
          prompts(err, terminal, optionValue(parser, u"yes"_s).has_value()),
          workspace(programDir, openHab, language), lock(language), project(openHab)
    {
    }

    const QCommandLineParser& parser;
    Language& language;
    OpenHabGenerator openHab;
    TerminalPrompts prompts;
    Workspace workspace;
    ProjectLock lock;
    Project project;
    ProjectUse projectUse = ProjectUse::None;
    qsizetype projectArgument = 0;
};

namespace {

// Tells on the terminal what an operation reported; the command's exit status.
int shown(CliSession& session, const Outcome& outcome)
{
    session.prompts.show(outcome.notices, session.language);
    return outcome.ok ? CliCommands::Success : CliCommands::Failure;
}

} // namespace

const QList<CliCommand>& CliCommands::commands()
{
    static const QList<CliCommand> commands = {
        {u"projects"_s, {}, 0, 0, 0, Msg::CliProjectsSummary, {}, &CliCommands::projects},
        {u"regenerate"_s, Msg::CliProjectArgument, 1, 1, 0, Msg::CliRegenerateSummary,
         Msg::CliRegenerateDetails, &CliCommands::regenerate, ProjectUse::Open},
        {u"export-csv"_s, Msg::CliExportArguments, 1, 2, 0, Msg::CliExportSummary, Msg::CliExportDetails,
         &CliCommands::exportCsv, ProjectUse::Open},
        {u"import-csv"_s,
         Msg::CliImportArguments,
         2,
         2,
         ImportOptions,
         Msg::CliImportSummary,
         {},
         &CliCommands::importCsv,
         ProjectUse::Open,
         ProjectUse::LockAndRead,
         0,
         &CliCommands::importUsage},
        {u"export-openhab5"_s, Msg::CliExportOpenHab5Arguments, 2, 2, YesOption,
         Msg::CliExportOpenHab5Summary, Msg::CliExportOpenHab5Details, &CliCommands::exportOpenHab5,
         ProjectUse::LockAndRead},
        // A look at what a send would change must not change what it looks at, the window's
        // project included.
        {u"send"_s, Msg::CliProjectArgument, 1, 1,
         IpOption | PortOption | YesOption | DryRunOption | UnifiedOption, Msg::CliSendSummary,
         Msg::CliTransferDetails, &CliCommands::send, ProjectUse::Open, ProjectUse::Find},
        {u"receive"_s, Msg::CliProjectArgument, 1, 1, IpOption | PortOption | YesOption,
         Msg::CliReceiveSummary, Msg::CliTransferDetails, &CliCommands::receive, ProjectUse::Open},
        {u"lookup"_s, Msg::CliProjectArgument, 1, 1, SerialOption, Msg::CliLookupSummary,
         Msg::CliLookupDetails, &CliCommands::lookup, ProjectUse::Lock},
        // Listing changes nothing, so a project held elsewhere is listed all the same; a free one
        // is repaired first, so that the list is what a restore would find.
        {u"backups"_s, Msg::CliProjectArgument, 1, 1, DiffOption | UnifiedOption, Msg::CliBackupsSummary,
         Msg::CliBackupsDetails, &CliCommands::backups, ProjectUse::Inspect},
        {u"restore"_s, Msg::CliRestoreArguments, 2, 2, 0, Msg::CliRestoreSummary, Msg::CliRestoreDetails,
         &CliCommands::restore, ProjectUse::Lock},
        {u"check"_s, Msg::CliProjectArgument, 1, 1, 0, Msg::CliCheckSummary, Msg::CliCheckDetails,
         &CliCommands::check, ProjectUse::Open},
        // The bus tools run beside the window that has the project open: a user watches the
        // monitor while testing a function there.
        {u"bus"_s, Msg::CliBusArguments, 2, 4, BusOption, Msg::CliBusSummary, Msg::CliBusDetails,
         &CliCommands::bus, ProjectUse::Read, std::nullopt, 1, &CliCommands::busUsage},
    };
    return commands;
}

CliCommands::CliCommands(QString programDir, QIODevice& out, QIODevice& err, QIODevice* terminal)
    : m_programDir(std::move(programDir)), m_out(out), m_err(err), m_terminal(terminal),
      m_language(m_programDir + u"/config/"_s)
{
}

int CliCommands::run(const QStringList& arguments)
{
    return finishOutput(runArguments(arguments));
}

int CliCommands::runArguments(const QStringList& arguments)
{
    const CommandLine line = scanCommandLine(arguments);
    // An unknown language is reported once the command's options have been read.
    loadLanguage(line.language);
    if (line.word.isEmpty()) {
        const QStringList options = arguments.mid(1);
        if (options.contains(u"--version"_s)) {
            write(m_out, programName + u' ' + QStringLiteral(VARUNO_VERSION) + u'\n');
            return Success;
        }
        if (options.contains(u"-h"_s) || options.contains(u"--help"_s)) {
            write(m_out, generalHelp());
            return Success;
        }
        write(m_err, generalHelp());
        return UsageError;
    }
    const auto& verbs = commands();
    const auto command =
        std::find_if(verbs.cbegin(), verbs.cend(), [&](const CliCommand& c) { return c.name == line.word; });
    if (command == verbs.cend())
        return usageFailure(m_language.getMsg(Msg::CliUnknownCommand, line.word));
    return runCommand(*command, arguments);
}

int CliCommands::runCommand(const CliCommand& command, const QStringList& arguments)
{
    QCommandLineParser parser;
    for (const CliOption& option : cliOptions) {
        if (option.flag == 0 || (command.options & option.flag))
            parser.addOption(
                QCommandLineOption(option.names, m_language.getMsg(option.description),
                                   option.valueName ? m_language.getMsg(*option.valueName) : QString()));
    }
    m_command = command.name;
    if (!parser.parse(arguments))
        return usageFailure(parser.errorText());
    if (parser.isSet(u"help"_s)) {
        write(m_out, commandHelp(command));
        return Success;
    }
    // The first positional argument is the command word itself.
    const QStringList args = parser.positionalArguments().mid(1);
    if (args.size() < command.minArguments || args.size() > command.maxArguments)
        return usageFailure(m_language.getMsg(Msg::CliWrongArgumentCount));
    if (const auto port = optionValue(parser, u"port"_s)) {
        bool number = false;
        if (port->toUShort(&number) == 0 || !number)
            return usageFailure(m_language.getMsg(Msg::CliInvalidPort, *port));
    }
    const auto language = optionValue(parser, u"language"_s);
    if (!loadLanguage(language))
        return usageFailure(
            m_language.getMsg(Msg::CliUnknownLanguage, *language, m_language.getLanguages().join(u", "_s)));

    CliSession session(m_programDir, m_language, m_err, m_terminal, parser);
    session.projectUse = command.dryRunUse && parser.isSet(u"dry-run"_s) ? *command.dryRunUse : command.use;
    session.projectArgument = command.projectArgument;
    if (command.usage) {
        if (const std::optional<QString> text = (this->*command.usage)(session, args))
            return usageFailure(*text);
    }
    if (const auto status = useProject(session, args))
        return *status;
    return (this->*command.run)(session, args);
}

bool CliCommands::loadLanguage(const std::optional<QString>& chosen)
{
    const QStringList languages = m_language.getLanguages();
    const bool known = !chosen || languages.contains(*chosen, Qt::CaseInsensitive);
    m_language.loadLanguage(chosen && known ? *chosen : defaultLanguage(languages));
    applyQtTranslations(m_language);
    return known;
}

QString CliCommands::generalHelp() const
{
    QString text = m_language.getMsg(Msg::CliGeneralUsage, programName) + u"\n\n"_s +
                   m_language.getMsg(Msg::CliCommandsHeading) + u'\n';
    for (const CliCommand& command : commands())
        text += helpLine(call(command), m_language.getMsg(command.summary));
    text += u'\n' + m_language.getMsg(Msg::CliGeneralOptionsHeading) + u'\n';
    for (const CliOption& option : cliOptions) {
        if (option.flag == 0)
            text += helpLine(optionSyntax(option, m_language), m_language.getMsg(option.description));
    }
    return text + helpLine(u"--version"_s, m_language.getMsg(Msg::CliVersionOption)) + u'\n' +
           m_language.getMsg(Msg::CliProjectHelp) + u'\n' +
           m_language.getMsg(Msg::CliCommandHelpHint, programName) + u'\n';
}

QString CliCommands::commandHelp(const CliCommand& command) const
{
    QString text = m_language.getMsg(Msg::CliCommandUsage, programName, call(command)) + u"\n\n"_s +
                   m_language.getMsg(command.summary) + u'\n';
    if (command.details)
        text += m_language.getMsg(*command.details) + u'\n';
    text += u'\n' + m_language.getMsg(Msg::CliOptionsHeading) + u'\n';
    for (const CliOption& option : cliOptions) {
        if (option.flag == 0 || (command.options & option.flag))
            text += helpLine(optionSyntax(option, m_language), m_language.getMsg(option.description));
    }
    if (command.minArguments > 0)
        text += u'\n' + m_language.getMsg(Msg::CliProjectHelp) + u'\n';
    return text;
}

QString CliCommands::call(const CliCommand& command) const
{
    return command.syntax ? command.name + u' ' + m_language.getMsg(*command.syntax) : command.name;
}

int CliCommands::usageFailure(const QString& text)
{
    const QString call = m_command.isEmpty() ? programName : programName + u' ' + m_command;
    write(m_err, programName + u": "_s + text + u'\n' + m_language.getMsg(Msg::CliHelpHint, call) + u'\n');
    return UsageError;
}

void CliCommands::write(QIODevice& device, const QString& text)
{
    writeBytes(device, terminalText(text));
}

void CliCommands::writeBytes(QIODevice& device, const QByteArray& bytes)
{
    if (device.write(bytes) != bytes.size() && &device == &m_out && m_outError.isEmpty())
        m_outError = device.errorString();
}

// Output that never reached its reader (a full disk, a closed pipe) is a failure like any other:
// a script must not go on with half a list.
int CliCommands::finishOutput(int status)
{
    if (auto* file = qobject_cast<QFileDevice*>(&m_out); file && !file->flush() && m_outError.isEmpty())
        m_outError = file->errorString();
    if (m_outError.isEmpty())
        return status;
    write(m_err, m_language.getMsg(Msg::OutputNotWritten, m_outError) + u'\n');
    return status == Success ? Failure : status;
}

bool CliCommands::selectProject(CliSession& session, const QString& project)
{
    OpenHabGenerator& openHab = session.openHab;
    const QString folder = projectFolder(session.workspace, project);
    if (folder.isEmpty()) {
        usageFailure(session.language.getMsg(Msg::CliUnknownProject, project,
                                             QDir::toNativeSeparators(session.workspace.projectsDir())));
        return false;
    }
    openHab.projectPath = folder;
    openHab.projectName = QFileInfo(folder.chopped(1)).fileName();
    return true;
}

// A bare word only ever names a project in projects/, so that a stray word cannot turn another
// folder into a project; a path has to say so with a "/" and lead to a folder that already holds a
// project. The templates in config/ are never a project, however the path spells them: every new
// project would copy what a command wrote there. Empty when the word names no project.
QString CliCommands::projectFolder(const Workspace& workspace, const QString& project)
{
    if (!project.contains(u'/')) {
        const QStringList& names = workspace.projects();
        // Looked up as the project list finds LastProject: the exact name first, then without
        // regard to case.
        auto name = std::find(names.cbegin(), names.cend(), project);
        if (name == names.cend())
            name = std::find_if(names.cbegin(), names.cend(), [&](const QString& n) {
                return n.compare(project, Qt::CaseInsensitive) == 0;
            });
        return name == names.cend() ? QString() : workspace.projectsDir() + *name + u'/';
    }
    const QFileInfo info(project);
    const QString canonical = info.canonicalFilePath();
    if (!info.isDir() || canonical.isEmpty() ||
        canonical == QFileInfo(workspace.configDir()).canonicalFilePath())
        return {};
    const QDir folder(canonical);
    if (!holdsProject(folder) || isBackupFolder(folder))
        return {};
    return QDir::cleanPath(info.absoluteFilePath()) + u'/';
}

std::optional<int> CliCommands::useProject(CliSession& session, const QStringList& args)
{
    if (session.projectUse == ProjectUse::None)
        return std::nullopt;
    if (!selectProject(session, args.at(session.projectArgument)))
        return UsageError;
    bool used = true;
    switch (session.projectUse) {
    case ProjectUse::None:
    case ProjectUse::Find:
        break;
    case ProjectUse::Read:
        used = readProject(session);
        break;
    case ProjectUse::Inspect:
        if (session.lock.lock(session.openHab.projectPath) && !session.lock.report().isEmpty())
            session.prompts.information(session.lock.report());
        break;
    case ProjectUse::Lock:
        used = lockProject(session);
        break;
    case ProjectUse::LockAndRead:
        used = lockProject(session) && readProject(session);
        break;
    case ProjectUse::Open:
        used = openProject(session);
        break;
    }
    return used ? std::nullopt : std::optional<int>(Failure);
}

// Opening a project may already write into it (a new cloud identity, a lost mqtt.cfg), so every
// command that opens one holds its lock first; a window or another command working on it is named.
// Taking the lock also repairs what an interrupted run left in the project, which is told in a line.
bool CliCommands::lockProject(CliSession& session)
{
    if (!session.lock.lock(session.openHab.projectPath)) {
        session.prompts.error(session.lock.errorString());
        return false;
    }
    if (!session.lock.report().isEmpty())
        session.prompts.information(session.lock.report());
    return true;
}

// As the main window opens a project, but settings.ini is left alone: the window's last project
// is the user's choice, not the command line's.
bool CliCommands::openProject(CliSession& session)
{
    if (!session.lock.isLocked() && !lockProject(session))
        return false;
    return loadProject(session, OpenHabGenerator::LoadMode::Repair);
}

bool CliCommands::readProject(CliSession& session)
{
    return loadProject(session, OpenHabGenerator::LoadMode::ReadOnly);
}

bool CliCommands::loadProject(CliSession& session, OpenHabGenerator::LoadMode mode)
{
    try {
        const FileErrors errors = session.openHab.loadFiles(session.project.functions(), mode);
        for (const FileError& error : errors)
            session.prompts.error(error.text(session.language));
        return errors.isEmpty();
    } catch (const FileReadError& e) {
        session.prompts.error(e.text(session.language));
        return false;
    }
}

int CliCommands::projects(CliSession& session, const QStringList&)
{
    for (const QString& name : session.workspace.projects())
        write(m_out, name + u'\n');
    return Success;
}

int CliCommands::regenerate(CliSession& session, const QStringList&)
{
    const Outcome prepared = ItemsSave::prepare(session.openHab, session.language);
    session.prompts.show(prepared.notices, session.language);
    if (!prepared.ok)
        return Failure;
    const FileErrors errors = session.project.regenerate();
    for (const FileError& error : errors)
        session.prompts.error(error.text(session.language));
    return errors.isEmpty() ? Success : Failure;
}

int CliCommands::exportCsv(CliSession& session, const QStringList& args)
{
    const QByteArray bytes =
        CsvExport::build(session.project.functions().entries(), Captions::csvColumnTexts(session.language),
                         Captions::groupHeaderTexts(session.language), session.language.getMsg(Msg::Yes),
                         session.language.getMsg(Msg::No));
    if (args.size() < 2) {
        writeBytes(m_out, bytes);
        return Success;
    }
    if (session.workspace.isInProjectsFolder(args.at(1))) {
        session.prompts.error(
            session.language.getMsg(Msg::ExportIntoProjects, QDir::toNativeSeparators(args.at(1))));
        return Failure;
    }
    if (const auto reason = CsvExport::write(args.at(1), bytes)) {
        session.prompts.error(
            FileError{QDir::toNativeSeparators(args.at(1)), *reason}.text(session.language));
        return Failure;
    }
    return Success;
}

std::optional<QString> CliCommands::importUsage(const CliSession& session, const QStringList&) const
{
    if (optionValue(session.parser, u"replace"_s) && optionValue(session.parser, u"append"_s))
        return session.language.getMsg(Msg::CliReplaceAndAppend);
    return std::nullopt;
}

// Every row is checked before anything is written; the list changes all at once or not at all.
int CliCommands::importCsv(CliSession& session, const QStringList& args)
{
    const bool replace = optionValue(session.parser, u"replace"_s).has_value();
    const bool dryRun = optionValue(session.parser, u"dry-run"_s).has_value();
    const auto result = CsvImportRun::read(args.at(1), session.openHab);
    if (!result) {
        session.prompts.error(result.problem().text(session.language));
        return Failure;
    }
    for (const QString& line : CsvImport::report(*result, session.language))
        write(m_out, line + u'\n');
    if (result->unreadable)
        return Failure;
    write(m_out, session.language.getMsg(Msg::CsvImportResult, QString::number(result->rows.size()),
                                         QString::number(result->refused.size())) +
                     u'\n');
    const bool takeValid = optionValue(session.parser, u"accept-valid"_s) && !result->rows.isEmpty();
    if (!result->refused.isEmpty() && !takeValid) {
        if (!dryRun)
            session.prompts.error(
                session.language.getMsg(Msg::CsvNothingImported, QString::number(result->refused.size())));
        return Failure;
    }
    if (dryRun)
        return Success;
    const QList<FunctionEntry> rows =
        CsvImportRun::combine(session.project.functions().entries(), result->rows, replace);
    return shown(session, CsvImportRun::save(session.openHab, session.project, rows));
}

// Only reads the project, but under its lock, so that the files are those of one saved state.
int CliCommands::exportOpenHab5(CliSession& session, const QStringList& args)
{
    return shown(session, OpenHab5Run::exportTo(session.openHab, session.project.functions().entries(),
                                                session.workspace, session.prompts, args.at(1)));
}

int CliCommands::send(CliSession& session, const QStringList& args)
{
    if (optionValue(session.parser, u"dry-run"_s))
        return sendDryRun(session, args);
    return transfer(session, args, TransferMode::Send);
}

// Writes nothing anywhere, not even the project's lock or its address.
int CliCommands::sendDryRun(CliSession& session, const QStringList&)
{
    TransferSettings settings = m_transferSettings;
    if (const auto port = optionValue(session.parser, u"port"_s))
        settings.storePort = port->toUShort();
    const QString address =
        optionValue(session.parser, u"ip"_s).value_or(ProjectIni(session.openHab.projectPath).ip());
    TerminalTransferView view(address, TransferMode::Send, session.prompts, session.language, m_err, {});
    SendPreview preview;
    std::optional<QString> failure;
    {
        const CtrlCGuard ctrlC;
        failure = GatewayTransfer(session.project, session.language, view, settings).previewSend(preview);
    }
    if (failure) {
        session.prompts.error(*failure);
        return Failure;
    }
    writeDiff(session, ProjectDiff(session.openHab, preview.gateway, preview.sent), u"varuno"_s,
              session.openHab.projectName);
    session.prompts.information(session.language.getMsg(Msg::DryRunNothingSent));
    return Success;
}

void CliCommands::writeDiff(CliSession& session, const ProjectDiff& diff, const QString& beforeSide,
                            const QString& afterSide)
{
    write(m_out, diff.report(session.language));
    if (optionValue(session.parser, u"unified"_s))
        writeBytes(m_out, diff.unified(beforeSide, afterSide));
}

int CliCommands::receive(CliSession& session, const QStringList& args)
{
    return transfer(session, args, TransferMode::Receive);
}

int CliCommands::transfer(CliSession& session, const QStringList&, TransferMode mode)
{
    ProjectIni ini(session.openHab.projectPath);
    const QString address = optionValue(session.parser, u"ip"_s).value_or(ini.ip());
    // As in the transfer dialog, the address is kept for the next time, also when the transfer is
    // refused or fails. A project.ini that cannot take it says the disk or folder is not fit for the
    // files a transfer writes either.
    if (const auto failure = ini.setIP(address)) {
        session.prompts.error(failure->text(session.language));
        return Failure;
    }

    TransferSettings settings = m_transferSettings;
    if (const auto port = optionValue(session.parser, u"port"_s))
        settings.storePort = port->toUShort();
    const Language& language = session.language;
    TerminalTransferView view(address, mode, session.prompts, language, m_err,
                              Captions::text(language, Captions::RebootNote));
    GatewayTransfer transfer(session.project, language, view, settings);
    bool ok = false;
    {
        const CtrlCGuard ctrlC;
        ok = (mode != TransferMode::Send || transfer.confirmSend()) && transfer.runTransfer();
    }
    session.prompts.information(language.getMsg(ok ? Msg::TransferSucceeded : Msg::TransferFailed));
    if (ok && mode == TransferMode::Send)
        session.prompts.information(Captions::text(language, Captions::RefreshNote));
    // The main window opens the project again after every receive, whatever its outcome: the
    // received files are loaded at once, and one the program cannot read is reported now.
    if (mode == TransferMode::Receive && !openProject(session))
        return Failure;
    return ok ? Success : Failure;
}

int CliCommands::backups(CliSession& session, const QStringList&)
{
    const ProjectBackups backups(session.openHab.projectPath, session.language);
    if (const auto name = optionValue(session.parser, u"diff"_s)) {
        ProjectFiles backup;
        ProjectFiles project;
        if (const auto failure = backups.readForCompare(*name, backup, project)) {
            session.prompts.error(*failure);
            return Failure;
        }
        writeDiff(session, ProjectDiff(session.openHab, project, backup), session.openHab.projectName,
                  u"backups/"_s + *name);
        return Success;
    }
    for (const Backup& backup : backups.list())
        write(m_out, backup.name + u'\t' + ProjectBackups::describe(backup, session.language) + u'\n');
    return Success;
}

int CliCommands::restore(CliSession& session, const QStringList& args)
{
    if (const auto failure =
            ProjectBackups(session.openHab.projectPath, session.language).restore(args.at(1))) {
        session.prompts.error(session.language.getMsg(Msg::RestoreFailed, *failure));
        return Failure;
    }
    // As the main window opens the project again: a restored file the program cannot read shows now.
    return openProject(session) ? Success : Failure;
}

int CliCommands::lookup(CliSession& session, const QStringList&)
{
    const QString& cloudServer = session.workspace.cloudServerAddress();
    if (cloudServer.isEmpty()) {
        session.prompts.error(session.language.getMsg(Msg::CliNoCloudServer));
        return Failure;
    }
    const QString projPath = session.openHab.projectPath;
    const ProjectIni ini(projPath);
    QString serial = optionValue(session.parser, u"serial"_s).value_or(ini.serial());
    if (serial.isEmpty() && !session.prompts.hasTerminal())
        return usageFailure(session.language.getMsg(Msg::CliProjectWithoutSerial));
    QString serialLine;
    QString address = ini.ip();
    GatewayLookup lookup(session.language, session.prompts, cloudServer, projPath + ProjectIni::FileName);
    const Outcome found = lookup.search(serial, serialLine, address);
    session.prompts.show(found.notices, session.language);
    if (found.ok) {
        write(m_out, address + u'\n');
        return Success;
    }
    if (serial.isEmpty())
        session.prompts.error(session.language.getMsg(Msg::CliNoSerial));
    return Failure;
}

int CliCommands::check(CliSession& session, const QStringList&)
{
    ProjectCheck check(session.openHab, session.project.functions().entries());
    QStringList problems;
    const bool ran = check.run(problems);
    for (const QString& problem : problems)
        write(m_out, problem + u'\n');
    // Standard output stays the list of faults; the warnings go beside it and decide nothing.
    for (const QString& warning : check.warnings() + check.openHab5LeftOut())
        write(m_err, warning + u'\n');
    if (!ran) {
        session.prompts.error(check.errorString());
        return Failure;
    }
    return problems.isEmpty() ? Success : Failure;
}

std::optional<QString> CliCommands::busUsage(const CliSession& session, const QStringList& args) const
{
    const auto verb = CliBus::parseVerb(args.at(0));
    if (!verb)
        return session.language.getMsg(Msg::CliUnknownBusVerb, args.at(0));
    if (!busTimeout(session.parser, *verb))
        return session.language.getMsg(Msg::CliInvalidTimeout, *optionValue(session.parser, u"timeout"_s));
    return std::nullopt;
}

int CliCommands::bus(CliSession& session, const QStringList& args)
{
    const CliBus::Verb verb = *CliBus::parseVerb(args.at(0));
    CliBus::Options options;
    options.limitSeconds = *busTimeout(session.parser, verb);
    const ServerSettings settings = session.project.serverSettings();
    options.server.host = optionValue(session.parser, u"bus-ip"_s).value_or(settings.address);
    options.server.password = optionValue(session.parser, u"password"_s).value_or(settings.password);
    const QString port = optionValue(session.parser, u"bus-port"_s).value_or(settings.port);
    bool portNumber = false;
    options.server.port = port.toUShort(&portNumber);
    if (!portNumber || options.server.port == 0)
        return usageFailure(session.language.getMsg(Msg::CliInvalidBusPort, port));
    if (options.server.host.isEmpty())
        return usageFailure(session.language.getMsg(Msg::CliNoBusAddress));
    CliBus bus(session.openHab, session.language, session.project.functions(), m_out, m_err,
               [this](const QString& text) { return usageFailure(text); });
    return bus.run(verb, args.mid(2), options);
}

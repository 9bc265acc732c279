#pragma once

#include "generatedtext.h"
#include "model/fileerror.h"
#include "model/functionentry.h"
#include "model/groupnames.h"
#include "nametable.h"

#include <functional>
#include <optional>
#include <QIODevice>
#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

class FunctionList;
class QFile;
class Language;
class SafeFile;

// The open project's values beyond the function list: what the generator writes besides the rows'
// files, and what it read back from them.
struct ProjectValues
{
    QString projectPath; // folder of the open project, ending with "/"
    QString projectName; // name of the open project
    QString serverIP;
    QString serverPort;
    QString serverPass;
    QString serverRescan;
    QString uuid;
    QString secret;
    bool hmac = false;
    bool reboot = false;
    bool settime = false;
    QStringList groupNames;
    GroupLabels groupLabels;
};

// What loading found in the items file that a save of the function list would not write back.
struct ItemsFileReport
{
    // The line of the first byte that is not UTF-8 text, when there is one: the file holds characters
    // the program reads only as replacement characters, so it must not be rewritten from the list.
    std::optional<qsizetype> notUtf8Line;
    // Non-empty lines that became neither a group, a function nor a function's companion, and are
    // not the file's two headings: a save leaves them out.
    qsizetype droppedLines = 0;
};

// The generator: holds the open project's values, writes every openHAB file of the project from the
// function list and reads the project back from its files.
class OpenHabGenerator : public ProjectValues
{
public:
    // configDir: the program's config folder (templates), with or without a trailing "/".
    OpenHabGenerator(const Language& language, QString configDir);

    // The project's files, by their names in the project folder.
    static inline const QString MqttFile = QStringLiteral("mqtt.cfg");
    static inline const QString HomeKitFile = QStringLiteral("homekit.cfg");
    static inline const QString CfgFile = QStringLiteral("bticino.cfg");
    static inline const QString UuidFile = QStringLiteral("uuid");
    static inline const QString SecretFile = QStringLiteral("secret");
    static inline const QString ItemsFile = QStringLiteral("bticino.items");
    static inline const QString CloudFile = QStringLiteral("openhabcloud.cfg");
    static inline const QString RulesFile = QStringLiteral("bticino.rules");
    static inline const QString SitemapFile = QStringLiteral("bticino.sitemap");
    // The headings above the groups and above the functions of the items file.
    static inline const QString ItemsGroupsHeading = QStringLiteral("//Gruppen");
    static inline const QString ItemsFunctionsHeading = QStringLiteral("//Schaltelemente");

    const ProjectValues& projectValues() const { return *this; }
    void setProjectValues(const ProjectValues& values) { static_cast<ProjectValues&>(*this) = values; }

    const QString& configDir() const { return m_cfgDir; }
    const Language& language() const { return m_language; }

    // Reads a whole UTF-8 text file (BOM skipped) split at CR LF, LF or CR. With keyValues only the
    // lines with "=" at the second character or later are kept. Throws FileReadError when the file
    // cannot be opened.
    static QStringList readFile(const QString& filename, bool keyValues);
    // A whole file's bytes; throws FileReadError when it cannot be read.
    static QByteArray readBytes(const QString& filename);
    // Opens file for reading; throws FileReadError when it cannot.
    static void openToRead(QFile& file);
    // readFile's lines, from bytes already read.
    static QStringList textLines(const QByteArray& bytes, bool keyValueOnly);
    // The text of a file's bytes as readFile reads it: UTF-8 without the byte-order mark.
    static QString decodedText(const QByteArray& bytes);
    // The lines of a text as views of it: CR LF, LF and CR each end one.
    static QList<QStringView> lineViews(QStringView text);
    // Replaces the file atomically with the lines, UTF-8 without BOM, CR LF after every line.
    // On failure the old file stays as it was and the failure is returned.
    static std::optional<FileError> writeFile(const QString& filename, const QStringList& lines);
    // The same for lines that a generator put together.
    static std::optional<FileError> writeLines(const QString& filename, const GeneratedText& lines);
    // The value of the first line whose text before its first "=" equals key (any letter case).
    static QString keyValue(const QStringList& lines, const QString& key);

    // The OpenWebNet address (WHERE) of a function as its binding names it: the stored form
    // without its dot, "2" in front for a CEN+ key, "#4#0<bus>" after it on a local bus.
    static QString busWhere(FunctionEntry::Kind kind, const QString& address, int localBus, int cenVariant);
    // The whole frame that a CEN scene or scenario module sends when it is switched.
    static QString keyFrame(FunctionEntry::Kind kind, const QString& address, const QString& cenKey,
                            int localBus, int cenVariant);

    // Rewrites bticino.items, openhabcloud.cfg, bticino.rules and bticino.sitemap from the rows. All
    // of them or none: when one cannot be written, every one stays as it was and the failure is
    // returned.
    FileErrors saveItems(const QList<FunctionEntry>& rows);
    // Writes bticino.cfg, uuid and secret from the fields.
    FileErrors saveCfg();
    // Writes homekit.cfg for the gateway address ip.
    FileErrors saveHomekit(const QString& ip);
    // The lines of homekit.cfg for the gateway address ip.
    static QStringList homekitLines(const QString& ip);
    // A new cloud identity: sets uuid and secret and writes both files.
    FileErrors generateCloudkey();
    // strlength characters drawn uniformly from 0-9 and a-z by the system's secure generator.
    static QString randomString(int strlength);

    // Repair: opening a project to work on it adds what it lacks (a cloud identity, mqtt.cfg).
    // ReadOnly: a look at the project by a tool that does not hold its lock writes nothing; what
    // is missing simply stays empty.
    enum class LoadMode
    {
        Repair,
        ReadOnly
    };
    // Replaces the function list, the group list and the project values from the files in projectPath.
    // Throws FileReadError when a file cannot be read; what was done before stays done. Returns the
    // files it had to add to the project (a new cloud identity, the template mqtt.cfg) but could
    // not write.
    FileErrors loadFiles(FunctionList& functions, LoadMode mode = LoadMode::Repair);
    // What the last loadFiles found in the items file. Whoever backs the dropped lines up before a
    // save sets droppedLines to 0: from then on the save loses nothing that is not kept.
    ItemsFileReport itemsFileReport;

    // What an items file holds, read from its bytes alone: loadFiles reads the file through it.
    struct ItemsContent
    {
        QStringList groups;
        GroupLabels groupLabels;
        QList<FunctionEntry> rows;
        ItemsFileReport report;
    };
    ItemsContent parseItems(const QByteArray& bytes) const;
    // The same, read from device a block of whole lines at a time, so that a large file is never
    // held whole. Throws FileReadError naming fileName when the device fails to read.
    ItemsContent parseItems(QIODevice& device, const QString& fileName) const;
    // The files saveItems writes for rows and the project's groups (file name, lines), without
    // writing them.
    QList<std::pair<QString, GeneratedText>> itemFiles(const QList<FunctionEntry>& rows) const;
    // The first of them alone, the items file: the lines that a load reads back.
    GeneratedText itemsFile(const QList<FunctionEntry>& rows) const { return itemsFile(rows, {}); }

private:
    QString projectFile(const QString& name) const { return projectPath + name; }
    // A companion line of the items file: the alias of the blind it belongs to, the voice control it
    // gives that blind, and how many rows were read before it, as it only marks a blind above it.
    struct CompanionLine
    {
        QString base;
        FunctionEntry::Voice voice = FunctionEntry::Voice::None;
        qsizetype rowsBefore = 0;
    };
    // The group names of the groups texts read so far: most functions share their groups with
    // others, and rows of equal texts share one list.
    using GroupLists = NameTable<QStringList>;
    // Reads one item line whose type word (of typeKind) is typeLength characters long. False when
    // the line gave neither a row nor a companion line.
    bool parseItemLine(QStringView line, qsizetype typeLength, QList<FunctionEntry>& rows,
                       QList<CompanionLine>& companions, FunctionEntry::Kind typeKind,
                       GroupLists& groupLists) const;
    // The row an item line gives, from the blank after its type word on; nothing for a line that
    // holds no function (a companion line among them).
    static std::optional<FunctionEntry> readRow(QStringView text, FunctionEntry::Kind typeKind,
                                                GroupLists* groupLists = nullptr);
    // The row as a save and a load give it back, so that loading what a save wrote gives the same
    // list again. Most rows are read back as they are; some are written otherwise than the file
    // had them (a one-digit CEN key gets its leading "0"), and then the row is the one read back.
    // A row that a save would change again at every round (an address such as "03,,," that the
    // bus form cannot hold) has no such form: nothing, and its line is dropped.
    std::optional<FunctionEntry> settledRow(FunctionEntry row, QStringView line) const;
    // Returns how many companion lines marked no row.
    static qsizetype applyCompanionLines(QList<FunctionEntry>& rows, const QList<CompanionLine>& companions);

    // One function's lines in the items file, and the names it exposes to voice assistants.
    struct ItemLines
    {
        QString line;
        QString companion;   // the item that Alexa or Siri drive for a blind; empty for others
        QStringList exposed; // the function's own name and its companion's, when voice control is on
    };
    static ItemLines buildItemLine(const FunctionEntry& v);
    // The function's own line alone: what a load compares with the line it read.
    static QString itemLine(const FunctionEntry& v);
    // The items file, calling visit with each row that has an item and its lines.
    using ItemVisitor = std::function<void(const FunctionEntry&, const ItemLines&)>;
    GeneratedText itemsFile(const QList<FunctionEntry>& rows, const ItemVisitor& visit) const;
    static QString buildBinding(FunctionEntry::Kind kind, const QString& address, const QString& cenKey,
                                int localBus, int cenVariant);
    static QStringList buildCloudFile(const QStringList& exposed);
    // Opens file and writes the lines into it; false when that failed (the file says why).
    static bool writeText(SafeFile& file, const GeneratedText& lines);
    // Writes the (file name, lines) pairs into the project folder as one change: all of them or,
    // on a failure, none (a crash in between included); the failure is returned.
    FileErrors writeProjectFiles(const QList<std::pair<QString, GeneratedText>>& files) const;

    const Language& m_language;
    QString m_cfgDir;
};

#include "openhabgenerator.h"

#include "bus/busaddress.h"
#include "groupline.h"
#include "model/functionlist.h"
#include "model/functionvocabulary.h"
#include "model/language.h"
#include "nametable.h"

#include "model/safefile.h"
#include "model/textencoding.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QStringMatcher>

#include <array>
#include <string_view>

using namespace Qt::StringLiterals;

namespace {

// A text the scanner collects. Nearly always it is one run of the line and stays a view of it;
// only a text that comes together from several runs is copied.
class ScannedText
{
public:
    void append(QStringView run)
    {
        if (m_first.isEmpty()) {
            m_first = run;
            return;
        }
        if (m_joined.isEmpty())
            m_joined = m_first.toString();
        m_joined += run;
    }
    bool isEmpty() const { return m_first.isEmpty(); }
    QStringView view() const { return m_joined.isEmpty() ? m_first : QStringView(m_joined); }
    QString toString() const { return m_joined.isEmpty() ? m_first.toString() : m_joined; }

private:
    QStringView m_first; // never empty once anything was appended
    QString m_joined;
};

// The texts the scanner collects from the rest of one item line; views of the line.
struct ScannedLine
{
    ScannedText name;
    ScannedText label;
    ScannedText groups;
    ScannedText binding;
    ScannedText icon;
    ScannedText tags;
};

enum Section
{
    GroupsSection,
    BindingSection,
    IconSection,
    TagsSection,
    SectionCount
};

// The characters that can switch the scanner: the blank that ends the name, the quote of the
// label and the section brackets. A table, because the scanner asks for every character.
constexpr auto scannerMarks = [] {
    std::array<bool, 128> marks{};
    for (const char16_t c : std::u16string_view(u" \"(){}<>[]"))
        marks[c] = true;
    return marks;
}();

bool isScannerMark(QChar c)
{
    return c.unicode() < scannerMarks.size() && scannerMarks[c.unicode()];
}

// Where c stands in "(){}<>[]", the opening and closing characters of the groups, binding, icon
// and tags sections, pairwise; -1 for any other character.
int sectionBracket(QChar c)
{
    switch (c.unicode()) {
    case u'(':
        return 0;
    case u')':
        return 1;
    case u'{':
        return 2;
    case u'}':
        return 3;
    case u'<':
        return 4;
    case u'>':
        return 5;
    case u'[':
        return 6;
    case u']':
        return 7;
    default:
        return -1;
    }
}

// One pass over the line, so that no content (a huge line, unbalanced brackets, binary garbage) can
// make loading slow. The quoted label keeps every character up to its closing quote: a label such
// as "Küche (EG)" must survive a save and a load.
// Only a blank, a quote or a bracket can change where characters go, so the characters between two
// of them that switch something are appended to their text in one piece.
ScannedLine scanItemLine(QStringView text)
{
    ScannedLine line;
    bool inName = true;
    bool inQuote = false;
    bool inSection[SectionCount] = {};
    const auto target = [&]() -> ScannedText* {
        return inQuote                     ? &line.label
               : inSection[GroupsSection]  ? &line.groups
               : inSection[BindingSection] ? &line.binding
               : inName                    ? &line.name
               : inSection[IconSection]    ? &line.icon
               : inSection[TagsSection]    ? &line.tags
                                           : nullptr;
    };
    // The first character is the blank after the type word.
    qsizetype runStart = 1;
    ScannedText* runTarget = target();
    const auto endRun = [&](qsizetype end) {
        if (runTarget && end > runStart)
            runTarget->append(text.sliced(runStart, end - runStart));
    };
    for (qsizetype i = 1; i < text.size(); ++i) {
        const QChar c = text[i];
        if (!isScannerMark(c))
            continue;
        const int bracket = sectionBracket(c);
        if (c == u' ' && inName)
            inName = false;
        // The label is complete here: its characters only come while the quote is on.
        else if (c == u'"' && (inQuote || line.label.isEmpty()))
            inQuote = !inQuote;
        else if (bracket >= 0 && !inQuote)
            inSection[bracket / 2] = bracket % 2 == 0;
        else
            continue; // a blank, quote or bracket that is text: it stays in the run
        // The character switched something and is itself dropped.
        endRun(i);
        runStart = i + 1;
        runTarget = target();
    }
    endRun(text.size());
    return line;
}

// The values of a function that its binding carries.
struct BusValues
{
    FunctionEntry::Kind kind = FunctionEntry::Switch;
    QString address;
    QString key;
    int bus = 0;
    int cen = 0;
};

// The frame an MQTT binding sends on ON, without its closing "##"; empty when there is none.
QString onFrame(QStringView binding)
{
    static const QString on = u":command:ON:"_s;
    const qsizetype at = binding.indexOf(on);
    if (at < 0)
        return {};
    const qsizetype begin = at + on.size();
    const qsizetype end = binding.indexOf(u"##", begin);
    return end < 0 ? QString() : binding.sliced(begin, end - begin).toString();
}

// Frame heads of the scene items, most specific first: the kind and CEN variant each one means
// and how much of it comes before the key. An unknown CEN+ frame keeps its head.
struct FrameHead
{
    QString head;
    FunctionEntry::Kind kind;
    int cen;
    qsizetype drop;
};
const FrameHead frameHeads[] = {
    {u"*0*"_s, FunctionEntry::ScenarioModule, 0, 3}, {u"*15*"_s, FunctionEntry::CenScene, 0, 4},
    {u"*25*21#"_s, FunctionEntry::CenScene, 1, 7},   {u"*25*23#"_s, FunctionEntry::CenScene, 2, 7},
    {u"*25*"_s, FunctionEntry::CenScene, 0, 0},
};

// Scene items are written as Switch lines only; an MQTT binding on any other type word carries
// nothing the program wrote.
void decodeMqtt(QStringView binding, BusValues& v)
{
    QString frame = onFrame(binding);
    const FrameHead* match = nullptr;
    if (v.kind == FunctionEntry::Switch) {
        for (const FrameHead& head : frameHeads) {
            if (frame.startsWith(head.head)) {
                match = &head;
                break;
            }
        }
    }
    if (!match)
        return;
    v.kind = match->kind;
    v.cen = match->cen;
    frame.remove(0, match->drop);
    // A frame without a "*" after the key names no address, and the line is dropped.
    const qsizetype star = frame.indexOf(u'*');
    if (star < 0)
        return;
    v.key = frame.left(star);
    QString where = frame.mid(star + 1);
    v.bus = BusAddress::takeBus(where);
    // A CEN+ address carries a leading "2". Only that "2" goes: any other first character is part
    // of the address (and may be half of a character that UTF-16 writes as two).
    if ((v.cen == 1 || v.cen == 2) && where.startsWith(u'2'))
        where.remove(0, 1);
    v.address = BusAddress::storedForm(where, v.kind).text;
}

// Reads device to its end and hands its bytes to use a block of whole lines at a time (the last
// block may end without a line break). A block ends after a line feed, which no UTF-8 sequence
// contains, so block by block gives the characters and the lines that the whole file gives; a line
// break's CR and LF are never apart. False when the device fails to read.
bool readLineBlocks(QIODevice& device, const std::function<void(const QByteArray&)>& use)
{
    constexpr qsizetype BlockSize = 1024 * 1024;
    QByteArray block;
    for (;;) {
        const qsizetype kept = block.size();
        block.resize(kept + BlockSize);
        const qint64 got = device.read(block.data() + kept, BlockSize);
        if (got < 0)
            return false;
        block.resize(kept + got);
        // Only the bytes just read are searched: a long line is not searched again and again.
        const qsizetype newline = QByteArrayView(block).sliced(kept).lastIndexOf('\n');
        const qsizetype cut = got == 0 ? block.size() : newline < 0 ? 0 : kept + newline + 1;
        if (cut > 0) {
            use(block.first(cut));
            block.remove(0, cut);
        }
        if (got == 0)
            return true;
    }
}

QStringList groupsOf(QStringView text, NameTable<QStringList>* groupLists)
{
    if (text.isEmpty())
        return {};
    if (!groupLists)
        return groupNamesOf(text);
    auto known = groupLists->find(text);
    if (known == groupLists->end())
        known = groupLists->emplace(text.toString(), groupNamesOf(text)).first;
    return known->second;
}

void decodeBticino(QStringView binding, QStringView icon, BusValues& v)
{
    // Searched for in every line; the matcher prepares its search once.
    static const QStringMatcher whereKey(u";where=");
    const qsizetype at = whereKey.indexIn(binding);
    if (at >= 1) {
        QString where = binding.sliced(at + whereKey.pattern().size()).toString();
        v.bus = BusAddress::takeBus(where);
        const qsizetype quote = where.indexOf(u'"');
        if (quote >= 0)
            where.truncate(quote);
        v.address = BusAddress::storedForm(where, v.kind).text;
    }
    if (v.kind == FunctionEntry::Switch && v.address.isEmpty() && icon == u"groundfloor")
        v.kind = FunctionEntry::GroupScene;
}

bool isCompanionName(const QString& name)
{
    return name.contains(Vocabulary::AlexaSuffix) || name.contains(Vocabulary::HomeSuffix);
}

void removeFirst(QString& text, QStringView part)
{
    const qsizetype at = text.indexOf(part);
    if (at >= 0)
        text.remove(at, part.size());
}

// The type word of an item line of kind: the scenes are Switch items, told apart by their binding.
FunctionEntry::Kind typeWordKind(FunctionEntry::Kind kind)
{
    return kind == FunctionEntry::Dimmer || kind == FunctionEntry::Automation ? kind : FunctionEntry::Switch;
}

} // namespace

FileErrors OpenHabGenerator::loadFiles(FunctionList& functions, LoadMode mode)
{
    itemsFileReport = {};
    const QStringList cfg = readFile(projectFile(CfgFile), true);
    serverIP = keyValue(cfg, u"webserver.host"_s);
    serverPort = keyValue(cfg, u"webserver.port"_s);
    serverPass = keyValue(cfg, u"webserver.passwd"_s);
    serverRescan = keyValue(cfg, u"webserver.rescan_secs"_s);
    reboot = keyValue(cfg, u"#reboot"_s) == u"true";
    hmac = keyValue(cfg, u"#hmac"_s) == u"true";
    settime = keyValue(cfg, u"#settime"_s) == u"true";

    uuid = readFile(projectFile(UuidFile), false).value(0);
    secret = readFile(projectFile(SecretFile), false).value(0);
    // A new project comes with empty identity files. Should they not be writable, the next
    // opening makes another identity; the caller tells the user, since until then the gateway
    // would be sent the empty one.
    FileErrors errors;
    const bool repair = mode == LoadMode::Repair;
    if (repair && uuid.isEmpty() && secret.isEmpty())
        errors << generateCloudkey();

    functions.clear();
    groupNames.clear();
    groupLabels.clear();
    // The rows are handed to the list at once: a list shown in a view would otherwise announce
    // every single row.
    QFile itemsFile(projectFile(ItemsFile));
    openToRead(itemsFile);
    ItemsContent items = parseItems(itemsFile, itemsFile.fileName());
    groupNames = std::move(items.groups);
    groupLabels = std::move(items.groupLabels);
    functions.setGroupLabels(groupLabels);
    itemsFileReport = items.report;
    functions.setEntries(items.rows);

    // mqtt.cfg is installation data that the program never writes; a project that lost it gets
    // the template again (when the template can be read whole), but one that has it keeps its own.
    const QString mqtt = projectFile(MqttFile);
    QByteArray mqttTemplate;
    if (repair && !QFile::exists(mqtt) && !readWholeFile(configDir() + MqttFile, mqttTemplate)) {
        if (const std::optional<QString> failure = writeWholeFile(mqtt, mqttTemplate))
            errors << FileError{QDir::toNativeSeparators(mqtt), *failure};
    }
    return errors;
}

OpenHabGenerator::ItemsContent OpenHabGenerator::parseItems(const QByteArray& bytes) const
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return parseItems(buffer, QString());
}

OpenHabGenerator::ItemsContent OpenHabGenerator::parseItems(QIODevice& device, const QString& fileName) const
{
    static const struct
    {
        QString word;
        FunctionEntry::Kind kind;
    } typeWords[] = {
        {u"Switch "_s, FunctionEntry::Switch},
        {u"Rollershutter "_s, FunctionEntry::Automation},
        {u"Dimmer "_s, FunctionEntry::Dimmer},
    };
    static const QString groupWord = u"Group "_s;
    ItemsContent items;
    QList<CompanionLine> companions;
    GroupLists groupLists;
    const auto readLine = [&](QStringView line) {
        if (line.startsWith(groupWord)) {
            GroupNaming group = readGroupItemLine(line.sliced(groupWord.size()));
            if (!group.label.isEmpty())
                items.groupLabels.insert(group.name, group.label);
            items.groups << std::move(group.name);
            return;
        }
        // A save writes the headings and the blank line between them again.
        bool taken = line.trimmed().isEmpty() || line == ItemsGroupsHeading || line == ItemsFunctionsHeading;
        for (const auto& type : typeWords) {
            if (line.startsWith(type.word)) {
                taken =
                    parseItemLine(line, type.word.size() - 1, items.rows, companions, type.kind, groupLists);
                break;
            }
        }
        if (!taken)
            ++items.report.droppedLines;
    };
    qsizetype linesBefore = 0;
    bool first = true;
    const auto readBlock = [&](const QByteArray& block) {
        // Judged on the bytes: once decoded, a replacement character that the file holds and one
        // that stands for a foreign byte look the same.
        if (!items.report.notUtf8Line) {
            if (const std::optional<qsizetype> line = TextEncoding::firstNonUtf8Line(block))
                items.report.notUtf8Line = linesBefore + *line;
        }
        // Only the file's first character can be its byte-order mark.
        const QString text = first ? decodedText(block) : QString::fromUtf8(block);
        const QList<QStringView> lines = lineViews(text);
        // The rest of the file holds about as many lines for its size as its first block. Rows are
        // longer than a few bytes, so a file of short (say empty) lines reserves no more than one
        // row per ShortRowLine bytes; more rows simply grow the list.
        constexpr qint64 ShortRowLine = 32;
        if (first && !block.isEmpty())
            items.rows.reserve(
                std::min(lines.size() * device.size() / block.size(), device.size() / ShortRowLine) + 1);
        first = false;
        for (const QStringView line : lines)
            readLine(line);
        linesBefore += lines.size();
    };
    if (!readLineBlocks(device, readBlock))
        throw FileReadError(QDir::toNativeSeparators(fileName), device.errorString());
    items.report.droppedLines += applyCompanionLines(items.rows, companions);
    // A blind whose own line carries the tags is moved by voice without naming the assistant; a
    // save gives it Alexa's companion, so it is read as the save will write it.
    for (FunctionEntry& row : items.rows) {
        if (row.kind == FunctionEntry::Automation && row.voice == FunctionEntry::Voice::On)
            row.voice = FunctionEntry::Voice::Alexa;
    }
    return items;
}

std::optional<FunctionEntry> OpenHabGenerator::readRow(QStringView text, FunctionEntry::Kind typeKind,
                                                       GroupLists* groupLists)
{
    const ScannedLine line = scanItemLine(text);
    BusValues v;
    v.kind = typeKind;
    if (line.binding.view().startsWith(u"mqtt="))
        decodeMqtt(line.binding.view(), v);
    else
        decodeBticino(line.binding.view(), line.icon.view(), v);

    const QString name = line.name.toString();
    if ((v.address.isEmpty() && v.kind != FunctionEntry::GroupScene) || name.isEmpty() ||
        isCompanionName(name))
        return std::nullopt;
    FunctionEntry entry{
        .label = line.label.toString(),
        .address = v.address,
        .groups = groupsOf(line.groups.view(), groupLists),
        .alias = name,
        .key = v.key,
        .kind = v.kind,
        .bus = v.bus,
        .cen = v.cen,
        .voice = line.tags.isEmpty() ? FunctionEntry::Voice::None : FunctionEntry::Voice::On,
        .reverse = name.startsWith(Vocabulary::ReversingScenePrefix),
    };
    entry = std::move(entry).normalized();
    if (entry.label.isEmpty())
        return std::nullopt;
    return entry;
}

std::optional<FunctionEntry> OpenHabGenerator::settledRow(FunctionEntry row, QStringView line) const
{
    FunctionEntry current = std::move(row);
    QString written = itemLine(current);
    // A line as the program writes it reads back as it is: nothing more to ask.
    if (written == line)
        return current;
    for (int round = 0; round < 2; ++round) {
        const qsizetype typeEnd = written.indexOf(u' ');
        std::optional<FunctionEntry> again =
            readRow(QStringView(written).sliced(typeEnd), typeWordKind(current.kind));
        if (!again)
            return std::nullopt;
        // A blind's voice control is read from its companion line, not from its own.
        if (current.kind == FunctionEntry::Automation)
            again->voice = current.voice;
        if (*again == current)
            return current;
        current = std::move(*again);
        written = itemLine(current);
    }
    return std::nullopt;
}

bool OpenHabGenerator::parseItemLine(QStringView line, qsizetype typeLength, QList<FunctionEntry>& rows,
                                     QList<CompanionLine>& companions, FunctionEntry::Kind typeKind,
                                     GroupLists& groupLists) const
{
    // The text keeps the blank after the type word.
    const QStringView text = line.sliced(typeLength);
    if (std::optional<FunctionEntry> row = readRow(text, typeKind, &groupLists)) {
        std::optional<FunctionEntry> settled = settledRow(std::move(*row), line);
        if (settled)
            rows.append(std::move(*settled));
        return settled.has_value();
    }
    const ScannedLine scanned = scanItemLine(text);
    const QString name = scanned.name.toString();
    if (scanned.tags.isEmpty() || !isCompanionName(name))
        return false;
    // The companion item of a voice-controlled blind says through which assistant it is moved.
    QString base = name;
    removeFirst(base, Vocabulary::AlexaSuffix);
    removeFirst(base, Vocabulary::HomeSuffix);
    const auto voice =
        name.contains(Vocabulary::AlexaSuffix) ? FunctionEntry::Voice::Alexa : FunctionEntry::Voice::Home;
    companions.append({base, voice, rows.size()});
    return true;
}

qsizetype OpenHabGenerator::applyCompanionLines(QList<FunctionEntry>& rows,
                                                const QList<CompanionLine>& companions)
{
    // Each companion marks the last row of its blind's alias above it: a save writes it right
    // below its blind. Only the aliases that companions name are looked for, in one pass over the
    // rows, which notes for each alias the rows that have it.
    NameTable<QList<qsizetype>> rowsOfAlias;
    for (const CompanionLine& companion : companions)
        rowsOfAlias.try_emplace(companion.base);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const auto alias = rowsOfAlias.find(rows.at(i).alias);
        if (alias != rowsOfAlias.end())
            alias->second << i;
    }
    qsizetype unmatched = 0;
    for (const CompanionLine& companion : companions) {
        const QList<qsizetype>& candidates = rowsOfAlias.at(companion.base);
        const auto above = std::lower_bound(candidates.cbegin(), candidates.cend(), companion.rowsBefore);
        const qsizetype row = above == candidates.cbegin() ? -1 : *(above - 1);
        // Only a blind gets a companion from a save; on any other row it would say what the row's
        // own line cannot, and the next save would write it otherwise.
        if (row >= 0 && rows.at(row).kind == FunctionEntry::Automation)
            rows[row].voice = companion.voice;
        else
            ++unmatched;
    }
    return unmatched;
}

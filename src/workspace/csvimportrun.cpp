#include "csvimportrun.h"

#include "itemssave.h"
#include "model/csvreader.h"
#include "model/fileerror.h"
#include "model/functionvocabulary.h"
#include "model/language.h"
#include "model/safefile.h"
#include "openhab/openhabgenerator.h"
#include "project.h"
#include "projectbackups.h"

#include <QDir>

namespace CsvImportRun {

::Result<CsvImport::Result> read(const QString& fileName, const OpenHabGenerator& openHab)
{
    // One byte beyond the reader's bound is enough to have a longer file refused.
    QByteArray bytes;
    if (const std::optional<QString> failure = readWholeFile(fileName, bytes, CsvReader::MaxBytes + 1))
        return FileReadError(QDir::toNativeSeparators(fileName), *failure).problem();
    return CsvImport::read(bytes, openHab);
}

QList<FunctionEntry> combine(const QList<FunctionEntry>& current, const QList<FunctionEntry>& imported,
                             bool replace)
{
    QList<FunctionEntry> rows = replace ? imported : current + imported;
    Vocabulary::renumberAliases(rows);
    return rows;
}

Outcome save(OpenHabGenerator& openHab, Project& project, const QList<FunctionEntry>& rows)
{
    const Language& language = openHab.language();
    Outcome outcome = ItemsSave::prepare(openHab, language);
    if (!outcome.ok)
        return outcome;
    ProjectBackups backups(openHab.projectPath, language);
    if (const auto failure = backups.backupProjectFiles(
            BackupKind::BeforeSave, {OpenHabGenerator::ItemsFile, OpenHabGenerator::CloudFile,
                                     OpenHabGenerator::RulesFile, OpenHabGenerator::SitemapFile}))
        return outcome.fail(Problem{Msg::SaveBackupFailed, *failure});
    for (const FileError& failure : project.setFunctions(rows))
        outcome.fail(failure.problem());
    return outcome;
}

} // namespace CsvImportRun

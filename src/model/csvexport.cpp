#include "csvexport.h"

#include "functionvocabulary.h"
#include "safefile.h"

#include <initializer_list>

namespace {

// Appends one field and its separator, in quotes when it holds a separator, a quote or a line
// break.
void appendField(QString& text, QStringView value)
{
    const bool quoted =
        value.contains(u';') || value.contains(u'"') || value.contains(u'\r') || value.contains(u'\n');
    if (!quoted) {
        text += value;
    } else {
        text += u'"';
        for (qsizetype from = 0;;) {
            const qsizetype quote = value.indexOf(u'"', from);
            text += value.sliced(from, (quote < 0 ? value.size() : quote + 1) - from);
            if (quote < 0)
                break;
            text += u'"';
            from = quote + 1;
        }
        text += u'"';
    }
    text += u';';
}

void appendLine(QString& text, std::initializer_list<QStringView> fields)
{
    for (const QStringView value : fields)
        appendField(text, value);
    text += QStringView(u"\r\n");
}

} // namespace

namespace CsvExport {

QByteArray build(const QList<FunctionEntry>& rows, const QStringList& columnCaptions,
                 const QStringList& groupHeaders, const QString& yes, const QString& no)
{
    QStringList captions = columnCaptions;
    captions.resize(6);
    QString text;
    // "Art" has no caption of its own in the window and stays as it is.
    appendLine(text, {captions[0], captions[1], captions[2], captions[3], u"Art", captions[4], captions[5]});
    for (const FunctionEntry& row : rows) {
        // The blank before the address is part of the format spreadsheets have been reading.
        const QString address = QLatin1Char(' ') + Vocabulary::addressText(row);
        const QString reversed = row.kind != FunctionEntry::GroupScene ? QString() : row.reverse ? yes : no;
        appendLine(text, {row.label, address, Vocabulary::voiceText(row.voice, yes),
                          row.groups.join(FunctionEntry::GroupSeparator), groupHeaders.value(row.kind),
                          Vocabulary::keyText(row), reversed});
    }
    return QByteArrayLiteral("\xEF\xBB\xBF") + text.toUtf8();
}

std::optional<QString> write(const QString& fileName, const QByteArray& bytes)
{
    return writeWholeFile(fileName, bytes);
}

} // namespace CsvExport

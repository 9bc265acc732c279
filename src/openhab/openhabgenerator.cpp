#include "openhabgenerator.h"

#include "model/functionvocabulary.h"
#include "model/language.h"
#include "model/safefile.h"

#include <QDir>
#include <QFile>

#include <algorithm>

OpenHabGenerator::OpenHabGenerator(const Language& language, QString configDir)
    : m_language(language), m_cfgDir(std::move(configDir))
{
    if (!m_cfgDir.isEmpty() && !m_cfgDir.endsWith(QLatin1Char('/')))
        m_cfgDir += QLatin1Char('/');
}

QStringList OpenHabGenerator::readFile(const QString& filename, bool keyValues)
{
    return textLines(readBytes(filename), keyValues);
}

QByteArray OpenHabGenerator::readBytes(const QString& filename)
{
    QFile file(filename);
    if (!file.open(QIODevice::ReadOnly))
        throw FileReadError(QDir::toNativeSeparators(filename), file.errorString());
    return file.readAll();
}

QString OpenHabGenerator::decodedText(const QByteArray& bytes)
{
    QString text = QString::fromUtf8(bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

QList<QStringView> OpenHabGenerator::lineViews(QStringView text)
{
    // The next CR and the next LF (text.size() when there is none), each searched again only once
    // the lines have passed it, so that the text is searched in long strides and only once.
    const auto next = [text](char16_t c, qsizetype from) {
        const qsizetype at = text.indexOf(QChar(c), from);
        return at < 0 ? text.size() : at;
    };
    QList<QStringView> lines;
    qsizetype cr = next(u'\r', 0);
    qsizetype lf = next(u'\n', 0);
    for (qsizetype start = 0; start < text.size();) {
        if (cr < start)
            cr = next(u'\r', start);
        if (lf < start)
            lf = next(u'\n', start);
        const qsizetype end = std::min(cr, lf);
        lines << text.sliced(start, end - start);
        start = end == cr && lf == cr + 1 ? end + 2 : end + 1;
    }
    return lines;
}

QStringList OpenHabGenerator::textLines(const QByteArray& bytes, bool keyValueOnly)
{
    const QString text = decodedText(bytes);
    QStringList lines;
    for (const QStringView line : lineViews(text)) {
        if (!keyValueOnly || line.indexOf(QLatin1Char('=')) >= 1)
            lines << line.toString();
    }
    return lines;
}

std::optional<FileError> OpenHabGenerator::writeFile(const QString& filename, const QStringList& lines)
{
    return writeLines(filename, GeneratedText(lines));
}

std::optional<FileError> OpenHabGenerator::writeLines(const QString& filename, const GeneratedText& lines)
{
    SafeFile file(filename);
    bool written = file.open();
    // Piece by piece: the pieces end at line ends, so no character is cut in two.
    for (qsizetype i = 0; written && i < lines.chunks().size(); ++i)
        written = file.write(lines.chunks().at(i));
    if (!written || !file.commit())
        return FileError{QDir::toNativeSeparators(filename), file.errorString()};
    return std::nullopt;
}

QString OpenHabGenerator::keyValue(const QStringList& lines, const QString& key)
{
    for (const QString& line : lines) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq >= 0 && line.left(eq).compare(key, Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1);
    }
    return {};
}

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
    QByteArray bytes;
    if (const std::optional<QString> failure = readWholeFile(filename, bytes))
        throw FileReadError(QDir::toNativeSeparators(filename), *failure);
    return bytes;
}

void OpenHabGenerator::openToRead(QFile& file)
{
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        throw FileReadError(QDir::toNativeSeparators(file.fileName()), file.errorString());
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
    if (!writeText(file, lines) || !file.commit())
        return FileError{QDir::toNativeSeparators(filename), file.errorString()};
    return std::nullopt;
}

bool OpenHabGenerator::writeText(SafeFile& file, const GeneratedText& lines)
{
    // A text put together from many small ones has many small pieces; they go out gathered into
    // large writes, through a buffer that stays for the next file.
    constexpr qsizetype BufferSize = 256 * 1024;
    thread_local QByteArray buffer;
    buffer.reserve(BufferSize);
    buffer.truncate(0);
    bool written = file.open();
    for (qsizetype i = 0; written && i < lines.chunks().size(); ++i) {
        const QByteArray& piece = lines.chunks().at(i);
        if (buffer.size() + piece.size() > BufferSize) {
            written = file.write(buffer);
            buffer.truncate(0);
        }
        if (piece.size() >= BufferSize)
            written = written && file.write(piece);
        else
            buffer += piece;
    }
    return written && file.write(buffer);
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

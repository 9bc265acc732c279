#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <span>
#include <type_traits>

// The text of a generated file while it is being put together: its lines in UTF-8, each followed
// by CR LF, as the files are written. The generators add their lines here rather than to a list,
// because a project of thousands of functions has tens of thousands of lines, and one string per
// line, converted once more when the file is written, costs more than writing the file.
class GeneratedText
{
public:
    GeneratedText() = default;
    explicit GeneratedText(const QStringList& lines)
    {
        for (const QString& line : lines)
            add(line);
    }

    // Appends one line: a string, a view or a string-builder expression such as u"a"_s + b.
    template <typename Line> void add(const Line& line)
    {
        if constexpr (std::is_convertible_v<const Line&, QStringView>) {
            addLine(line);
        } else {
            QString& scratch = scratchLine();
            scratch += line;
            addLine(scratch);
        }
    }
    // Appends one line made of the parts in turn, each already in UTF-8 (see utf8).
    void addUtf8Parts(std::span<const QByteArrayView> parts);
    // A text in UTF-8 as the lines are written: a lone half of a UTF-16 pair becomes "?", as
    // QString::toUtf8 writes it.
    static QByteArray utf8(QStringView text);
    void append(const GeneratedText& lines) { m_chunks += lines.m_chunks; }

    bool isEmpty() const { return m_chunks.isEmpty(); }
    // The bytes in pieces, in order; together they are the lines, each ending with CR LF.
    const QList<QByteArray>& chunks() const { return m_chunks; }
    QByteArray bytes() const { return m_chunks.join(); }
    QString text() const { return QString::fromUtf8(bytes()); }

private:
    // The text is held in pieces of about this many bytes. A text of megabytes in one block
    // would be copied to ever larger blocks as it grows, which takes longer than putting it
    // together; the pieces after the first are reserved with room for one more line of the usual
    // length. The first one grows with the text: most files are a few lines long, and a full
    // piece for each of them costs more than the lines.
    static constexpr qsizetype ChunkSize = 64 * 1024;
    static constexpr qsizetype LineRoom = 4 * 1024;

    void addLine(QStringView line);
    // An empty string for a line that has to be put together before it is encoded; it keeps its
    // room from line to line.
    static QString& scratchLine();
    QByteArray& openChunk();

    QList<QByteArray> m_chunks;
};

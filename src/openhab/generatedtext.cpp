#include "generatedtext.h"

#include <QStringEncoder>

#include <algorithm>

namespace {

// Encodes text at the end of bytes. A text with a lone surrogate is written as QString::toUtf8
// writes it (a question mark in its place), so that the files keep the bytes they always had.
// Encoding a line in parts gives the same bytes as long as no pair is cut between two parts.
void appendUtf8(QByteArray& bytes, QStringView text)
{
    thread_local QStringEncoder encoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const qsizetype start = bytes.size();
    bytes.resize(start + encoder.requiredSpace(text.size()));
    char* end = encoder.appendToBuffer(bytes.data() + start, text);
    if (encoder.hasError()) {
        encoder.resetState();
        bytes.truncate(start);
        bytes += text.toUtf8();
        return;
    }
    bytes.truncate(end - bytes.constData());
}

} // namespace

void GeneratedText::addUtf8Parts(std::span<const QByteArrayView> parts)
{
    // The line's room is made once and its parts copied in: appending them one by one costs more
    // than the copying, and the rules are thousands of such lines.
    qsizetype length = 2;
    for (const QByteArrayView part : parts)
        length += part.size();
    QByteArray& chunk = openChunk();
    const qsizetype start = chunk.size();
    chunk.resize(start + length);
    char* out = chunk.data() + start;
    for (const QByteArrayView part : parts) {
        if (!part.isEmpty())
            out = std::copy_n(part.data(), part.size(), out);
    }
    out[0] = '\r';
    out[1] = '\n';
}

QByteArray GeneratedText::utf8(QStringView text)
{
    QByteArray bytes;
    appendUtf8(bytes, text);
    return bytes;
}

void GeneratedText::addLine(QStringView line)
{
    QByteArray& chunk = openChunk();
    appendUtf8(chunk, line);
    chunk += "\r\n";
}

QString& GeneratedText::scratchLine()
{
    thread_local QString scratch;
    scratch.truncate(0);
    return scratch;
}

QByteArray& GeneratedText::openChunk()
{
    if (m_chunks.isEmpty() || m_chunks.constLast().size() >= ChunkSize) {
        m_chunks.append(QByteArray());
        if (m_chunks.size() > 1)
            m_chunks.last().reserve(ChunkSize + LineRoom);
    }
    return m_chunks.last();
}

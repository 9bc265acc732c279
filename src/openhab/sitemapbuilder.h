#pragma once

#include "generatedtext.h"
#include "model/groupnames.h"
#include "nametable.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVarLengthArray>

class Language;

// Collects the sitemap elements of the functions, frame by frame, while the items file is
// written, and gives the sitemap's lines at the end. The frame labels and the button caption are
// looked up when the builder is made, so the sitemap follows the language active at that moment.
class SitemapBuilder
{
public:
    // kindFrames: one frame per kind of function (layout "1"); otherwise one frame per group of
    // groupNames and a general frame after them.
    // A group frame is labelled with the group's label.
    SitemapBuilder(const Language& language, bool kindFrames, const QStringList& groupNames,
                   const GroupLabels& labels);

    // Files the element of one function under its frame(s).
    void add(FunctionEntry::Kind kind, const QString& alias, const QStringList& rowGroups);
    // The sitemap labelled projectName; no lines at all when no frame holds an element.
    GeneratedText build(const QString& projectName) const;

private:
    struct Frame
    {
        QString label; // for a group frame the group's name
        GeneratedText lines;
    };

    // Appends the function's element to a frame's lines.
    void addSitemapElement(GeneratedText& lines, FunctionEntry::Kind kind, const QString& alias) const;
    QString kindFrameLabel(FunctionEntry::Kind kind) const;
    // The frames of the group layout that show a function of the groups rowGroups.
    using FrameIndexes = QVarLengthArray<qsizetype, 8>;
    FrameIndexes groupFramesOf(const QStringList& rowGroups) const;

    const Language& m_language;
    bool m_kindFrames;
    QString m_execute; // caption of the single button of scenes
    QList<Frame> m_frames;
    // The group frames by their group's name: a function is filed under the frames of the names it
    // lists, instead of every frame asking about every function.
    NameTable<QList<qsizetype>> m_framesOfGroup;
};

#include "sitemapbuilder.h"

#include "model/functionentry.h"
#include "model/functionvocabulary.h"
#include "model/groupnames.h"
#include "model/language.h"
#include "openhabgrammar.h"

#include <QStringTokenizer>

#include <algorithm>

using namespace Qt::StringLiterals;

SitemapBuilder::SitemapBuilder(const Language& language, bool kindFrames, const QStringList& groupNames,
                               const GroupLabels& labels)
    : m_language(language), m_kindFrames(kindFrames), m_execute(language.getMsg(Msg::Execute))
{
    if (kindFrames) {
        for (int kind = 0; kind < FunctionEntry::KindCount; ++kind)
            m_frames.append({kindFrameLabel(FunctionEntry::Kind(kind)), {}});
        return;
    }
    for (const QString& group : groupNames) {
        // No function belongs to a group without a name.
        if (!group.isEmpty())
            m_framesOfGroup[group].append(m_frames.size());
        m_frames.append({groupLabel(labels, group), {}});
    }
    m_frames.append({language.getMsg(Msg::FrameGeneral), {}});
}

void SitemapBuilder::add(FunctionEntry::Kind kind, const QString& alias, const QStringList& rowGroups)
{
    if (!m_kindFrames) {
        for (const qsizetype frame : groupFramesOf(rowGroups))
            addSitemapElement(m_frames[frame].lines, kind, alias);
    } else if (kind >= 0 && kind < m_frames.size()) {
        addSitemapElement(m_frames[kind].lines, kind, alias);
    }
}

GeneratedText SitemapBuilder::build(const QString& projectName) const
{
    if (std::all_of(m_frames.cbegin(), m_frames.cend(),
                    [](const Frame& frame) { return frame.lines.isEmpty(); }))
        return {};
    GeneratedText sitemap;
    sitemap.add(u"sitemap bticino label=\""_s + projectName + u"\" {"_s);
    for (const Frame& frame : m_frames) {
        if (frame.lines.isEmpty())
            continue;
        sitemap.add(u"  Frame label="_s + quotedText(frame.label) + u" {"_s);
        sitemap.append(frame.lines);
        sitemap.add(u"  }"_s);
    }
    sitemap.add(u"}"_s);
    return sitemap;
}

void SitemapBuilder::addSitemapElement(GeneratedText& lines, FunctionEntry::Kind kind,
                                       const QString& alias) const
{
    // Indented for its frame.
    switch (kind) {
    case FunctionEntry::Dimmer:
        lines.add(u"    Slider item="_s + alias);
        return;
    case FunctionEntry::CenScene:
    case FunctionEntry::ScenarioModule:
        lines.add(u"    Switch item="_s + alias + u" mappings=[ON=\""_s + m_execute + u"\"]"_s);
        return;
    default:
        lines.add(u"    Switch item="_s + alias);
    }
}

QString SitemapBuilder::kindFrameLabel(FunctionEntry::Kind kind) const
{
    static constexpr Msg labels[FunctionEntry::KindCount] = {Msg::KindLights,    Msg::KindDimmers,
                                                             Msg::KindBlinds,    Msg::KindCen,
                                                             Msg::KindScenarios, Msg::KindGroupScenes};
    return m_language.getMsg(labels[kind]);
}

SitemapBuilder::FrameIndexes SitemapBuilder::groupFramesOf(const QStringList& rowGroups) const
{
    // Functions without a group, and the scene that stops every blind, belong to the general frame.
    if (rowGroups.isEmpty() || (rowGroups.size() == 1 && rowGroups.constFirst() == Vocabulary::StopAllBlinds))
        return {m_frames.size() - 1};
    // A frame shows the function once, however often the function names its group.
    FrameIndexes frames;
    for (const QString& name : rowGroups) {
        const auto named = m_framesOfGroup.find(name);
        if (named == m_framesOfGroup.end())
            continue;
        for (const qsizetype frame : named->second) {
            if (!frames.contains(frame))
                frames.append(frame);
        }
    }
    return frames;
}

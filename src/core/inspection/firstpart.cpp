/*
 * Keeps, by feature name, the form and points each feature had on its first part: follow rewrites
 * or removes an entry until close marks it standing, and from then on find returns it and follow
 * leaves it alone.
 */
#include "core/inspection/firstpart.h"

void FirstPart::follow(const QString& name, const FeatureResult& result) {
    const auto found = m_entries.find(name);
    if (found != m_entries.end() && found->standing)
        return;
    const std::optional<FeatureForm> form = formOf(result);
    if (!form) {
        m_entries.remove(name);
        return;
    }
    m_entries.insert(name, {{*form, result.fitted, std::nullopt}, false});
}

void FirstPart::close(const std::optional<Alignment>& alignment) {
    for (Entry& entry : m_entries) {
        if (entry.standing)
            continue;
        // An entry that already stands was skipped above and keeps its own part's alignment.
        entry.feature.alignment = alignment;
        entry.standing = true;
    }
}

void FirstPart::forget(const QString& name) {
    m_entries.remove(name);
}

void FirstPart::clear() {
    m_entries.clear();
}

const FirstPart::Feature* FirstPart::find(const QString& name) const {
    const auto found = m_entries.constFind(name);
    return found != m_entries.cend() && found->standing ? &found->feature : nullptr;
}

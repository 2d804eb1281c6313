#pragma once

#include "core/geometry/alignment.h"
#include "core/inspection/straypoint.h"

#include <QHash>
#include <QString>

#include <optional>
#include <vector>

// Where the plan's first part had its probed features and their points: the
// part on which each feature was first measured whole. While that part is
// measured a feature's record follows its result; once the list is replaced
// by the next part's, the records stand until the plan is replaced.
class FirstPart {
  public:
    struct Feature {
        FeatureForm form;
        std::vector<Vec2> points; // in the feature's order
        // That part's coordinates, when its datum stood as it ended.
        std::optional<Alignment> alignment;
    };

    // A probed feature's result in the part being measured: one with its
    // form is recorded, one without it forgotten, unless its record stands.
    void follow(const QString& name, const FeatureResult& result);
    // The part ended: its records stand, with its coordinates if known.
    void close(const std::optional<Alignment>& alignment);
    void forget(const QString& name);
    void clear();
    // A standing record; none while the feature's first part is measured.
    const Feature* find(const QString& name) const;

  private:
    struct Entry {
        Feature feature;
        bool standing = false;
    };
    QHash<QString, Entry> m_entries;
};

/*
 * Turns a text file into a ReferenceSet one line at a time: the first word decides whether the
 * line names the feature, adds a fit, adds a refusal, or is itself the x of a point.
 */
#include "referenceset.h"

#include <QFile>

#include <cstdlib>

namespace {

// strtod rounds to the nearest double, so the points are the doubles the generator wrote.
double number(const QByteArray& text) {
    return std::strtod(text.constData(), nullptr);
}

} // namespace

ReferenceSet readReferenceSet(const QString& path) {
    ReferenceSet set;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return set;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        // Words stand exactly one space apart: a second space would give an empty word and shift
        // the values after it.
        const QList<QByteArray> words = line.split(' ');
        if (words[0] == "feature") {
            set.feature = QString::fromLatin1(words[1]);
        } else if (words[0] == "fit") {
            ReferenceSet::Fit fit{QString::fromLatin1(words[1]), {}, {}};
            for (qsizetype i = 2; i < words.size(); ++i)
                fit.values.push_back(number(words[i]));
            set.fits.push_back(fit);
        } else if (words[0] == "refused") {
            set.fits.push_back({QString::fromLatin1(words[1]), {}, QString::fromLatin1(words[2])});
        } else {
            set.points.push_back({number(words[0]), number(words[1])});
        }
    }
    return set;
}

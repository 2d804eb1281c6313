#include "core/record/letterword.h"

#include "core/common/texts.h"
#include "core/record/pointvalue.h"

namespace {

// A word is shown up to this many characters.
constexpr qsizetype shownLength = 32;

QByteArrayView withoutSign(QByteArrayView word) {
    return word.size() > 0 && (word[0] == '+' || word[0] == '-') ? word.sliced(1) : word;
}

bool isInfinity(QByteArrayView word) {
    const QByteArrayView magnitude = withoutSign(word);
    return magnitude.compare("inf", Qt::CaseInsensitive) == 0 ||
           magnitude.compare("infinity", Qt::CaseInsensitive) == 0;
}

// "nan" and the forms with a payload, such as nan(ind).
bool isNotANumber(QByteArrayView word) {
    const QByteArrayView magnitude = withoutSign(word);
    return magnitude.compare("nan", Qt::CaseInsensitive) == 0 ||
           (magnitude.size() > 4 && magnitude.first(4).compare("nan(", Qt::CaseInsensitive) == 0);
}

// The word as a message shows it: control bytes as '?', a long word cut short.
QString shown(QByteArrayView word) {
    QString text = QString::fromLatin1(word.first(std::min(word.size(), shownLength)));
    for (QChar& c : text)
        if (c.unicode() < 0x20 || (c.unicode() >= 0x7f && c.unicode() < 0xa0))
            c = u'?';
    if (word.size() > shownLength)
        text += QStringLiteral("...");
    return text;
}

} // namespace

QString letterWordReason(QByteArrayView word, Language language) {
    // The only letter a number of a point field holds is its exponent's.
    const bool exponent = pointFieldValue(word) || isBeyondDoubles(word);
    const Bilingual& reason = exponent             ? Text::exponentWord
                              : isInfinity(word)   ? Text::infinityWord
                              : isNotANumber(word) ? Text::notANumberWord
                                                   : Text::letterWord;
    return reason.in(language).arg(shown(word));
}

#pragma once

#include "core/common/language.h"

#include <QByteArrayView>
#include <QString>

// What is wrong with the word of a point file that holds a letter, in the
// operator's words and with the word itself: a number written with an
// exponent (1e308), infinity or "not a number" (inf, nan), or any other word
// with a letter.
QString letterWordReason(QByteArrayView word, Language language);

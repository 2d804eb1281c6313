/*
 * Splits a byte text into words in one forward pass, copying no bytes.
 */
#include "core/common/words.h"

#include <algorithm>

Words splitWords(QByteArrayView text, int maxWords, qsizetype maxLength) {
    Words result;
    // Capping at the array's size keeps count in bounds; a maxWords of 0 or less gives no words.
    const int wanted = std::min(maxWords, int(result.words.size()));
    const qsizetype size = text.size();
    qsizetype pos = 0;
    while (result.count < wanted) {
        while (pos < size && isWhiteSpace(text[pos]))
            ++pos;
        if (pos == size)
            break;
        const qsizetype start = pos;
        while (pos < size && pos - start <= maxLength && !isWhiteSpace(text[pos]))
            ++pos;
        if (pos - start > maxLength)
            break;
        result.words[result.count++] = text.sliced(start, pos - start);
    }
    return result;
}

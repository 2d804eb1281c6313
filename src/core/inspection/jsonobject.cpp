/*
 * Builds a JSON object as text, with no tree in between: each add writes its key through addKey
 * and then its value onto the end of m_members, and text() puts the braces round it. Keys and
 * texts go in unescaped, so they must hold no quote, backslash or control character.
 */
#include "core/inspection/jsonobject.h"

#include <array>
#include <charconv>
#include <cmath>

void JsonObject::add(const char* key, const char* text) {
    addKey(key);
    m_members += '"' + QByteArray(text) + '"';
}

void JsonObject::add(const char* key, qsizetype count) {
    addKey(key);
    m_members += QByteArray::number(count);
}

void JsonObject::add(const char* key, double value) {
    addKey(key);
    addNumber(value);
}

void JsonObject::add(const char* key, Vec2 pair) {
    addKey(key);
    m_members += '[';
    addNumber(pair.x);
    m_members += ',';
    addNumber(pair.y);
    m_members += ']';
}

void JsonObject::addKey(const char* key) {
    if (!m_members.isEmpty())
        m_members += ',';
    m_members += '"' + QByteArray(key) + "\":";
}

void JsonObject::addNumber(double value) {
    m_allFinite = m_allFinite && std::isfinite(value);
    // to_chars, unlike printf, ignores the locale that QCoreApplication sets.
    std::array<char, 32> digits;
    // The longest number has 24 characters (a sign, 17 digits, a point, "e-308"), so 32 suffice
    // and the error code needs no check.
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value,
                                   std::chars_format::general, 17)
                         .ptr;
    m_members.append(digits.data(), end - digits.data());
}

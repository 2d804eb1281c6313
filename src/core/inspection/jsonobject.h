#pragma once

#include "core/geometry/vec2.h"

#include <QByteArray>

// A JSON object written key by key in the order given, on one line. Numbers
// have 17 significant digits, so they read back as the very doubles, and a
// decimal point whatever the locale.
class JsonObject {
  public:
    void add(const char* key, const char* text);
    void add(const char* key, qsizetype count);
    void add(const char* key, double value);
    void add(const char* key, Vec2 pair); // as [x, y]

    // False when a number was NaN or infinity, which JSON cannot hold.
    bool allFinite() const { return m_allFinite; }
    // The object and a line end.
    QByteArray text() const { return '{' + m_members + "}\n"; }

  private:
    void addKey(const char* key);
    void addNumber(double value);

    QByteArray m_members;
    bool m_allFinite = true;
};

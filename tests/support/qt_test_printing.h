#pragma once

#include <ostream>

#include <QString>

// Shows a QString as its text in the messages of failed expectations. Found
// by argument lookup, so it lives in Qt's namespace, the global one.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the fuzz targets share: a check that stops the run with a message, so that libFuzzer
// keeps the input that broke a property, and the readable form of bytes for that message.

#include <QByteArray>
#include <QList>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace fuzz {

inline QByteArray Bytes(const std::string& S) {
    return QByteArray(S.data(), static_cast<qsizetype>(S.size()));
}

// Bytes as a C string literal: printable ASCII as it is, everything else escaped.
inline QByteArray Quoted(const QByteArray& S) {
    QByteArray Out = "\"";
    for (const char C : S) {
        const auto U = static_cast<unsigned char>(C);
        if (C == '"' || C == '\\')
            Out += '\\' + QByteArray(1, C);
        else if (U >= 0x20 && U < 0x7F)
            Out += C;
        else
            Out += "\\x" + QByteArray::number(U, 16).rightJustified(2, '0') + "\"\"";
    }
    return Out + '"';
}

inline QByteArray Quoted(const QList<QByteArray>& List) {
    QByteArray Out = "{";
    for (qsizetype I = 0; I < List.size(); ++I)
        Out += (I > 0 ? ", " : "") + Quoted(List.at(I));
    return Out + '}';
}

// Stops the run when a property does not hold; libFuzzer then saves the input.
inline void Check(bool Holds, const char* Property, const QByteArray& Details) {
    if (Holds)
        return;
    std::fprintf(stderr, "property broken: %s\n%s\n", Property, Details.constData());
    std::abort();
}

} // namespace fuzz

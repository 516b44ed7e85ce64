// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Basic types shared by every layer: the program's exception class with the text a failure
// shows, and the colour and font-style values that the options record, the settings file and the
// panes exchange.

#include <QString>
#include <cstdint>
#include <exception>

// A failure with a user-readable message. Commands let it propagate to the general error
// handler, which shows the message in an error box.
class Exception : public std::exception {
public:
    explicit Exception(QString Message) : FMessage(std::move(Message)), FUtf8(FMessage.toUtf8()) {}
    const QString& Message() const noexcept { return FMessage; }
    const char* what() const noexcept override { return FUtf8.constData(); }

private:
    QString FMessage;
    QByteArray FUtf8;
};

// The text a failure shows the user: an Exception's message as it was made; the what() of any
// other standard exception, which the C and C++ libraries write in the locale's encoding.
QString ExceptionText(const std::exception& Failure);
// The same for a failure caught as (...); Unknown when it is no standard exception at all.
QString ExceptionText(const std::exception_ptr& Failure, const QString& Unknown);

// A colour as a signed 32-bit value: 0x00BBGGRR for RGB colours (255 is pure red); values with
// the top bit set name a system colour (0x80000000 plus the system colour index).
using TColor = std::int32_t;
constexpr TColor clBlack = 0x000000;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clWindow = static_cast<TColor>(0x80000005);
constexpr TColor clWindowText = static_cast<TColor>(0x80000008);

// A set of font styles as one byte: bold bit 0, italic bit 1, underline bit 2, strike-out bit 3.
using TFontStyles = std::uint8_t;
constexpr TFontStyles fsBold = 0x01;
constexpr TFontStyles fsItalic = 0x02;
constexpr TFontStyles fsUnderline = 0x04;
constexpr TFontStyles fsStrikeOut = 0x08;

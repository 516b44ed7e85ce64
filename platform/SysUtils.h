#pragma once

// Basic types shared by every layer: the program's exception class and the colour and
// font-style values that the options record, the settings file and the panes exchange.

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

// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SysUtils.h"

QString ExceptionText(const std::exception& Failure) {
    // An Exception gives its QString message directly, not its UTF-8 what(), which fromLocal8Bit
    // would misread outside a UTF-8 locale.
    if (const auto* Own = dynamic_cast<const Exception*>(&Failure))
        return Own->Message();
    return QString::fromLocal8Bit(Failure.what());
}

QString ExceptionText(const std::exception_ptr& Failure, const QString& Unknown) {
    if (!Failure)
        return Unknown;
    try {
        // Rethrowing is the only way to see what an exception_ptr holds; a std::exception then
        // goes through the overload above.
        std::rethrow_exception(Failure);
    } catch (const std::exception& E) {
        return ExceptionText(E);
    } catch (...) {
        return Unknown;
    }
}

#pragma once

// The font and colour dialogs of the edit and view commands. Tests install an answer in place
// of the modal dialog; an empty answer means the user cancelled.

#include <QColor>
#include <QFont>
#include <functional>
#include <optional>

namespace editdialogs {

using TFontAnswer = std::function<std::optional<QFont>(const QFont& Initial)>;
using TColorAnswer = std::function<std::optional<QColor>(const QColor& Initial)>;

void SetFontDialogHook(TFontAnswer Answer);
void SetColorDialogHook(TColorAnswer Answer);

const TFontAnswer& FontDialogHook();
const TColorAnswer& ColorDialogHook();

} // namespace editdialogs

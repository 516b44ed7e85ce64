#pragma once

// The colour dialog of the view commands. Tests install an answer in place of the modal
// dialog; an empty answer means the user cancelled. (The font dialog is TFontDialog, with a
// hook of its own.)

#include <QColor>
#include <functional>
#include <optional>

namespace editdialogs {

using TColorAnswer = std::function<std::optional<QColor>(const QColor& Initial)>;

void SetColorDialogHook(TColorAnswer Answer);

const TColorAnswer& ColorDialogHook();

} // namespace editdialogs

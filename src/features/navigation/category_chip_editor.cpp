/*
 * Both constructors only store the chip's fallback and pass the rest to the base; the chip itself
 * is put together anew at each read.
 */
#include "features/navigation/category_chip_editor.h"

namespace elmaro {

CategoryChipEditor::CategoryChipEditor(ChipFallback fallback, int redraws, QObject* parent)
    : EditorViewModel(redraws, parent), fallback_(std::move(fallback)) {}

CategoryChipEditor::CategoryChipEditor(ChipFallback fallback, AppServices& services, UiServices* ui,
                                       int redraws, QObject* parent)
    : EditorViewModel(services, ui, redraws, parent), fallback_(std::move(fallback)) {}

} // namespace elmaro

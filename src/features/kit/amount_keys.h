#pragma once
// The amount keypad's expression rule: one key value applied to the text of an amount field.

#include <QString>

namespace elmaro {

// Key values are "0".."9", ".", "+", "-", "*", "/", "back" and "clear". Never fails: a key that does not
// fit the expression's shape leaves the text unchanged.
QString applyKey(const QString& text, const QString& key);

// Digits stop being accepted once the text is this long.
inline constexpr int amountTextLimit = 24;

} // namespace elmaro

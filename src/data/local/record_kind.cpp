/*
 * Finds which known kind a text is, so that a row can point at the shared text and only an unknown
 * one is copied. Making a kind from a QString or from UTF-8 asks the matching overload of known
 * first. The word then holds either the shared address or the row's own text.
 */
#include "data/local/record_kind.h"

#include "data/models/kind.h"

#include <array>

namespace elmaro {

namespace {

// The size must grow with the list; one larger than the list would leave null pointers, which the
// loops in known dereference.
const std::array<const QString*, 16>& knownKinds() {
    static const std::array<const QString*, 16> kinds{
        &Kind::wallets,   &Kind::categories, &Kind::events,          &Kind::people,
        &Kind::messageSources, &Kind::contactRules, &Kind::transfers, &Kind::recurring,
        &Kind::transactions, &Kind::pendingMessages, &Kind::budgets, &Kind::goals,
        &Kind::goalContributions, &Kind::debts, &Kind::debtPayments, &Kind::settings};
    return kinds;
}

} // namespace

const QString& RecordKind::empty() noexcept {
    static const QString text;
    return text;
}

const QString* RecordKind::known(QStringView text) noexcept {
    // Most texts given are copies of a known kind, which share its characters.
    for (const QString* kind : knownKinds())
        if (kind->constData() == text.data() && kind->size() == text.size()) return kind;
    // A known kind with a character buffer of its own is found here, by comparing the text.
    for (const QString* kind : knownKinds())
        if (*kind == text) return kind;
    return nullptr;
}

const QString* RecordKind::known(std::string_view utf8) noexcept {
    // Every known kind is ASCII, so its UTF-8 bytes are its characters.
    for (const QString* kind : knownKinds()) {
        // Equal lengths also keep the index below within both texts.
        if (static_cast<std::size_t>(kind->size()) != utf8.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < utf8.size() && same; ++i)
            same = (*kind)[static_cast<qsizetype>(i)].unicode() == static_cast<unsigned char>(utf8[i]);
        if (same) return kind;
    }
    return nullptr;
}

RecordKind::RecordKind(const QString& text) {
    if (text.isEmpty()) return;
    const QString* kind = known(QStringView(text));
    word_ = kind ? shared(kind) : TaggedText::holding(text);
}

RecordKind RecordKind::fromUtf8(std::string_view utf8) {
    RecordKind out;
    if (utf8.empty()) return out;
    const QString* kind = known(utf8);
    out.word_ = kind ? shared(kind) : TaggedText::holding(QString::fromUtf8(utf8.data(), qsizetype(utf8.size())));
    return out;
}

} // namespace elmaro

#pragma once
// The base of the typed views: one record map read tolerantly, with a default for every key.
// A view never changes its map; writers copy it (Record::toJson), set their keys and save the copy.

#include "core/utils/clock.h"
#include "core/json/record.h"

#include <QDateTime>
#include <QString>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <type_traits>

namespace elmaro {

// No view is used through the base (none is deleted through it or read by a virtual call), so a view is its
// record's pointer alone: lists hold views by the million.
class Entity {
public:
    explicit Entity(Record data) : data_(std::move(data)) {}
    Entity(const Entity&) = default;
    Entity& operator=(const Entity&) = default;
    // Moves hand the record over without touching its count: sorts and lists move views by the million.
    Entity(Entity&&) noexcept = default;
    Entity& operator=(Entity&&) noexcept = default;

    const Record& data() const { return data_; }
    // The text form of "syncId"; empty when absent or null.
    QString syncId() const { return data_.syncIdString(); }

    // Text: none when absent, null or empty.
    std::optional<QString> s(std::string_view key) const;
    // Integer: a number truncated toward zero; other values' text parsed as an integer; else the fallback.
    std::int64_t i(std::string_view key, std::int64_t fallback = 0) const;
    // Double: a number; other values' text parsed as a double; else 0.
    double d(std::string_view key) const;
    // Flag: a boolean; a number unless 0; a text when "true" (any case) or "1"; else (absent, null, list,
    // object) the fallback.
    bool b(std::string_view key, bool fallback = false) const;
    // parseDate of the value's text.
    std::optional<QDateTime> dateOf(std::string_view key) const;

    // Same view class and same syncId.
    template <class A, class B>
        requires std::derived_from<A, Entity> && std::derived_from<B, Entity>
    friend bool operator==(const A& a, const B& b) {
        return std::is_same_v<A, B> && a.data().syncId() == b.data().syncId();
    }
    std::size_t hashCode() const;

protected:
    ~Entity() = default;
    QString textOr(std::string_view key, const QString& fallback) const { return s(key).value_or(fallback); }
    QDateTime dateOr(std::string_view key, const Clock& clock) const {
        if (auto d = dateOf(key)) return *d;
        return clock.now();
    }
    int intIn(std::string_view key, std::int64_t fallback, int lo, int hi) const;

private:
    Record data_;
};

} // namespace elmaro

/*
 * Separates the code that uses settings from where they are kept, and supplies an in-memory store
 * built on two hash tables, one for text and one for booleans. Each setter drops the key from the
 * other table, so a key holds one type at a time.
 */
#pragma once
// The device-local key-value preferences (never synchronised): QSettings in the application,
// in memory in tests. An absent key reads as none.

#include <QHash>
#include <QString>
#include <optional>

namespace elmaro {

class Preferences {
public:
    // Virtual so that deleting a store through this interface runs the derived destructor.
    virtual ~Preferences() = default;
    virtual std::optional<QString> getString(const QString& key) const = 0;
    virtual std::optional<bool> getBool(const QString& key) const = 0;
    virtual void setString(const QString& key, const QString& value) = 0;
    virtual void setBool(const QString& key, bool value) = 0;
    virtual void remove(const QString& key) = 0;
};

// Preferences held in memory only.
class MemoryPreferences final : public Preferences {
public:
    std::optional<QString> getString(const QString& key) const override {
        auto it = strings_.constFind(key);
        if (it == strings_.constEnd()) return std::nullopt;
        return *it;
    }
    std::optional<bool> getBool(const QString& key) const override {
        auto it = bools_.constFind(key);
        // Only a missing key gives none; a stored false is returned as false.
        if (it == bools_.constEnd()) return std::nullopt;
        return *it;
    }
    void setString(const QString& key, const QString& value) override {
        // After setBool("a", true) and then setString("a", "x"), getBool("a") gives none.
        bools_.remove(key);
        strings_.insert(key, value);
    }
    void setBool(const QString& key, bool value) override {
        strings_.remove(key);
        bools_.insert(key, value);
    }
    void remove(const QString& key) override {
        // The caller does not say which type the key holds, so both tables are tried; removing an
        // absent key does nothing.
        strings_.remove(key);
        bools_.remove(key);
    }

private:
    QHash<QString, QString> strings_;
    QHash<QString, bool> bools_;
};

} // namespace elmaro
